#pragma once

// Dialogs that answer from a script and record what they were asked, so that code with panels
// and alerts runs in tests without a display. Handed to the code under test like the real ones;
// forwarder() is for a part that owns its dialogs (Application::Parts).

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class ScriptedDialogs final : public Dialogs
{
public:
    // Dialogs that ask these; they must not outlive them.
    std::unique_ptr<Dialogs> forwarder();

    // Answers, used in order; a question without a scripted answer is recorded in unexpected().
    QList<int> alertAnswers;
    QList<PanelResult> savePanelAnswers;
    QList<PanelResult> openPanelAnswers;

    // What was asked.
    QList<Alert> alerts;
    QStringList savePanelNames;
    QList<QStringList> savePanelFilters;
    QStringList savePanelDirectories;
    int openPanels = 0;
    // The titles of the panels, save and open in the order asked.
    QStringList panelTitles;
    int beeps = 0;
    QStringList unexpected;
    // Called with each alert as it is asked, before it is answered.
    std::function<void(const Alert&)> onAlert;

    int runAlert(const Alert& alert) override;
    PanelResult runSavePanel(const QString& title, const QString& directory,
                             const QString& suggestedName, const QStringList& nameFilters) override;
    PanelResult runOpenPanel(const QString& title, const QString& directory,
                             const QStringList& nameFilters) override;
    void beep() override { ++beeps; }
};
