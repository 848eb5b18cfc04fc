#pragma once

// One logging category per layer. Log lines are for the system log only, never shown to the user.
// Debug lines are off unless asked for (QT_LOGGING_RULES="quillmere.*.debug=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcTextBlocks)
Q_DECLARE_LOGGING_CATEGORY(lcAnnounce)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcListWindow)
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)

// Sends every log line to the system log (syslog, which the journal collects) instead of
// standard error; for runs where standard error belongs to the user, such as the print.
void installSystemLogHandler();
// The same for the desktop program, which also writes each line to standard error when that
// is a terminal: someone who started it by hand reads them there.
void installDesktopLogHandler();
