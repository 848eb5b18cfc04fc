/*
 * Presents the announcement templates as a single table row in which column number and template
 * index are the same. Whether a column shows text or a picture is worked out when the whole list
 * is set, inside a model reset, and then steers what is displayed and what may be edited. Text
 * passes through the formatter in both directions: templates become tokens for the view, and
 * edited tokens become a template that is stored before the signals go out.
 */
#include "preferences/announcecolumnsmodel.h"

#include "preferences/personimage.h"
#include "textblocks/textblockformatter.h"
#include "textblocks/textblockmanager.h"

AnnounceColumnsModel::AnnounceColumnsModel(QObject* parent)
    : QAbstractTableModel(parent), m_person(personImage16pt())
{
}

void AnnounceColumnsModel::setTemplates(const QStringList& templates)
{
    beginResetModel();
    m_templates = templates;
    // This list runs parallel to m_templates, so it is rebuilt before the reset ends and views
    // never see the two with different lengths.
    m_image.clear();
    const TextBlockManager& blocks = TextBlockManager::sharedTextBlockManager();
    for (const QString& t : m_templates)
        m_image.append(blocks.classForProcessString(t) == ValueClass::Image);
    endResetModel();
}

bool AnnounceColumnsModel::isImageColumn(int column) const
{
    // An index out of range gives false instead of failing.
    return m_image.value(column, false);
}

int AnnounceColumnsModel::rowCount(const QModelIndex& parent) const
{
    // The one row hangs under the invalid root index; cells have no children, so a valid parent
    // has none.
    return parent.isValid() ? 0 : 1;
}

int AnnounceColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_templates.size());
}

QVariant AnnounceColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() != 0 || index.column() >= m_templates.size())
        return {};
    const QString& templateString = m_templates.at(index.column());
    // Answered before the picture branch, so image columns hand out their template too.
    if (role == TemplateRole)
        return templateString;
    if (isImageColumn(index.column())) {
        if (role == Qt::DecorationRole)
            return m_person;
        if (role == Qt::AccessibleTextRole)
            return tr("Picture");
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return TextBlockFormatter().stringForObjectValue(templateString);
    return {};
}

bool AnnounceColumnsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Image columns are refused here as well as in flags, because setData can be called without
    // going through an editor.
    if (role != Qt::EditRole || !index.isValid() || index.row() != 0 ||
        index.column() >= m_templates.size() || isImageColumn(index.column()))
        return false;
    QVariant templateValue;
    TextBlockFormatter().getObjectValue(&templateValue, value.toString());
    const QString templateString = templateValue.toString();
    // Stored before either signal, so a slot that calls templates() already gets the new text.
    m_templates[index.column()] = templateString;
    Q_EMIT dataChanged(index, index);
    Q_EMIT templateEdited(index.column(), templateString);
    return true;
}

QVariant AnnounceColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_templates.size())
        return {};
    if (role == IdentifierRole)
        return QString::number(section);
    if (role == Qt::DisplayRole)
        return QString(); // the header is only a handle for dragging
    if (role == Qt::ToolTipRole)
        return tr("Drag to move the column");
    return {};
}

Qt::ItemFlags AnnounceColumnsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isImageColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}
