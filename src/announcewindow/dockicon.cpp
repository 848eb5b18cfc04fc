/*
 * Keeps the tray icon and the window icon in step with whether today has an event. Every change
 * goes through setBadge(), which records the state that toggle() inverts and dockBang() compares
 * against. A blink is a chain of single-shot timer steps that ends in dockBang(false).
 */
#include "announcewindow/dockicon.h"

#include "announce/dockbadge.h"
#include "announcewindow/announceicons.h"
#include "desktop/ui/tray.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QGuiApplication>

DockIcon::DockIcon(QMEvents& store, Tray& tray, QObject* parent)
    : QObject(parent), m_store(store), m_tray(tray)
{
    m_blinkTimer.setSingleShot(true);
    m_blinkTimer.setInterval(BlinkIntervalMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, &DockIcon::blinkStep);
}

DockIcon::~DockIcon()
{
    if (m_bangImageSet)
        setBadge(false);
}

void DockIcon::setBadge(bool shown)
{
    m_bangImageSet = shown;
    const QIcon icon = shown ? AnnounceIcons::bang() : AnnounceIcons::application();
    m_tray.setIcon(icon);
    // Without a tray the windows' icon alone carries the badge.
    QGuiApplication::setWindowIcon(icon);
    Q_EMIT iconChanged(shown);
}

void DockIcon::dockBang(bool force)
{
    const auto today = int(m_store.eventsWithinDays(0).size());
    const bool showTodays = m_store.settings().boolForKey(Keys::DockShowTodays);
    const DockBangDecision decision = ::dockBang(today, showTodays, force, m_bangImageSet);
    if (decision.setIcon)
        setBadge(decision.showBadge);
}

void DockIcon::blinkDockBang()
{
    if (m_dockIsBlinking)
        return;
    m_dockIsBlinking = true;
    toggle();
    m_blinkCount = 0;
    m_blinkTimer.start();
}

void DockIcon::restore()
{
    m_blinkTimer.stop();
    m_dockIsBlinking = false;
    setBadge(false);
}

void DockIcon::blinkStep()
{
    // The start has already toggled once, so counts 0 to 3 add four changes, making five. The next
    // timeout finds 4 and settles the icon, 1000 ms after the start.
    if (m_blinkCount < BlinkChanges - 1) {
        toggle();
        ++m_blinkCount;
        m_blinkTimer.start();
        return;
    }
    dockBang(false);
    m_dockIsBlinking = false;
}
