#pragma once

// What the application asks of the desktop: starting a program, showing files in the file
// manager, opening a link. One shared instance; the desktop program installs the real desktop
// (SystemDesktopLauncher, desktop/ui/systemdesktoplauncher.h), tests one that only
// records the calls, so that argument vectors can be checked without starting anything.
// Without one installed, programs are started and nothing else is asked of the desktop.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class DesktopLauncher
{
public:
    virtual ~DesktopLauncher();

    static DesktopLauncher& shared();
    // Replaces the shared instance; returns the previous one.
    static std::unique_ptr<DesktopLauncher>
    installShared(std::unique_ptr<DesktopLauncher> launcher);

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
