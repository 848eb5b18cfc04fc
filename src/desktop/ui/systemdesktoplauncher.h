#pragma once

// The real desktop, which the desktop program installs as the shared launcher: programs are
// started by QProcess, files shown through the session bus, links opened by the desktop's
// services.

#include "desktop/desktoplauncher.h"

class SystemDesktopLauncher : public ProcessLauncher
{
public:
    bool showItems(const QList<QUrl>& files) override;
    bool openUrl(const QUrl& url) override;
};
