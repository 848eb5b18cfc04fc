/*
 * Locates the module's file, tells whether a session bus can be expected, and loads the module to
 * obtain its service. An empty path stands for "not installed" throughout, and load() turns it
 * into a message for the user.
 */
#include "eds/edsmodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace EdsModule {

QString path()
{
    // A set variable is final: if it names no existing file the result is empty, and the usual
    // places are not tried.
    const QString chosen = qEnvironmentVariable("QUILLMERE_EDS_MODULE");
    if (!chosen.isEmpty())
        return QFileInfo(chosen).isFile() ? chosen : QString();
    QStringList candidates;
    // The program's folder is known only once an application object exists; before that, only the
    // configured prefix is searched.
    if (QCoreApplication::instance()) {
        const QString bin = QCoreApplication::applicationDirPath();
        candidates.append(bin + QStringLiteral("/modules/") + FileName);
        candidates.append(bin + QStringLiteral("/" QM_MODULE_DIR_FROM_BIN "/") + FileName);
    }
    candidates.append(QStringLiteral(QM_MODULE_DIR "/") + FileName);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

bool isInstalled()
{
    return !path().isEmpty();
}

bool hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Without an address in the environment, a socket such as /run/user/1000/bus counts as the
    // bus. Its existence is checked, but no connection is made.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

std::unique_ptr<EdsService> load(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        *error = QCoreApplication::translate(
            "EdsModule", "GNOME's address books need the package quillmere-eds, which is not "
                         "installed");
        return nullptr;
    }
    // Never unloaded (see the header); resolving every symbol now turns a module built for
    // another libebook into a message instead of a crash later.
    // (QLibrary's destructor leaves the library loaded.)
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
    const auto entry = reinterpret_cast<QmEdsServiceEntry>(library.resolve(QM_EDS_SERVICE_ENTRY));
    if (!entry) {
        *error = QCoreApplication::translate("EdsModule", "the module '%1' cannot be loaded: %2")
                     .arg(path, library.errorString());
        return nullptr;
    }
    // The entry point hands over a plain pointer, which the caller owns from here on.
    return std::unique_ptr<EdsService>(entry());
}

} // namespace EdsModule
