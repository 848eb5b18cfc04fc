#pragma once

// The real windows behind AppWindows: the all-birthdays window (which carries the main menu),
// the announcement with its tray icon, and the preferences, each made on first use.

#include "app/appwindows.h"

#include <memory>

class AllBirthdaysController;
class AnnounceWindowController;
class PreferencesController;
class QMenuBar;
class QWidget;
class SystemAttention;
class SystemScreenInfo;
class SystemTray;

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
    void showPreferences(Updater& updater) override;
    void showAddressBookPreferences(Updater& updater) override;
    void installMainMenu(const MainActions& actions) override;

private:
    // The list window, made (with its menu bar) on first use.
    AllBirthdaysController& listWindow();
    void fillMenuBar(QMenuBar* bar, AllBirthdaysController& list);
    // Puts the application's shortcuts onto a window that has no menu of its own.
    void addShortcuts(QWidget* window);

    MainActions m_actions;
    bool m_hasActions = false;
    // The announcement's seams are held here, so that the tray icon can be put back at the end.
    std::unique_ptr<SystemScreenInfo> m_screens;
    std::unique_ptr<SystemAttention> m_attention;
    std::unique_ptr<SystemTray> m_tray;
    std::unique_ptr<AnnounceWindowController> m_announcement;
    // Made on first use and kept.
    std::unique_ptr<PreferencesController> m_preferences;
};
