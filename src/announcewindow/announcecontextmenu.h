#pragma once

// The context menu of an announced event and what its commands do: the announced date as its
// title, Lock or Unlock, Deactivate, Show in list of all birthdays, and for a person of the
// address book Show in Address Book and one item per e-mail address. Each item carries its
// event (or address) as data. Lock, unlock and deactivate post "BirthdayChangedNotification"
// with the view as sender; showing in the list is asked for through showInListRequested().

#include "model/qmevent.h"

#include <QObject>
#include <QPointer>
#include <functional>

class DesktopLauncher;
class NotificationCenter;
class QMenu;
class QWidget;

class AnnounceContextMenu : public QObject
{
    Q_OBJECT

public:
    // `sender` is what the change notifications (posted to `notifications`) name as their
    // sender (the table);
    // openInAddressBook shows a person of the address book, the launcher writes e-mail.
    AnnounceContextMenu(QObject* sender, NotificationCenter& notifications,
                        DesktopLauncher& launcher,
                        std::function<void(const QMEventPtr&)> openInAddressBook,
                        QObject* parent = nullptr);

    // A new menu for the event (owned by parent), or nothing for no event.
    QMenu* menuForEvent(const QMEventPtr& event, QWidget* parent) const;

    void menuLockBirthday(const QMEventPtr& event);
    void menuUnlockBirthday(const QMEventPtr& event);
    void menuDeactivateBirthday(const QMEventPtr& event);
    void menuShowBirthday(const QMEventPtr& event);
    void menuShowBirthdayInAddressBook(const QMEventPtr& event);
    void menuSendEmail(const QString& address);

    // The title: the announced date in the locale's full date style.
    static QString dateTitle(const QMEvent& event, const QLocale& locale);

Q_SIGNALS:
    void showInListRequested(const QMEventPtr& event);

private:
    void changed();

    QPointer<QObject> m_sender;
    NotificationCenter& m_notifications;
    DesktopLauncher& m_launcher;
    std::function<void(const QMEventPtr&)> m_openInAddressBook;
};
