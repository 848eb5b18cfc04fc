/*
 * Plays the alert through a libcanberra context that is made on first use, kept for later sounds
 * and destroyed with the object, and beeps when a step fails.
 */
#include "desktop/ui/alertsound.h"

#include "platform/logging.h"

#include <QApplication>
#include <canberra.h>

AlertSound::AlertSound() = default;

AlertSound::~AlertSound()
{
    if (m_context)
        ca_context_destroy(m_context);
}

bool AlertSound::play()
{
    if (playThemeSound())
        return true;
    QApplication::beep();
    return false;
}

bool AlertSound::playThemeSound()
{
    int status = CA_SUCCESS;
    if (!m_context) {
        status = ca_context_create(&m_context);
        if (status == CA_SUCCESS)
            status = ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Quillmere",
                                             CA_PROP_APPLICATION_ID, "quillmere", nullptr);
        // A context that could not be set up fully is dropped, so m_context is either null or
        // ready to play, and the next call tries again from the start.
        if (status != CA_SUCCESS && m_context) {
            ca_context_destroy(m_context);
            m_context = nullptr;
        }
    }
    // The call returns without waiting for the sound to end, so success means only that it was
    // started.
    if (status == CA_SUCCESS)
        status = ca_context_play(m_context, 0, CA_PROP_EVENT_ID, EventId, CA_PROP_EVENT_DESCRIPTION,
                                 "Birthdays", nullptr);
    if (status == CA_SUCCESS)
        return true;
    // Logged once per object, while the beep still sounds on each failure.
    if (!m_failureLogged) {
        m_failureLogged = true;
        qCWarning(lcPlatform).noquote()
            << "AlertSound::play: the sound theme could not play" << EventId << "("
            << ca_strerror(status) << "); beeping instead";
    }
    return false;
}
