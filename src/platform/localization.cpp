#include "platform/localization.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

QString Localization::install(const QLocale& locale)
{
    uninstall();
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
    if (auto& t = installed()) {
        QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
}
