/*
 * Builds the menu for one event and carries out its commands. menuForEvent() ties each command
 * item to a method of this object; locking, unlocking and deactivating change the event and then
 * post a notification through changed(), while the other commands hand over to a signal, the
 * address book callback or the launcher. The menu reflects the event's state at the time it is
 * built, so a new one is needed after a change.
 */
#include "announcewindow/announcecontextmenu.h"

#include "announcewindow/announceicons.h"
#include "announcewindow/mailto.h"
#include "model/qmaddressbookevent.h"
#include "desktop/desktoplauncher.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"

#include <QDate>
#include <QLocale>
#include <QMenu>

namespace {
// Menu texts take "&" as the mark of a shortcut letter; names and addresses mean it as it is.
QString literal(QString text)
{
    // "Tom & Ann" becomes "Tom && Ann", which the menu shows with a single "&".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

AnnounceContextMenu::AnnounceContextMenu(QObject* sender, NotificationCenter& notifications,
                                         DesktopLauncher& launcher,
                                         std::function<void(const QMEventPtr&)> openInAddressBook,
                                         QObject* parent)
    : QObject(parent), m_sender(sender), m_notifications(notifications), m_launcher(launcher),
      m_openInAddressBook(std::move(openInAddressBook))
{
}

QString AnnounceContextMenu::dateTitle(const QMEvent& event, const QLocale& locale)
{
    const DateComponents d = event.announcedDateComponents();
    const QDate date(int(d.year), int(d.month), int(d.day));
    // Components that form no valid calendar date would give an empty string from QLocale, so
    // their own text is used instead.
    return date.isValid() ? locale.toString(date, QLocale::LongFormat) : d.toString();
}

QMenu* AnnounceContextMenu::menuForEvent(const QMEventPtr& event, QWidget* parent) const
{
    if (!event)
        return nullptr;
    // The method is const, but the items call commands that are not, so the connections need a
    // non-const pointer.
    auto* self = const_cast<AnnounceContextMenu*>(this);
    auto* menu = new QMenu(parent);
    menu->setAccessibleName(tr("Birthday"));
    const QVariant data = QVariant::fromValue(event);
    auto add = [&](const QString& text, void (AnnounceContextMenu::*command)(const QMEventPtr&)) {
        QAction* action = menu->addAction(text);
        action->setData(data);
        // The lambda holds its own copy of the event pointer, because the parameter is only a
        // reference that may be gone when the item is chosen. With self as context, the connection
        // ends if this object is destroyed before the menu.
        connect(action, &QAction::triggered, self,
                [self, command, event] { (self->*command)(event); });
        return action;
    };

    menu->addAction(literal(dateTitle(*event, QLocale())))->setEnabled(false);
    menu->addSeparator();
    if (event->locked())
        add(tr("Unlock"), &AnnounceContextMenu::menuUnlockBirthday);
    else
        add(tr("Lock"), &AnnounceContextMenu::menuLockBirthday);
    add(tr("Deactivate"), &AnnounceContextMenu::menuDeactivateBirthday);
    add(tr("Show in list of all birthdays"), &AnnounceContextMenu::menuShowBirthday);
    // Events from other places end here and get neither the address book item nor the e-mail
    // items.
    if (event->storeLocation() != AddressBookLocation)
        return menu;
    add(tr("Show in Address Book"), &AnnounceContextMenu::menuShowBirthdayInAddressBook)
        ->setIcon(AnnounceIcons::person());

    // The cast gives null if the event is of another class despite its location; the address list
    // is then empty and the menu ends without an e-mail section.
    const auto* person = dynamic_cast<const QMAddressBookEvent*>(event.get());
    const auto emails =
        person ? person->emailAddressesAndLabels() : QList<std::pair<QString, QString>>();
    if (emails.isEmpty())
        return menu;
    menu->addSeparator();
    menu->addAction(tr("E-mail"))->setEnabled(false);
    for (const auto& [address, label] : emails) {
        QAction* action = menu->addAction(literal(QStringLiteral("%1 (%2)").arg(address, label)));
        action->setData(address);
        // The init-capture copies the address out of the structured binding, which refers to a
        // list that ends with this method.
        connect(action, &QAction::triggered, self,
                [self, address = address] { self->menuSendEmail(address); });
    }
    return menu;
}

void AnnounceContextMenu::changed()
{
    m_notifications.post(Notifications::BirthdayChanged, m_sender);
}

void AnnounceContextMenu::menuLockBirthday(const QMEventPtr& event)
{
    // The change must come before the notification, so that receivers reading the event find its
    // new state; the same order holds for unlocking and deactivating.
    event->setLocked(true);
    changed();
}

void AnnounceContextMenu::menuUnlockBirthday(const QMEventPtr& event)
{
    event->setLocked(false);
    changed();
}

void AnnounceContextMenu::menuDeactivateBirthday(const QMEventPtr& event)
{
    event->setActive(false);
    changed();
}

void AnnounceContextMenu::menuShowBirthday(const QMEventPtr& event)
{
    Q_EMIT showInListRequested(event);
}

void AnnounceContextMenu::menuShowBirthdayInAddressBook(const QMEventPtr& event)
{
    // Calling an empty std::function would throw, so without a callback the command does nothing.
    if (event && m_openInAddressBook)
        m_openInAddressBook(event);
}

void AnnounceContextMenu::menuSendEmail(const QString& address)
{
    const QUrl url = mailtoUrl(address);
    if (!m_launcher.openUrl(url))
        qCWarning(lcAnnounce).noquote()
            << "AnnounceContextMenu::menuSendEmail: the desktop could not open"
            << url.toString(QUrl::FullyEncoded);
}
