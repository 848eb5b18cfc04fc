/*
 * Checks a queue that holds work back until it is released. Work is handed in together with a
 * QObject it belongs to, release() lets it go, and the event loop then runs it on a later turn
 * unless that object is gone. The cases turn the loop by hand with processEvents(), so a check
 * before and one after it tell the two moments apart.
 */
#include "platform/deferredstart.h"

#include <QTest>
#include <memory>

class TestDeferredStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsNothingBeforeTheReleaseThenEveryPieceInOrderOnALaterTurn()
    {
        DeferredStart start;
        QObject first, second;
        QStringList ran;
        start.defer(&first, [&] { ran << "a"; });
        start.defer(&second, [&] { ran << "b"; });
        // Handed in for the first object again, after the second one's piece: the result a, b, c
        // shows the order of handing in, not a grouping by object.
        start.defer(&first, [&] { ran << "c"; });
        QCoreApplication::processEvents();
        QVERIFY(ran.isEmpty());

        start.release();
        // Not inside the release (the paint that causes it).
        QVERIFY(ran.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(ran, (QStringList{"a", "b", "c"}));

        // A second release runs nothing again.
        start.release();
        QCoreApplication::processEvents();
        QCOMPARE(ran.size(), 3);
    }

    void workHandedInAfterTheReleaseRunsOnTheNextTurn()
    {
        DeferredStart start;
        start.release();
        QObject context;
        int runs = 0;
        start.defer(&context, [&] { ++runs; });
        QCOMPARE(runs, 0);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void skipsThePiecesOfAPartDestroyedMeanwhile()
    {
        DeferredStart start;
        auto gone = std::make_unique<QObject>();
        QObject kept;
        QStringList ran;
        start.defer(gone.get(), [&] { ran << "gone"; });
        start.defer(&kept, [&] { ran << "kept"; });
        // Destroyed while its piece is still queued.
        gone.reset();
        start.release();
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList{"kept"});

        // Destroyed between the release and the turn that would run it.
        auto late = std::make_unique<QObject>();
        DeferredStart other;
        other.defer(late.get(), [&] { ran << "late"; });
        other.release();
        late.reset();
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList{"kept"});
    }
};

QTEST_GUILESS_MAIN(TestDeferredStart)
#include "tst_deferredstart.moc"
