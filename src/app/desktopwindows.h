#pragma once

// The real windows behind AppWindows: the all-birthdays window, the announcement with its
// tray icon, and the preferences, each made on first use.

#include "app/appwindows.h"

class DesktopWindows final : public AppWindows
{
    Q_OBJECT

public:
    explicit DesktopWindows(QObject* parent = nullptr);
    ~DesktopWindows() override;

    void showAllBirthdays() override;
    void addBirthday() override;
    void selectBirthdays(const QMEventList& events) override;
    bool endEditing() override;
    void createAnnouncement() override;
    void showBirthdays() override;
    QRectF announceScreenRect() override;
    void restoreDockIcon() override;
    void showPreferences() override;
    void installMainMenu(const MainActions& actions) override;
    QAction* clearAction() override;
};
