/*
 * Defines the logging categories and routes Qt's messages to syslog. Both install functions
 * register the same handler; the desktop one first decides whether that handler also copies lines
 * to standard error.
 */
#include "platform/logging.h"

#include <cstdio>
#include <syslog.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPlatform, "quillmere.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "quillmere.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModel, "quillmere.model", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "quillmere.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTextBlocks, "quillmere.textblocks", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAnnounce, "quillmere.announce", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "quillmere.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcListWindow, "quillmere.listwindow", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPreferences, "quillmere.preferences", QtInfoMsg)

namespace {
// Set before the handler is installed; stays false unless the desktop install finds a terminal.
bool g_toTerminal = false;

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
    const QByteArray text = message.toUtf8();
    const char* category = context.category ? context.category : "default";
    // The text is an argument, not the format, so a percent sign in a message prints as itself.
    syslog(priority, "%s: %s", category, text.constData());
    if (g_toTerminal)
        std::fprintf(stderr, "%s: %s\n", category, text.constData());
}
} // namespace

void installSystemLogHandler()
{
    // openlog may keep this pointer instead of copying the name, so it must outlive the call, as a
    // literal does.
    openlog("quillmere", LOG_PID, LOG_USER);
    qInstallMessageHandler(toSystemLog);
}

void installDesktopLogHandler()
{
    g_toTerminal = ::isatty(STDERR_FILENO) == 1;
    installSystemLogHandler();
}
