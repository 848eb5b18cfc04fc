#pragma once

// The list of address-book locations ("AddressBookLocations": folders of vCard files, single
// .vcf files, Thunderbird's books, GNOME's books), each marked with its kind, with Add Folder…,
// Add File… and Remove, and below it the address books found on this computer that the list
// does not hold yet, each with an Add button. Every change is stored at once, which makes the
// address book read its locations again; a location that could not be read is marked in the
// list with the address book's reason.

#include <QStringList>
#include <QWidget>
#include <functional>

class AddressBook;
class DiscoveredAddressBooks;
struct DiscoveryResult;
class SettingsStore;
class QListWidget;
class QPushButton;

class AddressBookLocations : public QWidget
{
    Q_OBJECT

public:
    // Asks for a folder or a file to add; an empty text when the user cancelled.
    using Chooser = std::function<QString(QWidget* parent)>;

    // The book is the one whose problems the list marks; the locations are the settings'.
    AddressBookLocations(AddressBook& addressBook, SettingsStore& settings,
                         QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* addFolderButton() const { return m_addFolder; }
    QPushButton* addFileButton() const { return m_addFile; }
    QPushButton* removeButton() const { return m_remove; }

    // Tests answer the panels themselves.
    void setFolderChooser(Chooser chooser) { m_chooseFolder = std::move(chooser); }
    void setFileChooser(Chooser chooser) { m_chooseFile = std::move(chooser); }

    // Where the address books of this computer are found (ContactDiscovery); without it none
    // are offered.
    void setDiscovery(std::function<DiscoveryResult()> discover);
    DiscoveredAddressBooks* found() const { return m_found; }

    // Shows the stored locations with the address book's problems.
    void fill();
    void addLocation(const QString& path);
    void removeSelected();

    // The address book's problems ("'path': reason") that concern a location: about the
    // location itself or about something inside it.
    static QStringList problemsForLocation(const QString& location, const QStringList& problems);

private:
    void store(const QStringList& locations);
    void updateButtons();

    AddressBook& m_addressBook;
    SettingsStore& m_settings;
    QListWidget* m_list;
    QPushButton* m_addFolder;
    QPushButton* m_addFile;
    QPushButton* m_remove;
    Chooser m_chooseFolder;
    Chooser m_chooseFile;
    DiscoveredAddressBooks* m_found = nullptr;
    std::function<DiscoveryResult()> m_discover;
};
