#pragma once

// The exporters of the File menu and the headless front: the text export (TextExport) and
// the calendar feed (CalendarFeed).

#include "importexport/exporter.h"

#include <QCoreApplication>

class SettingsStore;
class TextBlockManager;

class TextExporter final : public Exporter
{
    Q_DECLARE_TR_FUNCTIONS(TextExporter)

public:
    QString name() const override { return QStringLiteral("text"); }
    QString menuText() const override;
    QString panelTitle() const override;
    QString suggestedName() const override;
    QStringList nameFilters() const override;
    QByteArray bytes(const QMEventList& events, const DateComponents& today) const override;
};

// Its options come from the settings at each export (see CalendarFeedOptions::fromSettings).
// File ▸ Export Calendar… asks first whether each event repeats or the next ChoiceYears years
// are written with the age.
class CalendarExporter final : public Exporter
{
    Q_DECLARE_TR_FUNCTIONS(CalendarExport)

public:
    // The run of years the second choice writes.
    static constexpr int ChoiceYears = 5;

    // years: 0 for events that repeat every year, else one event per occurrence in that many
    // years from today. The settings and the text blocks must outlive the exporter.
    CalendarExporter(const SettingsStore& settings, const TextBlockManager& blocks, int years = 0);

    QString name() const override { return QStringLiteral("calendar"); }
    QString menuText() const override;
    QString panelTitle() const override;
    QString suggestedName() const override;
    QStringList nameFilters() const override;
    QString panelDirectory() const override;
    bool chooseOptions(Dialogs& dialogs) override;
    Dialogs::Alert failureAlert(const QString& path, const QString& reason) const override;
    QByteArray bytes(const QMEventList& events, const DateComponents& today) const override;

private:
    const SettingsStore& m_settings;
    const TextBlockManager& m_blocks;
    int m_years;
};
