#pragma once

// The tray icon's menu: the disabled title "Birthdays", one line per announced event
// ("   " + "%n – %N" for today) or "   no birthdays pending", then the commands Show
// Birthdays, All Birthdays…, Preferences… and Quit. The lines are for reading only.

#include "model/qmevent.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

class TrayMenu : public QObject
{
    Q_OBJECT

public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu; }
    // Brings the menu up to the events (in their order) on the given day. The lines are
    // changed in place: a refresh mostly keeps them, and clearing and filling a menu of
    // hundreds of lines takes longer than the rest of a refresh.
    void rebuild(const QMEventList& events, const DateComponents& today);

    static QStringList lines(const QMEventList& events, const DateComponents& today,
                             const QLocale& locale);

Q_SIGNALS:
    void showBirthdaysRequested();
    void showAllBirthdaysRequested();
    void preferencesRequested();
    void quitRequested();

private:
    void build();
    void translate();

    QMenu* m_menu;
    QAction* m_title = nullptr;
    QList<QAction*> m_lines;
    QAction* m_separator = nullptr;
    QAction* m_show = nullptr;
    QAction* m_all = nullptr;
    QAction* m_preferences = nullptr;
    QAction* m_quit = nullptr;
};
