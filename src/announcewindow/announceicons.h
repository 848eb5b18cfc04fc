#pragma once

// The program's own pictures: the application icon, the badge that replaces it while an
// event falls on today ("Quillmere Bang"), and the small person picture ("Person-16pt").
// Each is made once; copies share it, so cacheKey() tells them apart.

#include <QIcon>

namespace AnnounceIcons {
QIcon application();
QIcon bang();
QIcon person();
} // namespace AnnounceIcons
