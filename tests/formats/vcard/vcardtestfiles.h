#pragma once

// Where the tests find their vCard files: our fixtures, and the real-world corpus beside the
// project (absent in some checkouts; tests that need it skip).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include "vcardcorpus.h"

namespace VCardTestFiles {

inline QString sourceDir()
{
    return qEnvironmentVariable("QM_SOURCE_DIR", QStringLiteral(QM_TEST_SOURCE_DIR));
}

inline QString fixture(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/formats/vcard/fixtures/") + name;
}

inline QStringList fixtures()
{
    QStringList files;
    QDirIterator it(sourceDir() + QStringLiteral("/tests/formats/vcard/fixtures"),
                    {QStringLiteral("*.vcf")}, QDir::Files);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

inline QString corpusDir()
{
    return VCardCorpus::dir();
}

inline bool isCorpusRun()
{
    return VCardCorpus::isCorpusRun();
}

// Every file of the corpus, whatever its name: the reader must survive all of them.
inline QStringList corpus()
{
    QStringList files;
    QDirIterator it(corpusDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace VCardTestFiles
