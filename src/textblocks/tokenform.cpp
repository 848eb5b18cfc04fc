#include "textblocks/tokenform.h"

#include "textblocks/textblockmanager.h"

#include <QPalette>

namespace TokenForm {

AttributedString attributedDescriptionForString(const TextBlockManager& blocks,
                                                const QString& string, bool reverse,
                                                const QTextCharFormat& defaultAttributes)
{
    // QPalette() is the application's palette wherever there is one.
    const QPalette palette;
    const QColor selected = palette.color(QPalette::HighlightedText);
    QTextCharFormat tokenFormat;
    if (defaultAttributes.hasProperty(QTextFormat::ForegroundBrush) &&
        defaultAttributes.foreground().color() == selected)
        tokenFormat.setForeground(selected);
    else
        tokenFormat.setForeground(palette.color(QPalette::Link));

    AttributedString result(string);
    const QList<const TextBlock*>& textBlocks = blocks.textBlocks();
    const QStringList tokenList = blocks.tokens();
    for (qsizetype i = 0; i < textBlocks.size(); ++i) {
        const TextBlock* block = textBlocks.at(i);
        const QString& token = tokenList.at(i);
        const QString needle = reverse ? token : block->identifier();
        const QString replacement = reverse ? block->identifier() : token;
        const QTextCharFormat format = reverse ? QTextCharFormat() : tokenFormat;
        // The search goes on after each replacement instead of from the start again: the same
        // occurrences are replaced, and a translated token holding its own placeholder cannot
        // make the conversion run for ever. All at once, so that a long template takes time
        // in proportion to its length.
        result.replaceAll(needle, replacement, format);
    }
    return result;
}

} // namespace TokenForm
