/*
 * Fills and refreshes one QMenu that lives as long as its TrayMenu. The first rebuild() makes the
 * fixed actions; every rebuild() then sets their texts, works out how many event lines the screen
 * has room for, and adds, drops or rewrites line actions until they match the texts from lines().
 * A line carries its event as the action's data, so a click reports the event the line shows at
 * that moment. The commands only emit signals and leave the acting to whoever is connected.
 */
#include "announcewindow/traymenu.h"

#include "textblocks/textblockmanager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <algorithm>
#include <limits>

TrayMenu::TrayMenu(QObject* parent) : QObject(parent), m_menu(new QMenu)
{
    m_menu->setAccessibleName(tr("Birthdays"));
}

TrayMenu::~TrayMenu()
{
    // A QMenu takes only a widget as its parent and this class is a plain QObject, so the menu has
    // to be deleted here. The actions are the menu's children and go with it.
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
        // A value that is not text leaves a blank line instead of none, so that text i stays the
        // text of event i; rebuild() pairs them by index.
        result.append(indent + (isText(value) ? std::get<QString>(value) : QString()));
    }
    return result;
}

int TrayMenu::linesThatFit(int screenHeight, int itemHeight, int otherItems)
{
    if (screenHeight <= 0 || itemHeight <= 0)
        return std::numeric_limits<int>::max();
    // With a height of 1080, items of 24 and 8 other items: 1080 / 24 = 45, less 8 leaves 37
    // lines. A height of 200 gives 8 - 8 = 0, which is raised to 1.
    return std::max(1, screenHeight / itemHeight - otherItems);
}

void TrayMenu::build()
{
    m_title = m_menu->addAction(QString());
    m_title->setEnabled(false);
    // Event lines are inserted before this action, so its place right after the title puts them
    // between the two.
    m_more = m_menu->addAction(QString());
    m_more->setVisible(false);
    connect(m_more, &QAction::triggered, this, &TrayMenu::showBirthdaysRequested);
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

void TrayMenu::rebuild(const QMEventList& events, const DateComponents& today, int screenHeight)
{
    // A title that exists means build() has run; a second run would add every command again.
    if (!m_title)
        build();
    translate();
    // The title, the "more" line, the separator and four commands; and a little of the
    // menu's own frame.
    const int itemHeight = m_menu->actionGeometry(m_show).height();
    const int room = linesThatFit(screenHeight, itemHeight, 7 + 1);
    const QMEventList shown = events.size() > room ? events.mid(0, room) : events;
    const QStringList texts = lines(shown, today, QLocale());
    // Deleting an action also takes it out of the menu. The lines that stay are reused below.
    while (m_lines.size() > texts.size())
        delete m_lines.takeLast();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts.at(i);
        // A single ampersand in a menu text marks the shortcut letter and is not shown, so "Tom &
        // Ann" has to become "Tom && Ann".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Without events there is still one text, so i = 0 is already past the end of shown and
        // the event is null.
        const QMEventPtr event = i < shown.size() ? shown.at(i) : nullptr;
        if (i >= m_lines.size()) {
            auto* line = new QAction(m_menu);
            m_menu->insertAction(m_more, line);
            // The event is read from the action at the click, not captured here, because later
            // rebuilds give the same action other events.
            connect(line, &QAction::triggered, this, [this, line] {
                if (const auto e = line->data().value<QMEventPtr>())
                    Q_EMIT showInListRequested(e);
            });
            m_lines.append(line);
        }
        QAction* line = m_lines.at(i);
        line->setText(text);
        line->setData(event ? QVariant::fromValue(event) : QVariant());
        // "no birthdays pending" leads nowhere and looks it.
        line->setEnabled(event != nullptr);
    }
    // 50 events with room for 37 leave 13 hidden; the count also picks the plural form of the
    // text.
    const qsizetype hidden = events.size() - shown.size();
    m_more->setVisible(hidden > 0);
    m_more->setText(QStringLiteral("   ") + tr("%n more…", nullptr, int(hidden)));
}
