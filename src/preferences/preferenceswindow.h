#pragma once

// The controls of the preferences window and their layout, in the sections (tabs)
// Announcement, Window, Style, Address Book and General, each scrolled only where the screen is
// too small for it. Building wires nothing: the controller fills the controls and connects them.

#include <QList>
#include <QRect>
#include <QSize>

class AddressBook;
class Dialogs;
class NotificationCenter;
class SettingsStore;
class Updater;
class AddressBookLocations;
class AnnouncePreview;
class ColumnEditor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMColorPanel;
class QMColorWell;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;
class QString;

// What the preferences work with, handed down by the composition root: the updater whose switch
// they show, the address book whose locations they list, the settings they write, the hub they
// announce changes on and who tells the user. Each must outlive the window.
struct PreferencesParts
{
    Updater& updater;
    AddressBook& addressBook;
    SettingsStore& settings;
    NotificationCenter& notifications;
    Dialogs& dialogs;
};

struct PreferencesUi
{
    QSpinBox* announceDays = nullptr;
    QButtonGroup* corner = nullptr; // ids 0 top left, 1 top right, 2 bottom left, 3 bottom right
    QComboBox* announceScreen = nullptr;
    ColumnEditor* columns = nullptr;
    AnnouncePreview* preview = nullptr;

    QCheckBox* announceInitialShow = nullptr;
    QCheckBox* announceCloseQuits = nullptr;
    QCheckBox* announceDontShowIfEmpty = nullptr;
    QCheckBox* announceMissed = nullptr;
    QCheckBox* announceBounceDockIcon = nullptr;
    QCheckBox* announcePlaySound = nullptr;
    QCheckBox* dockShowTodays = nullptr;
    QButtonGroup* layering = nullptr; // ids 0, 1, 2
    QSlider* announceAddToRowHeight = nullptr;

    // The colour panel the wells share.
    QMColorPanel* colorPanel = nullptr;
    QMColorWell* styleStandardColor = nullptr;
    QMColorWell* styleTodayColor = nullptr;
    QMColorWell* styleLockedColor = nullptr;
    QMColorWell* styleMissedColor = nullptr;
    QMColorWell* styleBackgroundColor = nullptr;
    QLineEdit* styleStandardFont = nullptr;
    QLineEdit* styleTodayFont = nullptr;
    QLineEdit* styleLockedFont = nullptr;
    QLineEdit* styleMissedFont = nullptr;
    QPushButton* styleStandardFontButton = nullptr;
    QPushButton* styleTodayFontButton = nullptr;
    QPushButton* styleLockedFontButton = nullptr;
    QPushButton* styleMissedFontButton = nullptr;

    QCheckBox* februarian = nullptr;
    QCheckBox* nickname = nullptr;
    QCheckBox* announceDeceased = nullptr;
    QLineEdit* calendarFeedPath = nullptr;

    QCheckBox* ignoreAddressBook = nullptr;
    AddressBookLocations* addressBookLocations = nullptr;
    QLineEdit* addressBookEditor = nullptr;

    QCheckBox* startAtLogin = nullptr;
    QCheckBox* automaticallyCheckForUpdate = nullptr;
    // Says what went wrong with the last change that could not be made.
    QLabel* problem = nullptr;
};

// Builds the controls into the window. Every control carries an accessible name and, where it
// stands for a setting, the setting's key as its object name.
PreferencesUi buildPreferencesWindow(QWidget* window, const PreferencesParts& parts);
// The size the window opens at: what its largest section wants, within the screen's available
// area (and no smaller than the window can be).
QSize preferencesWindowSize(const QWidget* window, const QRect& available);
// A size for the window within the screen's available area, its frame included.
QSize fittedWindowSize(const QWidget* window, const QSize& wanted, const QRect& available);
