#pragma once

// Finds and loads the module that reaches GNOME's address books (package quillmere-eds). It
// is looked for beside the program, in its modules folder (a build tree), then in the
// application's folder of the libraries of the program's prefix, then of the prefix it was
// configured with; QUILLMERE_EDS_MODULE names another file. A module once loaded stays loaded: libebook registers GLib types that cannot be taken back.

#include "eds/edsservice.h"

#include <QString>
#include <memory>

namespace EdsModule {

inline const QString FileName = QStringLiteral("quillmere-eds.so");

// The module's file, or empty when it is not installed.
QString path();
bool isInstalled();
// Whether this process has a session bus to reach EDS on (without GLib's starting one).
bool hasSessionBus();
// A new service of the module at the path; null with the reason when it cannot be loaded.
std::unique_ptr<EdsService> load(const QString& path, QString* error);

} // namespace EdsModule
