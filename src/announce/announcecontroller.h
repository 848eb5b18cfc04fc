#pragma once

// The one controller of the announcement: it keeps the moment of the previous check (moving
// "LastLaunch" forward at creation and on every new day), computes the selection, and
// refreshes it whenever the events, the preferences or the day change. Windows and tables
// follow its updated() signal.

#include "model/qmevent.h"

#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

class QMEvents;
struct Notification;

class AnnounceController : public QObject
{
    Q_OBJECT

public:
    // The application's announcer, which the composition root makes on first use.
    static AnnounceController& announcer();

    // Does the creation steps: the previous-check bookkeeping, the observations and the first
    // selection.
    explicit AnnounceController(QMEvents& store, QObject* parent = nullptr);
    ~AnnounceController() override;

    // The day the announcement is made for: today, computed afresh at each call.
    static DateComponents announceDateComponents();

    std::optional<QDateTime> missedCompareDate() const { return m_missedCompareDate; }
    bool firstCheckToday() const { return m_firstCheckToday; }

    // The current selection, computed first if there is none yet.
    QMEventList birthdaysToAnnounce();
    void setBirthdaysToAnnounce(const QMEventList& list) { m_birthdaysToAnnounce = list; }
    void getBirthdaysToAnnounceArray();
    // The event at a row of the selection; nothing outside it (the placeholder row).
    QMEventPtr birthdayAtRow(int row);

    // One refresh: a new selection, then updated(); clears firstCheckToday afterwards.
    void updateView();
    void dayChanged(const Notification& notification);

    QMEvents& store() const { return m_store; }

Q_SIGNALS:
    // After every refresh, with the selection before it and whether it is the first
    // refresh of a new day (the window may then draw attention).
    void updated(const QMEventList& oldList, bool firstCheckToday);

private:
    void moveLastLaunchForward();
    // A change of the store: after one that only another program's new values made
    // (m_outsideChange), the windows are told only when the selection or a row in it differs.
    void storeChanged(const Notification& notification);

    QMEvents& m_store;
    std::optional<QDateTime> m_missedCompareDate;
    bool m_firstCheckToday = false;
    std::optional<QMEventList> m_birthdaysToAnnounce;
    std::optional<QMEventList> m_outsideChange;
};
