/*
 * Expands the selected events into a flat table of cell texts and answers the view from it.
 * makeColumns() does the work in one pass: it stores the events and the announced day, takes the
 * column templates, reads the styles, then fills the texts and row styles. data() afterwards reads
 * these stored values, while imageValue() expands picture templates only when asked. Rows,
 * templates, texts and styles depend on each other's sizes, so they are replaced together inside
 * one model reset.
 */
#include "announce/announcetextmodel.h"

#include "announce/announcecontroller.h"
#include "model/eventprefetch.h"
#include "model/qmaddressbookevent.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>

AnnounceTextModel::AnnounceTextModel(SettingsStore& settings, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings)
{
    makeColumns({});
}

AnnounceTextModel::AnnounceTextModel(AnnounceController& controller, QObject* parent)
    : QAbstractTableModel(parent), m_settings(controller.store().settings())
{
    // The signal's own arguments are ignored; the rows come from the controller's current
    // selection. With this model as context, the connection ends when the model is destroyed.
    connect(&controller, &AnnounceController::updated, this,
            [this, &controller] { makeColumns(controller.birthdaysToAnnounce()); });
    makeColumns(controller.birthdaysToAnnounce());
}

void AnnounceTextModel::makeColumns(const QMEventList& birthdaysToAnnounce)
{
    // Views drop their indexes and ask for the counts anew after a reset, so no change to the
    // stored rows or columns may fall outside this bracket.
    beginResetModel();
    m_rows = birthdaysToAnnounce;
    // The day is kept so that pictures expanded later use the same day as the texts, even after
    // midnight.
    m_announceDay = AnnounceController::announceDateComponents();
    const TextBlockManager& blocks = TextBlockManager::sharedTextBlockManager();
    // The single empty template gives the placeholder row its one column; it is never expanded.
    m_templates = m_rows.isEmpty() ? QStringList{QString()}
                                   : m_settings.stringArrayForKey(Keys::AnnounceColumns);
    m_imageColumn.assign(size_t(m_templates.size()), false);
    if (!m_rows.isEmpty())
        for (qsizetype c = 0; c < m_templates.size(); ++c)
            m_imageColumn[size_t(c)] =
                blocks.classForProcessString(m_templates[c]) == ValueClass::Image;

    readStyles();
    m_text.clear();
    m_rowStyle.clear();
    const QLocale locale;
    if (m_rows.isEmpty()) {
        m_text.emplace_back(
            QCoreApplication::translate("AnnounceTableModel", "no birthdays pending"));
        m_rowStyle.push_back(RowStyle::Today);
    } else {
        // One entry per cell, picture cells included: data() finds a cell by row times column
        // count plus column, so skipping an entry would shift the cells after it.
        m_text.reserve(size_t(m_rows.size() * m_templates.size()));
        // The settings the names depend on, read once for all rows.
        const QMAddressBookEvent::NameSettingsScope nameSettings;
        const ReferenceDay announceDay(m_announceDay);
        m_rowStyle.reserve(size_t(m_rows.size()));
        for (qsizetype row = 0; row < m_rows.size(); ++row) {
            EventPrefetch::prefetchAhead(m_rows, row);
            const QMEventPtr& e = m_rows[row];
            m_rowStyle.push_back(rowStyleForEvent(e.get(), announceDay));
            for (qsizetype c = 0; c < m_templates.size(); ++c) {
                if (m_imageColumn[size_t(c)]) {
                    m_text.emplace_back(); // pictures are made when they are shown
                    continue;
                }
                const TextBlockValue v =
                    blocks.processString(m_templates[c], *e, m_announceDay, locale);
                if (isText(v)) {
                    const QString& s = std::get<QString>(v);
                    // An empty text becomes a space, which keeps it distinct from the invalid
                    // variant that stands for a cell without text.
                    m_text.emplace_back(s.isEmpty() ? QStringLiteral(" ") : s);
                } else {
                    m_text.emplace_back();
                }
            }
        }
    }
    endResetModel();
}

void AnnounceTextModel::readStyles()
{
    for (const RowStyle style :
         {RowStyle::Today, RowStyle::Locked, RowStyle::Missed, RowStyle::Standard}) {
        m_styleColor[size_t(style)] = rowStyleColor(style, m_settings);
        m_styleFont[size_t(style)] = rowStyleFont(style, m_settings);
    }
    // Runs after both arrays are filled, because an override reads them through styleRgba() and
    // styleFontDescription().
    stylesRead();
}

int AnnounceTextModel::rowCount(const QModelIndex& parent) const
{
    // Counted from the styles and not from the events, since the placeholder row has a style but
    // no event. A flat table has no rows below a valid parent.
    return parent.isValid() ? 0 : int(m_rowStyle.size());
}

int AnnounceTextModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_templates.size());
}

bool AnnounceTextModel::isImageColumn(int column) const
{
    return column >= 0 && size_t(column) < m_imageColumn.size() && m_imageColumn[size_t(column)];
}

AnnounceTextModel::StyledText
AnnounceTextModel::attributedStringFromString(const QString& text, const QMEvent* event) const
{
    return {text, rowStyleForEvent(event, m_announceDay)};
}

QVariant AnnounceTextModel::data(const QModelIndex& index, int role) const
{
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
        // With 3 columns, row 2 and column 1 give entry 2 * 3 + 1 = 7.
        return m_text[size_t(row) * size_t(m_templates.size()) + size_t(column)];
    case StyleRole:
        return int(style);
    case StyleNameRole:
        // A script that looks for "today" must not take "nothing pending" for a birthday.
        return placeholder ? QStringLiteral("none") : rowStyleName(style);
    case EventRole:
        return placeholder ? QVariant() : QVariant::fromValue(m_rows[row]);
    default:
        return {};
    }
}

TextBlockValue AnnounceTextModel::imageValue(const QModelIndex& index) const
{
    // The test for no events must come before the access to m_rows: the placeholder's index passes
    // checkIndex() although there is no event behind it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        m_rows.isEmpty() || !isImageColumn(index.column()))
        return {};
    return TextBlockManager::sharedTextBlockManager().processString(
        m_templates[index.column()], *m_rows[index.row()], m_announceDay, QLocale());
}
