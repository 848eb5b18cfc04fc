#pragma once

// What a read or a write of the list file left on the disk: its size, modification time,
// file identity and the hash of its bytes, so that a later look tells whether someone else
// (a sync from another machine) has changed or replaced it since. Only a change of the bytes
// counts: a file rewritten with the same content, or touched, is the same file.

#include <QByteArray>
#include <QString>
#include <optional>

struct ListFileStamp
{
    // What the file system says of a file; compared whole. The change time is in it because
    // nobody can set it back: a file rewritten in place at the same size, its modification time
    // put back (a sync keeping times), is still looked at again.
    struct Identity
    {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 changedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    enum class Disk
    {
        Same,      // the bytes read or written here are there
        Changed,   // other bytes are there
        Missing,   // no file at the path (perhaps only while a sync replaces it)
        Unreadable // a file that cannot be read now
    };

    // How much a stamp keeps: without the hash, any change of identity counts as other bytes.
    enum class Contents
    {
        Hashed,
        IdentityOnly
    };

    QString path;
    std::optional<Identity> identity; // none when the file moved while it was read
    QByteArray hash;                  // SHA-256 of the bytes; empty for Contents::IdentityOnly

    // The stamp of bytes just read from, or written to, the path. `before` is the identity
    // the file had before the bytes were read: if it differs now, the file changed meanwhile
    // and only its bytes can tell later.
    static ListFileStamp of(const QString& path, const QByteArray& bytes,
                            const std::optional<Identity>& before = std::nullopt,
                            Contents contents = Contents::Hashed);
    static std::optional<Identity> identityOf(const QString& path);

    // Compares the file now at the path with the stamp, reading it only when its identity
    // changed; the bytes read are handed out (when asked for) so that nobody reads twice.
    Disk compare(QByteArray* bytesNow = nullptr) const;
};
