/*
 * Shows the stored address-book locations as rows and edits them. The settings hold the list
 * itself: adding and removing read it from there, change it and pass it to store(), which writes
 * it and calls fill() to rebuild the rows. The address book's problems take the same way, as its
 * problemsChanged signal also ends in fill(). Rows are therefore short-lived, and what ties a row
 * to its location is the path in its Qt::UserRole data, by which the selection is carried over and
 * rows are removed.
 */
#include "preferences/addressbooklocations.h"

#include "addressbook/locationkind.h"
#include "preferences/discoveredaddressbooks.h"

#include "addressbook/addressbook.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The path a problem line is about: the text between the first two quotes.
QString problemPath(const QString& problem)
{
    if (!problem.startsWith(u'\''))
        return QString();
    // The path ends at a quote followed by a colon and a space, so an apostrophe inside a file
    // name does not cut it short. For "'/a/b.vcf': denied" the end is 9 and the 8 characters from
    // 1 are taken: "/a/b.vcf".
    const qsizetype end = problem.indexOf(QLatin1String("': "), 1);
    return end < 0 ? QString() : problem.mid(1, end - 1);
}

// The first location that exists on disk decides: a folder is opened itself, a file opens the
// folder it lies in. Entries that are not there are passed over, and the home folder serves when
// none is left.
QString startDirectory(const QStringList& locations)
{
    for (const QString& l : locations) {
        const QFileInfo info(l);
        if (info.isDir())
            return info.absoluteFilePath();
        if (info.exists())
            return info.absolutePath();
    }
    return QDir::homePath();
}

} // namespace

AddressBookLocations::AddressBookLocations(AddressBook& addressBook, SettingsStore& settings,
                                           QWidget* parent)
    : QWidget(parent), m_addressBook(addressBook), m_settings(settings),
      m_list(new QListWidget(this)), m_addFolder(new QPushButton(tr("Add Folder…"), this)),
      m_addFile(new QPushButton(tr("Add File…"), this)),
      m_remove(new QPushButton(tr("Remove"), this))
{
    m_list->setAccessibleName(tr("Address book locations"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setWordWrap(true);
    m_addFolder->setAccessibleName(tr("Add address book folder"));
    m_addFile->setAccessibleName(tr("Add address book file"));
    m_remove->setAccessibleName(tr("Remove address book location"));

    // The settings are read when the chooser runs, not here, so the panel starts from the list as
    // it is at that click.
    m_chooseFolder = [this](QWidget* parent) {
        return QFileDialog::getExistingDirectory(
            parent, tr("Add Address Book Folder"),
            startDirectory(m_settings.stringArrayForKey(Keys::AddressBookLocations)));
    };
    m_chooseFile = [this](QWidget* parent) {
        return QFileDialog::getOpenFileName(
            parent, tr("Add Address Book File"),
            startDirectory(m_settings.stringArrayForKey(Keys::AddressBookLocations)),
            tr("vCard files (*.vcf *.vcard)"));
    };
    // The chooser is looked up at each click, so one set later through setFolderChooser() takes
    // effect without a new connection.
    connect(m_addFolder, &QPushButton::clicked, this,
            [this] { addLocation(m_chooseFolder(this)); });
    connect(m_addFile, &QPushButton::clicked, this, [this] { addLocation(m_chooseFile(this)); });
    connect(m_remove, &QPushButton::clicked, this, &AddressBookLocations::removeSelected);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &AddressBookLocations::updateButtons);
    connect(&m_addressBook, &AddressBook::problemsChanged, this,
            &AddressBookLocations::fill);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addFolder);
    buttons->addWidget(m_addFile);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    m_found = new DiscoveredAddressBooks(this);
    connect(m_found, &DiscoveredAddressBooks::addRequested, this, &AddressBookLocations::addLocation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->addWidget(m_found);
    // No discovery function is set yet, so this first fill leaves m_found alone; setDiscovery()
    // fills again.
    fill();
}

QStringList AddressBookLocations::problemsForLocation(const QString& location,
                                                      const QStringList& problems)
{
    // The closing slash keeps neighbours apart: a problem in "/home/a/Books2/x.vcf" must not be
    // counted for "/home/a/Books".
    const QString inside = location.endsWith(u'/') ? location : location + u'/';
    QStringList result;
    for (const QString& p : problems) {
        const QString path = problemPath(p);
        if (path == location || path.startsWith(inside))
            result.append(p);
    }
    return result;
}

void AddressBookLocations::fill()
{
    const QStringList problems = m_addressBook.readProblems();
    const QStringList locations = m_settings.stringArrayForKey(Keys::AddressBookLocations);
    // The selected paths are copied before clear(), which deletes the items that hold them.
    QStringList selected;
    for (const QListWidgetItem* item : m_list->selectedItems())
        selected.append(item->data(Qt::UserRole).toString());
    m_list->clear();
    for (const QString& location : locations) {
        auto* item = new QListWidgetItem(m_list);
        // The bare location is kept apart from the text, which also carries the kind and perhaps
        // the problems and could not be turned back into a path.
        item->setData(Qt::UserRole, location);
        const QStringList mine = problemsForLocation(location, problems);
        // Which kind of book it is, as the location's form tells.
        const QString shown =
            tr("%1: %2").arg(Locations::kindLabel(Locations::kindOf(location)), location);
        if (mine.isEmpty()) {
            item->setText(shown);
            item->setToolTip(location);
        } else {
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setText(shown + u'\n' + tr("Could not be read: %1").arg(mine.join(u'\n')));
            item->setToolTip(mine.join(u'\n'));
        }
        item->setSelected(selected.contains(location));
    }
    // Discovery runs anew at every fill, with the current locations beside it, so a book just
    // added or removed is judged against the new list.
    if (m_discover)
        m_found->show(m_discover().sources, locations);
    // Clearing the list drops the selection without a selection signal, so the Remove button has
    // to be brought up to date here.
    updateButtons();
}

void AddressBookLocations::setDiscovery(std::function<DiscoveryResult()> discover)
{
    m_discover = std::move(discover);
    fill();
}

void AddressBookLocations::store(const QStringList& locations)
{
    m_settings.setObject(locations, Keys::AddressBookLocations);
    // The rows are rebuilt at once, because problemsChanged tells of problems and need not follow
    // a mere change of the list.
    fill();
}

void AddressBookLocations::addLocation(const QString& path)
{
    if (path.isEmpty())
        return;
    // A path is cleaned; a location of another kind ("thunderbird:…") is taken as it is.
    const LocationKind kind = Locations::kindOf(path);
    const bool isPath = kind == LocationKind::VCardFolder || kind == LocationKind::VCardFile;
    // Cleaning makes "/a/b/" and "/a//b" both "/a/b", so that the comparison of plain text below
    // finds a folder that is already listed.
    const QString clean = isPath ? QDir::cleanPath(path) : path;
    QStringList locations = m_settings.stringArrayForKey(Keys::AddressBookLocations);
    if (locations.contains(clean))
        return;
    locations.append(clean);
    store(locations);
}

void AddressBookLocations::removeSelected()
{
    QStringList locations = m_settings.stringArrayForKey(Keys::AddressBookLocations);
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return;
    // Every copy of a path goes, should the stored list hold it more than once.
    for (const QListWidgetItem* item : items)
        locations.removeAll(item->data(Qt::UserRole).toString());
    // The selected items are deleted in here by fill(), so the pointers in items must not be used
    // after this call.
    store(locations);
}

void AddressBookLocations::updateButtons()
{
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}
