#pragma once

// What the application asks of the desktop: starting a program, showing files in the file
// manager, opening a link. The desktop program hands the real desktop to the composition root
// (SystemDesktopLauncher, desktop/ui/systemdesktoplauncher.h), tests one that only records the
// calls, so that argument vectors can be checked without starting anything.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class DesktopLauncher
{
public:
    virtual ~DesktopLauncher();

    // Starts the program with exactly these arguments, detached and never through a shell.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Asks the file manager to show the files (org.freedesktop.FileManager1 ShowItems).
    virtual bool showItems(const QList<QUrl>& files) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
};

// Starting programs only: what a program without the desktop's services can do. Showing
// files and opening links fail.
class ProcessLauncher : public DesktopLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool showItems(const QList<QUrl>& files) override;
    bool openUrl(const QUrl& url) override;
};

// What an application that was given no launcher has: every request is refused and logged, so
// that a missing part is said rather than answered behind the user's back.
class NoDesktopLauncher final : public DesktopLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool showItems(const QList<QUrl>& files) override;
    bool openUrl(const QUrl& url) override;
};
