#pragma once

// The live preview under the column editor: the announcement row of a sample event, "Ann Lee"
// born on 9 May 1990, as the announcement would show it on 6 May, built from the stored
// columns, fonts and colours. It redraws on every change the preferences window announces.

#include <QImage>
#include <QList>
#include <QWidget>
#include <variant>

class NotificationCenter;
class SettingsStore;

class AnnouncePreview : public QWidget
{
    Q_OBJECT

public:
    // A cell: its text, or a picture.
    using Cell = std::variant<QString, QImage>;

    // Follows the settings' changes announced on `notifications`.
    AnnouncePreview(SettingsStore& settings, NotificationCenter& notifications,
                    QWidget* parent = nullptr);

    // The cells of the sample row, from the settings as they are now.
    QList<Cell> sampleCells() const;
    // The texts of the sample row (a picture as "[picture]"), for reading it out.
    QStringList cellTexts() const;

    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsStore& m_settings;
    QList<Cell> m_cells;
};
