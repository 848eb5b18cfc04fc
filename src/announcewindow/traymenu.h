#pragma once

// The tray icon's menu: the disabled title "Birthdays", one line per announced event
// ("   " + "%n – %N" for today) or "   no birthdays pending", then the commands Show
// Birthdays, All Birthdays…, Preferences… and Quit. An event's line shows that event in the
// list of all birthdays. No more lines than a screen holds beside the commands: then a last
// line "N more…" shows the announcement, which has them all.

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
    // The lines stop where a menu as high as screenHeight would have to cut them (none given:
    // no limit).
    void rebuild(const QMEventList& events, const DateComponents& today, int screenHeight = 0);
    // How many event lines a menu of the given height holds beside its other items, from the
    // height of one item; at least one.
    static int linesThatFit(int screenHeight, int itemHeight, int otherItems);

    static QStringList lines(const QMEventList& events, const DateComponents& today,
                             const QLocale& locale);

Q_SIGNALS:
    void showInListRequested(const QMEventPtr& event);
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
    QAction* m_more = nullptr;
    QAction* m_separator = nullptr;
    QAction* m_show = nullptr;
    QAction* m_all = nullptr;
    QAction* m_preferences = nullptr;
    QAction* m_quit = nullptr;
};
