#pragma once

// The small helpers of the module's two halves over GLib: owning references, errors as text
// and the cards' text.

#include <QByteArray>
#include <QString>
#include <libebook/libebook.h>
#include <memory>

namespace EdsGlib {

struct Unref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

// The error's message, freeing it; "unknown error" for none.
QString take(GError* error);
QByteArray cardText(EContact* contact);

// Qt's event loop dispatches GLib's default context only when Qt was built with GLib and
// QT_NO_GLIB is not set; otherwise the context is polled a few times a second, so that the
// live changes still arrive. Owned by whoever watches.
class ContextPump
{
public:
    ContextPump();
    ~ContextPump();

private:
    struct Timer;
    std::unique_ptr<Timer> m_timer;
};

} // namespace EdsGlib
