#include "textblocks/textblockmanager.h"

#include "platform/logging.h"
#include "platform/rootpart.h"
#include "textblocks/textblockcatalogue.h"

namespace {

// Templates and the texts blocks insert are short, and every identifier but the picture's is
// two characters long: a plain loop over the characters beats a general substring search here
// by several times, which matters when a list of thousands of events is expanded.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0)
{
    // The needle must not be empty, since front() needs a character. When the text is shorter than
    // the needle, lastStart is negative, the loop body does not run and the result is -1.
    const char16_t first = needle.front().unicode();
    const QStringView rest = needle.mid(1);
    const char16_t* data = text.utf16();
    const qsizetype lastStart = text.size() - needle.size();
    for (qsizetype at = from; at <= lastStart; ++at) {
        if (data[at] == first && QStringView(data + at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

} // namespace

TextBlockManager::TextBlockManager() = default;
TextBlockManager::~TextBlockManager() = default;

TextBlockManager& TextBlockManager::sharedTextBlockManager()
{
    return RootPart<TextBlockManager>::getOrOwn(&initManager);
}

std::unique_ptr<TextBlockManager> TextBlockManager::initManager()
{
    // The constructor is private and so out of reach of std::make_unique.
    std::unique_ptr<TextBlockManager> m(new TextBlockManager());
    // The order is that of expansion, of conversion and of the menu of blocks.
    for (const TextBlockEntry& entry : textBlockCatalogue())
        m->addTextBlock(std::make_unique<CatalogueTextBlock>(entry));
    return m;
}

// The identifier and the plain pointer are taken before the move, which leaves block null. The
// plain pointers stay valid when m_ownedBlocks grows, because only the owners move, not the
// blocks. The identifier must not be empty, as front() is called on it.
void TextBlockManager::addTextBlock(std::unique_ptr<TextBlock> block)
{
    m_identifiers.append(block->identifier());
    const QChar first = m_identifiers.last().front();
    if (!m_firstCharacters.contains(first))
        m_firstCharacters.append(first);
    m_textBlocks.append(block.get());
    m_ownedBlocks.push_back(std::move(block));
}

QList<const TextBlock*> TextBlockManager::textBlocksReturningClass(ValueClass valueClass) const
{
    QList<const TextBlock*> result;
    for (const TextBlock* b : m_textBlocks)
        if (b->valueClass() == valueClass)
            result.append(b);
    return result;
}

QList<const TextBlock*> TextBlockManager::textBlocksNotReturningClass(ValueClass valueClass) const
{
    QList<const TextBlock*> result;
    for (const TextBlock* b : m_textBlocks)
        if (b->valueClass() != valueClass)
            result.append(b);
    return result;
}

ValueClass TextBlockManager::classForProcessString(const QString& templateString) const
{
    for (const TextBlock* b : textBlocksNotReturningClass(ValueClass::Text))
        if (templateString.contains(b->identifier()))
            return b->valueClass();
    return ValueClass::Text;
}

TextBlockValue TextBlockManager::processString(const QString& templateString, const QMEvent& event,
                                               const DateComponents& ref,
                                               const QLocale& locale) const
{
    QString working = templateString;
    // Text in which no identifier can begin is the result as it stands; this ends most
    // expansions early, as soon as the last placeholder has been replaced.
    auto mayHoldIdentifier = [this](QStringView text) {
        for (const QChar c : text)
            if (m_firstCharacters.contains(c))
                return true;
        return false;
    };
    if (!mayHoldIdentifier(working))
        return working;
    for (qsizetype i = 0; i < m_textBlocks.size(); ++i) {
        const TextBlock* block = m_textBlocks.at(i);
        const QString& id = m_identifiers.at(i);
        // The block is asked for a value only after its placeholder is found, so an unused block
        // costs one search.
        qsizetype found = find(working, id);
        if (found < 0)
            continue;
        QString next;
        next.reserve(working.size() + 16);
        qsizetype from = 0;
        // The search reads working, which stays unchanged while next collects the result, so a
        // block does not reread what it inserted. With the template "%n!" and the name "%n", found
        // is 0, next becomes "%n", the search resumes at 2 and finds nothing, and the text is
        // "%n!".
        while (found >= 0) {
            next.append(QStringView(working).mid(from, found - from));
            TextBlockValue value = block->valueForObject(event, ref, locale);
            // A value that is not text replaces the whole result, including what next already
            // holds.
            if (!isText(value))
                return value;
            next.append(std::get<QString>(value));
            from = found + id.size();
            found = find(working, id, from);
        }
        next.append(QStringView(working).mid(from));
        working = std::move(next);
        if (!mayHoldIdentifier(working))
            return working;
    }
    return working;
}

QString TextBlockManager::tokenForBlock(const TextBlock& block)
{
    return u'<' + block.shortDescription() + u'>';
}

QStringList TextBlockManager::tokens() const
{
    QStringList list;
    list.reserve(m_textBlocks.size());
    for (const TextBlock* block : m_textBlocks) {
        QString token = tokenForBlock(*block);
        // Three blocks all described as M get M, M 2 and M 3 between the brackets: the number
        // rises until the token is new to the list.
        for (int n = 2; list.contains(token); ++n)
            token = u'<' + block->shortDescription() + u' ' + QString::number(n) + u'>';
        list.append(token);
    }
    return list;
}
