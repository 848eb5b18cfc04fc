#pragma once

// The flags of people whose address book is never written (Thunderbird's books, read-only vCard
// files and folders, read-only GNOME books): whether their birthday is active or locked and
// which of their other dates are inactive or locked. They are kept in a file of the
// application's own, keyed by the source's location and the person's identifier, with the
// dates' identifiers in the lists, under the names of the four custom person properties
// ("harbordyne.Quillmere.active" ...). One store serves every such source of a process.
//
// The file is read whole when the store is made and replaced whole, atomically, by save(). A
// file that cannot be read, or that a newer version wrote, is never replaced: the store then
// refuses every change and problem() says why. When another process replaced the file since it
// was read, save() reads it again and applies this store's changes over what it holds now.

#include "addressbook/fileaccess.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class SourceFlagStore
{
public:
    static constexpr int Format = 1;

    explicit SourceFlagStore(const QString& path);

    // $XDG_DATA_HOME/Quillmere/read-only-sources.flags
    static QString standardPath();
    QString path() const { return m_path; }

    // The flag properties the store holds for the person, by property name: qint64 for active
    // and locked, QStringList for the lists of date identifiers.
    QHash<QString, QVariant> flagsOf(const QString& source, const QString& person) const;
    bool hasFlags(const QString& source, const QString& person) const;
    // The sources the store holds flags for, and the people of one of them.
    QStringList sources() const { return m_sources.keys(); }
    QStringList peopleOf(const QString& source) const { return m_sources.value(source).keys(); }
    // Whether the property is one of the four the store keeps.
    static bool isFlagProperty(const QString& property);

    // Sets (an invalid value removes) the property; false, changing nothing, when the store
    // cannot be written or the value does not fit the property.
    bool setFlag(const QString& source, const QString& person, const QString& property,
                 const QVariant& value);
    bool hasUnsavedChanges() const { return !m_pending.isEmpty(); }
    // Writes the changes; false with the reason (the changes stay pending) when it could not.
    bool save(QString* error = nullptr);
    // Reads the file again, keeping the changes not yet saved.
    void reload();

    // Why the store cannot be used, as "'path': reason"; empty when it can.
    QString problem() const { return m_problem; }

private:
    using Person = QHash<QString, QVariant>;
    using Source = QHash<QString, Person>;
    using Sources = QHash<QString, Source>;
    struct Change
    {
        QString source, person, property;
        QVariant value;
    };

    // The file's flags, or nothing (the problem set) when it cannot be used.
    std::optional<Sources> read(FileStamp* stamp);
    static void apply(Sources& sources, const Change& change);
    QByteArray encoded(const Sources& sources) const;

    QString m_path;
    Sources m_sources;
    FileStamp m_stamp; // of the file as last read or written; size -1 when there was none
    QList<Change> m_pending;
    QString m_problem;
};
