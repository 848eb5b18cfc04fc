#pragma once

// The alert sound: the event "message-new-instant" of the desktop's sound theme through
// libcanberra, and the application's beep when the theme cannot play it (no sound server, no
// such sound). The context is opened on the first sound.

#include <QString>

struct ca_context;

class AlertSound
{
public:
    AlertSound();
    ~AlertSound();
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;

    // True when the theme's sound was started, false when the beep stood in for it.
    bool play();

    static inline const char* EventId = "message-new-instant";

private:
    bool playThemeSound();

    ca_context* m_context = nullptr;
    bool m_failureLogged = false;
};
