/*
 * Each command pairs two opposite controller calls and keeps the records they work on. The
 * constructors only store and label, since QUndoStack::push() itself calls redo() for the first
 * time.
 */
#include "listwindow/undocommands.h"

#include "listwindow/allbirthdayscontroller.h"

AddBirthdayCommand::AddBirthdayCommand(AllBirthdaysController& controller)
    : m_controller(controller)
{
    setText(AllBirthdaysController::tr("Add new birthday"));
}

void AddBirthdayCommand::redo()
{
    // Kept so that undo() takes back exactly the record this redo() inserted.
    m_birthday = m_controller.insertEmptyBirthday();
}

void AddBirthdayCommand::undo()
{
    m_controller.takeBackBirthday(m_birthday);
    m_birthday.reset();
}

RemoveBirthdaysCommand::RemoveBirthdaysCommand(AllBirthdaysController& controller,
                                               const QMEventList& birthdays)
    : m_controller(controller), m_birthdays(birthdays)
{
    setText(AllBirthdaysController::tr("Remove birthdays"));
}

void RemoveBirthdaysCommand::redo()
{
    m_controller.takeOutBirthdays(m_birthdays);
}

void RemoveBirthdaysCommand::undo()
{
    m_controller.putBackBirthdays(m_birthdays);
}
