#pragma once

// One logging category per layer. Log lines are for the system log only, never shown to the user.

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
