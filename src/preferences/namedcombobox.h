#pragma once

// A combo box that a screen reader calls by its accessible name ("Screen") and whose current
// item is its value; Qt's own interface on Linux gives the current item as the name.

#include <QComboBox>

class NamedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};
