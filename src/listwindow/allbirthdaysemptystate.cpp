/*
 * Builds a centred page of a title, a text about the sources and three buttons, and passes each
 * button's click on as a signal. The constructor creates and lays out the widgets without any
 * wording, then calls retranslate, which sets all texts and ends in setSources. The last source
 * list is kept, so a change of language can rebuild its lines without asking the caller again.
 * Each source becomes one line through lineFor, which shortens paths under the home folder.
 */
#include "listwindow/allbirthdaysemptystate.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// With the home folder /home/user, "/home/user/contacts" becomes "~/contacts". The slash is part
// of the test, so "/home/user2/contacts" stays whole, as does the home folder itself.
QString shownPath(const QString& location)
{
    const QString home = QDir::homePath();
    if (location.startsWith(home + u'/'))
        return u'~' + location.mid(home.size());
    return location;
}

} // namespace

AllBirthdaysEmptyState::AllBirthdaysEmptyState(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_sources(new QLabel(this)),
      m_addBirthday(new QPushButton(this)), m_addressBooks(new QPushButton(this)),
      m_import(new QPushButton(this))
{
    setObjectName(QStringLiteral("emptyState"));
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_sources->setObjectName(QStringLiteral("emptyStateSources"));
    m_addBirthday->setObjectName(QStringLiteral("emptyStateAddBirthday"));
    m_addressBooks->setObjectName(QStringLiteral("emptyStateAddressBooks"));
    m_import->setObjectName(QStringLiteral("emptyStateImport"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setWordWrap(true);
    m_sources->setWordWrap(true);
    // Reachable by Tab, so that the keyboard and a screen reader find what is read.
    m_sources->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_sources->setFocusPolicy(Qt::StrongFocus);
    connect(m_addBirthday, &QPushButton::clicked, this, &AllBirthdaysEmptyState::addBirthdayRequested);
    connect(m_addressBooks, &QPushButton::clicked, this,
            &AllBirthdaysEmptyState::addressBookPreferencesRequested);
    connect(m_import, &QPushButton::clicked, this, &AllBirthdaysEmptyState::importRequested);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_addBirthday, m_addressBooks, m_import})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // A column of a readable width in the middle; its lines wrap within it.
    auto* column = new QWidget(this);
    // The limit follows the font: about 80 average characters, however wide the window is.
    column->setMaximumWidth(m_sources->fontMetrics().averageCharWidth() * 80);
    auto* inner = new QVBoxLayout(column);
    inner->addWidget(m_title);
    inner->addSpacing(m_title->fontMetrics().height() / 2);
    inner->addWidget(m_sources);
    inner->addSpacing(m_title->fontMetrics().height());
    inner->addLayout(buttons);
    // These were created as children of the page, but the layout that places them belongs to the
    // column, so the column has to be their parent.
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_sources),
                       static_cast<QWidget*>(m_addBirthday), static_cast<QWidget*>(m_addressBooks),
                       static_cast<QWidget*>(m_import)})
        w->setParent(column);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretches of 1, 4 and 1 offer the column four sixths of the width, up to its maximum.
    row->addWidget(column, 4);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    // Twice as much stretch below as above puts a third of the spare height over the text, so it
    // sits a little above the middle.
    layout->addStretch(2);
    setTabOrder(m_addBirthday, m_addressBooks);
    setTabOrder(m_addressBooks, m_import);
    retranslate();
}

// A problem outranks the count: a source that failed with 0 people reads "could not be read", not
// "no people". The reason in `problem` is not part of the line.
QString AllBirthdaysEmptyState::lineFor(const Source& s)
{
    QString what;
    if (!s.problem.isEmpty())
        what = tr("could not be read");
    else if (s.people == 0)
        what = tr("no people");
    else
        what = tr("%n people, none with a birthday or another date", nullptr, s.people);
    // All three values are filled in by one call, so a "%1" inside a folder name is not taken for
    // a placeholder.
    return tr("%1 %2: %3").arg(s.kind, shownPath(s.location), what);
}

void AllBirthdaysEmptyState::setSources(const QList<Source>& sources)
{
    m_list = sources;
    QStringList lines;
    if (sources.isEmpty()) {
        lines.append(tr("No address book was found on this computer."));
    } else {
        lines.append(tr("Birthdays are read from:"));
        for (const Source& s : sources)
            lines.append(QStringLiteral("• ") + lineFor(s));
    }
    m_sources->setText(lines.join(u'\n'));
    // A screen reader gets the same lines as the screen, so the name must be set again after each
    // change of the text.
    m_sources->setAccessibleName(m_sources->text());
}

QString AllBirthdaysEmptyState::sourcesText() const
{
    return m_sources->text();
}

void AllBirthdaysEmptyState::retranslate()
{
    m_title->setText(tr("No birthdays yet"));
    m_addBirthday->setText(tr("Add a Birthday"));
    m_addressBooks->setText(tr("Choose Address Books…"));
    m_import->setText(tr("Import a Text File…"));
    m_sources->setAccessibleDescription(tr("Where birthdays are read from"));
    setSources(m_list);
}
