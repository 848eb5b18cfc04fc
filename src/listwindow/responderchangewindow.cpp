/*
 * Turns application-wide focus changes and this window's own events into notifications, signals
 * and a stored frame. Moves, resizes and an accepted close all write through saveFrame;
 * restoreFrame reads the same key back and blocks those writes while it runs.
 */
#include "listwindow/responderchangewindow.h"

#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QCloseEvent>

ResponderChangeWindow::ResponderChangeWindow(const QString& frameName, SettingsStore& settings,
                                             NotificationCenter& notifications, QWidget* parent)
    : QMainWindow(parent), m_frameName(frameName), m_settings(settings),
      m_notifications(notifications)
{
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { focusChanged(now); });
}

ResponderChangeWindow::~ResponderChangeWindow()
{
    // Focus moves while the children go; this window is no longer one to post for it.
    disconnect(m_focusConnection);
}

void ResponderChangeWindow::focusChanged(QWidget* now)
{
    // The signal covers the whole application, and now is null when no widget gains focus;
    // isAncestorOf does not count the window itself, hence the separate test.
    if (now && (now == this || isAncestorOf(now)))
        m_notifications.post(Notifications::ResponderDidBecomeFirstResponder, now);
}

void ResponderChangeWindow::restoreFrame()
{
    const QByteArray frame = m_settings.dataForKey(m_frameName);
    // On a visible window, applying the geometry raises move and resize events, whose handlers
    // would otherwise store a half-applied frame.
    m_restoring = true;
    if (frame.isEmpty() || !restoreGeometry(frame))
        resize(760, 480);
    m_restoring = false;
}

void ResponderChangeWindow::saveFrame() const
{
    if (!m_restoring)
        m_settings.setObject(saveGeometry(), m_frameName);
}

void ResponderChangeWindow::closeEvent(QCloseEvent* event)
{
    // Without a callback the window closes unasked; a refusal leaves before the frame is saved or
    // willClose emitted.
    if (m_shouldClose && !m_shouldClose()) {
        event->ignore();
        return;
    }
    saveFrame();
    event->accept();
    Q_EMIT willClose();
}

void ResponderChangeWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        Q_EMIT localeChanged();
    else if (event->type() == QEvent::LanguageChange)
        Q_EMIT languageChanged();
    QMainWindow::changeEvent(event);
}

void ResponderChangeWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Geometry set before the window is shown must not overwrite the stored frame.
    if (isVisible())
        saveFrame();
}

void ResponderChangeWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        saveFrame();
}
