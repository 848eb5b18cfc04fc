/*
 * Answers alerts and panels from queues the test fills, after recording what was asked. An empty
 * queue never blocks: the question is noted in unexpected and gets a default reply. Forwarders
 * hold no state, so questions through them use the same queues and records.
 */
#include "scripteddialogs.h"

// The caller owns the forwarder and may destroy it while the script and its records stay with the
// test.
std::unique_ptr<Dialogs> ScriptedDialogs::forwarder()
{
    struct Forward final : Dialogs
    {
        explicit Forward(Dialogs* target) : target(target) {}
        int runAlert(const Alert& a) override { return target->runAlert(a); }
        PanelResult runSavePanel(const QString& t, const QString& d, const QString& n,
                                 const QStringList& f) override
        {
            return target->runSavePanel(t, d, n, f);
        }
        PanelResult runOpenPanel(const QString& t, const QString& d, const QStringList& f) override
        {
            return target->runOpenPanel(t, d, f);
        }
        void beep() override { target->beep(); }
        Dialogs* target;
    };
    return std::make_unique<Forward>(this);
}

int ScriptedDialogs::runAlert(const Alert& alert)
{
    alerts.append(alert);
    // Runs before the queue is looked at, so the callback can still add the answer to this very
    // alert.
    if (onAlert)
        onAlert(alert);
    if (alertAnswers.isEmpty()) {
        unexpected.append(QStringLiteral("alert: ") + alert.title);
        // Picks the last button: with three buttons the reply is 2.
        return alert.buttons.isEmpty() ? 0 : int(alert.buttons.size()) - 1;
    }
    return alertAnswers.takeFirst();
}

Dialogs::PanelResult ScriptedDialogs::runSavePanel(const QString& title, const QString& directory,
                                                   const QString& suggestedName,
                                                   const QStringList& nameFilters)
{
    panelTitles.append(title);
    savePanelNames.append(suggestedName);
    savePanelFilters.append(nameFilters);
    savePanelDirectories.append(directory);
    if (savePanelAnswers.isEmpty()) {
        unexpected.append(QStringLiteral("save panel"));
        return {};
    }
    return savePanelAnswers.takeFirst();
}

Dialogs::PanelResult ScriptedDialogs::runOpenPanel(const QString& title, const QString&,
                                                   const QStringList&)
{
    panelTitles.append(title);
    ++openPanels;
    if (openPanelAnswers.isEmpty()) {
        unexpected.append(QStringLiteral("open panel"));
        return {};
    }
    return openPanelAnswers.takeFirst();
}
