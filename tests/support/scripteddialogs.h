#pragma once

// Dialogs that answer from a script and record what they were asked, so that code with panels
// and alerts runs in tests without a display. Installed as the shared Dialogs while it lives.

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

class ScriptedDialogs final : public Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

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

private:
    std::unique_ptr<Dialogs> m_previous;
};
