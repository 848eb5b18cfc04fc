#pragma once

// The all-birthdays window: a main window that posts "ResponderDidBecomeFirstResponder" after
// every change of keyboard focus inside it, keeps its frame in the settings under a name, and
// asks its owner before it closes.

#include <QMainWindow>
#include <functional>

class NotificationCenter;
class SettingsStore;

class ResponderChangeWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The frame is kept in `settings`, the focus changes posted to `notifications`.
    ResponderChangeWindow(const QString& frameName, SettingsStore& settings,
                          NotificationCenter& notifications, QWidget* parent = nullptr);
    ~ResponderChangeWindow() override;

    // Asked before the window closes; false keeps it open.
    void setShouldClose(std::function<bool()> shouldClose)
    {
        m_shouldClose = std::move(shouldClose);
    }
    void restoreFrame();
    void saveFrame() const;

Q_SIGNALS:
    void willClose();
    void localeChanged();
    void languageChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void focusChanged(QWidget* now);

    QMetaObject::Connection m_focusConnection;
    QString m_frameName;
    SettingsStore& m_settings;
    NotificationCenter& m_notifications;
    std::function<bool()> m_shouldClose;
    bool m_restoring = false;
};
