#include "desktop/desktoplauncher.h"

#include <QProcess>

namespace {
std::unique_ptr<DesktopLauncher>& sharedSlot()
{
    static std::unique_ptr<DesktopLauncher> launcher;
    return launcher;
}
} // namespace

DesktopLauncher::~DesktopLauncher() = default;

DesktopLauncher& DesktopLauncher::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<ProcessLauncher>();
    return *slot;
}

std::unique_ptr<DesktopLauncher>
DesktopLauncher::installShared(std::unique_ptr<DesktopLauncher> launcher)
{
    auto previous = std::move(sharedSlot());
    sharedSlot() = std::move(launcher);
    return previous;
}

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::showItems(const QList<QUrl>&)
{
    return false;
}

bool ProcessLauncher::openUrl(const QUrl&)
{
    return false;
}
