#pragma once

// Where the vCard files of the address book are. A location is a folder of card files, a
// folder of such folders (vdirsyncer's layout: one collection per subfolder) or one card
// file; "~" stands for the home folder; a location that does not exist is skipped. In folders,
// only *.vcf and *.vcard files count: files ending in .tmp, files without extension, hidden
// files and dot-folders are left alone.

#include <QHash>
#include <QString>
#include <QStringList>

struct VCardLayout
{
    QStringList files;              // every card file, each once
    QHash<QString, int> locationOf; // card folders and single files: index of their location
    QStringList cardFolders;        // folders whose card files belong to the book
    QStringList rootFolders;        // folders whose subfolders are collections
    QStringList singleFiles;        // locations that are one file
    QStringList watchFolders() const;
};

namespace VCardSources {

QString expandHome(const QString& path);
bool isCardFileName(QStringView fileName);
bool isCollectionFolderName(QStringView folderName);
VCardLayout scan(const QStringList& locations);
// The card files directly in a folder, sorted by name.
QStringList cardFilesIn(const QString& folder);

} // namespace VCardSources
