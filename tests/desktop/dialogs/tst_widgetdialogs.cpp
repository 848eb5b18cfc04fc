/*
 * Drives the blocking alerts and the save panel of WidgetDialogs from inside their own modal loops
 * and checks what they show and return. Each test arms whenShown with an action before it calls
 * runAlert or runSavePanel, because the call returns only when the dialog has been dismissed.
 * While the dialog is open the action copies what it shows into captured locals, then clicks,
 * presses Escape, accepts or rejects. The comparisons follow once the call is back.
 */
#include "desktop/dialogs/widgetdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the modal dialog once it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> act)
{
    // The timer has no parent and outlives this function; it frees itself on the first match. So
    // each call must be followed by one that really opens a Dialog, or the poll goes on into later
    // tests.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The dialog's own event loop delivers these timeouts. The cast gives null while no modal
    // widget is up or it is of another class, and the next tick tries again.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before acting, so that a timeout delivered while act handles events cannot
            // act a second time.
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

} // namespace

class TestWidgetDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alertAnswersTheIndexOfTheButtonClicked_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("expected");
        QTest::newRow("Save") << "Save" << 0;
        QTest::newRow("Don't Save") << "Don't Save" << 1;
        QTest::newRow("Cancel") << "Cancel" << 2;
        // An empty click means the Escape key. It has to answer 2, the index of the button with
        // the Cancel role, although no button is clicked.
        QTest::newRow("Escape") << "" << 2;
    }

    void alertAnswersTheIndexOfTheButtonClicked()
    {
        QFETCH(QString, click);
        QFETCH(int, expected);
        WidgetDialogs dialogs;
        Dialogs::Alert alert;
        alert.title = QStringLiteral("List of birthdays not saved");
        alert.message = QStringLiteral("Should the current list of birthdays be saved?");
        alert.buttons = {{QStringLiteral("Save"), Dialogs::ButtonRole::Default},
                         {QStringLiteral("Don't Save"), Dialogs::ButtonRole::Destructive},
                         {QStringLiteral("Cancel"), Dialogs::ButtonRole::Cancel}};
        QString shownText;
        // Read while the box is there: its buttons go with it when runAlert returns.
        QString shownDefault;
        // Capturing locals by reference works because runAlert blocks in this function until the
        // action has run.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            // Joined with a bar so that one comparison shows both that the title is the main text
            // and that the message is the informative text.
            shownText = box->text() + u'|' + box->informativeText();
            shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (click.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The label must match exactly. Without a match nothing dismisses the box, and
            // runAlert keeps waiting.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == click)
                    b->click();
        });
        QCOMPARE(dialogs.runAlert(alert), expected);
        QCOMPARE(shownText, alert.title + u'|' + alert.message);
        QCOMPARE(shownDefault, QStringLiteral("Save"));
    }

    void aQuestionOverTheFramelessPanelStandsOnItsOwn_data()
    {
        QTest::addColumn<bool>("frameless");
        QTest::newRow("a window with a frame") << false;
        QTest::newRow("the frameless panel") << true;
    }

    void aQuestionOverTheFramelessPanelStandsOnItsOwn()
    {
        QFETCH(bool, frameless);
        QWidget window(nullptr, frameless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
        window.show();
        // runAlert is given no window and has to find one by itself, so this one is made active
        // first.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        WidgetDialogs dialogs;
        Dialogs::Alert alert;
        alert.title = QStringLiteral("List of birthdays not saved");
        alert.buttons = {{QStringLiteral("Save"), Dialogs::ButtonRole::Default},
                         {QStringLiteral("Cancel"), Dialogs::ButtonRole::Cancel}};
        // Starts as the window, so the frameless row, which expects null, cannot pass unless the
        // action has run.
        QWidget* parent = &window;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            parent = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(dialogs.runAlert(alert), 1);
        QCOMPARE(parent, frameless ? nullptr : &window);
    }

    void criticalAlertWithItsSingleButton()
    {
        WidgetDialogs dialogs;
        Dialogs::Alert alert;
        alert.style = Dialogs::AlertStyle::Critical;
        alert.title = QStringLiteral("File could not be saved");
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The alert names no buttons, yet the box must have one: first() needs a list that is not
        // empty, and its click answers index 0.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            box->buttons().first()->click();
        });
        QCOMPARE(dialogs.runAlert(alert), 0);
        QCOMPARE(icon, QMessageBox::Critical);
    }

    void savePanelProposesTheNameAndReportsCancel()
    {
        QTemporaryDir dir;
        WidgetDialogs dialogs;
        QStringList shownFilters;
        QString shownTitle;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            shownFilters = d->nameFilters();
            shownTitle = d->windowTitle();
            d->findChild<QLineEdit*>()->setText(QStringLiteral("Quillmere.birthdays"));
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the override still runs.
            static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, which checks the name
        });
        const QStringList filters{QStringLiteral("Birthday lists (*.birthdays)")};
        Dialogs::PanelResult r =
            dialogs.runSavePanel(QStringLiteral("Export Birthdays"), dir.path(),
                                 QStringLiteral("Quillmere.birthdays"), filters);
        QVERIFY(r.accepted);
        QCOMPARE(shownFilters, filters);
        QCOMPARE(shownTitle, QStringLiteral("Export Birthdays"));
        QCOMPARE(r.path, dir.filePath(QStringLiteral("Quillmere.birthdays")));
        // The second run also shows that an empty title and an empty filter list are accepted.
        whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
        r = dialogs.runSavePanel(QString(), dir.path(), QStringLiteral("Quillmere.birthdays"), {});
        QVERIFY(!r.accepted);
    }
};

QTEST_MAIN(TestWidgetDialogs)
#include "tst_widgetdialogs.moc"
