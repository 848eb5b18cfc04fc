#pragma once

// The per-user key-value store of all settings: an INI file with a layer of registered
// defaults below the stored values. Registering defaults writes nothing; a stored value always
// wins. Typed reads convert what the INI file gives back (every scalar returns as text).
// valueChanged(key) follows every change of a stored value made through this store.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class SettingsStore : public QObject
{
    Q_OBJECT

public:
    // A store on the given INI file. The file is created only when a value is stored.
    explicit SettingsStore(const QString& iniPath, QObject* parent = nullptr);
    ~SettingsStore() override;

    // The user's store at $XDG_CONFIG_HOME/Quillmere/Quillmere.conf, created on first use.
    static SettingsStore& standard();
    // Replaces the standard store (tests, other configuration roots); returns the previous one.
    static std::unique_ptr<SettingsStore> installStandard(std::unique_ptr<SettingsStore> store);
    static QString standardPath();

    QString fileName() const;

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const { return m_defaults; }

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    bool hasStoredValue(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObject(const QString& key);

    qint64 integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const;

    void setInteger(qint64 value, const QString& key) { setObject(value, key); }
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setDate(const QDateTime& value, const QString& key) { setObject(value, key); }

    // How many reads this store has answered so far: for checks that a path (such as painting
    // a window) reads no settings at all.
    quint64 readCount() const { return m_reads; }

    // Writes pending changes to disk; false if the file could not be written.
    bool synchronize();

    // Value conversions shared by the typed reads; exposed for the code that reads QVariants.
    static qint64 toInteger(const QVariant& value);
    static bool toBool(const QVariant& value);
    static QDateTime toDate(const QVariant& value);

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    QVariant encodeForStorage(const QVariant& value) const;

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_defaults;
    mutable quint64 m_reads = 0;
};
