#pragma once

// Loads the application's translations. English text is the key of every translation; a text
// missing from the table shows as itself. Languages without a table of their own get the
// English table, so that placeholder keys such as "<in N days prefix>" never show raw.

#include <QLocale>
#include <QString>

class Localization
{
public:
    // Installs the tables for the locale's language and Qt's own table for it (replacing the
    // ones installed before) and makes the locale the default. Needs a QCoreApplication. Returns
    // the language loaded.
    static QString install(const QLocale& locale = QLocale::system());
    static void uninstall();

    // The translation of a text, remembered until another table is installed: for the texts
    // that are asked for again and again (every row of the announcement). Both arguments must
    // be string literals, whose addresses are the key. A text already remembered may be asked
    // for on several threads at once, as long as no thread asks for a new one meanwhile.
    static const QString& cachedTranslate(const char* context, const char* key);
    // Changes whenever the remembered translations are forgotten: texts derived from them and
    // kept elsewhere are current while it has the value they were made under.
    static quint64 translationsGeneration();
};
