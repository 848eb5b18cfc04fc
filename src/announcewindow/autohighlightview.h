#pragma once

// A view that answers the pointer entering and leaving it through the buttons it directly
// holds: entering enables each of them, leaving puts each into the on state (checked, where a
// button can be), each time with the log line "enter" or "exit". Where revealsButtons is set,
// the buttons are also shown only while the pointer is inside (the announcement's close
// button).

#include <QWidget>

class AutoHighlightView : public QWidget
{
    Q_OBJECT

public:
    explicit AutoHighlightView(QWidget* parent = nullptr);

    bool revealsButtons() const { return m_revealsButtons; }
    void setRevealsButtons(bool reveals);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<class QAbstractButton*> buttons() const;

    bool m_revealsButtons = false;
};
