#include "platform/localization.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {
// One table per area of the program (":/i18n/<area>_<language>.qm"), so that each library
// keeps its own texts; all tables of the chosen language are installed together.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// The tables are compiled in, so they are listed once: a listing of the resources costs more
// than the tables' loading, and a language without tables is listed a second time for English.
const QStringList& tableFiles()
{
    static const QStringList files =
        QDir(QStringLiteral(":/i18n")).entryList(QDir::Files, QDir::Name);
    return files;
}

std::vector<std::unique_ptr<QTranslator>> loadTables(const QString& language)
{
    std::vector<std::unique_ptr<QTranslator>> tables;
    const QString suffix = QLatin1Char('_') + language + QStringLiteral(".qm");
    for (const QString& file : tableFiles()) {
        if (!file.endsWith(suffix))
            continue;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/") + file))
            tables.push_back(std::move(translator));
    }
    return tables;
}

QHash<QPair<const char*, const char*>, QString>& translations()
{
    static QHash<QPair<const char*, const char*>, QString> cache;
    return cache;
}

quint64 generation = 1;

void forgetTranslations()
{
    translations().clear();
    ++generation;
}
} // namespace

quint64 Localization::translationsGeneration()
{
    return generation;
}

const QString& Localization::cachedTranslate(const char* context, const char* key)
{
    auto& cache = translations();
    // Found without a write, so that threads may look up what is remembered while none adds.
    if (const auto found = std::as_const(cache).constFind({context, key}); found != cache.cend())
        return *found;
    return *cache.insert({context, key}, QCoreApplication::translate(context, key));
}

QString Localization::install(const QLocale& locale)
{
    uninstall();
    forgetTranslations();
    QLocale::setDefault(locale);
    const QString wanted = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    QString language = wanted;
    auto tables = loadTables(language);
    if (tables.empty()) {
        language = QStringLiteral("en");
        tables = loadTables(language);
        if (tables.empty()) {
            qCWarning(lcPlatform) << "Localization::install: no translation table found";
            return {};
        }
    }
    // Qt's own texts (the options of --help, the buttons of dialogs) in the same language; the C
    // locale has no table of its own, and looking for Qt's folder is not free.
    auto qt = std::make_unique<QTranslator>();
    if (locale.language() != QLocale::C &&
        qt->load(QStringLiteral("qtbase_") + wanted,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        tables.push_back(std::move(qt));
    for (const auto& t : tables)
        QCoreApplication::installTranslator(t.get());
    installed() = std::move(tables);
    return language;
}

void Localization::uninstall()
{
    forgetTranslations();
    for (const auto& t : installed())
        QCoreApplication::removeTranslator(t.get());
    installed().clear();
}
