#pragma once

// The single registry of all text blocks, in their fixed order. It expands a template for an
// event on a reference day, tells whether a template yields text or a picture, and converts a
// template to and from the token form shown on screen ("%n" <-> "<Name>"; the styled token
// form is TokenForm's).
// The composition root makes the application's one (initManager) and sharedTextBlockManager()
// hands it out; where no application runs (a unit test) it makes its own on first use. The
// block list never changes after creation.

#include "textblocks/textblock.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class TextBlockManager
{
public:
    static TextBlockManager& sharedTextBlockManager();
    // A registry with the blocks in their fixed order, for the composition root.
    static std::unique_ptr<TextBlockManager> initManager();

    ~TextBlockManager();
    TextBlockManager(const TextBlockManager&) = delete;
    TextBlockManager& operator=(const TextBlockManager&) = delete;

    const QList<const TextBlock*>& textBlocks() const { return m_textBlocks; }
    QList<const TextBlock*> textBlocksReturningClass(ValueClass valueClass) const;
    QList<const TextBlock*> textBlocksNotReturningClass(ValueClass valueClass) const;

    // Image when the template holds the picture placeholder anywhere, else Text.
    ValueClass classForProcessString(const QString& templateString) const;

    // Each block in turn replaces its placeholder in the text so far; what a block inserts is
    // seen by the blocks after it only. A block yielding a picture or nothing ends the
    // expansion with that value.
    TextBlockValue processString(const QString& templateString, const QMEvent& event,
                                 const DateComponents& ref, const QLocale& locale) const;

    // "<" + short description + ">".
    static QString tokenForBlock(const TextBlock& block);
    // The token of each block as the token form shows it, in block order. Where a locale names
    // two blocks alike (some name the abbreviated and the full month the same), the later
    // block's token gets a number ("<M02 2>"), so that every token form reads back as the
    // template it came from. Menus that insert tokens take them from here.
    QStringList tokens() const;

private:
    TextBlockManager();
    void addTextBlock(std::unique_ptr<TextBlock> block);

    std::vector<std::unique_ptr<TextBlock>> m_ownedBlocks;
    QList<const TextBlock*> m_textBlocks;
    QStringList m_identifiers;      // of m_textBlocks, asked once
    QList<QChar> m_firstCharacters; // with which some identifier begins
};
