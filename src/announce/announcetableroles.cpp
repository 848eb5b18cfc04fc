/*
 * Turns a row's style into the brush and font a view asks for, and decodes a cell's picture on
 * request. The base class reads the styles from the settings and then calls stylesRead(), which
 * caches the finished variants by style, so data() only has to look them up. Roles not handled
 * here go to the base class.
 */
#include "announce/announcetablemodel.h"

#include "settings/guivalues.h"

#include <QBrush>
#include <QGuiApplication>
#include <QImage>

AnnounceTableModel::AnnounceTableModel(SettingsStore& settings, QObject* parent)
    : AnnounceTextModel(settings, parent)
{
    // While the base constructor runs, its virtual call reaches the base's empty stylesRead() and
    // not this one, so the caches must be filled here.
    stylesRead();
}

AnnounceTableModel::AnnounceTableModel(AnnounceController& controller, QObject* parent)
    : AnnounceTextModel(controller, parent)
{
    stylesRead();
}

void AnnounceTableModel::stylesRead()
{
    // Fonts need the desktop; without a GUI application none is made.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    for (const RowStyle style :
         {RowStyle::Today, RowStyle::Locked, RowStyle::Missed, RowStyle::Standard}) {
        const auto i = size_t(style);
        m_styleBrush[i] = QBrush(toQColor(styleRgba(style)));
        m_styleFont[i] = gui ? QVariant(toQFont(styleFontDescription(style))) : QVariant();
    }
}

QColor AnnounceTableModel::styleColor(RowStyle style) const
{
    return m_styleBrush[size_t(style)].value<QBrush>().color();
}

QFont AnnounceTableModel::styleFont(RowStyle style) const
{
    return m_styleFont[size_t(style)].value<QFont>();
}

QVariant AnnounceTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto style = RowStyle(AnnounceTextModel::data(index, StyleRole).toInt());
    switch (role) {
    case Qt::DecorationRole: {
        // Text columns and the placeholder row yield no picture here, so they get no decoration.
        // The bytes are decoded again at each request.
        const TextBlockValue v = imageValue(index);
        if (!isImage(v))
            return {};
        // A picture that does not decode shows as none.
        const QImage image = QImage::fromData(std::get<Picture>(v).data);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case Qt::ForegroundRole:
        return m_styleBrush[size_t(style)];
    case Qt::FontRole:
        return m_styleFont[size_t(style)];
    default:
        return AnnounceTextModel::data(index, role);
    }
}
