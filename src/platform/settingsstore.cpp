#include "platform/settingsstore.h"

#include "platform/clock.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("SettingsStore", text);
}

// QSettings misses a short write: when the system takes only part of the file's bytes (the
// process's file size limit, a disk with less room left than the file needs), Qt counts the
// part as written, and QSettings reports NoError and puts the cut file in place of the old
// one. Only a write that takes no byte at all is reported, which is why plain QSettings keeps
// its file on a disk that is already full. The settings go through this format instead, which
// is QSettings' own INI text (made and read in a scratch file, so that nothing of the file's
// form changes) written here with every step checked: a write cut short leaves the old file
// and an AccessError status. tst_settingsfaults shows both.
bool readIni(QIODevice& device, QSettings::SettingsMap& map)
{
    QTemporaryDir scratch;
    QFile file(scratch.filePath(QStringLiteral("read.conf")));
    const QByteArray bytes = device.readAll();
    if (!scratch.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    const QSettings ini(file.fileName(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return true;
}

bool writeIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    // A last section tells a whole scratch file from a cut one (QSettings would not say).
    static const QByteArray End = "[%7Eend]\nwhole=1";
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString path = scratch.filePath(QStringLiteral("write.conf"));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.setValue(QStringLiteral("~end/whole"), 1);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile text(path);
    if (!text.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = text.readAll();
    const qsizetype end = bytes.lastIndexOf(End);
    if (end < 0 || !bytes.sliced(end + End.size()).trimmed().isEmpty())
        return false;
    bytes.truncate(end);
    while (bytes.endsWith("\n\n"))
        bytes.chop(1);
    auto* file = qobject_cast<QFileDevice*>(&device);
    return device.write(bytes) == bytes.size() && (!file || file->flush());
}

QSettings::Format checkedIniFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readIni, writeIni);
    return format;
}

// Why the file at the path cannot serve as the settings file; empty when it can or when
// there is none.
QString unreadableReason(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // stat() follows symbolic links, so a link whose target is missing also ends in ENOENT and
    // counts as no file.
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return errno == EACCES
                   ? tr("could not be read: permission denied")
                   : tr("could not be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISDIR(st.st_mode))
        return tr("is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return tr("is not a regular file");
    // O_NONBLOCK keeps open() from waiting for a writer if a FIFO has taken the file's place since
    // the stat() above; O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES
                   ? tr("could not be read: permission denied")
                   : tr("could not be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor once open() has succeeded; after a
    // failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return tr("could not be read: %1").arg(file.errorString());
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so only error() tells a short read from a
    // short file.
    if (file.error() != QFileDevice::NoError)
        return tr("could not be read: %1").arg(file.errorString());
    // The INI reader takes almost anything as some key; text it would mangle is no settings
    // file of ours.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work only when its result is converted to a QString, so this line has
    // to run before hasError() means anything, although the text itself is not needed.
    const QString text = utf8(bytes);
    // A zero byte is valid UTF-8 and needs a test of its own.
    if (utf8.hasError() || bytes.contains('\0'))
        return tr("is not a settings file (damaged, or another kind of file)");
    QSettings probe(path, QSettings::IniFormat);
    if (probe.status() != QSettings::NoError)
        return tr("is not a settings file (damaged, or another kind of file)");
    return {};
}

// Routine bookkeeping that does not count as the user changing a setting.
bool isRoutineKey(const QString& key)
{
    return key == QLatin1String("LastLaunch");
}

// A name beside the file, not yet taken: Quillmere.conf.unreadable-20240314-093000.
QString backupPathFor(const QString& path)
{
    const QString stamp =
        Clock::now().toTimeZone(Clock::localTimeZone()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString candidate = base;
    // exists() follows links and is false for a dangling one, hence the second test. If the plain
    // name is taken, the next ones tried end in -2, then -3.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QStringLiteral("-%1").arg(n);
    return candidate;
}
} // namespace

SettingsStore::SettingsStore(const QString& iniPath, QObject* parent)
    : QObject(parent), m_path(iniPath), m_readProblem(unreadableReason(iniPath))
{
    if (m_readProblem.isEmpty()) {
        m_settings = std::make_unique<QSettings>(iniPath, checkedIniFormat());
        return;
    }
    qCWarning(lcPlatform).noquote()
        << QStringLiteral("SettingsStore: the settings file '%1' %2; working on the defaults, "
                          "the file is left alone")
               .arg(iniPath, m_readProblem);
    // QSettings writes its file by itself, so the values live in memory only.
    m_memory.emplace();
}

// Gives an invalid QVariant for a key that is not stored. It ignores the defaults and does not
// touch m_reads, so the comparisons in setObject() do not count as reads.
QVariant SettingsStore::storedValue(const QString& key) const
{
    return m_settings ? m_settings->value(key) : m_memory->value(key);
}

bool SettingsStore::takeOverUnreadableFile(const QString& key)
{
    if (!m_memory || isRoutineKey(key))
        return true;
    const QString backup = backupPathFor(m_path);
    // Only when the file is still there as it was found: a rename keeps every byte of it.
    if (QFileInfo::exists(m_path) || QFileInfo(m_path).isSymLink()) {
        if (!QFile::rename(m_path, backup)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("SettingsStore: could not keep the unreadable settings file "
                                  "'%1' as '%2'; the change stays in memory")
                       .arg(m_path, backup);
            return false;
        }
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("SettingsStore: kept the unreadable settings file '%1' as '%2'")
                   .arg(m_path, backup);
    }
    auto file = std::make_unique<QSettings>(m_path, checkedIniFormat());
    for (auto it = m_memory->cbegin(); it != m_memory->cend(); ++it)
        file->setValue(it.key(), it.value());
    m_settings = std::move(file);
    m_memory.reset();
    return true;
}

// Destroying m_settings writes its pending changes, as QSettings does in its destructor.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::standardPath()
{
    // GenericConfigLocation honours $XDG_CONFIG_HOME and falls back to ~/.config.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/Quillmere/Quillmere.conf");
}

QString SettingsStore::fileName() const
{
    // Taken from m_path because there is no QSettings to ask while the values live in memory.
    return m_path;
}

// Merges into the defaults already registered: a repeated key takes the new value, other keys
// stay. No valueChanged is emitted, even if a key now reads differently.
void SettingsStore::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_defaults.insert(it.key(), it.value());
}

void SettingsStore::registerRanges(const QHash<QString, Range>& ranges)
{
    m_ranges.insert(ranges);
}

QVariant SettingsStore::objectForKey(const QString& key) const
{
    ++m_reads;
    const QVariant stored = storedValue(key);
    if (stored.isValid())
        return stored;
    return m_defaults.value(key);
}

// Looks at stored values only; a key that has just a registered default gives false.
bool SettingsStore::hasStoredValue(const QString& key) const
{
    ++m_reads;
    return m_settings ? m_settings->contains(key) : m_memory->contains(key);
}

QVariant SettingsStore::encodeForStorage(const QVariant& value) const
{
    // Dates as ISO 8601 with milliseconds and offset: readable, and exact to the millisecond.
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A local time would be written without its offset, so it is first converted to a fixed
        // one: 09:30 at UTC+1 ends in T09:30:00.000+01:00. The name of the time zone is not kept.
        return dt.toOffsetFromUtc(dt.offsetFromUtc()).toString(Qt::ISODateWithMs);
    }
    return value;
}

// An invalid value means removal. The first storing of a key emits valueChanged even if the value
// equals the default, because only stored values are compared.
void SettingsStore::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    const QVariant encoded = encodeForStorage(value);
    takeOverUnreadableFile(key);
    const QVariant before = storedValue(key);
    if (m_settings)
        m_settings->setValue(key, encoded);
    else
        m_memory->insert(key, encoded);
    // Read back through storedValue(), so that both sides of the comparison come from the store
    // and not from the caller's value, which may have been encoded.
    const QVariant after = storedValue(key);
    if (!before.isValid() || before != after)
        Q_EMIT valueChanged(key);
}

void SettingsStore::removeObject(const QString& key)
{
    // Checked before the takeover, so that removing an absent key neither moves an unreadable file
    // aside nor emits a signal.
    if (!(m_settings ? m_settings->contains(key) : m_memory->contains(key)))
        return;
    takeOverUnreadableFile(key);
    if (m_settings)
        m_settings->remove(key);
    else
        m_memory->remove(key);
    Q_EMIT valueChanged(key);
}

std::optional<qint64> SettingsStore::parseInteger(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        // Whole numbers are tried first because a double cannot hold every 64-bit integer exactly.
        // Text such as "3.9" fails here, is read as a double below and is cut to 3.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        return ok ? std::optional<qint64>(qint64(d)) : std::nullopt;
    }
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Fractions are compared with zero directly, as text and as doubles: 0.25 is true, while
// parseInteger() would reduce it to 0. Other types go through parseInteger(), which also turns an
// invalid value into nothing.
std::optional<bool> SettingsStore::parseBool(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        for (const char* yes : {"true", "yes", "on"})
            if (s.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return true;
        for (const char* no : {"false", "no", "off"})
            if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? std::optional<bool>(d != 0.0) : std::nullopt;
    }
    if (value.metaType().id() == QMetaType::Double)
        return value.toDouble() != 0.0;
    const std::optional<qint64> n = parseInteger(value);
    return n ? std::optional<bool>(*n != 0) : std::nullopt;
}

qint64 SettingsStore::toInteger(const QVariant& value)
{
    return parseInteger(value).value_or(0);
}

bool SettingsStore::toBool(const QVariant& value)
{
    return parseBool(value).value_or(false);
}

// Reads the form encodeForStorage() writes. Text that does not parse, and any other type, gives an
// invalid QDateTime.
QDateTime SettingsStore::toDate(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QString)
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return {};
}

// With "abc" stored and 7 registered, an integer read gives 7. The default is not passed to fits,
// so if it is missing or of the wrong kind, toInteger() and toBool() end in 0 and false.
QVariant SettingsStore::checkedValue(const QString& key, bool (*fits)(const QVariant&)) const
{
    ++m_reads;
    const QVariant stored = storedValue(key);
    if (!stored.isValid() || fits(stored))
        return stored.isValid() ? stored : m_defaults.value(key);
    // Keys are never taken out of this set, so a key is logged once per store, even if its bad
    // value is later replaced by another.
    if (!m_loggedKeys.contains(key)) {
        m_loggedKeys.insert(key);
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("SettingsStore: the value '%1' of \"%2\" is not of its kind; "
                              "using its default")
                   .arg(stored.toString(), key);
    }
    return m_defaults.value(key);
}

qint64 SettingsStore::integerForKey(const QString& key) const
{
    const qint64 value = toInteger(
        checkedValue(key, [](const QVariant& v) { return parseInteger(v).has_value(); }));
    const auto range = m_ranges.constFind(key);
    if (range == m_ranges.cend())
        return value;
    const qint64 clamped = std::clamp(value, range->minimum, range->maximum);
    if (clamped != value && !m_loggedKeys.contains(key)) {
        m_loggedKeys.insert(key);
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("SettingsStore: \"%1\" is %2, outside %3 to %4; using %5")
                   .arg(key)
                   .arg(value)
                   .arg(range->minimum)
                   .arg(range->maximum)
                   .arg(clamped);
    }
    return clamped;
}

bool SettingsStore::boolForKey(const QString& key) const
{
    return toBool(checkedValue(key, [](const QVariant& v) { return parseBool(v).has_value(); }));
}

QString SettingsStore::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

// Unlike the integer and boolean reads, this does not return to the default when the stored text
// is no date; the result is then invalid.
QDateTime SettingsStore::dateForKey(const QString& key) const
{
    return toDate(objectForKey(key));
}

QByteArray SettingsStore::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    // Only a real byte array is accepted; a value stored as plain text gives an empty one.
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QStringList SettingsStore::stringArrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    // The INI format gives a one-element list back as a plain string.
    if (v.metaType().id() == QMetaType::QString)
        return {v.toString()};
    return v.toStringList();
}

bool SettingsStore::synchronize()
{
    // While the file is unreadable there is nothing of ours to write to it.
    if (!m_settings)
        return true;
    // sync() also loads what other processes have written to the file, so values may differ
    // afterwards without a valueChanged.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcPlatform) << "SettingsStore::synchronize: could not write" << fileName();
        return false;
    }
    return true;
}
