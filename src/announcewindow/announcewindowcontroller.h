#pragma once

// The window side of the announcement, over the widget-free AnnounceController: it keeps the
// window in its corner and sized to its rows after every refresh, layers it, draws the user's
// attention when a new day brings something, keeps the tray icon and menu, and offers the
// rows' context menu. What it cannot do itself it asks the application for through signals.
// The desktop is reached only through the seams it is given.

#include "model/qmevent.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <functional>
#include <memory>

class AnnounceController;
class AnnounceContextMenu;
class AnnounceTableModel;
class AnnounceView;
class AnnounceWindow;
class Attention;
class CenteredTextFieldCell;
class DockIcon;
class DesktopLauncher;
class SettingsStore;
class QMenu;
class QVariantAnimation;
class QWindow;
class ScreenInfo;
class Tray;
class TrayMenu;
struct Notification;

class AnnounceWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int AnimationMs = 250;

    // What the window works with: the announcer whose selection it shows, the desktop's seams,
    // and how a person of the address book is shown (Show in Address Book).
    struct Parts
    {
        AnnounceController& announcer;
        ScreenInfo& screens;
        Attention& attention;
        Tray& tray;
        DesktopLauncher& launcher;
        std::function<void(const QMEventPtr&)> openInAddressBook;
    };
    // Shows the window at once unless nothing is to be announced and "AnnounceDontShowIfEmpty"
    // is set; start-up itself draws no attention.
    explicit AnnounceWindowController(const Parts& parts, QObject* parent = nullptr);
    ~AnnounceWindowController() override;

    QWidget* window() const;
    AnnounceView* view() const;
    AnnounceTableModel* model() const { return m_model; }
    QMenu* trayMenu() const;
    AnnounceContextMenu* contextMenu() const { return m_contextMenu; }

    // Shows the window front and key, refreshing it first the first time, in the corner the
    // settings name now and scrolled to its first rows.
    void showWindow() { presentWindow(true); }
    // The same, but without taking the keyboard from where the user is (a show the user did
    // not ask for).
    void showWindowWithoutActivating() { presentWindow(false); }
    // One refresh; with force the user's attention is drawn whatever the refresh brings.
    void updateForcingDisplay(bool force);
    void updateView() { updateForcingDisplay(false); }
    // Applies "HDStyleBackgroundColor".
    void setWindowAlpha();
    // Moves a visible window, animated, into the chosen corner.
    void animateWindowToDefaultCorner();
    // Blinks the tray icon (after a change of "DockShowTodays").
    void dockBlink();
    void dockBang(bool force);
    // Back to the application icon, as at termination.
    void restoreDockIcon();
    bool isBadgeShown() const;
    bool isBlinking() const;
    // Applies "AnnounceLayering": 0 ordinary, 1 above other windows, 2 hidden whenever no
    // window of the program is active.
    void updateLayeringState();
    // Follows the application's state (connected to the application; tests call it).
    void applicationStateChanged(Qt::ApplicationState state);

    // The usable rectangle of the chosen screen, in Qt's coordinates.
    QRect announceScreenRect() const;
    // Sets the columns to their content and gives the window size that shows everything.
    QSizeF windowSizeAfterResizingColumns();
    void positionWindowWithSize(const QSizeF& size, bool animate);

Q_SIGNALS:
    void showAllBirthdaysRequested();
    void showInListRequested(const QMEventPtr& event);
    void preferencesRequested();
    void quitRequested();

private:
    void setUp();
    void windowDidLoad();
    void updated(const QMEventList& oldList, bool firstCheckToday);
    void resolveStyles();
    void presentWindow(bool activate);
    // Places the window again for the size of the last refresh (screens or corner changed).
    void replaceWindow();
    void drawAttention();
    void rebuildTrayMenu(const QMEventList& list);
    void showNotification();
    void windowShouldClose();
    void applicationReopen(const Notification& notification);
    void screenChanged(const Notification& notification);
    void prefsChanged(const Notification& notification);
    QWindow* windowHandle() const;

    AnnounceController& m_announcer;
    ScreenInfo& m_screens;
    Attention& m_attention;
    Tray& m_tray;
    DesktopLauncher& m_launcher;
    // The store's, which are the application's.
    SettingsStore& settings() const;
    std::function<void(const QMEventPtr&)> m_openInAddressBook;
    AnnounceTableModel* m_model;
    std::unique_ptr<AnnounceWindow> m_window;
    CenteredTextFieldCell* m_cell = nullptr;
    AnnounceContextMenu* m_contextMenu = nullptr;
    TrayMenu* m_trayMenu = nullptr;
    DockIcon* m_dock = nullptr;
    QPointer<QVariantAnimation> m_animation;
    double m_rowHeight = 0;
    QSizeF m_naturalSize;
    bool m_loaded = false;
    bool m_forceNext = false;
    bool m_hidesOnDeactivate = false;
    bool m_hiddenOnDeactivation = false;
};
