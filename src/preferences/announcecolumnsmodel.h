#pragma once

// The column editor's table: one row, one column per template of "AnnounceColumns" in order.
// Column i always stands for template i, so its identifier is i; every change of order or
// number resets the model. Text columns show and edit the token form, image columns show the
// picture "Person-16pt" and cannot be edited.

#include <QAbstractTableModel>
#include <QImage>
#include <QStringList>

class AnnounceColumnsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        IdentifierRole = Qt::UserRole + 1, // header: the column's identifier, "0", "1", ...
        TemplateRole,                      // cell: the template as stored
    };

    explicit AnnounceColumnsModel(QObject* parent = nullptr);

    QStringList templates() const { return m_templates; }
    void setTemplates(const QStringList& templates);
    bool isImageColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Takes the edited token form, turns it back into a template and reports it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // A template was edited; the model already holds it.
    void templateEdited(int column, const QString& templateString);

private:
    QStringList m_templates;
    QList<bool> m_image;
    QImage m_person;
};
