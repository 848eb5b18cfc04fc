#pragma once

// The announcement's rows as the window draws them (see AnnounceTextModel): each row's style
// also as foreground and font roles, the pictures of image columns as decoration.

#include "announce/announcetextmodel.h"

#include <QColor>
#include <QFont>

class AnnounceTableModel : public AnnounceTextModel
{
    Q_OBJECT

public:
    explicit AnnounceTableModel(SettingsStore& settings, QObject* parent = nullptr);
    explicit AnnounceTableModel(AnnounceController& controller, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The style's colour and font as read by the last makeColumns (the font only in a GUI
    // application).
    QColor styleColor(RowStyle style) const;
    QFont styleFont(RowStyle style) const;

protected:
    void stylesRead() override;

private:
    std::array<QVariant, 4> m_styleBrush; // by RowStyle
    std::array<QVariant, 4> m_styleFont;  // invalid without a GUI application
};
