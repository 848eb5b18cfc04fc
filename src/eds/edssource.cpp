#include "eds/edsaddressbook.h"

#include "addressbook/locationkind.h"
#include "eds/edsmodule.h"

namespace {

// The module's service, loaded on first use; what could not be loaded is said, not retried.
struct LazyService
{
    std::shared_ptr<EdsService> service;
    QString problem;
    bool tried = false;

    bool isLoaded() const { return service != nullptr; }

    std::shared_ptr<EdsService> get()
    {
        if (!std::exchange(tried, true))
            service = EdsModule::load(EdsModule::path(), &problem);
        return service;
    }
};

} // namespace

QList<DiscoveredSource> EdsAddressBook::discoveredSources(EdsService* service)
{
    const QString program = QStringLiteral("GNOME");
    QList<DiscoveredSource> found{{Locations::GnomeScheme, LocationKind::Gnome,
                                   tr("all address books"), program, {}}};
    QString error;
    const std::optional<QList<EdsBookInfo>> books = service ? service->books(&error) : std::nullopt;
    for (const EdsBookInfo& book : books.value_or(QList<EdsBookInfo>()))
        found.append({Locations::GnomeScheme + book.uid, LocationKind::Gnome, book.displayName, program, {}});
    return found;
}

AddressBookSources::Source EdsAddressBook::source(std::shared_ptr<SourceFlagStore> flags)
{
    auto lazy = std::make_shared<LazyService>();
    return {QStringLiteral("eds"),
            [flags, lazy](const QStringList& locations) -> std::unique_ptr<AddressBook> {
                std::shared_ptr<EdsService> service = lazy->get();
                return std::make_unique<EdsAddressBook>(service, lazy->problem, locations, *flags);
            },
            {},
            false,
            // Where the module is installed and a session bus reaches EDS, every book is a first
            // run's default (a print from cron, without a bus, keeps to the folders quietly).
            // Found at each start: the books are named only once a book has loaded the module,
            // so that a start costs a look at two files, not a question to EDS.
            [lazy](const DiscoveryContext&) -> QList<DiscoveredSource> {
                if (!EdsModule::isInstalled() || !EdsModule::hasSessionBus())
                    return {};
                return discoveredSources(lazy->isLoaded() ? lazy->service.get() : nullptr);
            }};
}
