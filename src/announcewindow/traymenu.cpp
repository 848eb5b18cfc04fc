#include "announcewindow/traymenu.h"

#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QMenu>

TrayMenu::TrayMenu(QObject* parent) : QObject(parent), m_menu(new QMenu)
{
    m_menu->setAccessibleName(tr("Birthdays"));
}

TrayMenu::~TrayMenu()
{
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
        result.append(indent + (isText(value) ? std::get<QString>(value) : QString()));
    }
    return result;
}

void TrayMenu::rebuild(const QMEventList& events, const DateComponents& today)
{
    m_menu->clear();
    m_menu->addAction(tr("Birthdays"))->setEnabled(false);
    for (QString text : lines(events, today, QLocale()))
        m_menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("Show Birthdays")), &QAction::triggered, this,
            &TrayMenu::showBirthdaysRequested);
    connect(m_menu->addAction(tr("All Birthdays…")), &QAction::triggered, this,
            &TrayMenu::showAllBirthdaysRequested);
    QAction* preferences = m_menu->addAction(tr("Preferences…"));
    preferences->setShortcut(QKeySequence::Preferences);
    connect(preferences, &QAction::triggered, this, &TrayMenu::preferencesRequested);
    QAction* quit = m_menu->addAction(tr("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &TrayMenu::quitRequested);
}
