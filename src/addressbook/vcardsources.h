#pragma once

// Where the vCard files of the address book are. A location is a folder of card files, a
// folder of such folders (vdirsyncer's layout: one collection per subfolder, collections may
// be nested down to MaximumDepth) or one card file; "~" stands for the home folder. A location
// that does not exist is skipped quietly (its nearest existing parent is watched, so that it
// is noticed when it appears); one that exists but cannot be used, and a folder that cannot be
// listed, is a problem. In folders, only *.vcf and *.vcard files count: files ending in .tmp,
// files without extension, hidden files and dot-folders are left alone. A folder reached twice
// (a link loop, overlapping locations) is read once.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <tuple>
#include <vector>

struct VCardLayout
{
    // A card file's place in the book: its location, then its folder (or single file) in the
    // order of cardFolders and singleFiles, then its name (held as the whole path).
    using FileKey = std::tuple<int, int, QString>;

    QStringList files;              // every card file, each once
    // By the index of files: whether the folder's listing said it is a regular file (then it
    // is opened without a look first).
    std::vector<bool> listedRegular;
    QHash<QString, int> locationOf; // card folders and single files: index of their location
    QStringList cardFolders;        // folders whose card files belong to the book
    QStringList rootFolders;        // folders whose subfolders are collections
    QStringList singleFiles;        // locations that are one file
    QStringList leftovers;          // hidden files that interrupted saves of card files left
    QStringList missingLocations;   // locations that do not exist (yet)
    QStringList awaitedFolders;     // the nearest existing parent of each missing location
    // Locations and folders that could not be used, with the reason.
    QMap<QString, QString> problems;
    // Card folders and single files, in the order of the book.
    QHash<QString, int> folderOrder;

    FileKey keyOf(const QString& path) const;
    QStringList watchFolders() const;
    // Whether something appearing at the path may bring a missing location into being.
    bool mayCreateLocation(const QString& path) const;
};

namespace VCardSources {

// How many folder levels below a location are still read.
inline constexpr int MaximumDepth = 6;

QString expandHome(const QString& path);
bool isCardFileName(QStringView fileName);
bool isCollectionFolderName(QStringView folderName);
VCardLayout scan(const QStringList& locations);
// The card files directly in a folder, sorted by name.
QStringList cardFilesIn(const QString& folder);

} // namespace VCardSources
