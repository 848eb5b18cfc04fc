/*
 * Splits a file's bytes into cards and logical lines, recording offsets and views into the bytes.
 * Parser::run asks nextLine for one logical line at a time; nextLine settles how far that line
 * reaches (folds, soft breaks, base64 blocks), and run then decides from BEGIN and END which card
 * it belongs to. Validity checks wait for a second pass over the finished cards. The offsets and
 * the valueStart found here are what lineBytes, terminator, unfoldedContent and rawValue later cut
 * by.
 */
#include "formats/vcard/vcardfile.h"

#include "formats/vcard/vcardtext.h"

#include <algorithm>
#include <cstring>

namespace {

// The text is [begin, contentEnd) and the terminator [contentEnd, next). In "AB\r\nC" the first
// line is 0, 2, 4; a last line without terminator has contentEnd == next.
struct PhysicalLine
{
    qsizetype begin = 0;
    qsizetype contentEnd = 0;
    qsizetype next = 0;
};

// A line ends at LF (with any CRs before it), or at a run of CRs not followed by LF.
PhysicalLine physicalLine(const char* d, qsizetype size, qsizetype pos)
{
    const auto* nl = static_cast<const char*>(std::memchr(d + pos, '\n', size_t(size - pos)));
    const qsizetype limit = nl ? nl - d : size;
    const auto* cr = static_cast<const char*>(std::memchr(d + pos, '\r', size_t(limit - pos)));
    if (!cr)
        return {pos, limit, nl ? limit + 1 : size};
    const qsizetype crAt = cr - d;
    qsizetype run = crAt;
    while (run < limit && d[run] == '\r')
        ++run;
    // "A\r\r\nB" gives contentEnd 1 and next 4, the CRs joining the LF. In "A\rB\n" the run stops
    // short of the LF, so the line ends after the CR: contentEnd 1, next 2.
    if (run == limit)
        return {pos, crAt, nl ? limit + 1 : size};
    return {pos, crAt, run};
}

// Beyond the letters, digits and '-' of the grammar: '_' and '/', which KDE has written.
bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '/';
}

// Blanks and '=' are allowed so that indented and padded lines count as data. ':' is not, which is
// what makes the next property line or END end an unindented block.
bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=' || c == ' ' || c == '\t';
}

bool containsCaseInsensitive(QByteArrayView haystack, QByteArrayView needle)
{
    if (needle.size() > haystack.size())
        return false;
    for (qsizetype i = 0; i + needle.size() <= haystack.size(); ++i)
        if (qstrnicmp(haystack.data() + i, needle.data(), size_t(needle.size())) == 0)
            return true;
    return false;
}

// Position of the value separator: the first ':' outside a double-quoted parameter value.
qsizetype separatorIn(QByteArrayView text, bool* unbalanced)
{
    // In N;X="a:b":1 the colon at 6 is inside quotes and skipped, so 9 is returned.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    *unbalanced = quoted;
    return -1;
}

// Splits "item1.TEL;TYPE=home" into group item1, name TEL and params TYPE=home. The results are
// views of head, so head must live as long as the line does. Fails when there is no name or when
// the name is followed by anything but ';', a second '.' included.
bool parseHead(QByteArrayView head, VCardLine& line)
{
    qsizetype i = 0;
    while (i < head.size() && isNameChar(head[i]))
        ++i;
    QByteArrayView first = head.first(i);
    if (i < head.size() && head[i] == '.') {
        line.group = first;
        const qsizetype nameStart = ++i;
        while (i < head.size() && isNameChar(head[i]))
            ++i;
        line.name = head.sliced(nameStart, i - nameStart);
    } else {
        line.name = first;
    }
    if (line.name.isEmpty() || (line.group.isEmpty() && i < head.size() && head[i] == '.'))
        return false;
    if (i == head.size())
        return true;
    if (head[i] != ';')
        return false;
    line.params = head.sliced(i + 1);
    return true;
}

class Parser
{
public:
    explicit Parser(const QByteArray& bytes) : m_d(bytes.constData()), m_size(bytes.size()) {}

    void run(QList<VCard>& cards, QStringList& fileProblems);

private:
    bool nextLine(qsizetype& pos, VCardLine& line);
    // Lengthens the logical line by one physical line. The terminators before it become part of
    // the content; only the last one stays between contentEnd and end.
    void absorb(VCardLine& line, const PhysicalLine& p)
    {
        line.contentEnd = p.contentEnd;
        line.end = p.next;
        line.folded = true;
    }
    QByteArrayView value(const VCardLine& line) const;
    bool isBeginOrEnd(const VCardLine& line, const char* keyword, const char* object) const;
    void checkLine(VCard& card, const VCardLine& line);
    void addProblem(QStringList& problems, qsizetype offset, const QString& what) const;
    void readNested(qsizetype& pos, VCardLine& agent, VCard& card);

    // Problems come in file order: counting on from the last one keeps a file full of broken
    // cards linear.
    qsizetype lineNumberAt(qsizetype offset) const
    {
        // Counting only goes forward, so an earlier offset starts again from the top of the file.
        if (offset < m_countedTo) {
            m_countedTo = 0;
            m_linesBefore = 0;
        }
        m_linesBefore += std::count(m_d + m_countedTo, m_d + offset, '\n');
        m_countedTo = offset;
        return m_linesBefore + 1;
    }

    const char* m_d;
    qsizetype m_size;
    // Cache of lineNumberAt: m_linesBefore is the number of LFs in the first m_countedTo bytes.
    // The two must change together.
    mutable qsizetype m_countedTo = 0;
    mutable qsizetype m_linesBefore = 0;
};

// The value on the first physical line: what BEGIN, END and AGENT are told apart by, even when
// junk that looks like a continuation follows them.
QByteArrayView Parser::value(const VCardLine& line) const
{
    // With a folded head, valueStart counts in the unfolded text, and begin + valueStart would be
    // a wrong place in the file. Such a line is therefore not taken for BEGIN or END.
    if (line.malformed || !line.ownHead.isEmpty())
        return {};
    const qsizetype start = line.begin + line.valueStart;
    QByteArrayView v(m_d + start, std::max<qsizetype>(0, line.contentEnd - start));
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v[i] == '\r' || v[i] == '\n')
            return v.first(i);
    return v;
}

// Case and blanks around the object do not matter, so "begin: vcard " counts. A line with a group
// does not.
bool Parser::isBeginOrEnd(const VCardLine& line, const char* keyword, const char* object) const
{
    if (line.malformed || !line.group.isEmpty() || !line.isNamed(keyword))
        return false;
    return value(line).trimmed().compare(object, Qt::CaseInsensitive) == 0;
}

// Reads the logical line at or after pos into line, replacing all it held. pos itself is left
// alone: the caller must move it to line.end, or the same line is read again. Blank lines skipped
// here belong to no line. False means that nothing but blanks was left.
bool Parser::nextLine(qsizetype& pos, VCardLine& line)
{
    PhysicalLine p = physicalLine(m_d, m_size, pos);
    while (p.contentEnd == p.begin ||
           QByteArrayView(m_d + p.begin, p.contentEnd - p.begin).trimmed().isEmpty()) {
        // This also covers pos == m_size, which readNested can pass: the empty line found there
        // has next == m_size.
        if (p.next >= m_size)
            return false;
        p = physicalLine(m_d, m_size, p.next);
    }
    line = VCardLine();
    line.begin = p.begin;
    line.contentEnd = p.contentEnd;
    line.end = p.next;
    const PhysicalLine first = p;
    // A line of nothing but blanks is a continuation too, since blank lines are skipped only
    // before a logical line starts.
    auto absorbFolds = [&] {
        while (line.end < m_size && (m_d[line.end] == ' ' || m_d[line.end] == '\t'))
            absorb(line, physicalLine(m_d, m_size, line.end));
    };
    absorbFolds();

    bool unbalanced = false;
    // The first physical line is tried alone, so that the views can usually point straight into
    // the file. The line is unfolded for its head only when no separator is found there.
    const qsizetype sep =
        separatorIn(QByteArrayView(m_d + first.begin, first.contentEnd - first.begin), &unbalanced);
    if (sep >= 0) {
        line.valueStart = sep + 1;
        line.malformed = !parseHead(QByteArrayView(m_d + first.begin, sep), line);
    } else if (line.folded) {
        const QByteArray unfolded = VCardText::unfold(
            QByteArrayView(m_d + line.begin, line.contentEnd - line.begin), false);
        const qsizetype s = separatorIn(unfolded, &unbalanced);
        if (s < 0) {
            line.malformed = true;
        } else {
            // "TEL;TYPE=ho\r\n me:1" unfolds to "TEL;TYPE=home:1", with s 13 and valueStart 14.
            // The views need a buffer that outlives this call; ownHead is that buffer, and copies
            // of the line share it.
            line.ownHead = unfolded.first(s);
            line.valueStart = s + 1;
            line.malformed = !parseHead(line.ownHead, line);
        }
    } else {
        line.malformed = true;
    }
    // A malformed line is still returned as a line, so that run keeps its bytes in the card.
    // Without parameters there is no encoding to extend it by.
    if (line.malformed)
        return true;

    // Searching the raw parameters finds both the bare form and ENCODING=QUOTED-PRINTABLE. The
    // parameters cannot be parsed properly yet, as the card's version may still be unknown.
    line.quotedPrintable = containsCaseInsensitive(line.params, "QUOTED-PRINTABLE");
    if (line.quotedPrintable) {
        while (line.end < m_size && line.contentEnd > line.begin &&
               m_d[line.contentEnd - 1] == '=') {
            const PhysicalLine c = physicalLine(m_d, m_size, line.end);
            // A value ending in '=' takes in the next physical line, indented or not. END:VCARD is
            // the exception: swallowed, it would leave the card without an end.
            if (QByteArrayView(m_d + c.begin, c.contentEnd - c.begin)
                    .trimmed()
                    .compare("END:VCARD", Qt::CaseInsensitive) == 0)
                break;
            absorb(line, c);
            absorbFolds();
        }
    } else if (containsCaseInsensitive(line.params, "BASE64")) {
        // 2.1 writes base64 on lines of their own, not always indented, ended by a blank line.
        while (line.end < m_size) {
            const PhysicalLine c = physicalLine(m_d, m_size, line.end);
            const QByteArrayView text(m_d + c.begin, c.contentEnd - c.begin);
            // The blank line joins the span, so a rewrite of the value replaces it as well.
            // contentEnd then lies after the last data line's break, and the terminator is the
            // blank line's own.
            if (text.isEmpty()) {
                absorb(line, c);
                break;
            }
            if (!std::all_of(text.begin(), text.end(), isBase64Char))
                break;
            absorb(line, c);
        }
    }
    return true;
}

// Keeps at most nine entries: eight problems and the closing note. Later calls return before any
// line counting.
void Parser::addProblem(QStringList& problems, qsizetype offset, const QString& what) const
{
    constexpr int MaximumProblems = 8;
    if (problems.size() > MaximumProblems)
        return;
    if (problems.size() == MaximumProblems) {
        problems.append(QStringLiteral("more problems follow"));
        return;
    }
    problems.append(QStringLiteral("line %1: %2").arg(lineNumberAt(offset)).arg(what));
}

// Runs once for each line of a finished card. The order matters: an overlong line is not scanned
// at all, and a malformed one has no reliable name or parameters for the later tests. One problem
// is enough to make the card read-only.
void Parser::checkLine(VCard& card, const VCardLine& line)
{
    if (line.end - line.begin > VCardFile::MaximumLineLength) {
        addProblem(card.problems, line.begin, QStringLiteral("line too long to be read"));
        return;
    }
    if (line.malformed) {
        addProblem(card.problems, line.begin, QStringLiteral("not a property line"));
        return;
    }
    // These may carry raw data that is not text, so their bytes are not held to UTF-8.
    if (line.isNamed("PHOTO") || line.isNamed("LOGO") || line.isNamed("SOUND") ||
        line.isNamed("KEY"))
        return;
    const QByteArrayView bytes(m_d + line.begin, line.contentEnd - line.begin);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return;
    // Writers may fold inside a character; what counts is the unfolded text.
    if (line.folded ? VCardText::unfold(bytes, line.quotedPrintable).isValidUtf8()
                    : bytes.isValidUtf8())
        return;
    // Bytes that are not UTF-8 are expected when the line declares another charset, such as
    // CHARSET=ISO-8859-1.
    for (const VCardParameter& p : line.parameters(card.version))
        if (p.name == "CHARSET" && !p.values.isEmpty() && !p.hasValue("UTF-8"))
            return;
    addProblem(card.problems, line.begin, QStringLiteral("text is not valid UTF-8"));
}

// Stretches the AGENT line over the whole nested card, whose lines are not stored on their own.
// depth starts at 1 because run has already read the inner BEGIN; a further BEGIN and two ENDs
// take it 2, 1, 0. agent refers to an element of card.lines, so nothing may be appended there
// meanwhile.
void Parser::readNested(qsizetype& pos, VCardLine& agent, VCard& card)
{
    int depth = 1;
    VCardLine line;
    while (depth > 0 && nextLine(pos, line)) {
        pos = line.end;
        // folded is not set here, so for an AGENT line that was not folded, rawValue returns the
        // nested card with its line breaks.
        agent.contentEnd = line.contentEnd;
        agent.end = line.end;
        if (isBeginOrEnd(line, "BEGIN", "VCARD"))
            ++depth;
        else if (isBeginOrEnd(line, "END", "VCARD"))
            --depth;
    }
    // The data ran out, and the outer card's END may have been counted as the nested one's. run
    // then finds no END either and reports the outer card as cut off too.
    if (depth > 0)
        addProblem(card.problems, agent.begin, QStringLiteral("nested card without END"));
}

void Parser::run(QList<VCard>& cards, QStringList& fileProblems)
{
    qsizetype pos = 0;
    // The mark is stepped over, or the first BEGIN would be malformed. It stays in the bytes, so a
    // card right after it begins at 3.
    if (m_size >= 3 && std::memcmp(m_d, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    bool inCard = false;
    VCard card;
    VCardLine line;
    // endLineBegin stays -1 here. The moved-from card is not used again before the next BEGIN
    // assigns a new one.
    auto finishTruncated = [&](qsizetype at) {
        card.end = at;
        addProblem(card.problems, card.begin, QStringLiteral("card has no END:VCARD"));
        cards.append(std::move(card));
        inCard = false;
    };
    while (pos < m_size && nextLine(pos, line)) {
        pos = line.end;
        if (!inCard) {
            if (isBeginOrEnd(line, "BEGIN", "VCARD")) {
                card = VCard();
                card.begin = line.begin;
                card.lineEnding = QByteArray(m_d + line.contentEnd, line.end - line.contentEnd);
                // BEGIN was the last thing in the file; lineEnding must not be left empty.
                if (card.lineEnding.isEmpty())
                    card.lineEnding = "\r\n";
                inCard = true;
            } else if (!isBeginOrEnd(line, "BEGIN", "VADDRESSBOOK") &&
                       !isBeginOrEnd(line, "END", "VADDRESSBOOK")) {
                addProblem(fileProblems, line.begin, QStringLiteral("text outside a card"));
            }
            continue;
        }
        if (isBeginOrEnd(line, "END", "VCARD")) {
            card.endLineBegin = line.begin;
            card.end = line.end;
            cards.append(std::move(card));
            inCard = false;
            continue;
        }
        if (isBeginOrEnd(line, "BEGIN", "VCARD")) {
            // A BEGIN inside a card opens a nested card only right after an AGENT line with an
            // empty value. Anywhere else the current card lacks its END and is closed as cut off.
            if (!card.lines.isEmpty() && card.lines.last().isNamed("AGENT") &&
                value(card.lines.last()).trimmed().isEmpty()) {
                readNested(pos, card.lines.last(), card);
                continue;
            }
            finishTruncated(line.begin);
            pos = line.begin; // read it again as the start of the next card
            continue;
        }
        if (!line.malformed && !card.hasVersion && line.group.isEmpty() &&
            line.isNamed("VERSION")) {
            const QByteArrayView v = value(line).trimmed();
            card.hasVersion = true;
            // The first ungrouped VERSION decides and later ones change nothing. Any value but 2.1
            // and 4.0 reads as 3.0, as does a card without VERSION.
            card.version = v == "2.1"   ? VCardVersion::V21
                           : v == "4.0" ? VCardVersion::V40
                                        : VCardVersion::V30;
        }
        card.lines.append(line);
    }
    if (inCard)
        finishTruncated(m_size);
    // The UTF-8 check reads the charset parameters, which depend on the version, known only now.
    for (VCard& c : cards)
        for (const VCardLine& l : std::as_const(c.lines))
            checkLine(c, l);
}

} // namespace

bool VCardLine::isNamed(QByteArrayView upperName) const
{
    // Sizes come first because only name.size() bytes are compared: TEL would otherwise match
    // TELEX.
    return name.size() == upperName.size() &&
           qstrnicmp(name.data(), upperName.data(), size_t(name.size())) == 0;
}

VCardFile VCardFile::parse(const QByteArray& bytes)
{
    VCardFile file;
    file.m_bytes = bytes;
    // Parses the member and not the argument, since the views point into its buffer. Copies of the
    // VCardFile share that buffer, so their lines stay valid.
    Parser(file.m_bytes).run(file.m_cards, file.m_problems);
    return file;
}

QByteArrayView VCardFile::lineBytes(const VCardLine& line) const
{
    return QByteArrayView(m_bytes).sliced(line.begin, line.end - line.begin);
}

QByteArrayView VCardFile::terminator(const VCardLine& line) const
{
    return QByteArrayView(m_bytes).sliced(line.contentEnd, line.end - line.contentEnd);
}

QByteArray VCardFile::unfoldedContent(const VCardLine& line) const
{
    const QByteArrayView content =
        QByteArrayView(m_bytes).sliced(line.begin, line.contentEnd - line.begin);
    if (!line.folded)
        return content.toByteArray();
    return VCardText::unfold(content, line.quotedPrintable);
}

QByteArray VCardFile::rawValue(const VCardLine& line) const
{
    if (line.malformed)
        return {};
    if (!line.folded) {
        const qsizetype start = line.begin + line.valueStart;
        return m_bytes.sliced(start, std::max<qsizetype>(0, line.contentEnd - start));
    }
    // valueStart is an offset into the unfolded content, so the line is unfolded first and cut
    // afterwards.
    return unfoldedContent(line).sliced(line.valueStart);
}
