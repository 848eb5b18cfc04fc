#pragma once

// Text with character formats on some of its ranges: the on-screen token form of a template.
// Ranges never overlap, are kept in text order, and text outside them carries no format.
// formats() fits QTextLayout::setFormats() as it stands, so a delegate can draw it directly.

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

class QTextDocument;

class AttributedString
{
public:
    AttributedString() = default;
    explicit AttributedString(const QString& text) : m_string(text) {}

    const QString& string() const { return m_string; }
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }

    // Replaces `length` characters at `position` by `text`, which carries `format` (none when
    // the format is empty). Formats over the replaced characters are cut away.
    void replace(qsizetype position, qsizetype length, const QString& text,
                 const QTextCharFormat& format = QTextCharFormat());

    // Replaces every occurrence of `needle`, searched from the left and going on after each
    // one, by `text` in `format`, in one pass: what repeated replace() calls would give, in
    // time linear in the text.
    void replaceAll(const QString& needle, const QString& text,
                    const QTextCharFormat& format = QTextCharFormat());

    // The format at one character; empty outside every range.
    QTextCharFormat formatAt(qsizetype position) const;

    // A document holding the text with its formats, for widgets that show rich text.
    void writeTo(QTextDocument& document) const;

    bool operator==(const AttributedString& other) const = default;

private:
    QString m_string;
    QList<QTextLayout::FormatRange> m_formats;
};
