#pragma once

// The tray icon's menu: the disabled title "Birthdays", one line per announced event
// ("   " + "%n – %N" for today) or "   no birthdays pending", then the commands Show
// Birthdays, All Birthdays…, Preferences… and Quit. The lines are for reading only.

#include "model/qmevent.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

class QMenu;

class TrayMenu : public QObject
{
    Q_OBJECT

public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu; }
    // Fills the menu anew for the events (in their order) on the given day.
    void rebuild(const QMEventList& events, const DateComponents& today);

    static QStringList lines(const QMEventList& events, const DateComponents& today,
                             const QLocale& locale);

Q_SIGNALS:
    void showBirthdaysRequested();
    void showAllBirthdaysRequested();
    void preferencesRequested();
    void quitRequested();

private:
    QMenu* m_menu;
};
