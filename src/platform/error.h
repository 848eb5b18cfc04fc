#pragma once

// The error that failing operations hand back through their optional error slot: a domain, a
// code within it, a description for the user (already translated) and, for logs only, the
// detail that says exactly what went wrong.

#include <QString>

namespace ErrorDomain {
// The domain of file and archive errors; its codes follow the platform the list file comes from.
inline const QString Cocoa = QStringLiteral("NSCocoaErrorDomain");
// Errors the event store makes itself when reading a list file.
inline const QString Events = QStringLiteral("HDQuillmereEventsErrorDomain");
} // namespace ErrorDomain

namespace CocoaError {
enum : qint64
{
    FileNoSuchFile = 4,
    FileReadUnknown = 256,
    FileReadNoPermission = 257,
    FileReadCorruptFile = 259,
    FileReadNoSuchFile = 260,
    FileReadTooLarge = 263,
    FileWriteUnknown = 512,
    FileWriteNoPermission = 513,
    FileWriteOutOfSpace = 640,
    CoderReadCorrupt = 4864,
};
} // namespace CocoaError

namespace EventsError {
enum : qint64
{
    OlderFormUnreadable = 1,
    RootIsNotList = 2,
    // The list file holds other bytes than it did when it was read here: not overwritten.
    ChangedOnDisk = 3,
};
} // namespace EventsError

struct QMError
{
    QString domain;
    qint64 code = 0;
    QString localizedDescription;
    QString detail;

    QMError() = default;
    QMError(QString errorDomain, qint64 errorCode, QString description, QString errorDetail = {});

    bool isNull() const { return domain.isEmpty(); }
    bool is(const QString& errorDomain, qint64 errorCode) const
    {
        return domain == errorDomain && code == errorCode;
    }
    // The form for log lines: Error Domain=… Code=… "description" (detail).
    QString toString() const;

    // An error that carries nothing but its domain and code.
    static QMError bare(const QString& errorDomain, qint64 errorCode);
    // Data that is not an archive of the expected kind.
    static QMError readCorrupt(const QString& detail);
};

// Stores the error in the slot if there is one.
inline void setError(QMError* slot, QMError error)
{
    if (slot)
        *slot = std::move(error);
}
