#pragma once

// Line-level changes to a parsed vCard file, spliced into its bytes. A changed line is rebuilt
// from its own group, name spelling and parameters in their order (minus those removed, with
// those set replaced in place or appended), then escaped values, folded in the card's version
// and terminated like the line it replaces. New lines go just before the card's END line (or
// before a last QUOTED-PRINTABLE line whose soft break would swallow them); a removed line
// takes its whole span with it. Every byte outside the changed spans is kept. Cards that are
// not writable (VCard::isWritable) are refused.

#include "formats/vcard/vcardfile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <optional>

class VCardEditor
{
public:
    explicit VCardEditor(const VCardFile& file) : m_file(file) {}

    const VCardFile& file() const { return m_file; }

    // Each returns false (and changes nothing) for a card that must not be written.
    bool setValue(int card, int line, const QByteArray& escapedValue);
    // Sets NAME=value (the value written as given); the first parameter of that name keeps its
    // place and spelling, any further ones go.
    bool setParameter(int card, int line, const QByteArray& upperName, const QByteArray& value);
    // Removes parameters of that name; with values given, only those holding one of them.
    bool removeParameter(int card, int line, const QByteArray& upperName,
                         const QList<QByteArray>& values = {});
    bool removeLine(int card, int line);
    // "NAME;PARAM=x" and an escaped value.
    bool appendLine(int card, const QByteArray& head, const QByteArray& escapedValue);

    bool hasChanges() const { return !m_lines.isEmpty() || !m_appended.isEmpty(); }
    QByteArray result() const;
    // Whether the parsed result() is what the changes meant: the same cards, every line not
    // changed with its bytes as before, each changed line still one line of its name (holding
    // the value set), each new line where it was put. False, with *why, otherwise: the result
    // must then not be written.
    bool verify(const VCardFile& rewritten, QString* why) const;

private:
    struct LineChange
    {
        std::optional<QByteArray> value;
        QList<std::pair<QByteArray, QByteArray>> set;
        QList<std::pair<QByteArray, QList<QByteArray>>> removed;
        bool remove = false;
    };

    bool writable(int card, int line) const;
    // The line before which new lines of the card go: the END line (lines.size()) unless the
    // last line is an unchanged QUOTED-PRINTABLE value ending in a soft break.
    int insertionLine(int card) const;
    QByteArray render(const VCard& card, const VCardLine& line, const LineChange& change) const;

    VCardFile m_file;
    QMap<std::pair<int, int>, LineChange> m_lines;
    QMap<int, QList<QByteArray>> m_appended;
};
