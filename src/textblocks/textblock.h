#pragma once

// The interface of one placeholder of the template language: its identifier as written in
// templates, its value for an event on a reference day, and its two localised descriptions.
// Blocks are stateless; the registry (TextBlockManager) owns the one instance of each.

#include "model/picture.h"
#include "platform/datecomponents.h"

#include <QLocale>
#include <QString>
#include <variant>

class QMEvent;

// The kind of value a block, or a whole template, yields.
enum class ValueClass
{
    Text,
    Image
};

// A block's or an expansion's value: nothing (std::monostate), text, or a picture.
using TextBlockValue = std::variant<std::monostate, QString, Picture>;

inline bool isNothing(const TextBlockValue& v)
{
    return std::holds_alternative<std::monostate>(v);
}
inline bool isText(const TextBlockValue& v)
{
    return std::holds_alternative<QString>(v);
}
inline bool isImage(const TextBlockValue& v)
{
    return std::holds_alternative<Picture>(v);
}

class TextBlock
{
public:
    virtual ~TextBlock() = default;

    // The placeholder exactly as written in templates; matched case-sensitively.
    virtual QString identifier() const = 0;
    virtual TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                          const QLocale& locale) const = 0;
    // Long description, localised (the menu of blocks).
    virtual QString blockDescription() const = 0;
    // Short name, localised; the block's on-screen token is it between "<" and ">".
    virtual QString shortDescription() const = 0;
    virtual ValueClass valueClass() const { return ValueClass::Text; }

protected:
    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
};
