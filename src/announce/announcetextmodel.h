#pragma once

// The rows of the announcement: one column per template of "AnnounceColumns" (a picture
// column for a template of the image kind), one row per selected event, each cell the
// template expanded for its event on the announced day. An empty selection shows the one
// placeholder row "no birthdays pending" in one column. StyleRole gives each row's style; its
// colour and font are the values the settings hold. Needs no display: the headless print
// works on it, the window on AnnounceTableModel, which adds what the GUI library draws.
// Rebuilt on every refresh of the announcer.

#include "announce/rowstyle.h"
#include "model/qmevent.h"
#include "textblocks/textblock.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

class AnnounceController;
class SettingsStore;

class AnnounceTextModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        StyleRole = Qt::UserRole + 1, // RowStyle as int
        StyleNameRole,                // "today", "locked", "missed", "standard"; "none" for
                                      // the placeholder row
        EventRole,                    // QMEventPtr, nothing for the placeholder row
    };

    // Shows the given selection (see makeColumns) with the columns and styles of the
    // settings; starts with the empty one.
    explicit AnnounceTextModel(SettingsStore& settings, QObject* parent = nullptr);
    // Follows the announcer: rebuilt from its selection after each of its refreshes, with the
    // settings of its store.
    explicit AnnounceTextModel(AnnounceController& controller, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    bool isImageColumn(int column) const;
    // The text shown for a row's style: a styled copy of the text for the event.
    struct StyledText
    {
        QString text;
        RowStyle style;
    };
    StyledText attributedStringFromString(const QString& text, const QMEvent* event) const;

    // Rebuilds columns and cells for a selection, on the announced day of now. The four row
    // styles are read from the settings here, once, and never while cells are asked for.
    void makeColumns(const QMEventList& birthdaysToAnnounce);

    // The style's colour and font as read by the last makeColumns.
    RgbaColor styleRgba(RowStyle style) const { return m_styleColor[size_t(style)]; }
    FontDescription styleFontDescription(RowStyle style) const
    {
        return m_styleFont[size_t(style)];
    }

protected:
    // Called after every reading of the styles (not from the constructor).
    virtual void stylesRead() {}
    // The value of an image column's cell (the picture or nothing); nothing for other cells.
    TextBlockValue imageValue(const QModelIndex& index) const;

private:
    void readStyles();

    SettingsStore& m_settings;
    QMEventList m_rows;
    QStringList m_templates;
    std::vector<bool> m_imageColumn;
    std::vector<QVariant> m_text; // row-major text cells; invalid for nothing
    std::vector<RowStyle> m_rowStyle;
    DateComponents m_announceDay;
    std::array<RgbaColor, 4> m_styleColor;      // by RowStyle
    std::array<FontDescription, 4> m_styleFont; // by RowStyle
};
