/*
 * Converts between a stored template and the token form shown to the user. Both directions run
 * through TokenForm::attributedDescriptionForString with the shared block manager; its flag is
 * false for showing and true for reading back.
 */
#include "textblocks/textblockformatter.h"

#include "textblocks/textblockmanager.h"
#include "textblocks/tokenform.h"

namespace {
bool isTextValue(const QVariant& value)
{
    // Accepts only a variant that really holds a QString; a number is not converted, though
    // toString() could do it.
    return value.metaType().id() == QMetaType::QString;
}
} // namespace

QString TextBlockFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!isTextValue(value))
        return QString(QLatin1String(""));
    return TokenForm::attributedDescriptionForString(TextBlockManager::sharedTextBlockManager(),
                                                     value.toString(), false)
        .string();
}

std::optional<AttributedString>
TextBlockFormatter::attributedStringForObjectValue(const QVariant& value,
                                                   const QTextCharFormat& defaultAttributes) const
{
    // Returning nullopt lets the caller tell a value that is not text from an empty template.
    if (!isTextValue(value))
        return std::nullopt;
    return TokenForm::attributedDescriptionForString(TextBlockManager::sharedTextBlockManager(),
                                                     value.toString(), false, defaultAttributes);
}

bool TextBlockFormatter::getObjectValue(QVariant* value, const QString& string, QString*) const
{
    // A null target is allowed; the call then stores nothing and still reports success.
    if (value)
        *value = TokenForm::attributedDescriptionForString(
                     TextBlockManager::sharedTextBlockManager(), string, true)
                     .string();
    return true;
}

bool TextBlockFormatter::isPartialStringValid(QString*, TextRange*, const QString&, TextRange,
                                              QString*) const
{
    return true;
}
