#pragma once

// The desktop's panels and alerts (Qt Widgets) behind the Dialogs interface. Needs a
// QApplication; the desktop program hands them to the composition root.

#include "platform/dialogs.h"

class WidgetDialogs final : public Dialogs
{
public:
    int runAlert(const Alert& alert) override;
    PanelResult runSavePanel(const QString& title, const QString& directory,
                             const QString& suggestedName,
                             const QStringList& nameFilters) override;
    PanelResult runOpenPanel(const QString& title, const QString& directory,
                             const QStringList& nameFilters) override;
    void beep() override;
};
