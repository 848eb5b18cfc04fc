#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "quillmere.platform")
Q_LOGGING_CATEGORY(lcSettings, "quillmere.settings")
Q_LOGGING_CATEGORY(lcModel, "quillmere.model")
Q_LOGGING_CATEGORY(lcStore, "quillmere.store")
Q_LOGGING_CATEGORY(lcTextBlocks, "quillmere.textblocks")
Q_LOGGING_CATEGORY(lcAnnounce, "quillmere.announce")
Q_LOGGING_CATEGORY(lcApp, "quillmere.app")
Q_LOGGING_CATEGORY(lcListWindow, "quillmere.listwindow")
Q_LOGGING_CATEGORY(lcPreferences, "quillmere.preferences")
