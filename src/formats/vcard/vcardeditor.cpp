/*
 * Collects changes to the cards of a file and renders them into new bytes, leaving m_file as it
 * was read. Line changes are keyed by card and line index, appended lines by card, so indices stay
 * valid however many edits are recorded. result() makes one splice per changed line and one per
 * card with additions, and copies the bytes between them as they are. verify() walks the result,
 * read back as a VCardFile, beside the old cards and judges it by the same recorded changes, so no
 * edit may come between the two calls.
 */
#include "formats/vcard/vcardeditor.h"

#include "formats/vcard/vcardtext.h"

#include <algorithm>

// A negative line asks about the card alone, as appendLine() does; the methods that change a line
// reject it themselves.
bool VCardEditor::writable(int card, int line) const
{
    if (card < 0 || card >= m_file.cards().size() || !m_file.cards().at(card).isWritable())
        return false;
    return line < 0 || line < m_file.cards().at(card).lines.size();
}

bool VCardEditor::setValue(int card, int line, const QByteArray& escapedValue)
{
    if (!writable(card, line) || line < 0)
        return false;
    // A later value replaces an earlier one, but a line marked for removal stays removed whatever
    // else is recorded for it.
    m_lines[{card, line}].value = escapedValue;
    return true;
}

bool VCardEditor::setParameter(int card, int line, const QByteArray& upperName,
                               const QByteArray& value)
{
    if (!writable(card, line) || line < 0)
        return false;
    LineChange& c = m_lines[{card, line}];
    // The later call wins: an earlier removal of the name is forgotten here, just as
    // removeParameter() forgets an earlier setting. So no name is in both lists when render()
    // runs.
    c.removed.removeIf([&](const auto& r) { return r.first == upperName; });
    for (auto& s : c.set)
        if (s.first == upperName) {
            s.second = value;
            return true;
        }
    c.set.append({upperName, value});
    return true;
}

bool VCardEditor::removeParameter(int card, int line, const QByteArray& upperName,
                                  const QList<QByteArray>& values)
{
    if (!writable(card, line) || line < 0)
        return false;
    LineChange& c = m_lines[{card, line}];
    c.set.removeIf([&](const auto& s) { return s.first == upperName; });
    // An empty list of values drops the parameter whatever it says. The change is recorded even if
    // the line has no such parameter, so the line is rendered anew in any case.
    c.removed.append({upperName, values});
    return true;
}

bool VCardEditor::removeLine(int card, int line)
{
    if (!writable(card, line) || line < 0)
        return false;
    m_lines[{card, line}].remove = true;
    return true;
}

bool VCardEditor::appendLine(int card, const QByteArray& head, const QByteArray& escapedValue)
{
    if (!writable(card, -1))
        return false;
    // The head is the name with its parameters, without the colon. Folding waits for result(),
    // because verify() compares this unfolded text.
    m_appended[card].append(head + ':' + escapedValue);
    return true;
}

QByteArray VCardEditor::render(const VCard& card, const VCardLine& line,
                               const LineChange& change) const
{
    QByteArray value = change.value ? *change.value : m_file.rawValue(line);
    const bool wasQuotedPrintable = line.quotedPrintable;
    if (wasQuotedPrintable && !change.value)
        value = VCardText::decodeQuotedPrintable(value);

    QByteArray out;
    if (!line.group.isEmpty())
        out.append(line.group).append('.');
    out.append(line.name);
    // Settings stay in pending until they have found their place on the line; written holds the
    // names already placed.
    QList<std::pair<QByteArray, QByteArray>> pending = change.set;
    QList<QByteArray> written;
    for (const VCardParameter& p : line.parameters(card.version)) {
        // The rewritten value is plain text: a QUOTED-PRINTABLE encoding would contradict it.
        if (wasQuotedPrintable && p.name == "ENCODING" && p.hasValue("QUOTED-PRINTABLE"))
            continue;
        bool drop = false;
        for (const auto& [name, values] : change.removed) {
            if (p.name != name)
                continue;
            // One fitting value is enough: a removal of VALUE for text and date-time drops
            // VALUE=text and leaves VALUE=date.
            drop =
                values.isEmpty() || std::any_of(values.begin(), values.end(),
                                                [&](const QByteArray& v) { return p.hasValue(v); });
            if (drop)
                break;
        }
        if (drop)
            continue;
        const auto it = std::find_if(change.set.begin(), change.set.end(),
                                     [&](const auto& s) { return s.first == p.name; });
        // The first parameter of that name takes the new value where it stands; further ones are
        // dropped, since they would still state old values.
        if (it != change.set.end()) {
            if (written.contains(p.name))
                continue;
            written.append(p.name);
            pending.removeIf([&](const auto& s) { return s.first == p.name; });
            // The name is copied as the card spells it, for instance in lower case. A parameter
            // without "=" falls back on the parsed name.
            const qsizetype eq = p.text.indexOf('=');
            const QByteArrayView spelling = eq >= 0 ? p.text.first(eq) : QByteArrayView(p.name);
            out.append(';').append(spelling).append('=').append(it->second);
            continue;
        }
        out.append(';').append(p.text);
    }
    // Settings the line had no parameter for go after the old ones, in the order they were made.
    for (const auto& [name, v] : std::as_const(pending))
        out.append(';').append(name).append('=').append(v);
    out.append(':').append(value);
    QByteArrayView ending = m_file.terminator(line);
    if (ending.isEmpty())
        ending = card.lineEnding;
    return VCardText::fold(out, ending, card.version);
}

QByteArray VCardEditor::result() const
{
    struct Splice
    {
        qsizetype begin;
        qsizetype end;
        QByteArray bytes;
    };
    QList<Splice> splices;
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        const VCard& card = m_file.cards().at(it.key().first);
        const VCardLine& line = card.lines.at(it.key().second);
        splices.append(
            {line.begin, line.end, it->remove ? QByteArray() : render(card, line, it.value())});
    }
    for (auto it = m_appended.cbegin(); it != m_appended.cend(); ++it) {
        const VCard& card = m_file.cards().at(it.key());
        QByteArray bytes;
        for (const QByteArray& line : it.value())
            bytes.append(VCardText::fold(line, card.lineEnding, card.version));
        const int before = insertionLine(it.key());
        // With an index past the last line, the new bytes go directly before the card's end line.
        const qsizetype at =
            before < card.lines.size() ? card.lines.at(before).begin : card.endLineBegin;
        splices.append({at, at, bytes});
    }
    // The loop below only moves forward, but insertions were gathered after all line changes and
    // have to be sorted in between. At the same begin an empty range must come first, or s.begin -
    // pos would turn negative.
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    const QByteArray& in = m_file.bytes();
    QByteArray out;
    out.reserve(in.size() + 256);
    // The first input byte not dealt with yet. Without any splice it stays 0 and the final append
    // copies the whole input.
    qsizetype pos = 0;
    for (const Splice& s : std::as_const(splices)) {
        out.append(QByteArrayView(in).sliced(pos, s.begin - pos));
        out.append(s.bytes);
        pos = s.end;
    }
    out.append(QByteArrayView(in).sliced(pos));
    return out;
}

int VCardEditor::insertionLine(int card) const
{
    const VCard& c = m_file.cards().at(card);
    // Equals the line count here, so result() falls back on endLineBegin.
    if (c.lines.isEmpty())
        return 0;
    const int last = int(c.lines.size()) - 1;
    const VCardLine& line = c.lines.at(last);
    // A value ending in "=" goes on with the next line: a line put after it would become part
    // of that value. Before it, nothing changes meaning.
    const bool softBreak = line.quotedPrintable && line.contentEnd > line.begin &&
                           m_file.bytes().at(line.contentEnd - 1) == '=';
    // A changed last line is written by render() without QUOTED-PRINTABLE, or is removed; its soft
    // break is gone either way and new lines can follow it.
    return softBreak && !m_lines.contains({card, last}) ? last : last + 1;
}

// The pointer must be valid, as a failure writes its reason there without a check; on success the
// string is left alone.
bool VCardEditor::verify(const VCardFile& rewritten, QString* why) const
{
    auto failed = [&](int card, const QString& what) {
        *why = QStringLiteral("card %1: %2").arg(card + 1).arg(what);
        return false;
    };
    const QList<VCard>& before = m_file.cards();
    const QList<VCard>& after = rewritten.cards();
    if (before.size() != after.size()) {
        *why = QStringLiteral("the file would hold %1 cards instead of %2")
                   .arg(after.size())
                   .arg(before.size());
        return false;
    }
    for (int c = 0; c < before.size(); ++c) {
        const VCard& a = before.at(c);
        const VCard& b = after.at(c);
        if (a.isWritable() != b.isWritable() || (a.endLineBegin < 0) != (b.endLineBegin < 0))
            return failed(c, QStringLiteral("it would read differently"));
        const QList<QByteArray> added = m_appended.value(c);
        // -1 never equals i, so a card without additions expects none.
        const int insertAt = added.isEmpty() ? -1 : insertionLine(c);
        qsizetype j = 0;
        auto takeAdded = [&] {
            for (const QByteArray& line : added) {
                if (j >= b.lines.size() || rewritten.unfoldedContent(b.lines.at(j)) != line)
                    return false;
                ++j;
            }
            return true;
        };
        // i walks the old lines and j the new ones. The loop goes one step past the last old line
        // because additions may stand there: with three old lines and one added, i = 3 takes the
        // line at j = 3, and j ends at 4.
        for (int i = 0; i <= a.lines.size(); ++i) {
            if (i == insertAt && !takeAdded())
                return failed(c, QStringLiteral("a new line would not read back as written"));
            if (i == a.lines.size())
                break;
            const VCardLine& old = a.lines.at(i);
            const auto change = m_lines.constFind({c, i});
            // A removed line has no counterpart, so j stays where it is.
            if (change != m_lines.cend() && change->remove)
                continue;
            if (j >= b.lines.size())
                return failed(c, QStringLiteral("line %1 would be lost").arg(i + 1));
            const VCardLine& now = b.lines.at(j++);
            if (change == m_lines.cend()) {
                // Compared as bytes and not as parsed values, so that a mere difference in folding
                // counts as a change too.
                if (m_file.lineBytes(old) != rewritten.lineBytes(now))
                    return failed(c, QStringLiteral("line %1 would change").arg(i + 1));
                continue;
            }
            // A changed line is folded anew, so it is judged by its name and, where one was set,
            // its value instead of its bytes.
            if (now.malformed || !now.isNamed(old.name) ||
                (change->value && rewritten.rawValue(now) != *change->value))
                return failed(c,
                              QStringLiteral("line %1 would not read back as written").arg(i + 1));
        }
        // Lines left over were neither there before nor added on purpose, such as the rest of a
        // value that split in two when read back.
        if (j != b.lines.size())
            return failed(c, QStringLiteral("it would gain lines"));
    }
    return true;
}
