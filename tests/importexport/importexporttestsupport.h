#pragma once

// What the import and export tests share: a birthday written as one short text, so that a
// table row can say what an import must give.

#include "model/qmevent.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// "Ada Example|1977-05-03", "Bo|--12-24" (no year); active and unlocked ones only, else
// "|inactive" or "|locked" follows.
inline QString describe(const QMEvent& event)
{
    QString text =
        event.name() + u'|' + event.dateComponents().value_or(DateComponents()).toString();
    if (!event.active())
        text += QStringLiteral("|inactive");
    if (event.locked())
        text += QStringLiteral("|locked");
    return text;
}

inline QStringList describe(const QMEventList& events)
{
    QStringList texts;
    for (const QMEventPtr& event : events)
        texts.append(describe(*event));
    return texts;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
