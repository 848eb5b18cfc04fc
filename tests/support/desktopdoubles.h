#pragma once

// Doubles of the desktop seams for the window tests: screens that a test sets, and an attention
// and a tray that only record what they were asked.

#include "desktop/ui/attention.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

class QMenu;

class FakeScreenInfo : public ScreenInfo
{
    Q_OBJECT

public:
    // One screen of the given usable rectangle, which is also the whole screen.
    explicit FakeScreenInfo(const QRect& screen = QRect(0, 0, 800, 600), QObject* parent = nullptr);

    // Usable rectangles; the first is the primary screen, whole rectangle `primary`; the others
    // are whole where they are usable.
    void setScreens(const QList<QRect>& available, const QRect& primary);

    QList<QRect> availableGeometries() const override { return m_available; }
    QList<QRect> geometries() const override;
    QRect primaryAvailableGeometry() const override;
    QRect primaryGeometry() const override { return m_primary; }
    bool isCompositing() const override { return compositing; }

    bool compositing = true;

private:
    QList<QRect> m_available;
    QRect m_primary;
};

class RecordingAttention : public Attention
{
    Q_OBJECT

public:
    using Attention::Attention;

    struct Shown
    {
        QString summary;
        QString body;
        QString actionLabel;
        Urgency urgency;
    };

    void requestUserAttention(QWindow* window) override;
    void cancelUserAttentionRequest(QWindow* window) override;
    void showNotification(const QString& summary, const QString& body,
                          const QString& actionLabel, Urgency urgency) override;
    void playSound() override
    {
        ++sounds;
        m_calls.append(QStringLiteral("sound"));
    }

    // What was asked, in order: "request", "cancel", "notify", "sound".
    QStringList calls() const { return m_calls; }
    void clear();
    void activateNotification() { Q_EMIT notificationActivated(); }

    int requests = 0;
    int cancels = 0;
    int sounds = 0;
    QList<Shown> notifications;

private:
    QStringList m_calls;
};

class FakeTray : public Tray
{
    Q_OBJECT

public:
    explicit FakeTray(bool available = true, QObject* parent = nullptr);

    bool isAvailable() const override { return m_available; }
    void setIcon(const QIcon& icon) override { icons.append(icon); }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setContextMenu(QMenu* menu) override { this->menu = menu; }
    void setVisible(bool visible) override { this->visible = visible; }

    void click() { Q_EMIT activated(); }

    QList<QIcon> icons;
    QString toolTip;
    QMenu* menu = nullptr;
    bool visible = false;

private:
    bool m_available;
};
