#pragma once

// The per-user key-value store of all settings: an INI file with a layer of registered
// defaults below the stored values. Registering defaults writes nothing; a stored value always
// wins. Typed reads convert what the INI file gives back (every scalar returns as text):
// booleans read true/false, yes/no, on/off (any case) and numbers; an integer or boolean key
// holding anything else reads as its registered default (the value is logged once). An
// integer key with a registered range reads clamped into it (also logged once); the stored
// value is left as it is.
// valueChanged(key) follows every change of a stored value made through this store.
//
// A file that exists but cannot be read or parsed is never overwritten behind the user's
// back: the store works on the defaults in memory (readProblem() says why) and leaves the file
// alone until the user changes a setting; then the file is kept beside itself as
// "<name>.unreadable-YYYYMMDD-HHMMSS" and a fresh one is written. The routine bookkeeping of
// "LastLaunch" alone stays in memory.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

class SettingsStore : public QObject
{
    Q_OBJECT

public:
    // A store on the given INI file. The file is created only when a value is stored.
    explicit SettingsStore(const QString& iniPath, QObject* parent = nullptr);
    ~SettingsStore() override;

    // The user's store: $XDG_CONFIG_HOME/Quillmere/Quillmere.conf.
    static QString standardPath();

    QString fileName() const;
    // Why the file could not be read ("… could not be read: permission denied"); empty if it
    // could, or if there is none yet.
    QString readProblem() const { return m_readProblem; }

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const { return m_defaults; }
    struct Range
    {
        qint64 minimum;
        qint64 maximum;
    };
    void registerRanges(const QHash<QString, Range>& ranges);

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
    // The same, or nothing when the value does not say an integer or a boolean.
    static std::optional<qint64> parseInteger(const QVariant& value);
    static std::optional<bool> parseBool(const QVariant& value);

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    QVariant encodeForStorage(const QVariant& value) const;
    QVariant storedValue(const QString& key) const;
    // The stored value, or the registered one when the stored one is not of the kind.
    QVariant checkedValue(const QString& key, bool (*fits)(const QVariant&)) const;
    // Before a change the user makes while the file is unreadable: keeps the file aside and
    // takes the file over. False if it could not be kept (then nothing is written to it).
    bool takeOverUnreadableFile(const QString& key);

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_defaults;
    QHash<QString, Range> m_ranges;
    mutable quint64 m_reads = 0;
    QString m_readProblem;
    // The stored values while the file is unreadable (then there is no m_settings).
    std::optional<QVariantMap> m_memory;
    mutable QSet<QString> m_loggedKeys;
};
