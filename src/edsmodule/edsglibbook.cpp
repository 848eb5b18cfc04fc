/*
 * Reads and changes one address book through blocking libebook calls, and passes each contact on
 * as vCard text. A listing and a change report both leave the first field of a card empty, so the
 * receiver has to find the identifier in the text. Watching is separate from listing: the view
 * delivers its signals through GLib's default context, which the pump serves, and the static
 * handlers turn them into Changes for the stored callback.
 */
#include "edsglibbook.h"

namespace {

// Every contact. The empty query would list them too, but its view then reports a changed
// contact as removed.
constexpr const char* AllContacts = "(contains \"x-evolution-any-field\" \"\")";

} // namespace

// Takes over the caller's reference to the client and gives it back on destruction.
EdsGlibBook::EdsGlibBook(EBookClient* client) : m_client(client) {}

EdsGlibBook::~EdsGlibBook()
{
    // The handlers hold a bare pointer to this object, so they go first: a signal delivered later
    // would reach a destroyed book.
    if (m_view) {
        g_signal_handlers_disconnect_by_data(m_view.get(), this);
        e_book_client_view_stop(m_view.get(), nullptr);
    }
}

bool EdsGlibBook::isReadOnly() const
{
    return e_client_is_readonly(E_CLIENT(m_client.get()));
}

bool EdsGlibBook::listCards(std::vector<EdsCard>* cards, QString* error)
{
    GSList* contacts = nullptr;
    GError* gerror = nullptr;
    if (!e_book_client_get_contacts_sync(m_client.get(), AllContacts, &contacts, nullptr, &gerror)) {
        *error = EdsGlib::take(gerror);
        return false;
    }
    // Cards are appended to what the caller already has; a failed call above leaves the list as it
    // was.
    cards->reserve(cards->size() + g_slist_length(contacts));
    // The text as EDS sent it, untouched: asking the contact for its UID would make libebook
    // parse the card, and the text would then be written anew (most of a listing's time).
    for (GSList* l = contacts; l; l = l->next)
        cards->push_back({QString(), EdsGlib::cardText(E_CONTACT(l->data))});
    g_slist_free_full(contacts, g_object_unref);
    return true;
}

std::optional<QByteArray> EdsGlibBook::fetchCard(const QString& uid, QString* error)
{
    EContact* contact = nullptr;
    GError* gerror = nullptr;
    if (!e_book_client_get_contact_sync(m_client.get(), uid.toUtf8().constData(), &contact,
                                        nullptr, &gerror)) {
        // A contact that does not exist gives an empty error text, which tells it apart from a
        // call that failed.
        const bool missing =
            g_error_matches(gerror, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND);
        *error = missing ? QString() : EdsGlib::take(gerror);
        g_clear_error(&gerror);
        return std::nullopt;
    }
    QByteArray text = EdsGlib::cardText(contact);
    g_object_unref(contact);
    return text;
}

bool EdsGlibBook::modifyCard(const QByteArray& vcard, QString* error)
{
    // No identifier is passed along, so the UID inside the card decides which contact is replaced.
    EdsGlib::Ref<EContact> contact(e_contact_new_from_vcard(vcard.constData()));
    GError* gerror = nullptr;
    if (!contact) {
        *error = QStringLiteral("the card could not be read back");
        return false;
    }
    if (!e_book_client_modify_contact_sync(m_client.get(), contact.get(), E_BOOK_OPERATION_FLAG_NONE,
                                           nullptr, &gerror)) {
        *error = EdsGlib::take(gerror);
        return false;
    }
    return true;
}

bool EdsGlibBook::watch(std::function<void(Changes)> onChange, QString* error)
{
    EBookClientView* view = nullptr;
    GError* gerror = nullptr;
    if (!e_book_client_get_view_sync(m_client.get(), AllContacts, &view, nullptr, &gerror)) {
        *error = EdsGlib::take(gerror);
        return false;
    }
    // Owned from here on, so that the early return below releases the view by resetting it.
    m_view.reset(view);
    m_onChange = std::move(onChange);
    // What is there now the caller has listed; only what changes after is reported.
    e_book_client_view_set_flags(view, E_BOOK_CLIENT_VIEW_FLAGS_NONE, nullptr);
    // Connected before the start, so that no change falls between the two. Added and modified
    // contacts share a handler, and the receiver is not told which it was.
    g_signal_connect(view, "objects-added", G_CALLBACK(&EdsGlibBook::onObjects), this);
    g_signal_connect(view, "objects-modified", G_CALLBACK(&EdsGlibBook::onObjects), this);
    g_signal_connect(view, "objects-removed", G_CALLBACK(&EdsGlibBook::onRemoved), this);
    e_book_client_view_start(view, &gerror);
    if (gerror) {
        *error = EdsGlib::take(gerror);
        g_signal_handlers_disconnect_by_data(view, this);
        m_view.reset();
        return false;
    }
    m_pump = std::make_unique<EdsGlib::ContextPump>();
    return true;
}

void EdsGlibBook::onObjects(EBookClientView*, GSList* contacts, gpointer self)
{
    // The list belongs to the emitter, so the texts are copied out and no contact is kept.
    Changes changes;
    for (GSList* l = contacts; l; l = l->next)
        changes.changed.push_back({QString(), EdsGlib::cardText(E_CONTACT(l->data))});
    static_cast<EdsGlibBook*>(self)->m_onChange(std::move(changes));
}

void EdsGlibBook::onRemoved(EBookClientView*, GSList* uids, gpointer self)
{
    Changes changes;
    for (GSList* l = uids; l; l = l->next)
        changes.removed.append(QString::fromUtf8(static_cast<const char*>(l->data)));
    static_cast<EdsGlibBook*>(self)->m_onChange(std::move(changes));
}
