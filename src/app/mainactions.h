#pragma once

// The commands of the main controller as actions: their texts, shortcuts and enabled states
// live here, the menus that show them are built by the windows (AppWindows::installMainMenu).

#include <QAction>

struct MainActions
{
    // File
    QAction* newList = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveCopyAs = nullptr;
    QAction* importText = nullptr;
    QAction* exportText = nullptr;
    QAction* exportCalendar = nullptr;
    QAction* quit = nullptr;
    // Edit
    QAction* newBirthday = nullptr;
    // Window
    QAction* showBirthdays = nullptr;
    QAction* showAllBirthdays = nullptr;
    QAction* preferences = nullptr;
    // Help
    QAction* acknowledgments = nullptr;

    // The actions made so far, in menu order.
    QList<QAction*> all() const
    {
        QList<QAction*> list;
        for (QAction* a :
             {newList, open, save, saveCopyAs, importText, exportText, exportCalendar, quit, newBirthday,
              showBirthdays, showAllBirthdays, preferences, acknowledgments})
            if (a)
                list.append(a);
        return list;
    }
};
