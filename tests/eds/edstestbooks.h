#pragma once

// GNOME's address books in a test that run-in-session started on a private bus: the module
// as the application loads it, and edstool, a second program that works on the same books
// as GNOME Contacts would.

#include "eds/edsmodule.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

namespace EdsTestBooks {

// The edstool's standard output, one entry a line; a failure ends the test function.
inline QStringList tool(const QStringList& arguments, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral(QM_EDSTOOL), arguments);
    const bool finished = p.waitForFinished(30000);
    if (!finished)
        p.kill();
    *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << "edstool" << arguments << "failed:" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

inline std::shared_ptr<EdsService> service()
{
    QString error;
    std::shared_ptr<EdsService> s = EdsModule::load(QStringLiteral(QM_EDS_MODULE_FILE), &error);
    if (!s)
        qWarning().noquote() << error;
    return s;
}

} // namespace EdsTestBooks

// Runs edstool, ending the test function when it fails; yields its lines.
#define QM_EDSTOOL_RUN(result, ...)                                                             \
    QStringList result;                                                                       \
    do {                                                                                      \
        bool qmToolOk = false;                                                                \
        result = EdsTestBooks::tool(QStringList{__VA_ARGS__}, &qmToolOk);                    \
        QVERIFY2(qmToolOk, "edstool failed");                                                 \
    } while (false)
