/*
 * Gives a test a folder of its own on disk and fills it with vCards: card() builds the bytes,
 * write() stores them under a relative name, and read() and statOf() look at the result. The
 * folder goes with the object.
 */
#pragma once

// A temporary folder of vCard files for the address-book tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

class VdirFixture
{
public:
    QString path(const QString& name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

    QString write(const QString& name, const QByteArray& bytes, int mode = 0644) const
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        // Closed before the mode is set, so the bytes are flushed and chmod, which the umask does
        // not touch, has the last word.
        f.close();
        ::chmod(QFile::encodeName(p).constData(), mode_t(mode));
        return p;
    }

    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        // A missing and an empty file both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray card(const QByteArray& uid, const QByteArray& n,
                           const QByteArrayList& more = {}, const QByteArray& nl = "\r\n")
    {
        QByteArray out = "BEGIN:VCARD" + nl + "VERSION:3.0" + nl;
        if (!uid.isEmpty())
            out += "UID:" + uid + nl;
        out += "N:" + n + nl;
        for (const QByteArray& line : more)
            out += line + nl;
        return out + "END:VCARD" + nl;
    }

    static struct stat statOf(const QString& p)
    {
        struct stat st
        {
        };
        ::stat(QFile::encodeName(p).constData(), &st);
        return st;
    }

private:
    QTemporaryDir m_dir;
};
