/*
 * Builds one row with a label and a button for each discovered source whose place is not in use
 * yet. show() filters the sources, compares the outcome with the rows on display and rebuilds them
 * when it differs. A click emits addRequested() with the location and changes nothing here, so the
 * row stays until the caller runs show() again with the new list in use.
 */
#include "preferences/discoveredaddressbooks.h"

#include "addressbook/locationkind.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The same place, however the setting spells it.
bool samePlace(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (Locations::kindOf(a) != Locations::kindOf(b))
        return false;
    // canonicalFilePath() resolves links and is empty for a file that does not exist. Without the
    // check for empty, two different missing files would count as one place.
    const QString pa = QFileInfo(Locations::pathOf(a)).canonicalFilePath();
    return !pa.isEmpty() && pa == QFileInfo(Locations::pathOf(b)).canonicalFilePath();
}

} // namespace

DiscoveredAddressBooks::DiscoveredAddressBooks(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("discoveredAddressBooks"));
    m_title->setText(tr("Also found on this computer:"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addLayout(m_rows);
    setVisible(false);
}

QString DiscoveredAddressBooks::textFor(const DiscoveredSource& source)
{
    return tr("%1 — %2").arg(source.displayName(), Locations::kindLabel(source.kind));
}

void DiscoveredAddressBooks::show(const QList<DiscoveredSource>& found, const QStringList& inUse)
{
    QList<DiscoveredSource> offered;
    for (const DiscoveredSource& s : found)
        if (std::none_of(inUse.begin(), inUse.end(),
                         [&](const QString& l) { return samePlace(l, s.location); }))
            offered.append(s);
    // With the same offer the rows stay, so a button keeps its keyboard focus.
    if (offered == m_offered && !m_buttons.isEmpty() == !offered.isEmpty())
        return;
    m_offered = offered;
    m_buttons.clear();
    // takeAt() hands over the item, and deleting a layout leaves its widgets alive under this
    // parent, so each row's widgets are deleted one by one first.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QLayout* row = item->layout())
            while (QLayoutItem* part = row->takeAt(0)) {
                delete part->widget();
                delete part;
            }
        delete item;
    }
    for (const DiscoveredSource& s : std::as_const(m_offered)) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(textFor(s), this);
        label->setToolTip(Locations::kindOf(s.location) == LocationKind::Gnome ? s.location
                                                                               : Locations::pathOf(s.location));
        label->setWordWrap(true);
        auto* add = new QPushButton(tr("Add"), this);
        add->setAccessibleName(tr("Add %1").arg(s.displayName()));
        // The location is captured by value because s refers into m_offered, which the next show()
        // replaces.
        connect(add, &QPushButton::clicked, this, [this, location = s.location] {
            Q_EMIT addRequested(location);
        });
        row->addWidget(label, 1);
        row->addWidget(add, 0);
        m_rows->addLayout(row);
        m_buttons.append(add);
    }
    setVisible(!m_offered.isEmpty());
}
