#pragma once

// The adapter through which an item delegate or a line edit shows a template in its token form
// and reads what the user typed back into a template. It never rejects input. One instance per
// cell or editor; it holds nothing of its own.

#include "textblocks/attributedstring.h"

#include <QString>
#include <QTextCharFormat>
#include <QVariant>
#include <optional>

// A selection in an edited text: where it begins and how many characters it spans.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;
};

class TextBlockFormatter
{
public:
    // The plain token form of a text value; empty text for any other value.
    QString stringForObjectValue(const QVariant& value) const;
    // The styled token form of a text value (tokens in a selected row take the selected-text
    // colour given in the default attributes); nothing for any other value.
    std::optional<AttributedString>
    attributedStringForObjectValue(const QVariant& value,
                                   const QTextCharFormat& defaultAttributes) const;
    // Sets the value to the template read back from the text. Always succeeds.
    bool getObjectValue(QVariant* value, const QString& string,
                        QString* errorDescription = nullptr) const;
    // Every partial input is valid; the proposed text and selection are left as they are.
    bool isPartialStringValid(QString* partialString, TextRange* proposedSelectedRange,
                              const QString& originalString, TextRange originalSelectedRange,
                              QString* errorDescription = nullptr) const;
};
