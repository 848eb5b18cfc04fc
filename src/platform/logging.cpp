/*
 * Defines the logging categories and a Qt message handler that passes each message to syslog with
 * a matching priority and its category as prefix.
 */
#include "platform/logging.h"

#include <syslog.h>

Q_LOGGING_CATEGORY(lcPlatform, "quillmere.platform")
Q_LOGGING_CATEGORY(lcSettings, "quillmere.settings")
Q_LOGGING_CATEGORY(lcModel, "quillmere.model")
Q_LOGGING_CATEGORY(lcStore, "quillmere.store")
Q_LOGGING_CATEGORY(lcTextBlocks, "quillmere.textblocks")
Q_LOGGING_CATEGORY(lcAnnounce, "quillmere.announce")
Q_LOGGING_CATEGORY(lcApp, "quillmere.app")
Q_LOGGING_CATEGORY(lcListWindow, "quillmere.listwindow")
Q_LOGGING_CATEGORY(lcPreferences, "quillmere.preferences")

namespace {
void toSystemLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    int priority = LOG_INFO;
    switch (type) {
    case QtDebugMsg:
        priority = LOG_DEBUG;
        break;
    case QtInfoMsg:
        priority = LOG_INFO;
        break;
    case QtWarningMsg:
        priority = LOG_WARNING;
        break;
    case QtCriticalMsg:
        priority = LOG_ERR;
        break;
    case QtFatalMsg:
        priority = LOG_CRIT;
        break;
    }
    // The named QByteArray keeps the UTF-8 bytes alive until syslog() has read them. The "%s"
    // format keeps percent signs in a message from being interpreted.
    const QByteArray text = message.toUtf8();
    syslog(priority, "%s: %s", context.category ? context.category : "default", text.constData());
}
} // namespace

void installSystemLogHandler()
{
    // openlog() may keep the pointer itself, so the name must outlive the call, as a literal does.
    openlog("quillmere", LOG_PID, LOG_USER);
    qInstallMessageHandler(toSystemLog);
}
