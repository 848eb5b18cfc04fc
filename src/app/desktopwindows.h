#pragma once

// The real windows behind AppWindows: the all-birthdays window (which carries the main menu),
// the announcement with its tray icon, and the preferences, each made on first use from the
// parts of the application.

#include "app/appwindows.h"
#include "platform/rootpart.h"

#include <memory>

class AllBirthdaysController;
class Application;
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
    // The application must outlive the windows.
    explicit DesktopWindows(Application& application, QObject* parent = nullptr);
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

    // The list window if it has been made.
    AllBirthdaysController* listWindowIfMade() const { return m_list.get(); }

private:
    // The list window, made (with its menu bar) on first use.
    AllBirthdaysController& listWindow();
    void fillMenuBar(QMenuBar* bar, AllBirthdaysController& list);
    // Puts the application's shortcuts onto a window that has no menu of its own.
    void addShortcuts(QWidget* window);
    // Show in Address Book.
    void openInAddressBookEditable(const QMEventPtr& event, bool edit);

    Application& m_application;
    MainActions m_actions;
    bool m_hasActions = false;
    std::unique_ptr<AllBirthdaysController> m_list;
    RootPart<AllBirthdaysController>::Lease m_lentList;
    // The announcement's seams are held here, so that the tray icon can be put back at the end.
    std::unique_ptr<SystemScreenInfo> m_screens;
    std::unique_ptr<SystemAttention> m_attention;
    std::unique_ptr<SystemTray> m_tray;
    std::unique_ptr<AnnounceWindowController> m_announcement;
    // Made on first use and kept.
    std::unique_ptr<PreferencesController> m_preferences;
};
