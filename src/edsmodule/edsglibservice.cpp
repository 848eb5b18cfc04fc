/*
 * Lists GNOME's enabled address books, opens one by its identifier and tells watchers when the set
 * of books may have changed. The connection to the source registry is made by the first call that
 * needs it, listing or opening, and is then shared by both. The registry's signals are connected
 * at that same moment, so watchers hear nothing before it. A pump serves GLib's default context
 * once somebody watches.
 */
#include "edsglibservice.h"

#include "edsglibbook.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr const char* BuiltInBook = "system-address-book";

} // namespace

EdsGlibService::EdsGlibService() = default;

EdsGlibService::~EdsGlibService()
{
    // The registry may have other owners and outlive this object, so its handlers must not keep
    // the pointer to it.
    if (m_registry)
        g_signal_handlers_disconnect_by_data(m_registry.get(), this);
}

QString EdsGlibService::busProblem()
{
    // Without an address GLib would start a bus of its own through X11 (dbus-launch): a
    // daemon that outlives us and that nobody else would find.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return {};
    // GLib falls back to this socket when the variable is not set, so its presence is enough.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return {};
    return QStringLiteral("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
}

bool EdsGlibService::ensureRegistry(QString* error)
{
    // A failed attempt leaves m_registry empty, so the next call tries again.
    if (m_registry)
        return true;
    if (const QString problem = busProblem(); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    GError* gerror = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &gerror);
    if (!registry) {
        *error = EdsGlib::take(gerror);
        return false;
    }
    m_registry.reset(registry);
    for (const char* signal :
         {"source-added", "source-removed", "source-enabled", "source-disabled", "source-changed"})
        g_signal_connect(registry, signal, G_CALLBACK(&EdsGlibService::onSourceEvent), this);
    return true;
}

std::optional<QList<EdsBookInfo>> EdsGlibService::books(QString* error)
{
    if (!ensureRegistry(error))
        return std::nullopt;
    // The list and a reference to each source are ours; both are released below, after the texts
    // have been copied.
    GList* sources = e_source_registry_list_enabled(m_registry.get(), E_SOURCE_EXTENSION_ADDRESS_BOOK);
    QList<EdsBookInfo> books;
    for (GList* l = sources; l; l = l->next) {
        ESource* source = E_SOURCE(l->data);
        books.append({QString::fromUtf8(e_source_get_uid(source)),
                      QString::fromUtf8(e_source_get_display_name(source))});
    }
    g_list_free_full(sources, g_object_unref);
    // The registry keeps no order: the built-in book first, then by name, as GNOME lists them.
    std::sort(books.begin(), books.end(), [](const EdsBookInfo& a, const EdsBookInfo& b) {
        const bool aBuiltIn = a.uid == QLatin1String(BuiltInBook);
        const bool bBuiltIn = b.uid == QLatin1String(BuiltInBook);
        if (aBuiltIn != bBuiltIn)
            return aBuiltIn;
        const int byName = QString::localeAwareCompare(a.displayName, b.displayName);
        // The identifier settles equal names: std::sort is not stable, and two books called "Work"
        // could otherwise swap places between calls.
        return byName != 0 ? byName < 0 : a.uid < b.uid;
    });
    return books;
}

std::unique_ptr<EdsBook> EdsGlibService::open(const QString& uid, QString* error)
{
    if (!ensureRegistry(error))
        return nullptr;
    // Gives a new reference, or null for an unknown identifier. A source that is no address book,
    // such as a calendar, gets the same answer.
    EdsGlib::Ref<ESource> source(e_source_registry_ref_source(m_registry.get(), uid.toUtf8().constData()));
    if (!source || !e_source_has_extension(source.get(), E_SOURCE_EXTENSION_ADDRESS_BOOK)) {
        *error = QStringLiteral("GNOME has no address book of this identifier");
        return nullptr;
    }
    if (!e_source_registry_check_enabled(m_registry.get(), source.get())) {
        *error = QStringLiteral("the address book is turned off in GNOME's settings");
        return nullptr;
    }
    GError* gerror = nullptr;
    // A local book never reports itself connected: any wait for that would be waited out.
    EClient* client = e_book_client_connect_sync(source.get(), guint32(-1), nullptr, &gerror);
    if (!client) {
        *error = EdsGlib::take(gerror);
        return nullptr;
    }
    // The new book takes over the client's reference.
    return std::make_unique<EdsGlibBook>(E_BOOK_CLIENT(client));
}

void EdsGlibService::watchBooks(std::function<void()> onChange)
{
    // Watchers are kept as long as the service; there is no way to remove one.
    m_watchers.push_back(std::move(onChange));
    if (!m_pump)
        m_pump = std::make_unique<EdsGlib::ContextPump>();
}

void EdsGlibService::onSourceEvent(ESourceRegistry*, ESource* source, gpointer self)
{
    // The registry also announces calendars, mail accounts and other sources, which do not concern
    // the watchers.
    if (!e_source_has_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK))
        return;
    // A watcher must not call watchBooks from here: adding to the vector would invalidate this
    // loop.
    for (const auto& watcher : static_cast<EdsGlibService*>(self)->m_watchers)
        watcher();
}

// C linkage keeps the symbol's name unmangled, so that it can be looked up by name. Each call
// makes a new service, which the caller owns.
extern "C" Q_DECL_EXPORT EdsService* quillmere_eds_service_v1()
{
    return new EdsGlibService;
}
