#pragma once

// The modal panels and alerts that logic code needs, behind one small interface, so that the
// logic runs and is tested without a display. The desktop program hands the real ones
// (WidgetDialogs) to the composition root, which hands them to the parts that ask.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Dialogs
{
public:
    enum class AlertStyle
    {
        Warning,
        Informational,
        Critical
    };
    // Default is the button that Return chooses, Cancel the one that Escape chooses.
    enum class ButtonRole
    {
        Default,
        Cancel,
        Destructive,
        Other
    };

    struct Button
    {
        QString text;
        ButtonRole role = ButtonRole::Other;
    };

    struct Alert
    {
        AlertStyle style = AlertStyle::Warning;
        QString title;
        QString message;
        // Empty: the platform's single default button.
        QList<Button> buttons;
    };

    struct PanelResult
    {
        bool accepted = false;
        // May be empty even when accepted.
        QString path;
    };

    virtual ~Dialogs() = default;

    // The index of the chosen button in alert.buttons (0 when the alert has its single default).
    virtual int runAlert(const Alert& alert) = 0;
    // The title says what the panel is for ("Export Birthdays"), not only that it saves.
    virtual PanelResult runSavePanel(const QString& title, const QString& directory,
                                     const QString& suggestedName,
                                     const QStringList& nameFilters) = 0;
    virtual PanelResult runOpenPanel(const QString& title, const QString& directory,
                                     const QStringList& nameFilters) = 0;
    virtual void beep() = 0;
};

// Without a display nobody can answer: panels are cancelled, alerts get their Cancel button
// (else their last one), and each refusal is logged.
class HeadlessDialogs final : public Dialogs
{
public:
    int runAlert(const Alert& alert) override;
    PanelResult runSavePanel(const QString& title, const QString& directory,
                             const QString& suggestedName, const QStringList& nameFilters) override;
    PanelResult runOpenPanel(const QString& title, const QString& directory,
                             const QStringList& nameFilters) override;
    void beep() override {}
};
