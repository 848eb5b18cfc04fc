#pragma once

// The address book on vCard files (see VCardSources for where they are found). Each card is a
// person; people are matched by UID, and a card without one (or with a UID an earlier card
// already has) gets an identifier derived from its file and position, written to the card as
// its UID only when the card is saved. People come in a stable order: by location, then by
// folder and file name, then by position in the file.
//
// Writing: save() rewrites each changed file atomically under its own name, mode and owner,
// splicing only the changed lines and checking that every other line reads back the same. A
// file that is as the book last read or wrote it has only its changed cards parsed, checked
// and made again (their people in place, the later cards' byte positions moved); one that
// another program changed is parsed, edited and checked whole. The new file is synced, then
// the old one is checked once more (size, modification time in ns, inode) and swapped with
// it; if another program replaced it meanwhile (even between that check and the swap), the
// change is applied again to what the file holds now, a few times at most; if that cannot be
// done, it is logged, dropped and reported. A card with parse
// errors, a read-only file or a read-only folder is never written: setValue refuses the
// change, logs why and reports it. A file that could not be written keeps its changes pending
// (the people keep showing them), so that the next save tries again. What could not be
// written is reported by writeProblems() until a later save of that file succeeds.
//
// The flags of people whose card is never written (a read-only file or folder, a card with
// parse errors) go to the SourceFlagStore set with setFlagStore(), keyed by the card's file,
// and are read from it in place of what the card says; without a store they are refused as
// any other change of such a card.
//
// The card index (CardIndex), when the book is given its path: files whose key the index holds
// are taken from it (one statx each, no open, no read), every other file is read as always;
// the index is written anew, a settle interval after a reading or a save changed what it
// should hold (never before the first paint, never with a file changed in the last moments,
// never with a file that has problems or read-only cards).
//
// Reading again: the folders are watched (and the nearest existing parent of a location that
// does not exist yet); after a quiet period of about 300 ms only the files
// named by the events are read again, and changedExternally() follows only when their content
// really differs from what was last read or written by this book.

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"
#include "addressbook/cardindex.h"
#include "addressbook/fileaccess.h"
#include "addressbook/vcardsources.h"
#include "formats/vcard/vcardeditor.h"
#include "formats/vcard/vcardfile.h"

#include <QMap>
#include <QSet>
#include <map>
#include <optional>
#include <vector>

class FolderWatcher;
class QTimer;
class SourceFlagStore;

class VCardAddressBook : public AddressBook
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumFileSize = 256 * 1024 * 1024;

    explicit VCardAddressBook(const QStringList& locations, QObject* parent = nullptr);
    // indexPath empty: no index.
    VCardAddressBook(const QStringList& locations, const QString& indexPath,
                     QObject* parent = nullptr);
    ~VCardAddressBook() override;

    // The registration of the kind: locations that are paths, read by VCardDatesReader for
    // a caller that only shows the dates; the flags of read-only cards go to `flags`, which
    // lives as long as the registration. The books it opens keep the card index at indexPath
    // (empty for none).
    static AddressBookSources::Source source(std::shared_ptr<SourceFlagStore> flags,
                                             const QString& indexPath = {});

    QStringList locations() const { return m_locations; }
    // Reads the new locations; changedExternally() follows if the people differ.
    void setLocations(const QStringList& locations) override;
    void setQuietPeriod(int milliseconds);
    // The store of the flags of people whose card is never written; null for none.
    void setFlagStore(SourceFlagStore* store);

    QList<ABPersonPtr> people() const override { return m_people; }
    ABPersonPtr recordForUniqueId(const QString& uniqueId) const override;
    bool save() override;
    bool hasUnsavedChanges() const override;
    ABPropertyType typeOfProperty(const QString& property) const override;
    int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) override;
    QString fileForPerson(const QString& uniqueId) const override;
    QString dateChangeRefusal(const QString& uniqueId) const override;
    // Only a card's own UID lasts; a card without one, or the second with the same, gets one
    // made from its file and place.
    bool isLastingUniqueId(const QString& uniqueId) const override;
    QList<std::pair<QString, int>> peopleByLocation() const override;
    QStringList readProblems() const override;
    std::optional<QStringList> lastExternalChange() const override { return m_lastExternalChange; }
    QStringList writeProblems() const override;
    // How many files the last reading of all locations took from the index.
    qsizetype filesFromIndex() const { return m_filesFromIndex; }

    // Reads again what changed on disk: the given paths, or with everything all locations.
    // Returns whether something changed (then changedExternally() has been emitted). The
    // replaced paths are read whatever their stamp, the others only when it changed.
    bool reload(const QSet<QString>& paths = {}, bool everything = true,
                const QSet<QString>& replaced = {});

    // A card file read and parsed, with what is wrong with it logged: nothing when it cannot
    // be read (the problem says why; empty when it is quietly missing), the problem "holds no
    // vCard" when it has no card. Touches no book, so that many files can be read at once.
    struct ParsedFile
    {
        std::optional<VCardFile> parsed;
        FileStamp stamp;
        QString problem;
    };
    // A missing file is logged only when quietIfMissing is false. With a location, the file
    // is opened there (in its folder's descriptor) rather than by its path.
    static ParsedFile parseFile(const QString& path, bool quietIfMissing,
                                const FileAccess::FileLocation* where = nullptr);
    // The identifier of the card at the index of the file when it states no UID of its own.
    static QString derivedUniqueId(const QString& path, int index);

protected:
    bool acceptsValue(const ABPerson& person, const QVariant& value,
                      const QString& property) const override;
    bool acceptsRemoval(const ABPerson& person, const QString& property) const override;
    void personChanged(ABPerson& person, const QString& property) override;
    QByteArray imageDataForPerson(const ABPerson& person) const override;

private:
    struct CardRecord
    {
        ABPersonPtr person;
        ABValues values; // as read, until the person is made
        QString cardUid; // the UID the card states, empty if none
        int index = 0;   // position in the file
        // Its bytes in the file as last read or written.
        qsizetype begin = 0;
        qsizetype end = 0;
        bool writable = false;
        VCardVersion version = VCardVersion::V30;
        qsizetype photoBegin = -1;
        qsizetype photoEnd = -1;
        QSet<QString> pending; // properties changed since the last save
        // Other dates that are read, never written (Android's).
        QSet<QString> readOnlyDates;
    };
    struct FileRecord
    {
        QString path;
        FileStamp stamp;
        size_t hash = 0;
        QList<CardRecord> cards;
        // The file's index record as read, until the index holds it; empty when the index
        // has it already or the file is not to be indexed.
        QByteArray indexRecord;
        // False for a file with problems or read-only cards: never indexed.
        bool indexable = true;
    };
    // Locations in order, then folder, then file name.
    using FileKey = VCardLayout::FileKey;
    struct Ref
    {
        FileRecord* file = nullptr;
        int card = -1;
        CardRecord* record() const { return file ? &file->cards[card] : nullptr; }
    };

    FileKey keyFor(const QString& path) const;
    // A file as read: its record, or nothing with the problem (empty when it is quietly
    // missing). Touches nothing of the book, so that many files can be read at once.
    struct ReadOutcome
    {
        std::optional<FileRecord> file;
        QString problem;
    };
    // A missing file is logged only when quietIfMissing is false. forIndex: the record's
    // index record is made too.
    static ReadOutcome readFile(const QString& path, bool quietIfMissing,
                                const FileAccess::FileLocation* where = nullptr,
                                bool forIndex = false);
    // Reads the files on several threads; each outcome at the index of its path. listedRegular
    // says by the same index which the folder listings gave as regular files. A file whose
    // key the index holds is taken from it.
    static std::vector<ReadOutcome> readFiles(const QStringList& paths,
                                              const std::vector<bool>& listedRegular,
                                              const CardIndex::Reader* index, bool forIndex);
    // dates, when given, gets each card's dates as the print's index record holds them.
    static void buildCards(FileRecord& file, const VCardFile& parsed,
                           std::vector<CardIndex::Card>* dates = nullptr);
    // The record of a card, its byte positions moved by offset (for a card parsed alone).
    static CardRecord recordFor(const VCardFile& parsed, int card, int index, qsizetype offset,
                                VCardPersonDates* dates = nullptr);
    // The index record of a file just read (vcardaddressbookindex.cpp); empty when it is not
    // to be indexed.
    static QByteArray indexRecordOf(const FileRecord& file, const VCardFile& parsed,
                                    const std::vector<CardIndex::Card>& dates,
                                    const QString& problem);
    // A file as the index holds it; nullopt when the record has no book part or is bad.
    static std::optional<FileRecord> fileFromIndex(const QString& path, const CardIndexKey& key,
                                                   QByteArrayView record);
    // Writes the index from what the book holds; files it has no record of are read again.
    void writeIndex();
    void scheduleIndexWrite();
    // Takes the person objects (and their unsaved changes) of the old record over.
    static void carryOver(FileRecord& fresh, FileRecord& old);
    // listed: the path was just found in its folder, so that its absence is worth a log line;
    // replaced: a file was put at the path, so that it is read whatever its stamp says.
    bool refreshFile(const QString& path, bool listed, ReadOutcome* prefetched = nullptr,
                     bool replaced = false);
    // The record another path holds for the device and inode of a file just read: a file
    // moved here, a second path to one file, or a stale number that was given out again.
    FileRecord* recordOfInode(const FileRecord& fresh);
    // Whether the record's path reaches the fresh file too (a link, overlapping locations).
    bool reachesTheSameFile(const FileRecord& record, const FileRecord& fresh) const;
    // Takes a record out of the book (a file that moved to another path).
    FileRecord takeRecord(FileRecord& record);
    void remember(const FileRecord& file);
    void forget(const FileRecord& file);
    void forgetIdentity(const FileRecord& file);
    // Ends a round of reading: what was put aside and not taken over is gone.
    void dropAside();
    bool rescanAll();
    void rebuildPeople();
    // Puts the flags the store keeps for people of this book into their values.
    void overlayKeptFlags();
    // Whether a change of the property goes to the flag store: a flag of a person whose card
    // is never written, while there is a store.
    bool keepsFlagApart(const ABPerson& person, const QString& property) const;
    // The cards of a file as the people list holds them, before the file is read again.
    struct CardsBefore
    {
        QString path;
        std::vector<std::pair<QString, ABPersonPtr>> cards; // stated UID, person
    };
    CardsBefore cardsBefore(const QString& path) const;
    // After a file was read again: when it holds the same cards (the same UIDs in the same
    // order, each keeping its person), the people list is unchanged and only the file's
    // entries of the UID table are pointed at its new record, which is what rebuildPeople
    // would do at the cost of the whole book. False, changing nothing, otherwise.
    bool updateInPlace(const CardsBefore& before);
    Ref find(const QString& uniqueId) const { return m_byUid.value(uniqueId); }
    bool refuse(const ABPerson& person, QString* why) const;
    // *rebuild is set when the people list must be made again from the files.
    bool saveFile(FileRecord& file, bool* changedOutside, bool* rebuild);
    // Writes the bytes over the file provided it still has the stamp it was read with.
    enum class Commit
    {
        Done,
        Again, // the file changed meanwhile: read and change it again
        Failed
    };
    // path names the file in the log.
    Commit commit(const QString& path, const QString& target, const QByteArray& bytes,
                  const FileStamp& read, FileStamp* ours, QString* why);
    // The changed cards of a file that is as last read or written, each edited alone.
    struct CardEdit
    {
        int card = -1;
        VCardFile before; // the card's bytes alone
        VCardFile after;  // its rewrite, parsed; empty when nothing changed
    };
    struct CardEdits
    {
        std::vector<CardEdit> cards;
        QStringList dropped;
        bool applied = true;
        bool hasChanges() const;
        // The file's bytes with each changed card's rewrite in place of its old bytes.
        QByteArray splice(const QByteArray& bytes, const FileRecord& file) const;
    };
    // nullopt when a changed card does not stand alone as it did, or its rewrite fails the
    // check: then the file is edited whole.
    std::optional<CardEdits> editCards(const FileRecord& file, const QByteArray& bytes) const;
    // After the edits were written (or not), the edited cards' records and people are those of
    // the file as it now is and the later cards' byte positions follow; true when a card's
    // stated UID changed, so that the people list must be made again.
    bool settleCards(FileRecord& file, const CardEdits& edits, bool written);
    // The card's position among the cards of the file holding its UID; -1 when it is gone.
    static int locateCard(const QList<int>& positions, const CardRecord& card);
    // Applies the unsaved changes of the file's cards to the file as it is now read.
    // Applies the pending changes to the editor; what cannot be applied is logged and its
    // reason added to dropped.
    bool applyPending(FileRecord& file, const VCardFile& parsed, VCardEditor& editor,
                      QStringList* dropped);

    QStringList m_locations;
    QString m_indexPath;
    QTimer* m_indexTimer = nullptr;
    // Whether the index on disk holds less or other than what the book would write.
    bool m_indexDirty = false;
    qsizetype m_filesFromIndex = 0;
    VCardLayout m_layout;
    std::map<FileKey, FileRecord> m_files;
    QHash<QString, FileKey> m_keyOfPath;
    // (device, inode) of each file read, for the moment it was read: the same number may be
    // another file's by now.
    QHash<std::pair<quint64, quint64>, QString> m_pathOfInode;
    // Files gone in a round of reading, until its end: a file found at another path in the
    // same round takes their people over (a moved file or folder).
    QHash<QString, FileRecord> m_aside;
    // Paths found to be second names of a file the book reads under another path (a hard
    // link): an event names only the path a program wrote through, so the other is read too.
    QHash<QString, QString> m_firstPathOf;
    QList<ABPersonPtr> m_people;
    // The people of the files the last outside change kept in place; nullopt after any other.
    std::optional<QStringList> m_lastExternalChange;
    QHash<QString, Ref> m_byUid;
    FolderWatcher* m_watcher = nullptr;
    SourceFlagStore* m_flagStore = nullptr;
    // Files that could not be read (or held no card) when last read, with the reason.
    QMap<QString, QString> m_readProblems;
    // Files whose changes could not be written at their last save, with the reason.
    QMap<QString, QString> m_writeProblems;
    // Files that refused a change (read-only, unusable card), until they can take one again;
    // noted by the const checks, hence mutable.
    mutable QMap<QString, QString> m_refusals;
    // Both lists as last reported, to tell when problemsChanged() is due.
    QStringList m_reportedProblems;
    // Emits problemsChanged() if readProblems() or writeProblems() differ from the last time.
    void reportProblems();
    void noteRefusal(const QString& path, const QString& why) const;
    // Forgets the refusals of files that can be written now.
    void pruneRefusals();
};
