#pragma once

// The two undoable changes of the all-birthdays list. Adding is redone by adding a fresh empty
// birthday (and editing its name), not the record that was undone; a removal is undone with
// the very same records.

#include "model/qmevent.h"

#include <QUndoCommand>

class AllBirthdaysController;

class AddBirthdayCommand : public QUndoCommand
{
public:
    explicit AddBirthdayCommand(AllBirthdaysController& controller);
    void redo() override;
    void undo() override;

private:
    AllBirthdaysController& m_controller;
    QMEventPtr m_birthday;
};

class RemoveBirthdaysCommand : public QUndoCommand
{
public:
    RemoveBirthdaysCommand(AllBirthdaysController& controller, const QMEventList& birthdays);
    void redo() override;
    void undo() override;

private:
    AllBirthdaysController& m_controller;
    QMEventList m_birthdays;
};
