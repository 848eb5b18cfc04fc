// Loading GNOME's address books: the people of a book of 10,000 contacts (or the counts given)
// read through EdsAddressBook and the module, against the floor of listing the same contacts
// with libebook alone (connecting and one query for all, as any reader of EDS must). The goal
// is a load within twice the floor. Runs itself on a private session bus with a home of its
// own (tests/eds/run-in-session), where it seeds the books first.
//   bench_edsload [COUNT...]

#include "addressbook/sourceflagstore.h"
#include "eds/edsaddressbook.h"
#include "eds/edsmodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <libebook/libebook.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Highest allowed ratio of load time to floor time, limit included: a floor of 100 ms allows a
// load of up to 200 ms.
constexpr double Goal = 2.0;

// Opens a new registry and client on each call, so the floor measured in main pays for the
// connection in every run. The caller owns the returned reference and must unref it; null means a
// step failed and the reason was printed.
EBookClient* connectBook(const char* uid)
{
    // Each step runs only if the one before gave a result, so one error variable serves all three.
    // An unknown uid yields a null source without setting an error, hence the fallback text below.
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    ESource* source = registry ? e_source_registry_ref_source(registry, uid) : nullptr;
    // The timeout of guint32(-1) tells libebook not to wait for the backend to report itself
    // connected.
    EClient* client = source ? e_book_client_connect_sync(source, guint32(-1), nullptr, &error) : nullptr;
    if (source)
        g_object_unref(source);
    if (registry)
        g_object_unref(registry);
    if (!client)
        std::fprintf(stderr, "bench_edsload: %s\n", error ? error->message : "no such book");
    g_clear_error(&error);
    return client ? E_BOOK_CLIENT(client) : nullptr;
}

// A new book holding count people with a birthday, an e-mail address and an anniversary.
QString seed(int count)
{
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    ESource* source = e_source_new(nullptr, nullptr, &error);
    e_source_set_display_name(source, qPrintable(QStringLiteral("Bench %1").arg(count)));
    e_source_set_parent(source, "local-stub");
    // Asking for the extension creates it on a new source, and that is what makes the source an
    // address book.
    e_source_backend_set_backend_name(
        E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK)), "local");
    // The commit must come before connectBook, which looks the uid up through a registry of its
    // own.
    if (!e_source_registry_commit_source_sync(registry, source, nullptr, &error))
        return {};
    // Copied out while the source is still held, since the string belongs to it.
    const QString uid = QString::fromUtf8(e_source_get_uid(source));
    g_object_unref(source);
    g_object_unref(registry);
    EBookClient* client = connectBook(uid.toUtf8().constData());
    GSList* contacts = nullptr;
    for (int i = 0; i < count; ++i) {
        // Days stop at 28 so that every month is valid. For i = 75 the birthday is 1945-04-20 and
        // the anniversary 2001-06-20.
        const QByteArray card = QStringLiteral(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-%1\r\nN:Person%1;Given;;;\r\nFN:Given Person%1\r\n"
            "BDAY:%2-%3-%4\r\nEMAIL;TYPE=HOME:p%1@example.org\r\nTEL;TYPE=CELL:+1 555 %1\r\n"
            "item1.X-ABDATE:2001-06-%4\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\nEND:VCARD\r\n")
                                    .arg(i)
                                    .arg(1940 + i % 70)
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                    .toUtf8();
        // Prepending takes constant time where appending would walk the list. The order ends up
        // reversed, which is harmless as only counts are compared.
        contacts = g_slist_prepend(contacts, e_contact_new_from_vcard(card.constData()));
    }
    const bool added = e_book_client_add_contacts_sync(client, contacts, E_BOOK_OPERATION_FLAG_NONE,
                                                       nullptr, nullptr, &error);
    g_slist_free_full(contacts, g_object_unref);
    g_object_unref(client);
    if (!added)
        std::fprintf(stderr, "bench_edsload: %s\n", error->message);
    return added ? uid : QString();
}

// Takes the fastest run, because interference from the rest of the system mostly adds time.
double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // The first pass replaces itself with the session script; the variable, inherited through
    // execv, makes the second pass skip this block instead of looping.
    if (!qEnvironmentVariableIsSet("QM_BENCH_IN_SESSION")) {
        setenv("QM_BENCH_IN_SESSION", "1", 1);
        std::vector<char*> args{const_cast<char*>(QM_RUN_IN_SESSION)};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        // Returns only on failure, so the lines after it are the error path.
        execv(QM_RUN_IN_SESSION, args.data());
        std::perror("bench_edsload: run-in-session");
        return 1;
    }
    QCoreApplication app(argc, argv);
    QList<int> counts;
    // Arguments that are not positive numbers are dropped silently: "abc 500" measures 500 alone.
    for (const QString& a : app.arguments().mid(1))
        if (a.toInt() > 0)
            counts.append(a.toInt());
    if (counts.isEmpty())
        counts = {10000};
    QString error;
    // Loaded once, outside the clock, and shared by every timed address book.
    std::shared_ptr<EdsService> service = EdsModule::load(QStringLiteral(QM_EDS_MODULE_FILE), &error);
    if (!service) {
        std::fprintf(stderr, "bench_edsload: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir scratch;
    SourceFlagStore flags(scratch.filePath(QStringLiteral("flags")));

    bool met = true;
    std::printf("%-9s %12s %10s %7s %6s %8s\n", "contacts", "libebook ms", "load ms", "ratio", "goal", "people");
    for (const int count : std::as_const(counts)) {
        const QString book = seed(count);
        if (book.isEmpty())
            return 1;
        const QByteArray uid = book.toUtf8();
        int listed = 0;
        const double floor = bestMs(5, [&] {
            EBookClient* client = connectBook(uid.constData());
            GSList* contacts = nullptr;
            // Every contact matches an empty string in any field, so this fetches the whole book.
            e_book_client_get_contacts_sync(client, "(contains \"x-evolution-any-field\" \"\")",
                                            &contacts, nullptr, nullptr);
            listed = int(g_slist_length(contacts));
            g_slist_free_full(contacts, g_object_unref);
            g_object_unref(client);
        });
        qsizetype people = 0;
        // The address book is built and destroyed within each run, so both count towards the load.
        const double load = bestMs(5, [&] {
            EdsAddressBook ab(service, QString(), {QStringLiteral("eds:") + book}, flags);
            people = ab.people().size();
        });
        const double ratio = load / floor;
        // One bad row fails the whole run. Missing contacts fail it too, even where the goal
        // column, which looks at the ratio alone, prints "met".
        met = met && ratio <= Goal && people == count && listed == count;
        std::printf("%-9d %12.1f %10.1f %7.2f %6s %8lld\n", count, floor, load, ratio,
                    ratio <= Goal ? "met" : "MISSED", static_cast<long long>(people));
    }
    return met ? 0 : 1;
}
