// A second program on the test's session bus that works on GNOME's address books through
// libebook alone, as GNOME Contacts would: it seeds books, changes a contact behind the
// application's back and shows what EDS holds.
//
//   edstool books                      uid, tab, name of each enabled address book
//   edstool new-book NAME              makes a local book, prints its uid
//   edstool add BOOK FILE              adds each card of the file, prints each new uid
//   edstool fill BOOK COUNT            adds COUNT people with birthdays
//   edstool set BOOK UID NAME VALUE    replaces the contact's NAME lines by one with VALUE
//   edstool cat BOOK UID               prints the contact's card

#include <libebook/libebook.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, GError* error)
{
    std::fprintf(stderr, "edstool: %s: %s\n", what, error ? error->message : "failed");
    std::exit(1);
}

ESourceRegistry* registry()
{
    GError* error = nullptr;
    ESourceRegistry* r = e_source_registry_new_sync(nullptr, &error);
    if (!r)
        fail("registry", error);
    return r;
}

EBookClient* connect(const char* uid)
{
    ESourceRegistry* r = registry();
    ESource* source = e_source_registry_ref_source(r, uid);
    if (!source)
        fail("no such book", nullptr);
    GError* error = nullptr;
    EClient* client = e_book_client_connect_sync(source, guint32(-1), nullptr, &error);
    if (!client)
        fail("connect", error);
    g_object_unref(source);
    g_object_unref(r);
    return E_BOOK_CLIENT(client);
}

// The cards of a file, split at their BEGIN and END lines (nested cards stay inside).
std::vector<std::string> cardsOf(const char* path)
{
    gchar* text = nullptr;
    GError* error = nullptr;
    if (!g_file_get_contents(path, &text, nullptr, &error))
        fail(path, error);
    std::vector<std::string> cards;
    std::string current;
    int depth = 0;
    gchar** lines = g_strsplit(text, "\n", -1);
    for (gchar** l = lines; *l; ++l) {
        const std::string line = *l;
        std::string trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
            trimmed.pop_back();
        if (g_ascii_strcasecmp(trimmed.c_str(), "BEGIN:VCARD") == 0)
            ++depth;
        if (depth > 0)
            current += line + "\n";
        if (depth > 0 && g_ascii_strcasecmp(trimmed.c_str(), "END:VCARD") == 0 && --depth == 0) {
            cards.push_back(current);
            current.clear();
        }
    }
    g_strfreev(lines);
    g_free(text);
    return cards;
}

void add(EBookClient* client, const std::vector<EContact*>& contacts)
{
    GSList* list = nullptr;
    for (EContact* c : contacts)
        list = g_slist_prepend(list, c);
    list = g_slist_reverse(list);
    GSList* uids = nullptr;
    GError* error = nullptr;
    if (!e_book_client_add_contacts_sync(client, list, E_BOOK_OPERATION_FLAG_NONE, &uids, nullptr, &error))
        fail("add", error);
    for (GSList* u = uids; u; u = u->next)
        std::printf("%s\n", static_cast<const char*>(u->data));
    g_slist_free_full(uids, g_free);
    g_slist_free_full(list, g_object_unref);
}

int newBook(const char* name)
{
    ESourceRegistry* r = registry();
    GError* error = nullptr;
    ESource* source = e_source_new(nullptr, nullptr, &error);
    if (!source)
        fail("source", error);
    e_source_set_display_name(source, name);
    ESourceBackend* book = E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK));
    e_source_set_parent(source, "local-stub");
    e_source_backend_set_backend_name(book, "local");
    if (!e_source_registry_commit_source_sync(r, source, nullptr, &error))
        fail("commit", error);
    std::printf("%s\n", e_source_get_uid(source));
    g_object_unref(source);
    g_object_unref(r);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "books") {
        ESourceRegistry* r = registry();
        GList* sources = e_source_registry_list_enabled(r, E_SOURCE_EXTENSION_ADDRESS_BOOK);
        for (GList* l = sources; l; l = l->next)
            std::printf("%s\t%s\n", e_source_get_uid(E_SOURCE(l->data)),
                        e_source_get_display_name(E_SOURCE(l->data)));
        g_list_free_full(sources, g_object_unref);
        return 0;
    }
    if (command == "new-book" && argc == 3)
        return newBook(argv[2]);
    if (command == "add" && argc == 4) {
        std::vector<EContact*> contacts;
        for (const std::string& card : cardsOf(argv[3]))
            contacts.push_back(e_contact_new_from_vcard(card.c_str()));
        add(connect(argv[2]), contacts);
        return 0;
    }
    if (command == "fill" && argc == 4) {
        std::vector<EContact*> contacts;
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            gchar* card = g_strdup_printf(
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:fill-%d\r\nN:Person%d;Given%d;;;\r\n"
                "FN:Given%d Person%d\r\nBDAY:%04d-%02d-%02d\r\nEMAIL;TYPE=HOME:p%d@example.org\r\n"
                "END:VCARD\r\n",
                i, i, i, i, i, 1940 + i % 70, 1 + i % 12, 1 + i % 28, i);
            contacts.push_back(e_contact_new_from_vcard(card));
            g_free(card);
        }
        add(connect(argv[2]), contacts);
        return 0;
    }
    if ((command == "set" && argc == 6) || (command == "cat" && argc == 4)) {
        EBookClient* client = connect(argv[2]);
        EContact* contact = nullptr;
        GError* error = nullptr;
        if (!e_book_client_get_contact_sync(client, argv[3], &contact, nullptr, &error))
            fail("get", error);
        if (command == "cat") {
            gchar* text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
            std::fputs(text, stdout);
            g_free(text);
            return 0;
        }
        e_vcard_remove_attributes(E_VCARD(contact), nullptr, argv[4]);
        e_vcard_append_attribute_with_value(E_VCARD(contact), e_vcard_attribute_new(nullptr, argv[4]), argv[5]);
        if (!e_book_client_modify_contact_sync(client, contact, E_BOOK_OPERATION_FLAG_NONE, nullptr, &error))
            fail("modify", error);
        return 0;
    }
    std::fprintf(stderr, "edstool: unknown command; see the comment at the top of edstool.cpp\n");
    return 2;
}
