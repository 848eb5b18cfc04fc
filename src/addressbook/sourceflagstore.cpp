/*
 * Keeps flags per source and person in memory and in one JSON file. The constructor reads the
 * file; setFlag() changes m_sources at once and also records the change in m_pending, which save()
 * writes out. When the file's stamp is no longer the one last seen, save() first calls reload(),
 * which reads the file and applies the pending changes on top, so that another process's flags are
 * merged with these. m_problem holds the reason why the last read failed, and setFlag() refuses
 * changes while it is set.
 */
#include "addressbook/sourceflagstore.h"

#include "addressbook/vcardpersons.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

const QString Prefix = QStringLiteral("harbordyne.Quillmere.");

// The key a property has in the file: its name without the common prefix.
QString keyOf(const QString& property)
{
    // The property must begin with the prefix, as the cut is made by length alone. personFrom()
    // puts the prefix back when reading.
    return property.mid(Prefix.size());
}

QString what(const QString& path, const QString& why)
{
    return QStringLiteral("'%1': %2").arg(path, why);
}

bool fits(const QString& property, const QVariant& value)
{
    // An invalid value stands for removing the flag, so it fits every property.
    if (!value.isValid())
        return true;
    // The result is used without a null check: the property must be a known one, which setFlag()
    // makes sure of by asking isFlagProperty() first.
    const VCardPersons::CustomProperty* p = VCardPersons::customProperty(property);
    // The type must match exactly: a QVariant holding an int does not fit, only one holding a
    // qint64. A property that is not an integer takes a QStringList.
    if (p->type == kABIntegerProperty)
        return value.metaType() == QMetaType::fromType<qint64>();
    return value.metaType() == QMetaType::fromType<QStringList>();
}

// A person's flags from the file's object; nothing when one does not have its shape.
std::optional<QHash<QString, QVariant>> personFrom(const QJsonObject& object)
{
    QHash<QString, QVariant> flags;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString property = Prefix + it.key();
        const VCardPersons::CustomProperty* p = VCardPersons::customProperty(property);
        if (!p)
            continue; // not one of ours: ignored
        if (p->type == kABIntegerProperty && it->isDouble()) {
            // toInteger() keeps large whole numbers exact, where a double would turn
            // 9007199254740993 into 9007199254740992.
            flags.insert(property, qint64(it->toInteger()));
        } else if (p->type == kABArrayProperty && it->isArray()) {
            // Elements that are not strings are left out; they do not make the person unreadable.
            QStringList ids;
            for (const QJsonValue& id : it->toArray())
                if (id.isString())
                    ids.append(id.toString());
            flags.insert(property, ids);
        } else {
            return std::nullopt;
        }
    }
    return flags;
}

} // namespace

SourceFlagStore::SourceFlagStore(const QString& path) : m_path(path)
{
    // When the read fails, m_sources stays empty and m_problem tells why.
    if (std::optional<Sources> sources = read(&m_stamp))
        m_sources = std::move(*sources);
}

QString SourceFlagStore::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmere/read-only-sources.flags");
}

bool SourceFlagStore::isFlagProperty(const QString& property)
{
    return VCardPersons::customProperty(property) != nullptr;
}

QHash<QString, QVariant> SourceFlagStore::flagsOf(const QString& source, const QString& person) const
{
    return m_sources.value(source).value(person);
}

bool SourceFlagStore::hasFlags(const QString& source, const QString& person) const
{
    // Works as a plain lookup because sources and persons without flags are not kept: read() skips
    // them and apply() removes them.
    const auto s = m_sources.constFind(source);
    return s != m_sources.constEnd() && s->contains(person);
}

std::optional<SourceFlagStore::Sources> SourceFlagStore::read(FileStamp* stamp)
{
    m_problem.clear();
    const FileAccess::ReadResult r = FileAccess::read(m_path, 64 * 1024 * 1024);
    // A default stamp, with its size of -1, stands for no file. A missing file is the normal state
    // before the first save and counts as no flags; any other error is a problem.
    if (!r.ok()) {
        *stamp = FileStamp{};
        if (r.errorNumber == ENOENT)
            return Sources{};
        m_problem = what(m_path, r.error);
        return std::nullopt;
    }
    *stamp = r.stamp;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.bytes, &error);
    const QJsonObject top = doc.object();
    // An empty file is not valid JSON and ends here too, unlike a missing one.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        m_problem = what(m_path, QStringLiteral("not a flags file (%1)").arg(error.errorString()));
        return std::nullopt;
    }
    // A file without a format number gives 0 and is accepted.
    if (top.value(QStringLiteral("format")).toInt() > Format) {
        m_problem = what(m_path, QStringLiteral("written by a newer version of Quillmere"));
        return std::nullopt;
    }
    Sources sources;
    const QJsonObject all = top.value(QStringLiteral("sources")).toObject();
    for (auto s = all.begin(); s != all.end(); ++s) {
        const QJsonObject people = s->toObject();
        for (auto p = people.begin(); p != people.end(); ++p) {
            std::optional<Person> flags = personFrom(p->toObject());
            // toObject() turns anything else into an empty object, which personFrom() accepts as
            // no flags; only isObject() shows that the entry had the wrong shape. One such person
            // fails the whole read.
            if (!flags || !p->isObject()) {
                m_problem = what(m_path, QStringLiteral("the flags of '%1' in '%2' do not read")
                                             .arg(p.key(), s.key()));
                return std::nullopt;
            }
            // The source's entry is made only here, so a source whose persons have no flags does
            // not appear at all.
            if (!flags->isEmpty())
                sources[s.key()].insert(p.key(), *flags);
        }
    }
    return sources;
}

void SourceFlagStore::reload()
{
    // After a failed read the flags in memory stay as they were, with m_problem set.
    std::optional<Sources> sources = read(&m_stamp);
    if (!sources)
        return;
    m_sources = std::move(*sources);
    // Replayed in the order they were made, so the last change to a flag wins, also over the value
    // the file has for it.
    for (const Change& c : std::as_const(m_pending))
        apply(m_sources, c);
}

void SourceFlagStore::apply(Sources& sources, const Change& c)
{
    // The two lookups create the source and the person if they are missing, even for a removal;
    // the end of the function takes out what stays empty.
    Person& person = sources[c.source][c.person];
    // An invalid value or an empty list removes the flag. The number 0 is a value like any other
    // and is kept.
    const bool empty = !c.value.isValid() ||
                       (c.value.metaType() == QMetaType::fromType<QStringList>() &&
                        c.value.toStringList().isEmpty());
    if (empty)
        person.remove(c.property);
    else
        person.insert(c.property, c.value);
    // The reference to the person is dead after the removal and must not be used below it.
    if (person.isEmpty()) {
        sources[c.source].remove(c.person);
        if (sources[c.source].isEmpty())
            sources.remove(c.source);
    }
}

bool SourceFlagStore::setFlag(const QString& source, const QString& person,
                              const QString& property, const QVariant& value)
{
    // The order matters: fits() may be asked only about a property that isFlagProperty() knows.
    if (!m_problem.isEmpty() || !isFlagProperty(property) || !fits(property, value)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("SourceFlagStore: not keeping %1 of '%2' in '%3': %4")
                   .arg(property, person, source,
                        m_problem.isEmpty() ? QStringLiteral("not a flag value") : m_problem);
        return false;
    }
    const Change change{source, person, property, value};
    apply(m_sources, change);
    // Kept apart from m_sources so that reload() can apply it again to a newer state of the file.
    m_pending.append(change);
    return true;
}

QByteArray SourceFlagStore::encoded(const Sources& sources) const
{
    // QJsonObject sorts its keys, so the same flags give the same bytes whatever order the
    // containers hold them in.
    QJsonObject all;
    for (auto s = sources.begin(); s != sources.end(); ++s) {
        QJsonObject people;
        for (auto p = s->begin(); p != s->end(); ++p) {
            QJsonObject flags;
            for (auto f = p->begin(); f != p->end(); ++f) {
                if (f->metaType() == QMetaType::fromType<QStringList>())
                    flags.insert(keyOf(f.key()), QJsonArray::fromStringList(f->toStringList()));
                else
                    flags.insert(keyOf(f.key()), f->toLongLong());
            }
            people.insert(p.key(), flags);
        }
        all.insert(s.key(), people);
    }
    QJsonObject top;
    top.insert(QStringLiteral("format"), Format);
    top.insert(QStringLiteral("sources"), all);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

bool SourceFlagStore::save(QString* error)
{
    // With nothing pending the file is neither looked at nor written.
    if (m_pending.isEmpty())
        return true;
    auto fail = [&](const QString& why) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("SourceFlagStore: %1").arg(why);
        if (error)
            *error = why;
        return false;
    };
    // Another process may have written the file since: its flags and ours together.
    const std::optional<FileStamp> now = FileAccess::stamp(m_path);
    // A missing file becomes the default stamp on both sides, so a file that was absent and still
    // is does not cause a reload.
    if (now.value_or(FileStamp{}) != m_stamp) {
        reload();
        if (!m_problem.isEmpty())
            return fail(m_problem);
    }
    // The folder may not exist yet at the first save.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString why;
    if (!AtomicFile::writeFile(m_path, encoded(m_sources), &why))
        return fail(what(m_path, why));
    // Without the new stamp the next save would take this write for another process's and read the
    // file again.
    m_stamp = FileAccess::stamp(m_path).value_or(FileStamp{});
    // Cleared only after the write succeeded: a failed save keeps the changes for the next try.
    m_pending.clear();
    return true;
}
