/*
 * Answers for a run without a display: each request is logged and gets a fixed reply at once.
 */
#include "platform/dialogs.h"

#include "platform/logging.h"

int HeadlessDialogs::runAlert(const Alert& alert)
{
    // Starts from the last button, or 0 when there are none, and lets a Cancel button override it.
    // Delete, Cancel, Help gives 1; Yes, No without a Cancel role also gives 1.
    int answer = alert.buttons.isEmpty() ? 0 : int(alert.buttons.size()) - 1;
    for (int i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons.at(i).role == ButtonRole::Cancel)
            answer = i;
    qCWarning(lcPlatform).noquote()
        << "HeadlessDialogs::runAlert: no display to ask:" << alert.title << "-" << alert.message;
    return answer;
}

Dialogs::PanelResult HeadlessDialogs::runSavePanel(const QString& title, const QString&,
                                                   const QString& suggestedName,
                                                   const QStringList&)
{
    qCWarning(lcPlatform).noquote()
        << "HeadlessDialogs::runSavePanel: no display; cancelled" << title << suggestedName;
    // A default PanelResult has accepted set to false, which callers read as cancelled.
    return {};
}

Dialogs::PanelResult HeadlessDialogs::runOpenPanel(const QString& title, const QString&,
                                                   const QStringList&)
{
    qCWarning(lcPlatform).noquote() << "HeadlessDialogs::runOpenPanel: no display; cancelled"
                                    << title;
    return {};
}
