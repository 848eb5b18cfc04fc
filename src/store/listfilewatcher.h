#pragma once

// Watches one list file for changes made by others: the file itself and its folder, so that a
// file replaced by a rename (as sync programs do) or gone for a while and back is still seen.
// Reports once things have been quiet for the quiet period, so that a file written in pieces
// is looked at when it is whole; whoever handles the report can ask to be asked again later
// (the file was missing or not complete yet).

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class ListFileWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ListFileWatcher(QObject* parent = nullptr);

    // The file to watch; empty for none.
    void setPath(const QString& path);
    QString path() const { return m_path; }
    void setQuietPeriod(int milliseconds) { m_quietPeriod = milliseconds; }
    int quietPeriod() const { return m_quietPeriod; }
    // Report again after a while even if nothing else happens: a file that was missing or
    // half-written may be whole by then without a notice of its own.
    void checkAgainLater();

Q_SIGNALS:
    // Something happened at the path, and has been quiet since.
    void settled();

private:
    void noteActivity();
    void watchPath();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QString m_path;
    int m_quietPeriod = 1000;
};
