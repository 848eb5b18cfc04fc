/*
 * Translates between file paths and the bookmark bytes that the settings remember. Making a
 * bookmark requires that the file exists, while resolving one checks its form alone, so a file
 * that has since gone is noticed by whoever opens the path.
 */
#include "store/birthdaylistlocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

// Builds the path without creating the folder or looking for the file.
QString BirthdayListLocation::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmere/") + ProposedFileName;
}

std::optional<QByteArray> BirthdayListLocation::bookmarkDataForPath(const QString& path,
                                                                    QMError* error)
{
    const QFileInfo info(path);
    // The message shows the bare file name; the full path goes into the error separately.
    if (path.isEmpty() || !info.exists()) {
        setError(error,
                 QMError(ErrorDomain::Cocoa, CocoaError::FileReadNoSuchFile,
                         QCoreApplication::translate(
                             "BirthdayListLocation",
                             "The file “%1” couldn’t be opened because there is no such file.")
                             .arg(info.fileName()),
                         path));
        return std::nullopt;
    }
    // Made absolute so that the bookmark does not depend on the working directory:
    // "a/../b.birthdays" in /home/u becomes "/home/u/b.birthdays". Symbolic links are kept, not
    // resolved.
    return QDir::cleanPath(info.absoluteFilePath()).toUtf8();
}

std::optional<QString> BirthdayListLocation::pathFromBookmarkData(const QByteArray& bookmark,
                                                                  QMError* error)
{
    // Having no file has its own error code, so a caller can tell it from a damaged bookmark.
    if (bookmark.isEmpty()) {
        setError(error, QMError(ErrorDomain::Cocoa, CocoaError::FileNoSuchFile,
                                QCoreApplication::translate("BirthdayListLocation",
                                                            "The list of birthdays has no file."),
                                QStringLiteral("empty bookmark")));
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString path = utf8(bookmark);
    // The decoder knows of bad bytes once the text has been converted, so hasError() has to come
    // after the line above. A null character is refused because system file calls would end the
    // path there.
    if (utf8.hasError() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path)) {
        setError(error, QMError(ErrorDomain::Cocoa, CocoaError::FileReadCorruptFile,
                                QCoreApplication::translate(
                                    "BirthdayListLocation",
                                    "The location of the birthday list file couldn’t be read."),
                                QStringLiteral("bookmark is not an absolute path")));
        return std::nullopt;
    }
    return path;
}
