/*
 * Runs one data-driven test over four locales, checking the language that install() returns, the
 * default QLocale it leaves behind and how two lookups resolve. The body runs once per data row
 * and calls uninstall() last.
 */
#include "platform/localization.h"

#include <QCoreApplication>
#include <QTest>

class TestLocalization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheLanguageAndFallsBackToEnglish_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("de");
        QTest::newRow("Austrian German") << QStringLiteral("de_AT") << QStringLiteral("de");
        QTest::newRow("US English") << QStringLiteral("en_US") << QStringLiteral("en");
        QTest::newRow("French, no table") << QStringLiteral("fr_FR") << QStringLiteral("en");
    }

    void loadsTheLanguageAndFallsBackToEnglish()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QCOMPARE(Localization::install(QLocale(locale)), language);
        // The default locale follows the request even when the texts fall back: for fr_FR,
        // install() returns "en" while QLocale().name() must still be "fr_FR".
        QCOMPARE(QLocale().name(), QLocale(locale).name());
        // A key that no table holds shows as itself.
        QCOMPARE(QCoreApplication::translate("Birthday", "No such text"), QStringLiteral("No such text"));
        QCOMPARE(QCoreApplication::translate("Birthday", "Name"), QStringLiteral("Name"));
        Localization::uninstall();
    }
};

QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
