// The address book's reading again and saving while another program works on its files: a
// few card files in one folder, replaced by rename, rewritten in place, moved, linked and
// removed between our changes, reloads and saves, as the input says. After every reload the
// book holds the people a fresh read of the folder gives; after a save that succeeded, every
// change we made is in the files. The folder is an ext4 image where one can be mounted
// (inode numbers are given out again at once there), else a temporary folder.
//
// Input: 24 bytes of operations, then the texts the other program writes, separated by the
// byte 0x1E (the first three are the files at the start).

#include "addressbook/folderwatcher.h"
#include "addressbook/vcardaddressbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");
constexpr int Files = 3;

QString folder()
{
    static const QString path = []() -> QString {
        static QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("disk.img"));
        const QString mnt = dir.filePath(QStringLiteral("mnt"));
        QDir().mkpath(mnt);
        QFile img(image);
        if (img.open(QIODevice::WriteOnly) && img.resize(16 * 1024 * 1024)) {
            img.close();
            if (QProcess::execute(QStringLiteral("mkfs.ext4"), {"-q", "-F", image}) == 0 &&
                QProcess::execute(QStringLiteral("mount"), {"-o", "loop", image, mnt}) == 0) {
                static const QByteArray mounted = QFile::encodeName(mnt);
                std::atexit([] { ::umount2(mounted.constData(), MNT_DETACH); });
                std::fprintf(stderr, "fuzz_book_save: on an ext4 image at %s\n", qPrintable(mnt));
                return mnt + QStringLiteral("/book");
            }
        }
        std::fprintf(stderr, "fuzz_book_save: no ext4 image; in %s\n", qPrintable(dir.path()));
        return dir.filePath(QStringLiteral("book"));
    }();
    return path;
}

QString fileAt(int i)
{
    return folder() + QStringLiteral("/card%1.vcf").arg(i);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString tmp = path + QStringLiteral(".new");
    writeFile(tmp, bytes);
    ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData());
}

// The people as names: which file holds a person, and the identifiers derived from it, may
// differ where a file has two names (a link), the people may not.
QStringList people(const AddressBook& book)
{
    QStringList out;
    for (const ABPersonPtr& p : book.people())
        out << p->valueForProperty(kABLastNameProperty).toString() + u';' +
                   p->valueForProperty(kABFirstNameProperty).toString();
    out.sort();
    return out;
}

// How many lines of the file state the UID.
int statedIn(const QString& path, const QString& uid)
{
    int n = 0;
    const QByteArray line = "UID:" + uid.toUtf8();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            n += l.trimmed() == line;
    return n;
}

// How many lines of the files state the UID.
int statedOnce(const QString& uid)
{
    int n = 0;
    for (const QString& name : QDir(folder()).entryList(QDir::Files))
        if (name.endsWith(QLatin1String(".vcf")))
            n += statedIn(folder() + u'/' + name, uid);
    return n;
}

QStringList traced(const AddressBook& book)
{
    QStringList out;
    for (const ABPersonPtr& p : book.people())
        out << p->uniqueId().left(8) + u'@' +
                   QFileInfo(book.fileForPerson(p->uniqueId())).fileName();
    return out;
}

[[noreturn]] void finding(const char* what, const QStringList& a, const QStringList& b)
{
    std::fprintf(stderr, "%s:\n  book:  %s\n  fresh: %s\n", what, qPrintable(a.join(u'|')),
                 qPrintable(b.join(u'|')));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    FolderWatcher::setWatchingEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray ops = input.left(24);
    const QList<QByteArray> texts = input.mid(24).split('\x1e');
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    for (int i = 0; i < Files; ++i)
        writeFile(fileAt(i), texts.value(i));
    int nextText = Files;
    auto text = [&] {
        return texts.isEmpty() ? QByteArray() : texts.at(nextText++ % texts.size());
    };

    VCardAddressBook book({folder()});
    QSet<QString> touched, replaced;
    // Our changes, by UID: the person changed and the value.
    QHash<QString, std::pair<ABPersonPtr, qint64>> set;
    for (const char c : ops) {
        const auto byte = quint8(c);
        const int target = (byte >> 3) % Files;
        const QString path = fileAt(target);
        const QString other = fileAt((target + 1) % Files);
        if (qEnvironmentVariableIsSet("QM_FUZZ_TRACE"))
            std::fprintf(stderr, "op %d on %d: book %s\n", byte % 8, target,
                         qPrintable(traced(book).join(u'|')));
        switch (byte % 8) {
        case 0:
            replaceByRename(path, text());
            touched << path << path + QStringLiteral(".new");
            replaced << path;
            break;
        case 1:
            writeFile(path, text());
            touched << path;
            break;
        case 2:
            ::rename(QFile::encodeName(path).constData(), QFile::encodeName(other).constData());
            touched << path << other;
            replaced << other;
            break;
        case 3:
            // Read at once: a program that writes through a name the book never saw as a
            // second one of a file is reported under that name alone, and nobody can tell which
            // other names the file had.
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData());
            touched << other;
            replaced << other;
            book.reload(touched, false, replaced);
            touched.clear();
            replaced.clear();
            break;
        case 4: {
            const QList<ABPersonPtr> all = book.people();
            if (all.isEmpty())
                break;
            const ABPersonPtr p = all.at((byte >> 3) % all.size());
            const qint64 value = (byte >> 6) & 1;
            // Checked later only for a UID one card states: a derived one is written into
            // the card by the save, and depends on where the card was.
            const bool changed = p->setValue(value, Active);
            if (changed && statedOnce(p->uniqueId()) == 1 &&
                statedIn(book.fileForPerson(p->uniqueId()), p->uniqueId()))
                set.insert(p->uniqueId(), {p, value});
            else if (changed)
                // The book holds this later value now: an earlier one is no longer due.
                set.remove(p->uniqueId());
            break;
        }
        case 5: {
            const bool saved = book.save();
            if (saved) {
                const VCardAddressBook fresh({folder()});
                for (auto it = set.cbegin(); it != set.cend(); ++it) {
                    // Only a UID that one card states: others are ambiguous (or derived from
                    // the place of a card that other programs moved).
                    // A person whose card another program removed meanwhile is gone with
                    // the change; one with the same UID may come in another card.
                    if (statedOnce(it.key()) != 1 ||
                        book.recordForUniqueId(it.key()) != it.value().first)
                        continue;
                    // A card without a UID that sits where the card stating it was when the
                    // book derived it gets that identifier too, and the first card takes it: the
                    // change is in the stating card, under another identifier.
                    if (!statedIn(fresh.fileForPerson(it.key()), it.key()))
                        continue;
                    const ABPersonPtr p = fresh.recordForUniqueId(it.key());
                    if (p && p->valueForProperty(Active) != QVariant(it.value().second) &&
                        qEnvironmentVariableIsSet("QM_FUZZ_TRACE"))
                        std::fprintf(stderr, "book file %s fresh file %s fresh value %s\n",
                                     qPrintable(book.fileForPerson(it.key())),
                                     qPrintable(fresh.fileForPerson(it.key())),
                                     qPrintable(p->valueForProperty(Active).toString()));
                    if (p && p->valueForProperty(Active) != QVariant(it.value().second))
                        finding("a change saved is not in the file", {it.key()}, {});
                }
            }
            set.clear();
            break;
        }
        case 6: {
            book.reload(touched, false, replaced);
            touched.clear();
            replaced.clear();
            const QStringList a = people(book), b = people(VCardAddressBook({folder()}));
            if (a != b)
                finding("a reload does not give what a fresh read gives", a, b);
            break;
        }
        case 7:
            QFile::remove(path);
            touched << path;
            break;
        }
    }
    book.reload(touched, false, replaced);
    const QStringList a = people(book), b = people(VCardAddressBook({folder()}));
    if (a != b) {
        if (qEnvironmentVariableIsSet("QM_FUZZ_TRACE"))
            std::fprintf(stderr, "end: book %s\nfresh %s\n", qPrintable(traced(book).join(u'|')),
                         qPrintable(traced(VCardAddressBook({folder()})).join(u'|')));
        finding("a reload does not give what a fresh read gives", a, b);
    }
    return 0;
}
