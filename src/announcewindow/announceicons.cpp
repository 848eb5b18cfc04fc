#include "announcewindow/announceicons.h"

namespace AnnounceIcons {

// Kept to the end of the process on purpose: an icon's engine comes from a plugin, which must
// not be asked to free it after the application has gone.
QIcon application()
{
    static const QIcon* icon = new QIcon(QStringLiteral(":/icons/quillmere.svg"));
    return *icon;
}

QIcon bang()
{
    static const QIcon* icon = new QIcon(QStringLiteral(":/icons/quillmere-bang.svg"));
    return *icon;
}

QIcon person()
{
    static const QIcon* icon = new QIcon(QStringLiteral(":/icons/person-16pt.svg"));
    return *icon;
}

} // namespace AnnounceIcons
