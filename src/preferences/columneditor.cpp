/*
 * Edits the announcement columns in a table of one row, whose header can be dragged to reorder
 * them. setNumberOfColumns() loads the stored templates and has to run before there is anything to
 * edit. Adding, removing and reordering store a new list first and then give it to the model,
 * whose reset makes the header forget its widths, so these are saved before and put back after. An
 * edit in a cell goes the other way, from the model to the settings. The open cell editor is
 * tracked in m_editor, so that a block from the menu can be inserted into it.
 */
#include "preferences/columneditor.h"

#include "platform/dialogs.h"
#include "platform/settingsstore.h"
#include "preferences/announcecolumnsmodel.h"
#include "settings/settingskeys.h"
#include "textblocks/eventblocks.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The cell editor stays open while the menu of blocks pops up over it, so that the chosen
// block can go in at its cursor; it reports each editor it opens.
class TemplateDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit is reported, as inserting a block needs its cursor; an editor of
        // another kind would open without the menu being enabled.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setAccessibleName(QCoreApplication::translate("ColumnEditor", "Column template"));
            // createEditor() is const in the base class while a signal is not, hence the cast.
            Q_EMIT const_cast<TemplateDelegate*>(this)->editorOpened(line);
        }
        return editor;
    }

Q_SIGNALS:
    void editorOpened(QLineEdit* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Returning false lets the editor have the event but keeps it from the base class, which
        // would commit the text and close the editor when the focus goes to the menu.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

// The lower limit leaves a column with an empty or very short template wide enough to be clicked
// and edited.
int ColumnEditor::fittedTextColumnWidth(int contentWidth)
{
    return std::max(MinimumTextWidth, contentWidth + TextPadding);
}

ColumnEditor::ColumnEditor(SettingsStore& settings, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_dialogs(dialogs),
      m_model(new AnnounceColumnsModel(this)), m_table(new QTableView(this)),
      m_add(new QPushButton(tr("Add"), this)), m_addImage(new QPushButton(tr("Add Image"), this)),
      m_remove(new QPushButton(tr("Remove"), this)),
      m_textBlock(new QPushButton(tr("Insert Text Block"), this)), m_textBlockMenu(new QMenu(this))
{
    m_table->setModel(m_model);
    // A view does not own its delegate, so the table is made its parent and deletes it.
    auto* delegate = new TemplateDelegate(m_table);
    m_table->setItemDelegate(delegate);
    connect(delegate, &TemplateDelegate::editorOpened, this, &ColumnEditor::editorOpened);
    // Only the end of the tracked editor counts. If another one has been opened meanwhile, the
    // late closing of the old one must not disable the menu.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        if (m_editor.data() == editor) {
            m_editor = nullptr;
            m_textBlock->setEnabled(false);
        }
    });
    m_table->setAccessibleName(tr("Announcement columns"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectColumns);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setMinimumSectionSize(ImageColumnWidth);
    header->setStretchLastSection(false);
    header->setFixedHeight(10);
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // The table is fixed to the height of its single row. With a row of 30 and a frame of 1 this
    // is 30 + 10 + 2 + 20 = 62; the header's height must be set before, as it is read here.
    m_table->setFixedHeight(rowHeight + header->height() + 2 * m_table->frameWidth() + 20);
    // Several moves before the timer fires lead to one call, which reads the order as it is then.
    // Moves made by restoreHeaderOrder() are ignored, or they would be taken for the user's.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // The header is reset when the model takes the new order, which it must not be from
        // inside its own signal.
        if (!m_reordering && !m_restoringHeader) {
            m_reordering = true;
            QTimer::singleShot(0, this, &ColumnEditor::takeOrderFromHeader);
        }
    });
    // The model already holds the edited template, so it is only stored and the widths refitted;
    // setting the templates again would reset the table for nothing.
    connect(m_model, &AnnounceColumnsModel::templateEdited, this, [this] {
        store(m_model->templates());
        updateAnnounceColumnWidths();
        Q_EMIT columnsChanged();
    });

    m_add->setAccessibleName(tr("Add text column"));
    m_addImage->setAccessibleName(tr("Add image column"));
    m_remove->setAccessibleName(tr("Remove selected columns"));
    m_textBlock->setAccessibleName(tr("Insert text block"));
    // Clicking it must not take the focus from the cell editor.
    m_textBlock->setFocusPolicy(Qt::NoFocus);
    m_textBlock->setMenu(m_textBlockMenu);
    m_textBlock->setEnabled(false);
    m_remove->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, &ColumnEditor::addAnnounceColumn);
    connect(m_addImage, &QPushButton::clicked, this, &ColumnEditor::addAnnounceImageColumn);
    connect(m_remove, &QPushButton::clicked, this, &ColumnEditor::removeAnnounceColumns);

    // A block without a description has nothing to show in the menu and is left out. The actions
    // keep the pointer to their block, so the shared manager's blocks must outlive this widget.
    for (const TextBlock* block : TextBlockManager::sharedTextBlockManager().textBlocks()) {
        if (block->blockDescription().isEmpty())
            continue;
        QAction* item = m_textBlockMenu->addAction(block->blockDescription());
        connect(item, &QAction::triggered, this, [this, block] { insertTextBlock(block); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_addImage);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(m_textBlock);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
}

ColumnEditor::~ColumnEditor()
{
    // The cell editors report their end to this object, so they go while it still is one.
    delete m_table;
}

// The identifiers come in the order shown, not the model's: with the third of three columns just
// dragged to the front they are "2", "0", "1", until takeOrderFromHeader() numbers them afresh.
QStringList ColumnEditor::columnIdentifiers() const
{
    QStringList ids;
    const QHeaderView* header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        ids.append(m_model
                       ->headerData(header->logicalIndex(visual), Qt::Horizontal,
                                    AnnounceColumnsModel::IdentifierRole)
                       .toString());
    return ids;
}

void ColumnEditor::setNumberOfColumns()
{
    m_model->setTemplates(m_settings.stringArrayForKey(Keys::AnnounceColumns));
    if (m_model->columnCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, 0));
    // Making a cell current also selects its column. The selection is taken back so that Remove
    // starts disabled, while the current cell stays for the keyboard.
    m_table->clearSelection();
    // The selection model exists since setModel() in the constructor. The unique connection allows
    // this method to be called again without updateButtons() running twice per change.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ColumnEditor::updateButtons, Qt::UniqueConnection);
    updateButtons();
}

void ColumnEditor::updateAnnounceColumnWidths()
{
    QHeaderView* header = m_table->horizontalHeader();
    QStyleOptionViewItem option;
    // Gives the delegate the table's own font and style, without which the measured widths would
    // not match what is drawn.
    option.initFrom(m_table);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_model->isImageColumn(column)) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, ImageColumnWidth);
            continue;
        }
        // Set explicitly, because a column number that stood for an image may stand for a text
        // after the list has changed.
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        const QModelIndex index = m_model->index(0, column);
        const int natural = m_table->itemDelegate()->sizeHint(option, index).width();
        header->resizeSection(column, fittedTextColumnWidth(natural));
    }
}

// Only writes the settings. Updating the model and emitting columnsChanged() is left to the
// callers, as an edit in a cell needs no model update.
void ColumnEditor::store(const QStringList& templates)
{
    m_settings.setObject(templates, Keys::AnnounceColumns);
}

void ColumnEditor::addAnnounceColumn()
{
    QStringList templates = m_model->templates();
    templates.append(QString(QLatin1String("")));
    store(templates);
    // The widths are read before setTemplates(), whose reset returns the sections to their default
    // size.
    const QList<int> widths = [this] {
        QList<int> w;
        for (int c = 0; c < m_model->columnCount(); ++c)
            w.append(m_table->horizontalHeader()->sectionSize(c));
        return w;
    }();
    m_model->setTemplates(templates);
    // Adding does not refit the other columns; the new one starts at the smallest width.
    for (int c = 0; c < widths.size(); ++c)
        m_table->horizontalHeader()->resizeSection(c, widths.at(c));
    const int last = m_model->columnCount() - 1;
    m_table->horizontalHeader()->resizeSection(last, MinimumTextWidth);
    const QModelIndex cell = m_model->index(0, last);
    m_table->setCurrentIndex(cell);
    m_table->scrollTo(cell);
    // The delegate creates the editor within this call and its signal sets m_editor, so the editor
    // can be asked for right after.
    m_table->edit(cell);
    if (QLineEdit* line = activeEditor())
        line->selectAll();
    m_textBlock->setEnabled(true);
    Q_EMIT columnsChanged();
}

void ColumnEditor::addAnnounceImageColumn()
{
    QStringList templates = m_model->templates();
    // The block's identifier alone is the template here, and the model tells image columns from
    // it. No editor is opened afterwards, since image cells cannot be edited.
    templates.append(AddressBookImageTextBlock().identifier());
    store(templates);
    QList<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths.append(m_table->horizontalHeader()->sectionSize(c));
    m_model->setTemplates(templates);
    for (int c = 0; c < widths.size(); ++c)
        m_table->horizontalHeader()->resizeSection(c, widths.at(c));
    const int last = m_model->columnCount() - 1;
    // The width is fixed so that the user cannot drag it; the mode has to be set after the reset,
    // when the new section exists.
    m_table->horizontalHeader()->setSectionResizeMode(last, QHeaderView::Fixed);
    m_table->horizontalHeader()->resizeSection(last, ImageColumnWidth);
    Q_EMIT columnsChanged();
}

// The numbers are the model's, hence also the positions in its template list, whatever order the
// header shows.
QList<int> ColumnEditor::selectedColumns() const
{
    QList<int> columns;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
        if (!columns.contains(index.column()))
            columns.append(index.column());
    return columns;
}

void ColumnEditor::removeAnnounceColumns()
{
    const QList<int> selected = selectedColumns();
    if (selected.isEmpty())
        return;
    // Refused before anything is stored, so the list never becomes empty by this way and the
    // selection stays as it was.
    if (selected.size() >= m_model->columnCount()) {
        Dialogs::Alert alert;
        alert.style = Dialogs::AlertStyle::Warning;
        alert.title = tr("Cannot delete all columns");
        alert.message = tr("At least one column must remain.");
        m_dialogs.runAlert(alert);
        return;
    }
    // What remains, in the order the table shows it.
    const QHeaderView* header = m_table->horizontalHeader();
    QStringList templates;
    QList<int> widths;
    // Walking the visible positions keeps order and widths together. If A, B, C are shown as C, A,
    // B and A is selected, C and B remain, each with its width.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (selected.contains(logical))
            continue;
        templates.append(m_model->templates().at(logical));
        widths.append(header->sectionSize(logical));
    }
    store(templates);
    m_model->setTemplates(templates);
    for (int c = 0; c < widths.size(); ++c)
        m_table->horizontalHeader()->resizeSection(c, widths.at(c));
    // The reset has dropped the selection without a selection signal, so Remove is disabled from
    // here.
    updateButtons();
    Q_EMIT columnsChanged();
}

void ColumnEditor::takeOrderFromHeader()
{
    // Cleared before any return, or later drags would never start the timer again.
    m_reordering = false;
    const QHeaderView* header = m_table->horizontalHeader();
    QStringList templates;
    QList<int> widths;
    // With C dragged to the front of A, B, C, the header gives 2, 0, 1 and the new list is C, A,
    // B; the widths are collected in that same order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        templates.append(m_model->templates().value(logical));
        widths.append(header->sectionSize(logical));
    }
    // A column dragged away and back before this runs leaves the list as it was, and then nothing
    // is stored or announced.
    if (templates == m_model->templates())
        return;
    store(templates);
    m_model->setTemplates(templates);
    restoreHeaderOrder();
    for (int c = 0; c < widths.size(); ++c) {
        // The resize mode belongs to the kind of template and not to the position, so it is set
        // anew for each column before its width is restored.
        m_table->horizontalHeader()->setSectionResizeMode(
            c, m_model->isImageColumn(c) ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_table->horizontalHeader()->resizeSection(c, widths.at(c));
    }
    updateButtons();
    Q_EMIT columnsChanged();
}

void ColumnEditor::restoreHeaderOrder()
{
    // Column i is template i again, so the header shows them in their own order.
    m_restoringHeader = true;
    QHeaderView* header = m_table->horizontalHeader();
    // Works from left to right, so that a move never disturbs the places already settled. From 2,
    // 0, 1 the first move gives 0, 2, 1 and the second 0, 1, 2.
    for (int logical = 0; logical < header->count(); ++logical)
        if (header->visualIndex(logical) != logical)
            header->moveSection(header->visualIndex(logical), logical);
    m_restoringHeader = false;
}

void ColumnEditor::editorOpened(QLineEdit* editor)
{
    m_editor = editor;
    m_textBlock->setEnabled(true);
    // An editor can also go without closeEditor, for instance when the model is reset under it. By
    // then m_editor may already read null; if it names a newer editor, the button stays enabled.
    connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
        if (m_editor.isNull() || m_editor.data() == gone)
            m_textBlock->setEnabled(false);
    });
}

void ColumnEditor::insertTextBlock(const TextBlock* block)
{
    QLineEdit* line = activeEditor();
    if (!block || !line)
        return;
    // The token replaces any selected text, otherwise it goes in at the cursor. Nothing is stored
    // yet: that happens when the editor commits and the model reports the edit.
    line->insert(TextBlockManager::tokenForBlock(*block));
    // The focus returns to the cell, so typing can go on and a later loss of focus commits the
    // text as usual.
    line->setFocus(Qt::OtherFocusReason);
}

void ColumnEditor::updateButtons()
{
    m_remove->setEnabled(!selectedColumns().isEmpty());
}

#include "columneditor.moc"
