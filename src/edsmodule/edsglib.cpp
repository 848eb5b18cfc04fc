/*
 * Turns GLib errors and contacts into Qt values, and keeps GLib's default context served when Qt's
 * event loop does not do it.
 */
#include "edsglib.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

namespace EdsGlib {

QString take(GError* error)
{
    const QString text = error && error->message ? QString::fromUtf8(error->message)
                                                 : QStringLiteral("unknown error");
    // Freed after the copy above, as the message belongs to the error.
    g_clear_error(&error);
    return text;
}

QByteArray cardText(EContact* contact)
{
    gchar* text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
    QByteArray bytes(text);
    g_free(text);
    return bytes;
}

struct ContextPump::Timer
{
    QTimer timer;
};

ContextPump::ContextPump()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && dispatcher->inherits("QEventDispatcherGlib"))
        return;
    m_timer = std::make_unique<Timer>();
    m_timer->timer.setInterval(100);
    QObject::connect(&m_timer->timer, &QTimer::timeout, [] {
        // FALSE keeps this from blocking; it ends once nothing is ready.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    });
    m_timer->timer.start();
}

// Defined here because unique_ptr needs the complete Timer to delete it.
ContextPump::~ContextPump() = default;

} // namespace EdsGlib
