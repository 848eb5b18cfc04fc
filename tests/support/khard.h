#pragma once

// khard as a peer in tests: run on a configuration of its own that names one vdir, in a home
// of its own, never the user's. Skip the test when isInstalled() is false.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Khard
{
public:
    // home: a scratch folder for khard's configuration; vdir: the one address book it sees.
    Khard(const QString& home, const QString& vdir, const QByteArray& vcardVersion = "3.0");

    bool isInstalled() const { return !m_program.isEmpty(); }
    // khard's standard output; *exitCode gets its exit status.
    QString run(const QStringList& arguments, const QByteArray& input = {}, int* exitCode = nullptr) const;
    // Edits one field of a contact the way a user does through khard's YAML form; the exit status.
    int editField(const QString& uid, const QString& field, const QString& value) const;

private:
    QString m_program;
    QString m_home;
    QString m_config;
};
