#pragma once

// The icon that tells whether an event falls on today: the tray icon and the application's
// window icon show the badge ("Quillmere Bang") while today has an event and "DockShowTodays"
// is on, the application icon otherwise. A blink (five changes 0.2 s apart, then the state the
// day requires) confirms a change of that setting.

#include <QObject>
#include <QTimer>

class QMEvents;
class Tray;

class DockIcon : public QObject
{
    Q_OBJECT

public:
    static constexpr int BlinkIntervalMs = 200;
    static constexpr int BlinkChanges = 5;

    DockIcon(QMEvents& store, Tray& tray, QObject* parent = nullptr);
    // Puts the standard icon back if the badge is shown.
    ~DockIcon() override;

    bool isBadgeShown() const { return m_bangImageSet; }
    bool isBlinking() const { return m_dockIsBlinking; }

    // Brings the icon into the state the day requires; without force only when that changes.
    void dockBang(bool force);
    // Starts a blink; does nothing while one is running.
    void blinkDockBang();
    // Sets the application icon, whatever the day; a running blink ends.
    void restore();

Q_SIGNALS:
    void iconChanged(bool badgeShown);

private:
    void setBadge(bool shown);
    void toggle() { setBadge(!m_bangImageSet); }
    void blinkStep();

    QMEvents& m_store;
    Tray& m_tray;
    QTimer m_blinkTimer;
    int m_blinkCount = 0;
    bool m_bangImageSet = false;
    bool m_dockIsBlinking = false;
};
