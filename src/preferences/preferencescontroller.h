#pragma once

// The preferences window: every control writes its setting the moment it changes and then
// announces it, mostly with "PrefsChangedNotification" (the background colour with
// "WindowAlphaNotification"). What only the announcement window can do goes out as signals the
// application connects. Created once with the updater and kept; the window is built when it is
// first shown, and its frame is kept under "Preferences".

#include "preferences/preferenceswindow.h"
#include "settings/updater.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Autostart;
struct DiscoveryResult;
#include <QFontDialog>
class QWidget;

class PreferencesController : public QObject
{
    Q_OBJECT

public:
    // The settings key of the window's frame.
    static const QString FrameKey;

    explicit PreferencesController(const PreferencesParts& parts, QObject* parent = nullptr);
    ~PreferencesController() override;

    Updater* updaterController() const { return m_updater; }
    void setUpdaterController(Updater* updater);
    // Where "Start at login" writes; the user's autostart folder unless replaced (tests).
    void setAutostart(std::unique_ptr<Autostart> autostart);

    // Builds the window on first use, then shows it and brings it to the front.
    void showWindow();
    // Where the window finds the address books of this computer that it offers to add.
    void setAddressBookDiscovery(std::function<DiscoveryResult()> discover);
    // Shows the window with the address-book locations in view and the keyboard on them.
    void showAddressBookSection();
    // None before the first showWindow().
    QWidget* window() const { return m_window.get(); }
    const PreferencesUi& ui() const { return m_ui; }

    // Puts every setting into its control.
    void fillInDefaults();
    void setFontFields();
    // Posts "PrefsChangedNotification".
    void notify();

    // What follows a check box's change besides storing it.
    enum class Then
    {
        Nothing,
        Notify,
        DockBlink,
    };

    // The font panel's choice for the font last chosen; ignored while no font button was used
    // or the window is hidden.
    void changeFont(const QFont& font);
    // The key of the font the font panel edits; none until a font button was used.
    std::optional<QString> defaultKeyForFontToChange() const { return m_fontKey; }
    QFontDialog* fontPanel() const { return m_fontPanel; }

Q_SIGNALS:
    // "AnnounceCorner" or "AnnounceScreen" changed: a shown announcement moves there.
    void cornerChanged();
    // "DockShowTodays" changed: the tray icon blinks.
    void dockShowTodaysChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void awakeFromNib();
    void connectControls();
    void fillScreens();
    // Each control's action is connected to it alone and is told what the control sets.
    void announceDaysAction();
    void checkBoxAction(const QCheckBox* box, const QString& key, Then then);
    void cornerAction();
    void announceScreenAction();
    void changeAnnounceWindowLayeringAction();
    void announceAddToRowHeightAction();
    void styleColorChangedAction(const QMColorWell* well, const QString& key);
    void backgroundColorChangedAction();
    // Opens the font panel on the font of the key.
    void fontChangeAction(const QString& fontKey);
    void automaticallyCheckForUpdateAction();
    void startAtLoginAction();
    void addressBookEditorAction();
    void showProblem(const QString& text);
    void windowWillClose();

    Updater* m_updater = nullptr;
    PreferencesParts m_parts;
    SettingsStore& m_settings;
    std::unique_ptr<Autostart> m_autostart;
    std::unique_ptr<QWidget> m_window;
    PreferencesUi m_ui;
    std::function<DiscoveryResult()> m_discover;
    QPointer<QFontDialog> m_fontPanel;
    std::optional<QString> m_fontKey;
    // Set while the controls are being filled, when their changes are not the user's.
    bool m_filling = false;
};
