#pragma once

// The desktop application's start: one instance per user, the main controller with the real
// windows and dialogs, quitting on signals and at the end of the session, and the event loop.
// Needs a QApplication. Kept apart from the headless options so either can be built alone.

#include <QStringList>

namespace DesktopApplication {
// files: list files given on the command line. Returns the program's exit status.
int run(const QStringList& files);
} // namespace DesktopApplication
