#pragma once

// The address books found on this computer that the list of locations does not hold yet, each
// with its kind, the name its program gives it and an Add button, so that a user who chose
// some address books still sees the others; hidden while there are none. What was found comes
// from the caller (ContactDiscovery); this widget only shows it.

#include "addressbook/contactdiscovery.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

class DiscoveredAddressBooks : public QWidget
{
    Q_OBJECT

public:
    explicit DiscoveredAddressBooks(QWidget* parent = nullptr);

    // Shows the sources of what was found that are not among the locations in use.
    void show(const QList<DiscoveredSource>& found, const QStringList& inUse);
    QList<DiscoveredSource> offered() const { return m_offered; }
    // The Add buttons, in the order of offered().
    QList<QPushButton*> addButtons() const { return m_buttons; }

    // "Thunderbird (default): Personal Address Book — Thunderbird", as a row says it.
    static QString textFor(const DiscoveredSource& source);

Q_SIGNALS:
    void addRequested(const QString& location);

private:
    QLabel* m_title;
    QVBoxLayout* m_rows;
    QList<DiscoveredSource> m_offered;
    QList<QPushButton*> m_buttons;
};
