/*
 * Turns the configured locations into a VCardLayout: the card files to read, the folders they lie
 * in, and which location each folder or single file came from. The scan function makes every
 * location an absolute, cleaned path, then treats it as one file or as a folder whose direct
 * subfolders are searched too. Folder listings come sorted from entriesOf, so the same locations
 * and folder contents give the same file order each time. Files and folders reached twice are
 * listed once and stay with the first location that reached them.
 */
#include "platform/addressbook/vcardsources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

struct Entries
{
    QStringList files;
    QStringList folders;
};

// One pass over a folder with the types readdir gives, so that large folders cost no stat each.
Entries entriesOf(const QString& folder)
{
    Entries e;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    // A folder that cannot be opened gives empty lists, as an empty folder does.
    if (!dir)
        return e;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(u'.'))
            continue;
        bool folder = entry->d_type == DT_DIR;
        // For a link the type describes the link itself, and some file systems report no type at
        // all; stat follows the link and settles both cases. The path is built from the raw bytes
        // of the name, so it does not depend on how the name was decoded.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            const QByteArray full = encoded + '/' + entry->d_name;
            folder = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        // Anything else counts as a file, so that the reader can say why it cannot use a
        // link to nowhere, a pipe or a device.
        (folder ? e.folders : e.files).append(name);
    }
    ::closedir(dir);
    // The order readdir gives is unspecified, and the order of files decides which path of a
    // linked file the reader keeps.
    e.files.sort();
    e.folders.sort();
    return e;
}

} // namespace

QStringList VCardLayout::watchFolders() const
{
    QStringList folders = cardFolders;
    for (const QString& f : rootFolders)
        if (!folders.contains(f))
            folders.append(f);
    // A single file is covered through its parent folder, which is added only if it is not in the
    // list yet.
    for (const QString& f : singleFiles) {
        const QString parent = QFileInfo(f).absolutePath();
        if (!folders.contains(parent))
            folders.append(parent);
    }
    return folders;
}

namespace VCardSources {

QString expandHome(const QString& path)
{
    if (path == u'~')
        return QDir::homePath();
    // Only the first character is replaced, so "~/cards" becomes the home folder plus "/cards". A
    // form such as "~other/cards" is returned unchanged.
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
    QSet<QString> seen;
    auto addFile = [&](const QString& path) {
        if (!seen.contains(path)) {
            seen.insert(path);
            layout.files.append(path);
        }
    };
    for (int index = 0; index < locations.size(); ++index) {
        const QString& location = locations.at(index);
        if (location.trimmed().isEmpty())
            continue;
        // Relative paths count from the home folder, not the working directory. Cleaning removes
        // trailing slashes and "..", so "~/cards/" and "cards" end as the same text and the
        // duplicate checks below can match them.
        const QString path =
            QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(expandHome(location)));
        const QFileInfo info(path);
        // A file named directly is taken whatever its extension; isCardFileName is asked only for
        // files found in folders.
        if (info.isFile()) {
            layout.singleFiles.append(path);
            if (!layout.locationOf.contains(path))
                layout.locationOf.insert(path, index);
            addFile(path);
            continue;
        }
        if (!info.isDir()) {
            // A pipe, a device or a socket is named among the read problems, not passed over.
            if (info.exists()) {
                layout.singleFiles.append(path);
                if (!layout.locationOf.contains(path))
                    layout.locationOf.insert(path, index);
                addFile(path);
            }
            continue;
        }
        if (!layout.rootFolders.contains(path))
            layout.rootFolders.append(path);
        if (!layout.cardFolders.contains(path))
            layout.cardFolders.append(path);
        if (!layout.locationOf.contains(path))
            layout.locationOf.insert(path, index);
        const Entries entries = entriesOf(path);
        for (const QString& name : entries.files)
            if (isCardFileName(name))
                addFile(path + u'/' + name);
        // The search goes one level down: folders inside a collection are not entered unless they
        // are reached through a location of their own.
        for (const QString& sub : entries.folders) {
            if (!isCollectionFolderName(sub))
                continue;
            const QString folder = path + u'/' + sub;
            if (!layout.cardFolders.contains(folder))
                layout.cardFolders.append(folder);
            // With the locations "/b/x" and "/b", the folder "/b/x" keeps index 0 although the
            // scan of "/b" meets it again at index 1.
            if (!layout.locationOf.contains(folder))
                layout.locationOf.insert(folder, index);
            for (const QString& file : cardFilesIn(folder))
                addFile(file);
        }
    }
    return layout;
}

} // namespace VCardSources
