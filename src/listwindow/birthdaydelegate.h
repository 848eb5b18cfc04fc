#pragma once

// The editor of the name and date cells. It keeps track of the one open editor, so the
// controller can commit or drop its text at any time, reads dates through the list's
// BirthdateFormatter and hands Return, Alt+Return, Tab and Shift+Tab to the controller.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class AllBirthdaysModel;
class QLineEdit;

class BirthdayDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Key
    {
        Return,
        AltReturn,
        Tab,
        Backtab
    };

    explicit BirthdayDelegate(AllBirthdaysModel& model, QObject* parent = nullptr);

    bool isEditing() const { return !m_editor.isNull(); }
    QModelIndex editedIndex() const { return m_editedIndex; }
    QLineEdit* editor() const;
    QString editedText() const;
    // The value the editor's text stands for: the text itself, or the date it is read as;
    // false when the date cannot be read.
    bool editedValue(QVariant* value) const;
    // Closes the editor without writing its text.
    void abortEditing();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

Q_SIGNALS:
    // A key of the editor that the controller answers; the editor's own reaction is dropped.
    void keyPressed(BirthdayDelegate::Key key);
    // Text typed into a date cell could not be read when the editor wrote it.
    void dateRefused();
    // The view closed an editor whose date it could not write (a click elsewhere, the focus
    // leaving); the controller opens it again with the text, which is never dropped.
    void refusedEditClosed(const QPersistentModelIndex& index, const QString& text);
    // The editor is gone, whether its text was taken or dropped.
    void editingEnded();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    AllBirthdaysModel& m_model;
    // A widget pointer: it is asked while the editor is being destroyed, too.
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editedIndex;
    mutable QString m_refusedText;
    mutable bool m_refused = false;
};
