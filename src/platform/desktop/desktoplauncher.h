#pragma once

// What the application asks of the desktop: starting a program, showing files in the file
// manager, opening a link. One shared instance; tests install one that only records the calls,
// so that argument vectors can be checked without starting anything.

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

// The real desktop: QProcess, the session bus and QDesktopServices.
class SystemDesktopLauncher : public DesktopLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool showItems(const QList<QUrl>& files) override;
    bool openUrl(const QUrl& url) override;
};
