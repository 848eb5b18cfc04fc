#include "platform/settingsstore.h"

#include "platform/logging.h"

#include <QDir>
#include <QStandardPaths>

namespace {
std::unique_ptr<SettingsStore>& standardSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}
} // namespace

SettingsStore::SettingsStore(const QString& iniPath, QObject* parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::standardPath()
{
    // GenericConfigLocation honours $XDG_CONFIG_HOME and falls back to ~/.config.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/Quillmere/Quillmere.conf");
}

SettingsStore& SettingsStore::standard()
{
    auto& slot = standardSlot();
    if (!slot)
        slot = std::make_unique<SettingsStore>(standardPath());
    return *slot;
}

std::unique_ptr<SettingsStore> SettingsStore::installStandard(std::unique_ptr<SettingsStore> store)
{
    auto previous = std::move(standardSlot());
    standardSlot() = std::move(store);
    return previous;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

void SettingsStore::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QVariant SettingsStore::objectForKey(const QString& key) const
{
    ++m_reads;
    const QVariant stored = m_settings->value(key);
    if (stored.isValid())
        return stored;
    return m_defaults.value(key);
}

bool SettingsStore::hasStoredValue(const QString& key) const
{
    ++m_reads;
    return m_settings->contains(key);
}

QVariant SettingsStore::encodeForStorage(const QVariant& value) const
{
    // Dates as ISO 8601 with milliseconds and offset: readable, and exact to the millisecond.
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.toOffsetFromUtc(dt.offsetFromUtc()).toString(Qt::ISODateWithMs);
    }
    return value;
}

void SettingsStore::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    const QVariant encoded = encodeForStorage(value);
    const QVariant before = m_settings->value(key);
    m_settings->setValue(key, encoded);
    const QVariant after = m_settings->value(key);
    if (!before.isValid() || before != after)
        Q_EMIT valueChanged(key);
}

void SettingsStore::removeObject(const QString& key)
{
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    Q_EMIT valueChanged(key);
}

qint64 SettingsStore::toInteger(const QVariant& value)
{
    if (!value.isValid())
        return 0;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        return ok ? qint64(d) : 0;
    }
    return value.toLongLong();
}

bool SettingsStore::toBool(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    if (value.metaType().id() == QMetaType::Double)
        return value.toDouble() != 0.0;
    return toInteger(value) != 0;
}

QDateTime SettingsStore::toDate(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QString)
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return {};
}

qint64 SettingsStore::integerForKey(const QString& key) const
{
    return toInteger(objectForKey(key));
}

bool SettingsStore::boolForKey(const QString& key) const
{
    return toBool(objectForKey(key));
}

QString SettingsStore::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

QDateTime SettingsStore::dateForKey(const QString& key) const
{
    return toDate(objectForKey(key));
}

QByteArray SettingsStore::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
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
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcPlatform) << "SettingsStore::synchronize: could not write" << fileName();
        return false;
    }
    return true;
}
