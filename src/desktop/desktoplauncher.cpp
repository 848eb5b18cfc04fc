/*
 * One launcher here can start detached processes and answers false to the rest; the other answers
 * false to every request and logs it as critical.
 */
#include "desktop/desktoplauncher.h"

#include "platform/logging.h"

#include <QProcess>

DesktopLauncher::~DesktopLauncher() = default;

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::showItems(const QList<QUrl>&)
{
    // False sends the caller on to its next way: AddressBookOpener::open then tries openUrl with
    // the card's folder.
    return false;
}

bool ProcessLauncher::openUrl(const QUrl&)
{
    return false;
}

bool NoDesktopLauncher::startDetached(const QString& program, const QStringList&)
{
    qCCritical(lcPlatform).noquote() << "No desktop launcher: not started" << program;
    return false;
}

bool NoDesktopLauncher::showItems(const QList<QUrl>& files)
{
    qCCritical(lcPlatform).noquote() << "No desktop launcher: not shown" << files;
    return false;
}

bool NoDesktopLauncher::openUrl(const QUrl& url)
{
    qCCritical(lcPlatform).noquote() << "No desktop launcher: not opened" << url.toString();
    return false;
}
