/*
 * Builds the tray menu's fixed entries once and afterwards only updates texts and event lines.
 * rebuild is the way in: it creates the entries on its first call, sets their texts again, then
 * fits m_lines to what lines() returns. The commands do nothing themselves but are passed on as
 * signals. Until the first rebuild the menu is empty.
 */
#include "announcewindow/traymenu.h"

#include "textblocks/textblockmanager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

TrayMenu::TrayMenu(QObject* parent) : QObject(parent), m_menu(new QMenu)
{
    m_menu->setAccessibleName(tr("Birthdays"));
}

TrayMenu::~TrayMenu()
{
    // The menu is a widget made without a parent, so nothing else frees it; its actions go with
    // it.
    delete m_menu;
}

QStringList TrayMenu::lines(const QMEventList& events, const DateComponents& today,
                            const QLocale& locale)
{
    const QString indent = QStringLiteral("   ");
    if (events.isEmpty())
        return {indent + QCoreApplication::translate("AnnounceTableModel", "no birthdays pending")};
    const TextBlockManager& blocks = TextBlockManager::sharedTextBlockManager();
    const QString line = QStringLiteral("%n \u2013 %N");
    QStringList result;
    result.reserve(events.size());
    for (const QMEventPtr& event : events) {
        const TextBlockValue value = blocks.processString(line, *event, today, locale);
        // A result that is not text still gives a line, the bare indent, so lines and events stay
        // one to one.
        result.append(indent + (isText(value) ? std::get<QString>(value) : QString()));
    }
    return result;
}

void TrayMenu::build()
{
    m_title = m_menu->addAction(QString());
    m_title->setEnabled(false);
    m_separator = m_menu->addSeparator();
    m_show = m_menu->addAction(QString());
    connect(m_show, &QAction::triggered, this, &TrayMenu::showBirthdaysRequested);
    m_all = m_menu->addAction(QString());
    connect(m_all, &QAction::triggered, this, &TrayMenu::showAllBirthdaysRequested);
    m_preferences = m_menu->addAction(QString());
    m_preferences->setShortcut(QKeySequence::Preferences);
    connect(m_preferences, &QAction::triggered, this, &TrayMenu::preferencesRequested);
    m_quit = m_menu->addAction(QString());
    m_quit->setShortcut(QKeySequence::Quit);
    connect(m_quit, &QAction::triggered, this, &TrayMenu::quitRequested);
}

// Again on every rebuild, as when the menu was made anew each time.
void TrayMenu::translate()
{
    m_title->setText(tr("Birthdays"));
    m_show->setText(tr("Show Birthdays"));
    m_all->setText(tr("All Birthdays…"));
    m_preferences->setText(tr("Preferences…"));
    m_quit->setText(tr("Quit"));
}

void TrayMenu::rebuild(const QMEventList& events, const DateComponents& today)
{
    if (!m_title)
        build();
    translate();
    const QStringList texts = lines(events, today, QLocale());
    // Going from five lines to two deletes the last three; a deleted QAction takes itself out of
    // the menu.
    while (m_lines.size() > texts.size())
        delete m_lines.takeLast();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts.at(i);
        // QMenu reads a single "&" as a shortcut mark, so "Tom & Ann" must be passed as "Tom &&
        // Ann" to show as written.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (i < m_lines.size()) {
            m_lines.at(i)->setText(text);
            continue;
        }
        auto* line = new QAction(text, m_menu);
        // Inserting before the separator puts each new line after the earlier ones, which keeps
        // the events' order.
        m_menu->insertAction(m_separator, line);
        m_lines.append(line);
    }
}
