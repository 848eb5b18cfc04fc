#pragma once

// What the list window shows in place of its table while it has no event: where birthdays are
// read from (each address book with its kind and how many people it gave, or that none was
// found) and the three ways to get some: add a birthday, choose address books in the
// preferences, import a text file. Every part can be reached by Tab and is named for a screen
// reader; the window decides what the buttons do.

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class AllBirthdaysEmptyState : public QWidget
{
    Q_OBJECT

public:
    struct Source
    {
        QString kind;     // "vCard folder", "Thunderbird", ... in the user's language
        QString location; // as the user knows it, "~" for the home folder
        int people = 0;
        QString problem; // why it could not be read, empty when it was
    };

    explicit AllBirthdaysEmptyState(QWidget* parent = nullptr);

    void setSources(const QList<Source>& sources);
    QString sourcesText() const;
    void retranslate();

    QPushButton* addBirthdayButton() const { return m_addBirthday; }
    QPushButton* addressBooksButton() const { return m_addressBooks; }
    QPushButton* importButton() const { return m_import; }

    // The line of one source, as the window shows it.
    static QString lineFor(const Source& source);

Q_SIGNALS:
    void addBirthdayRequested();
    void addressBookPreferencesRequested();
    void importRequested();

private:
    QLabel* m_title = nullptr;
    QLabel* m_sources = nullptr;
    QPushButton* m_addBirthday = nullptr;
    QPushButton* m_addressBooks = nullptr;
    QPushButton* m_import = nullptr;
    QList<Source> m_list;
};
