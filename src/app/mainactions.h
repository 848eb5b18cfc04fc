#pragma once

// The commands of the main controller as actions, made from one table (MainController's
// makeActions): each row says the command, its text and shortcut, the menu and the group in it
// where it shows (a separator between groups), whether the windows without a menu carry its
// shortcut, and when it is enabled. The windows build the menus from the rows
// (AppWindows::installMainMenu), with the list window's own commands in their places. A new
// command, or a new exporter, is one row: nothing else names it.

#include <QAction>
#include <QList>
#include <QString>

enum class MainMenu
{
    None, // carried by the windows, shown in no menu
    File,
    Edit,
    View,
    Window,
    Help
};

// The identifiers of the commands, for the code that asks for one.
namespace MainCommands {
inline const QString NewList = QStringLiteral("new");
inline const QString Open = QStringLiteral("open");
inline const QString Save = QStringLiteral("save");
inline const QString SaveCopyAs = QStringLiteral("saveCopyAs");
inline const QString Import = QStringLiteral("import");
// An exporter's command: this prefix and the exporter's name ("export:text").
inline const QString ExportPrefix = QStringLiteral("export:");
inline const QString Quit = QStringLiteral("quit");
inline const QString NewBirthday = QStringLiteral("newBirthday");
inline const QString ShowBirthdays = QStringLiteral("showBirthdays");
inline const QString ShowAllBirthdays = QStringLiteral("showAllBirthdays");
inline const QString Preferences = QStringLiteral("preferences");
inline const QString Acknowledgments = QStringLiteral("acknowledgments");
} // namespace MainCommands

struct MainCommand
{
    enum class Enabled
    {
        Always,
        WithEvents,      // the store holds an event
        WithUnsavedList  // ... and has unsaved changes
    };

    QString id;
    QAction* action = nullptr;
    MainMenu menu = MainMenu::None;
    int group = 0;
    // Its shortcut works in the windows that have no menu (the announcement, the preferences).
    bool onEveryWindow = false;
    Enabled enabled = Enabled::Always;
};

class MainActions
{
public:
    void add(MainCommand command) { m_commands.append(std::move(command)); }

    const QList<MainCommand>& commands() const { return m_commands; }
    // The command's action; null when there is no such command.
    QAction* action(const QString& id) const
    {
        for (const MainCommand& c : m_commands)
            if (c.id == id)
                return c.action;
        return nullptr;
    }
    // Every action, in the table's order.
    QList<QAction*> all() const
    {
        QList<QAction*> list;
        for (const MainCommand& c : m_commands)
            list.append(c.action);
        return list;
    }
    // The actions of one group of a menu, in the table's order.
    QList<QAction*> inGroup(MainMenu menu, int group) const
    {
        QList<QAction*> list;
        for (const MainCommand& c : m_commands)
            if (c.menu == menu && c.group == group)
                list.append(c.action);
        return list;
    }
    QList<QAction*> onEveryWindow() const
    {
        QList<QAction*> list;
        for (const MainCommand& c : m_commands)
            if (c.onEveryWindow)
                list.append(c.action);
        return list;
    }

private:
    QList<MainCommand> m_commands;
};
