#pragma once

// The editor of the announcement's columns: a one-row table whose columns are the templates of
// "AnnounceColumns", edited in place in their token form, reordered by dragging the headers,
// with buttons to add a text or an image column and to remove the selected ones, and a menu
// that inserts a text block at the cursor of the cell being edited. Every change is written
// to "AnnounceColumns" at once and then announced by columnsChanged().

#include <QPointer>
#include <QWidget>

class AnnounceColumnsModel;
#include <QLineEdit>
class QMenu;
class QPushButton;
class QTableView;
class TextBlock;

class Dialogs;
class SettingsStore;

class ColumnEditor : public QWidget
{
    Q_OBJECT

public:
    // Image columns are this wide, and text columns at least MinimumTextWidth.
    static constexpr int ImageColumnWidth = 30;
    static constexpr int MinimumTextWidth = 48;
    static constexpr int TextPadding = 16;
    // The width of a text column whose content needs contentWidth.
    static int fittedTextColumnWidth(int contentWidth);

    // The columns are the settings' "AnnounceColumns"; `dialogs` says what cannot be done.
    ColumnEditor(SettingsStore& settings, Dialogs& dialogs, QWidget* parent = nullptr);
    ~ColumnEditor() override;

    QTableView* table() const { return m_table; }
    AnnounceColumnsModel* model() const { return m_model; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* addImageButton() const { return m_addImage; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* textBlockButton() const { return m_textBlock; }
    QMenu* textBlockMenu() const { return m_textBlockMenu; }
    // The editor of the text column being edited; none while nothing is edited.
    QLineEdit* activeEditor() const { return qobject_cast<QLineEdit*>(m_editor.data()); }
    // The identifiers of the table's columns from left to right.
    QStringList columnIdentifiers() const;

    // Builds the table from "AnnounceColumns".
    void setNumberOfColumns();
    void updateAnnounceColumnWidths();
    // Appends "" and starts editing it.
    void addAnnounceColumn();
    // Appends the picture column.
    void addAnnounceImageColumn();
    // Removes the selected columns; refused with an alert when that would remove all.
    void removeAnnounceColumns();
    // Inserts "<short description>" at the cursor of the cell being edited.
    void insertTextBlock(const TextBlock* block);

Q_SIGNALS:
    void columnsChanged();

private:
    SettingsStore& m_settings;
    Dialogs& m_dialogs;

    void store(const QStringList& templates);
    void takeOrderFromHeader();
    void restoreHeaderOrder();
    void editorOpened(QLineEdit* editor);
    void updateButtons();
    QList<int> selectedColumns() const;

    AnnounceColumnsModel* m_model;
    QTableView* m_table;
    QPushButton* m_add;
    QPushButton* m_addImage;
    QPushButton* m_remove;
    QPushButton* m_textBlock;
    QMenu* m_textBlockMenu;
    // A widget pointer, as it is still asked for while the editor is being destroyed.
    QPointer<QWidget> m_editor;
    bool m_reordering = false;
    bool m_restoringHeader = false;
};
