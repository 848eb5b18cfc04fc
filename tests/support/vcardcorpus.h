#pragma once

// The real-world vCards beside the project (../shared/vcards, or QM_VCARD_CORPUS): tests read
// them in a ctest entry of their own (NAME_corpus, see qm_add_corpus_run), so that a clone
// without them shows a counted skip with the reason instead of a quiet pass.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace VCardCorpus {

inline QString dir()
{
    const QString chosen = qEnvironmentVariable("QM_VCARD_CORPUS");
    if (!chosen.isEmpty())
        return chosen;
    return QDir::cleanPath(qEnvironmentVariable("QM_SOURCE_DIR", QStringLiteral(".")) +
                           QStringLiteral("/../shared/vcards"));
}

// Whether this run is the corpus entry of a test; its own entry reads only our fixtures.
inline bool isCorpusRun()
{
    return qEnvironmentVariableIsSet("QM_CORPUS_RUN");
}

// Why a function that reads the corpus cannot run here, or empty when it can.
inline QString skipReason()
{
    if (!isCorpusRun())
        return QStringLiteral("reads the real-world vCards: runs in the test's _corpus entry");
    if (!QFileInfo(dir()).isDir())
        return QStringLiteral("no real-world vCards at %1 (the vCards of public test suites "
                              "beside the project, or QM_VCARD_CORPUS)")
            .arg(dir());
    return {};
}

} // namespace VCardCorpus

// Ends the calling test function with a skip when it cannot read the corpus here.
#define QM_REQUIRE_VCARD_CORPUS()                                                             \
    do {                                                                                      \
        const QString qmCorpusSkip = VCardCorpus::skipReason();                               \
        if (!qmCorpusSkip.isEmpty())                                                          \
            QSKIP(qPrintable(qmCorpusSkip));                                                  \
    } while (false)
