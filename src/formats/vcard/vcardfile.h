#pragma once

// A vCard file split into cards and logical lines. Every logical line knows the exact bytes it
// occupies (its folds and its terminator included), so that a rewrite can splice single lines
// and leave every other byte of the file as it was. Reading is tolerant: 2.1, 3.0 and 4.0,
// CRLF, LF, CR and mixed endings, a byte-order mark, folding, QUOTED-PRINTABLE soft breaks,
// 2.1 base64 blocks, several cards, a VADDRESSBOOK wrapper, nested AGENT cards. Whatever cannot
// be understood is kept as it stands and recorded as a problem of its card; a card with problems
// must never be written back (see VCard::isWritable).
//
// The views held by lines point into the file's bytes: a line is only valid with its file.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

enum class VCardVersion
{
    V21,
    V30,
    V40
};

struct VCardParameter
{
    QByteArray name;          // upper case; a bare 2.1 parameter gets the name it implies
    QList<QByteArray> values; // quotes removed, caret escapes decoded, lists split at commas
    QByteArrayView text;      // the parameter as written, without the leading ';'
    bool bare = false;

    bool hasValue(QByteArrayView value) const; // case-insensitive
};

struct VCardLine
{
    qsizetype begin = 0;      // first byte of the logical line
    qsizetype contentEnd = 0; // end of its content, before the final terminator
    qsizetype end = 0;        // past the final terminator
    qsizetype valueStart = 0; // offset of the value within the unfolded content
    QByteArrayView group;     // as written, may be empty
    QByteArrayView name;      // as written
    QByteArrayView params;    // as written, between the name and the value separator, may be empty
    bool folded = false;      // spans several physical lines
    bool quotedPrintable = false;
    bool malformed = false; // no name or no separator: kept as an opaque line
    QByteArray ownHead;     // backing store of the views when the head itself was folded

    bool isNamed(QByteArrayView upperName) const;
    QList<VCardParameter> parameters(VCardVersion version) const;
};

struct VCard
{
    qsizetype begin = 0;         // start of the BEGIN line
    qsizetype end = 0;           // past the END line (or where the card was cut off)
    qsizetype endLineBegin = -1; // start of the END line; -1 when it is missing
    QByteArray lineEnding;       // the terminator of the BEGIN line
    VCardVersion version = VCardVersion::V30;
    bool hasVersion = false;
    QList<VCardLine> lines; // the content lines, without BEGIN and END
    QStringList problems;   // why the card must not be written back

    bool isWritable() const { return problems.isEmpty() && endLineBegin >= 0; }
};

class VCardFile
{
public:
    // Logical lines longer than this are not decoded; their card becomes read-only.
    static constexpr qsizetype MaximumLineLength = 16 * 1024 * 1024;

    VCardFile() = default;
    static VCardFile parse(const QByteArray& bytes);

    const QByteArray& bytes() const { return m_bytes; }
    const QList<VCard>& cards() const { return m_cards; }
    // Things found outside any card (junk, stray END lines); they do not affect the cards.
    const QStringList& problems() const { return m_problems; }

    QByteArrayView lineBytes(const VCardLine& line) const;
    QByteArrayView terminator(const VCardLine& line) const;
    // The logical line without folds (QUOTED-PRINTABLE soft breaks are kept for the decoder).
    QByteArray unfoldedContent(const VCardLine& line) const;
    // The value as written, unfolded but not decoded or unescaped.
    QByteArray rawValue(const VCardLine& line) const;

private:
    QByteArray m_bytes;
    QList<VCard> m_cards;
    QStringList m_problems;
};
