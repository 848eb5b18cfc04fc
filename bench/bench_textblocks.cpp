// Expanding the default column templates and the dock entry for 10,000 events, the largest
// list a user is expected to keep. Goal: each template under 20 ms for the whole list.
// The floor is the same walk over a template without placeholders (copying it per event).

#include "model/birthday.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The settings of the run, on a file of its own.
static std::unique_ptr<SettingsStore> g_settings;

namespace {

constexpr int EventCount = 10'000;

QMEventList makeEvents()
{
    QMEventList events;
    events.reserve(EventCount);
    for (int i = 0; i < EventCount; ++i) {
        // Spread over every day of the year, leap days and missing years included.
        const int dayOfYear = (i * 37) % 366;
        const QDate d = QDate(2000, 1, 1).addDays(dayOfYear);
        const qint64 year = i % 10 == 0 ? DateComponents::Undefined : 1930 + i % 90;
        auto b = Birthday::birthdayWithName(QStringLiteral("Person %1").arg(i),
                                            DateComponents(year, d.month(), d.day()), true, false);
        b->setMissed(i % 50 == 0);
        events.append(b);
    }
    return events;
}

void expandAll(benchmark::State& state, const QString& templateString)
{
    const QMEventList events = makeEvents();
    const TextBlockManager& manager = TextBlockManager::sharedTextBlockManager();
    const DateComponents ref(2024, 5, 9, Calendar::gregorian(QTimeZone::utc()));
    const QLocale locale;
    for (auto _ : state) {
        for (const QMEventPtr& e : events) {
            TextBlockValue v = manager.processString(templateString, *e, ref, locale);
            benchmark::DoNotOptimize(v);
        }
    }
    state.counters["events"] = EventCount;
    state.SetLabel(templateString.toStdString());
}

void BM_Floor_NoPlaceholder(benchmark::State& state)
{
    expandAll(state, QStringLiteral("plain text"));
}

void BM_Expand_Name(benchmark::State& state)
{
    expandAll(state, QStringLiteral("%n"));
}

void BM_Expand_InNDays(benchmark::State& state)
{
    expandAll(state, QStringLiteral("%N"));
}

void BM_Expand_DockEntry(benchmark::State& state)
{
    expandAll(state, QStringLiteral("%n – %N"));
}

} // namespace

BENCHMARK(BM_Floor_NoPlaceholder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_Name)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_InNDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_DockEntry)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A settings store of its own, so that the run never touches the user's.
    QTemporaryDir dir;
    g_settings = (std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Quillmere.conf"))));
    Defaults::registerDefaults(*g_settings);
    Localization::install(QLocale(QStringLiteral("en_US")));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Localization::uninstall();
    return 0;
}
