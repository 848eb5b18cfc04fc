/*
 * Tracks the one open line editor, turns its text into a model value and forwards its navigation
 * keys as signals. createEditor records the editor and its index, setModelData either writes the
 * value or notes a refusal, and destroyEditor clears the record and reports how the edit ended.
 * The overrides are const, so the mutable members carry this state from one call to the next.
 */
#include "listwindow/birthdaydelegate.h"

#include "listwindow/allbirthdaysmodel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

BirthdayDelegate::BirthdayDelegate(AllBirthdaysModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QLineEdit* BirthdayDelegate::editor() const
{
    return qobject_cast<QLineEdit*>(m_editor.data());
}

QString BirthdayDelegate::editedText() const
{
    return editor() ? editor()->text() : QString();
}

bool BirthdayDelegate::editedValue(QVariant* value) const
{
    QLineEdit* edit = editor();
    if (!edit)
        return false;
    // Outside the date column text is taken as typed, even when empty, so only a date can be
    // refused. When that happens the caller's value stays unchanged.
    if (m_editedIndex.column() != ListColumn::Date) {
        *value = edit->text();
        return true;
    }
    DateComponents date;
    if (!m_model.formatter().getObjectValue(&date, edit->text()))
        return false;
    *value = QVariant::fromValue(date);
    return true;
}

void BirthdayDelegate::abortEditing()
{
    if (QWidget* editor = m_editor.data()) {
        // The view forgets the editor and destroys it; nothing is written.
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_refused = false;
        m_editor.clear();
        m_editedIndex = QPersistentModelIndex();
    }
}

QWidget* BirthdayDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* widget = QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = qobject_cast<QLineEdit*>(widget);
    // An editor that is not a line edit is returned untracked; setModelData and destroyEditor then
    // leave it to the base class.
    if (!editor)
        return widget;
    editor->setAccessibleName(index.column() == ListColumn::Date ? tr("Date editor")
                                                                 : tr("Name editor"));
    m_editor = editor;
    m_editedIndex = index;
    m_refused = false;
    return editor;
}

void BirthdayDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    if (editor != m_editor.data()) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    QVariant value;
    // The model is not touched on a refusal. The text is copied now because destroyEditor reports
    // it after letting go of the editor.
    if (!editedValue(&value)) {
        m_refused = true;
        m_refusedText = editedText();
        Q_EMIT const_cast<BirthdayDelegate*>(this)->dateRefused();
        return;
    }
    m_refused = false;
    model->setData(index, value, Qt::EditRole);
}

void BirthdayDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The state is copied and cleared before any signal goes out. A slot that opens a new editor
    // from refusedEditClosed thus has its fresh m_editor and m_editedIndex left alone. The
    // persistent index still follows its row if rows move meanwhile.
    const bool ours = editor == m_editor.data();
    const QPersistentModelIndex edited = m_editedIndex;
    const bool refused = ours && std::exchange(m_refused, false);
    if (ours) {
        m_editor.clear();
        m_editedIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    if (!ours)
        return;
    auto* self = const_cast<BirthdayDelegate*>(this);
    if (refused)
        Q_EMIT self->refusedEditClosed(edited, std::exchange(m_refusedText, QString()));
    Q_EMIT self->editingEnded();
}

bool BirthdayDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Returning true keeps these keys from the base filter, which would otherwise commit and close
    // the editor itself. Alt+Enter gives AltReturn, and Shift+Tab gives Backtab whether it arrives
    // as Key_Tab with Shift or as Key_Backtab. Other keys, Escape among them, keep their standard
    // handling.
    if (object == m_editor.data() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT keyPressed(key->modifiers() & Qt::AltModifier ? Key::AltReturn : Key::Return);
            return true;
        case Qt::Key_Tab:
            Q_EMIT keyPressed(key->modifiers() & Qt::ShiftModifier ? Key::Backtab : Key::Tab);
            return true;
        case Qt::Key_Backtab:
            Q_EMIT keyPressed(Key::Backtab);
            return true;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
