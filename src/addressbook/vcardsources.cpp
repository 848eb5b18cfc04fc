#include "addressbook/vcardsources.h"

#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>

namespace {

struct Entries
{
    QStringList files;
    QSet<QString> notListedRegular; // files whose type the listing did not give as regular
    QStringList folders;
    QStringList hidden; // hidden regular files whose names may be leftovers of saves
    int error = 0; // errno when the folder could not be listed
};

QString tr(const char* text)
{
    return QCoreApplication::translate("VCardSources", text);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One pass over a folder with the types readdir gives, so that large folders cost no stat each.
Entries entriesOf(const QString& folder)
{
    Entries e;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir) {
        e.error = errno;
        return e;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            e.error = errno; // 0 at the end, set when the listing broke off
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(u'.')) {
            // Perhaps what an interrupted save left (".NAME.XXXXXX").
            if (name.size() > 8 && name.at(name.size() - 7) == u'.' && entry->d_type == DT_REG)
                e.hidden.append(name);
            continue;
        }
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            const QByteArray full = encoded + '/' + entry->d_name;
            folder = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        // Anything else counts as a file, so that the reader can say why it cannot use a
        // link to nowhere, a pipe or a device.
        (folder ? e.folders : e.files).append(name);
        if (!folder && entry->d_type != DT_REG)
            e.notListedRegular.insert(name);
    }
    ::closedir(dir);
    e.files.sort();
    e.folders.sort();
    return e;
}

// The closest folder above a path that does not exist, or empty when there is none.
QString nearestExistingParent(const QString& path)
{
    QString parent = path;
    for (;;) {
        const QString up = QFileInfo(parent).absolutePath();
        if (up == parent)
            return {};
        parent = up;
        struct stat st;
        if (::stat(QFile::encodeName(parent).constData(), &st) == 0)
            return S_ISDIR(st.st_mode) ? parent : QString();
        if (errno != ENOENT)
            return {};
    }
}

} // namespace

VCardLayout::FileKey VCardLayout::keyOf(const QString& path) const
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.first(std::max<qsizetype>(slash, 0));
    int location = locationOf.value(path, -1);
    int order = folderOrder.value(path, -1);
    if (location < 0) {
        location = locationOf.value(folder, -1);
        order = folderOrder.value(folder, -1);
    }
    // The whole path orders the files of one folder as their names do (they share the
    // folder), and it is the path the book keeps anyway: no string of its own per file.
    return {location, order, order >= 0 && singleFiles.contains(path) ? QString() : path};
}

QStringList VCardLayout::watchFolders() const
{
    QStringList folders = cardFolders;
    for (const QString& f : rootFolders)
        if (!folders.contains(f))
            folders.append(f);
    for (const QString& f : singleFiles) {
        const QString parent = QFileInfo(f).absolutePath();
        if (!folders.contains(parent))
            folders.append(parent);
    }
    for (const QString& f : awaitedFolders)
        if (!folders.contains(f))
            folders.append(f);
    return folders;
}

bool VCardLayout::mayCreateLocation(const QString& path) const
{
    for (const QString& location : missingLocations)
        if (location == path || location.startsWith(path + u'/'))
            return true;
    return false;
}

namespace VCardSources {

QString expandHome(const QString& path)
{
    if (path == u'~')
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.sliced(1);
    return path;
}

bool isCardFileName(QStringView name)
{
    if (name.startsWith(u'.') || name.endsWith(u".tmp", Qt::CaseInsensitive))
        return false;
    return name.endsWith(u".vcf", Qt::CaseInsensitive) ||
           name.endsWith(u".vcard", Qt::CaseInsensitive);
}

bool isCollectionFolderName(QStringView name)
{
    return !name.isEmpty() && !name.startsWith(u'.');
}

QStringList cardFilesIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : entriesOf(folder).files)
        if (isCardFileName(name))
            files.append(folder + u'/' + name);
    return files;
}

VCardLayout scan(const QStringList& locations)
{
    VCardLayout layout;
    // Overlapping locations give a file once; links to one file are told apart by the reader.
    // One location (the usual case) walks each folder once, so its paths cannot repeat.
    const bool mayOverlap =
        std::count_if(locations.cbegin(), locations.cend(),
                      [](const QString& l) { return !l.trimmed().isEmpty(); }) > 1;
    QSet<QString> seen;
    auto addFile = [&](QString path, bool regular) {
        if (mayOverlap) {
            if (seen.contains(path))
                return;
            seen.insert(path);
        }
        layout.files.append(std::move(path));
        layout.listedRegular.push_back(regular);
    };
    // Folders by (device, inode): a link back up the tree is not followed round and round.
    QSet<std::pair<quint64, quint64>> visited;
    std::function<void(const QString&, int, int)> walk = [&](const QString& folder, int index,
                                                             int depth) {
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 ||
            visited.contains({quint64(st.st_dev), quint64(st.st_ino)}))
            return;
        visited.insert({quint64(st.st_dev), quint64(st.st_ino)});
        const Entries entries = entriesOf(folder);
        if (entries.error != 0)
            layout.problems.insert(folder,
                                   tr("could not be listed: %1").arg(errorText(entries.error)));
        if (!layout.cardFolders.contains(folder))
            layout.cardFolders.append(folder);
        if (!layout.locationOf.contains(folder))
            layout.locationOf.insert(folder, index);
        // The names are only looked up again for hidden files beside them.
        QSet<QString> cardNames;
        layout.files.reserve(layout.files.size() + entries.files.size());
        const QString prefix = folder + u'/';
        for (const QString& name : entries.files)
            if (isCardFileName(name)) {
                addFile(prefix + name, !entries.notListedRegular.contains(name));
                if (!entries.hidden.isEmpty())
                    cardNames.insert(name);
            }
        // ".NAME.XXXXXX" beside a card file NAME: the names alone tell them, without a look.
        for (const QString& name : entries.hidden)
            if (cardNames.contains(name.sliced(1, name.size() - 8)) &&
                AtomicFile::isLeftoverName(name, QStringView(name).sliced(1, name.size() - 8)))
                layout.leftovers.append(folder + u'/' + name);
        if (depth >= MaximumDepth)
            return;
        if (!layout.rootFolders.contains(folder))
            layout.rootFolders.append(folder);
        for (const QString& sub : entries.folders)
            if (isCollectionFolderName(sub))
                walk(folder + u'/' + sub, index, depth + 1);
    };
    for (int index = 0; index < locations.size(); ++index) {
        const QString& location = locations.at(index);
        if (location.trimmed().isEmpty())
            continue;
        const QString path =
            QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(expandHome(location)));
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT && !QFileInfo(path).isSymLink()) {
                // A first run, or a sync that has not happened yet: wait for it quietly.
                layout.missingLocations.append(path);
                const QString parent = nearestExistingParent(path);
                if (!parent.isEmpty() && !layout.awaitedFolders.contains(parent))
                    layout.awaitedFolders.append(parent);
            } else if (error == ENOTDIR) {
                layout.problems.insert(path, tr("a part of the path is a file, not a folder"));
            } else if (error == ENOENT) {
                layout.problems.insert(path, tr("is a link to something that does not exist"));
            } else {
                layout.problems.insert(path, tr("could not be opened: %1").arg(errorText(error)));
            }
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            layout.singleFiles.append(path);
            if (!layout.locationOf.contains(path))
                layout.locationOf.insert(path, index);
            addFile(path, true);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            layout.problems.insert(path, tr("is neither a folder nor a vCard file"));
            continue;
        }
        walk(path, index, 0);
    }
    for (const QString& folder : std::as_const(layout.cardFolders))
        layout.folderOrder.insert(folder, int(layout.folderOrder.size()));
    for (const QString& file : std::as_const(layout.singleFiles))
        layout.folderOrder.insert(file, int(layout.folderOrder.size()));
    return layout;
}

} // namespace VCardSources
