/*
 * Turns the announcer's selection into a table with one row per event and one column per template
 * in the settings. Each rebuild is a full model reset that computes texts and styles in advance,
 * so data() mostly looks them up; pictures are the exception and are made on request. An empty
 * selection still shows one placeholder row, so m_rows may be empty while the table is not.
 */
#include "announce/announcetablemodel.h"

#include "announce/announcecontroller.h"
#include "model/qmaddressbookevent.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "textblocks/textblockmanager.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>

AnnounceTableModel::AnnounceTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    makeColumns({});
}

AnnounceTableModel::AnnounceTableModel(AnnounceController& controller, QObject* parent)
    : QAbstractTableModel(parent)
{
    // The signal's old list is ignored and the controller asked for the current one. With this as
    // context, the connection ends with the model.
    connect(&controller, &AnnounceController::updated, this,
            [this, &controller] { makeColumns(controller.birthdaysToAnnounce()); });
    makeColumns(controller.birthdaysToAnnounce());
}

// Keeps the containers in step: m_rowStyle has one entry per row, m_imageColumn one per template,
// and m_text one per cell, row after row. Whatever a cell yields, exactly one entry must be
// appended, or all later cells shift.
void AnnounceTableModel::makeColumns(const QMEventList& birthdaysToAnnounce)
{
    beginResetModel();
    m_rows = birthdaysToAnnounce;
    // Kept for the whole table, so that pictures made later in data() refer to the same day as the
    // texts.
    m_announceDay = AnnounceController::announceDateComponents();
    const TextBlockManager& blocks = TextBlockManager::sharedTextBlockManager();
    // Without events a single empty template stands in, which gives the placeholder row its one
    // column.
    m_templates = m_rows.isEmpty()
                      ? QStringList{QString()}
                      : SettingsStore::standard().stringArrayForKey(Keys::AnnounceColumns);
    m_imageColumn.assign(size_t(m_templates.size()), false);
    if (!m_rows.isEmpty())
        for (qsizetype c = 0; c < m_templates.size(); ++c)
            m_imageColumn[size_t(c)] =
                blocks.classForProcessString(m_templates[c]) == ValueClass::Image;

    resolveStyles();
    m_text.clear();
    m_rowStyle.clear();
    const QLocale locale;
    if (m_rows.isEmpty()) {
        m_text.emplace_back(
            QCoreApplication::translate("AnnounceTableModel", "no birthdays pending"));
        m_rowStyle.push_back(RowStyle::Today);
    } else {
        m_text.reserve(size_t(m_rows.size() * m_templates.size()));
        // The settings the names depend on, read once for all rows.
        const QMAddressBookEvent::NameSettingsScope nameSettings;
        for (const QMEventPtr& e : m_rows) {
            m_rowStyle.push_back(rowStyleForEvent(e.get(), m_announceDay));
            for (qsizetype c = 0; c < m_templates.size(); ++c) {
                if (m_imageColumn[size_t(c)]) {
                    m_text.emplace_back(); // pictures are made when they are shown
                    continue;
                }
                const TextBlockValue v =
                    blocks.processString(m_templates[c], *e, m_announceDay, locale);
                if (isText(v)) {
                    const QString& s = std::get<QString>(v);
                    m_text.emplace_back(s.isEmpty() ? QStringLiteral(" ") : s);
                } else {
                    // Neither an image column nor text: the empty entry only holds the cell's
                    // place.
                    m_text.emplace_back();
                }
            }
        }
    }
    endResetModel();
}

// Fills the brushes and fonts by the style's number, the index data() uses. It runs at every
// rebuild, so styles are resolved anew after a preference change.
void AnnounceTableModel::resolveStyles()
{
    // Fonts need the desktop; the headless print never asks for them.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    for (const RowStyle style :
         {RowStyle::Today, RowStyle::Locked, RowStyle::Missed, RowStyle::Standard}) {
        const auto i = size_t(style);
        m_styleBrush[i] = QBrush(rowStyleColor(style));
        m_styleFont[i] = gui ? QVariant(toQFont(rowStyleFont(style))) : QVariant();
    }
}

QColor AnnounceTableModel::styleColor(RowStyle style) const
{
    return m_styleBrush[size_t(style)].value<QBrush>().color();
}

// Without a desktop the stored variant is invalid, and value() then gives a default font.
QFont AnnounceTableModel::styleFont(RowStyle style) const
{
    return m_styleFont[size_t(style)].value<QFont>();
}

int AnnounceTableModel::rowCount(const QModelIndex& parent) const
{
    // Counts the styles, not m_rows, because the placeholder has a style but no event. A valid
    // parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rowStyle.size());
}

int AnnounceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_templates.size());
}

bool AnnounceTableModel::isImageColumn(int column) const
{
    return column >= 0 && size_t(column) < m_imageColumn.size() && m_imageColumn[size_t(column)];
}

AnnounceTableModel::StyledText
AnnounceTableModel::attributedStringFromString(const QString& text, const QMEvent* event) const
{
    return {text, rowStyleForEvent(event, m_announceDay)};
}

QVariant AnnounceTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes, since the container accesses below are
    // not checked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const RowStyle style = m_rowStyle[size_t(row)];
    const bool placeholder = m_rows.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        if (placeholder)
            return column == 0 ? m_text.front() : QVariant(QStringLiteral(" "));
        // With three templates, row 2 and column 1 give entry 2 * 3 + 1 = 7.
        return m_text[size_t(row) * size_t(m_templates.size()) + size_t(column)];
    case Qt::DecorationRole: {
        if (placeholder || !isImageColumn(column))
            return {};
        // The picture is not kept, so each request for it runs the template again.
        const TextBlockValue v = TextBlockManager::sharedTextBlockManager().processString(
            m_templates[column], *m_rows[row], m_announceDay, QLocale());
        return isImage(v) ? QVariant(std::get<QImage>(v)) : QVariant();
    }
    case Qt::ForegroundRole:
        return m_styleBrush[size_t(style)];
    case Qt::FontRole:
        return m_styleFont[size_t(style)];
    case StyleRole:
        return int(style);
    case StyleNameRole:
        return rowStyleName(style);
    case EventRole:
        // For the placeholder, m_rows is empty and must not be indexed.
        return placeholder ? QVariant() : QVariant::fromValue(m_rows[row]);
    default:
        return {};
    }
}
