/*
 * Builds errors and formats them for the log, where the detail follows in brackets if there is
 * one.
 */
#include "platform/error.h"

#include <QCoreApplication>

QMError::QMError(QString errorDomain, qint64 errorCode, QString description, QString errorDetail)
    : domain(std::move(errorDomain)), code(errorCode), localizedDescription(std::move(description)),
      detail(std::move(errorDetail))
{
}

QString QMError::toString() const
{
    // Each arg() fills the lowest-numbered marker left. The description goes in last, so a percent
    // marker inside it stays as it is.
    QString s = QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
                    .arg(domain)
                    .arg(code)
                    .arg(localizedDescription);
    if (!detail.isEmpty())
        s += QStringLiteral(" (%1)").arg(detail);
    return s;
}

QMError QMError::bare(const QString& errorDomain, qint64 errorCode)
{
    // Code 4 in the Cocoa domain ends in "(NSCocoaErrorDomain error 4.)"; the detail stays empty.
    return QMError(errorDomain, errorCode,
                   QCoreApplication::translate(
                       "QMError", "The operation couldn’t be completed. (%1 error %2.)")
                       .arg(errorDomain)
                       .arg(errorCode));
}

QMError QMError::readCorrupt(const QString& detail)
{
    return QMError(
        ErrorDomain::Cocoa, CocoaError::CoderReadCorrupt,
        QCoreApplication::translate(
            "QMError", "The data couldn’t be read because it isn’t in the correct format."),
        detail);
}
