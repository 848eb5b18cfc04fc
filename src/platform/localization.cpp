#include "platform/localization.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QHash<QPair<const char*, const char*>, QString>& translations()
{
    static QHash<QPair<const char*, const char*>, QString> cache;
    return cache;
}
} // namespace

const QString& Localization::cachedTranslate(const char* context, const char* key)
{
    auto& cache = translations();
    auto it = cache.find({context, key});
    if (it == cache.end())
        it = cache.insert({context, key}, QCoreApplication::translate(context, key));
    return *it;
}

QString Localization::install(const QLocale& locale)
{
    uninstall();
    translations().clear();
    QLocale::setDefault(locale);
    auto translator = std::make_unique<QTranslator>();
    QString language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    if (!translator->load(QStringLiteral(":/i18n/quillmere_") + language)) {
        language = QStringLiteral("en");
        if (!translator->load(QStringLiteral(":/i18n/quillmere_en"))) {
            qCWarning(lcPlatform) << "Localization::install: no translation table found";
            return {};
        }
    }
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return language;
}

void Localization::uninstall()
{
    translations().clear();
    if (auto& t = installed()) {
        QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
}
