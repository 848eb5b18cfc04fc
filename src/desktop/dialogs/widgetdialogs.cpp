/*
 * Builds a Qt message box or file dialog for each request, runs it in a nested event loop until
 * the user closes it, and turns the outcome into the plain results of the Dialogs interface. An
 * alert answers with an index into the request's own button list. The save and open panels differ
 * only in their setup and share one helper that runs them and reads the chosen path. Alerts and
 * panels pick their parent window by the same rule.
 */
#include "desktop/dialogs/widgetdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::ButtonRole roleOf(Dialogs::ButtonRole role)
{
    // With no default label, the compiler can warn when a new role is not handled. What leaves the
    // switch becomes an ActionRole button.
    switch (role) {
    case Dialogs::ButtonRole::Default:
        return QMessageBox::AcceptRole;
    case Dialogs::ButtonRole::Cancel:
        return QMessageBox::RejectRole;
    case Dialogs::ButtonRole::Destructive:
        return QMessageBox::DestructiveRole;
    case Dialogs::ButtonRole::Other:
        break;
    }
    return QMessageBox::ActionRole;
}

QString existingDirectory(const QString& directory)
{
    // The test for an empty string is needed because QDir takes an empty path as the current
    // directory, which normally exists.
    return QDir(directory).exists() && !directory.isEmpty() ? directory : QDir::homePath();
}

// A question belongs to a window with a frame. Over the frameless announcement panel (which
// comes forward on its own) the window system may never give the box the keyboard, and then
// Escape and Return do nothing; without a parent it stands on its own, modal all the same.
QWidget* dialogParent()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowFlags().testFlag(Qt::FramelessWindowHint))
        return nullptr;
    return active;
}

Dialogs::PanelResult runFileDialog(QFileDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string instead of failing when the list is empty.
    return {true, dialog.selectedFiles().value(0)};
}

} // namespace

int WidgetDialogs::runAlert(const Alert& alert)
{
    QMessageBox box(dialogParent());
    box.setWindowModality(Qt::ApplicationModal);
    switch (alert.style) {
    case AlertStyle::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case AlertStyle::Informational:
        box.setIcon(QMessageBox::Information);
        break;
    case AlertStyle::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    // An alert without buttons gets a plain OK, and the answer is 0 however it is closed.
    if (alert.buttons.isEmpty()) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 0;
    }
    // Qt arranges the buttons by role and platform style, so this list keeps them in the request's
    // order, on which the returned index rests.
    QList<QAbstractButton*> buttons;
    for (const Button& b : alert.buttons) {
        QPushButton* button = box.addButton(b.text, roleOf(b.role));
        // Return and Escape are tied to buttons by the request's roles, not left to Qt's own
        // choice. If a role occurs twice, the last button with it wins.
        if (b.role == ButtonRole::Default)
            box.setDefaultButton(button);
        if (b.role == ButtonRole::Cancel)
            box.setEscapeButton(button);
        buttons.append(button);
    }
    box.exec();
    // For the buttons Delete and Cancel, a click on Cancel gives 1. A clicked button that is not
    // in the list, or none at all, gives -1.
    const qsizetype index = buttons.indexOf(box.clickedButton());
    if (index >= 0)
        return int(index);
    // Closed without a button: what Escape would have chosen.
    for (int i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons.at(i).role == ButtonRole::Cancel)
            return i;
    // Without a Cancel role the last button stands for closing. The list is not empty here, so the
    // index is at least 0.
    return int(alert.buttons.size()) - 1;
}

Dialogs::PanelResult WidgetDialogs::runSavePanel(const QString& title, const QString& directory,
                                                 const QString& suggestedName,
                                                 const QStringList& nameFilters)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile allows a name that does not exist yet, as saving a new file needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(existingDirectory(directory));
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    // Comes after setDirectory, as a bare name is taken relative to the dialog's current folder.
    dialog.selectFile(suggestedName);
    return runFileDialog(dialog);
}

Dialogs::PanelResult WidgetDialogs::runOpenPanel(const QString& title, const QString& directory,
                                                 const QStringList& nameFilters)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one file that exists, so the first selected path is the whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(existingDirectory(directory));
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    return runFileDialog(dialog);
}

void WidgetDialogs::beep()
{
    QApplication::beep();
}
