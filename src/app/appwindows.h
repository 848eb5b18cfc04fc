#pragma once

// What the main controller asks of the windows and hears from them: the list window, the
// announcement (with its tray icon) and the preferences. The desktop application gives it the
// real windows (DesktopWindows); tests give it a recorder, so the controller runs without any.

#include "app/mainactions.h"
#include "model/qmevent.h"

#include <QObject>
#include <QRectF>

class Updater;

class AppWindows : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AppWindows() override;

    // The all-birthdays window.
    virtual void showAllBirthdays() = 0;
    virtual void addBirthday() = 0;
    virtual void selectBirthdays(const QMEventList& events) = 0;
    // Commits an edit in progress; false when it could not be ended.
    virtual bool endEditing() = 0;

    // The announcement: made once at start-up (it decides itself whether it shows).
    virtual void createAnnouncement() = 0;
    virtual void showBirthdays() = 0;
    // The usable rectangle of the announcement's screen; the zero rectangle without one.
    virtual QRectF announceScreenRect() = 0;
    // Back to the plain tray icon, without the badge of an event today.
    virtual void restoreDockIcon() = 0;

    // The preferences window, made on first use with the updater whose switch it shows.
    virtual void showPreferences(Updater& updater) = 0;
    // The same, opened where the address books are chosen.
    virtual void showAddressBookPreferences(Updater& updater) { showPreferences(updater); }

    // The main controller's commands, put into the main menu (with the list window's own) and
    // onto every window whose shortcuts they are.
    virtual void installMainMenu(const MainActions& actions) = 0;

Q_SIGNALS:
    // Asked for by the announcement window and its tray menu.
    void showAllBirthdaysRequested();
    void showInListRequested(const QMEventPtr& event);
    void preferencesRequested();
    // Asked for by the list window while it has no event.
    void addressBookPreferencesRequested();
    void quitRequested();
};
