/*
 * Tests the editor for announcement columns, where each table column stands for one stored
 * template such as "%n". Cells show a template as readable tokens like "<Name>", and an edit is
 * turned back into the % form before it is stored. The tests click, drag and type in a shown
 * preferences window, then compare the table with the stored list and often with the notifications
 * posted. Column identifiers are positions, so they must run from "0" without gaps after each
 * change. The last test follows the same columns into the preview.
 */
#include "platform/localization.h"
#include "preferences/announcecolumnsmodel.h"
#include "preferences/announcepreview.h"
#include "preferences/columneditor.h"
#include "preferencestestsupport.h"
#include "settings/settingskeys.h"
#include "textblocks/eventblocks.h"
#include "textblocks/textblockmanager.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Reads the display text of row 0, the table's single row, in model order. Columns that were
// dragged in the header but not moved in the model would still appear in their old order here.
QStringList shownTexts(const ColumnEditor& editor)
{
    QStringList texts;
    for (int c = 0; c < editor.model()->columnCount(); ++c)
        texts.append(editor.model()->index(0, c).data().toString());
    return texts;
}

// Replaces the current selection. The Columns flag selects whole columns, as a click on a header
// does.
void selectColumns(ColumnEditor& editor, const QList<int>& columns)
{
    editor.table()->clearSelection();
    for (int c : columns)
        editor.table()->selectionModel()->select(editor.model()->index(0, c),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Columns);
}

// Return commits the edit once the cell editor has seen the key.
void commit(QLineEdit* cell)
{
    // Qt's delegate queues the commit when it sees Return, so events must be processed before the
    // stored columns are checked. The editor closes as part of this.
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A preferences window opened on the given columns at a fixed date.
struct Editor
{
    explicit Editor(const QStringList& columns)
    {
        // The columns are stored before the window is shown, so it opens with them and the tests
        // see no change notification for the setup.
        settings.store().setObject(columns, Keys::AnnounceColumns);
        controller.showWindow();
    }
    ColumnEditor& editor() { return *controller.ui().columns; }
    QStringList storedColumns()
    {
        return settings.store().stringArrayForKey(Keys::AnnounceColumns);
    }

    // Declaration order matters: the updater and the controller are built from the members above
    // them and are destroyed before them.
    ScopedSettings settings;
    ScopedClock clock{QDate(2024, 3, 14)};
    ScriptedDialogs dialogs;
    MemoryAddressBook book;
    Updater updater{settings.store()};
    PreferencesController controller{
        PreferencesParts{updater, book, settings.store(), testHub(), dialogs}};
};

} // namespace

class TestColumnEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void showsOneTextColumnPerTemplate()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        QCOMPARE(e.editor().model()->rowCount(), 1);
        QCOMPARE(e.editor().columnIdentifiers(), (QStringList{"0", "1"}));
        QCOMPARE(shownTexts(e.editor()), (QStringList{"<Name>", "<in 3 days>"}));
        QVERIFY(!e.editor().model()->isImageColumn(0));
        QVERIFY(e.editor().model()->flags(e.editor().model()->index(0, 1)) & Qt::ItemIsEditable);
        // Both buttons start disabled: inserting a block needs an open cell editor, and removing
        // needs a selected column.
        QVERIFY(!e.editor().textBlockButton()->isEnabled());
        QVERIFY(!e.editor().removeButton()->isEnabled());
    }

    void removingAllIsRefusedAndOneRenumbers()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        PostedNotifications notifications;
        selectColumns(e.editor(), {0, 1});
        QVERIFY(e.editor().removeButton()->isEnabled());
        // The answer must be queued before the click, since the alert is answered during it.
        e.dialogs.alertAnswers = {0};
        e.editor().removeButton()->click();
        QCOMPARE(e.dialogs.alerts.size(), 1);
        QCOMPARE(e.dialogs.alerts.first().title, QStringLiteral("Cannot delete all columns"));
        QCOMPARE(e.dialogs.alerts.first().message,
                 QStringLiteral("At least one column must remain."));
        QCOMPARE(e.storedColumns(), (QStringList{"%n", "%N"}));
        QCOMPARE(e.editor().model()->columnCount(), 2);
        // A refused removal posts nothing, which is why exactly one notification is expected after
        // the successful one below.
        QVERIFY(notifications.names().isEmpty());

        selectColumns(e.editor(), {0});
        e.editor().removeButton()->click();
        QCOMPARE(e.dialogs.alerts.size(), 1);
        QCOMPARE(e.storedColumns(), QStringList{"%N"});
        // The remaining column was "1" and becomes "0": identifiers follow the position and not
        // the template.
        QCOMPARE(e.editor().columnIdentifiers(), QStringList{"0"});
        QCOMPARE(shownTexts(e.editor()), QStringList{"<in 3 days>"});
        QCOMPARE(notifications.names(), QStringList{"PrefsChangedNotification"});
        QVERIFY(!e.editor().removeButton()->isEnabled());
    }

    void draggingTheSecondOfThreeToTheFront()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N"), QStringLiteral("%a")});
        PostedNotifications notifications;
        QHeaderView* header = e.editor().table()->horizontalHeader();
        QVERIFY(header->sectionsMovable());
        // Moves the header section as a drag would. This changes just the view; the editor has to
        // carry the new order into the model and the settings, which the next line waits for.
        header->moveSection(1, 0);
        QTRY_COMPARE(e.storedColumns(), (QStringList{"%N", "%n", "%a"}));
        QCOMPARE(e.editor().columnIdentifiers(), (QStringList{"0", "1", "2"}));
        // Once the model is reordered, the header must be back in its plain order. If position 0
        // still showed section 1, the move would apply twice and the screen would show "%n" first
        // again.
        for (int visual = 0; visual < 3; ++visual)
            QCOMPARE(header->logicalIndex(visual), visual);
        QCOMPARE(shownTexts(e.editor()), (QStringList{"<in 3 days>", "<Name>", "<Tue>"}));
        QCOMPARE(notifications.names(), QStringList{"PrefsChangedNotification"});
    }

    void addingATextColumnAndInsertingABlock()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        ColumnEditor& editor = e.editor();
        PostedNotifications notifications;
        editor.addButton()->click();
        // The new column is stored as an empty template at once, before anything is typed, and its
        // cell editor opens.
        QCOMPARE(e.storedColumns(), (QStringList{"%n", "%N", ""}));
        QCOMPARE(editor.columnIdentifiers(), (QStringList{"0", "1", "2"}));
        QCOMPARE(notifications.names(), QStringList{"PrefsChangedNotification"});
        QVERIFY(editor.textBlockButton()->isEnabled());
        QLineEdit* cell = editor.activeEditor();
        QVERIFY(cell);
        QCOMPARE(editor.table()->currentIndex().column(), 2);

        // At the cursor, replacing the selection.
        QTest::keyClicks(cell, QStringLiteral("ab"));
        // Puts the cursor between "a" and "b", so the block must land there and not at the end.
        cell->setCursorPosition(1);
        QAction* turns = nullptr;
        for (QAction* a : editor.textBlockMenu()->actions())
            if (a->text() == TurnsNTextBlock().blockDescription())
                turns = a;
        QVERIFY(turns);
        turns->trigger();
        QCOMPARE(cell->text(), QStringLiteral("a<turns 21>b"));
        // Selects the "a", which the next block replaces; the token already inserted stays.
        cell->setSelection(0, 1);
        turns->trigger();
        QCOMPARE(cell->text(), QStringLiteral("<turns 21><turns 21>b"));

        // The committed edit is stored written out, never in the token form.
        notifications.clear();
        commit(cell);
        QCOMPARE(e.storedColumns(), (QStringList{"%n", "%N", "%W%Wb"}));
        QCOMPARE(shownTexts(editor).last(), QStringLiteral("<turns 21><turns 21>b"));
        QCOMPARE(notifications.names(), QStringList{"PrefsChangedNotification"});
        QVERIFY(!editor.textBlockButton()->isEnabled());
        QVERIFY(!editor.activeEditor());

        // Without an edit, choosing a block does nothing.
        turns->trigger();
        QCOMPARE(e.storedColumns(), (QStringList{"%n", "%N", "%W%Wb"}));
    }

    void editingAColumnInPlace()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        ColumnEditor& editor = e.editor();
        // Measured before the edit, so the growth can be checked as well as the exact width.
        const int before = editor.table()->columnWidth(0);
        editor.table()->edit(editor.model()->index(0, 0));
        QLineEdit* cell = editor.activeEditor();
        QVERIFY(cell);
        QVERIFY(editor.textBlockButton()->isEnabled());
        QCOMPARE(cell->text(), QStringLiteral("<Name>"));
        // Tokens and plain text are mixed: "<Name>", "<Age on birthday>" and "<Tuesday>" become
        // "%n", "%T" and "%A", while the text between them stays as typed.
        cell->setText(QStringLiteral("<Name> (<Age on birthday>) on a long <Tuesday>"));
        commit(cell);
        QCOMPARE(e.storedColumns().first(), QStringLiteral("%n (%T) on a long %A"));
        // Its width fits the new content.
        QVERIFY(editor.table()->columnWidth(0) > before);
        QCOMPARE(editor.table()->columnWidth(0),
                 ColumnEditor::fittedTextColumnWidth(
                     editor.table()
                         ->itemDelegate()
                         ->sizeHint(QStyleOptionViewItem(), editor.model()->index(0, 0))
                         .width()));
    }

    void addingAnImageColumn()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        ColumnEditor& editor = e.editor();
        PostedNotifications notifications;
        editor.addImageButton()->click();
        QCOMPARE(e.storedColumns(),
                 (QStringList{"%n", "%N", "<QMSpecialColumn:AddressBookImage>"}));
        // An image column is stored as a marker text in the same list, so the model has to
        // recognise it: it shows a picture, cannot be edited and, unlike a new text column, opens
        // no editor.
        QVERIFY(editor.model()->isImageColumn(2));
        const QModelIndex cell = editor.model()->index(0, 2);
        QVERIFY(!(editor.model()->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!cell.data(Qt::DecorationRole).value<QImage>().isNull());
        // Image columns skip the fitting used for text; they are 30 wide and the user cannot
        // resize them.
        QCOMPARE(editor.table()->columnWidth(2), 30);
        QCOMPARE(editor.table()->horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
        QVERIFY(!editor.activeEditor());
        QCOMPARE(notifications.names(), QStringList{"PrefsChangedNotification"});
    }

    void widthsFitTheContent_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("width");
        // The width is the content plus 16, but at least 48: 20 gives 36 and is raised to 48, 32
        // gives exactly 48, and 33 is the first to exceed it with 49.
        QTest::newRow("20 points") << 20 << 48;
        QTest::newRow("32 points") << 32 << 48;
        QTest::newRow("33 points") << 33 << 49;
        QTest::newRow("100 points") << 100 << 116;
    }

    void widthsFitTheContent()
    {
        QFETCH(int, content);
        QFETCH(int, width);
        QCOMPARE(ColumnEditor::fittedTextColumnWidth(content), width);
    }

    void widthsAreFittedWhenTheWindowOpens()
    {
        Editor e({QStringLiteral("%e"), QStringLiteral("%n, %N and %W as of %A, %B %e, %Y"),
                  QStringLiteral("<QMSpecialColumn:AddressBookImage>")});
        QTableView* table = e.editor().table();
        QCOMPARE(table->columnWidth(0),
                 48 > table->itemDelegate()
                                 ->sizeHint(QStyleOptionViewItem(), e.editor().model()->index(0, 0))
                                 .width() +
                             16
                     ? 48
                     : table->columnWidth(0));
        const int natural = table->itemDelegate()
                                ->sizeHint(QStyleOptionViewItem(), e.editor().model()->index(0, 1))
                                .width();
        // Makes sure the text is wide enough for the minimum of 48 to play no part in the next
        // comparison.
        QVERIFY(natural > 100);
        QCOMPARE(table->columnWidth(1), natural + 16);
        QCOMPARE(table->columnWidth(2), 30);
    }

    void theMenuListsEveryBlockInOrder()
    {
        Editor e({QStringLiteral("%n")});
        QStringList expected;
        for (const TextBlock* b : TextBlockManager::sharedTextBlockManager().textBlocks())
            expected.append(b->blockDescription());
        QStringList titles;
        for (QAction* a : e.editor().textBlockMenu()->actions())
            titles.append(a->text());
        QCOMPARE(titles, expected);
        // Pins the number of blocks, so adding or removing one means changing this number too.
        QCOMPARE(titles.size(), 17);
    }

    void thePreviewFollowsTheColumns()
    {
        Editor e({QStringLiteral("%n"), QStringLiteral("%N")});
        const AnnouncePreview& preview = *e.controller.ui().preview;
        QCOMPARE(preview.cellTexts(), (QStringList{"Ann Lee", "in 3 days"}));
        e.editor().addImageButton()->click();
        QCOMPARE(preview.cellTexts(), (QStringList{"Ann Lee", "in 3 days", "[picture]"}));
        e.editor().table()->edit(e.editor().model()->index(0, 1));
        // The tokens carry sample values, and the preview replaces them with those of its own
        // person: "<turns 21>" becomes "turns 34", which fits the birth year 1990 shown and a
        // birthday in 2024.
        e.editor().activeEditor()->setText(QStringLiteral("<turns 21> on <Tuesday>, <1977>"));
        commit(e.editor().activeEditor());
        // 9 May 2024 is a Thursday.
        QCOMPARE(preview.cellTexts(),
                 (QStringList{"Ann Lee", "turns 34 on Thursday, 1990", "[picture]"}));
    }
};

QTEST_MAIN(TestColumnEditor)
#include "tst_columneditor.moc"
