/*
 * Turns configuration text already in memory into sections, preferences and paths. parseIni() goes
 * line by line, with headerDepth() telling headers from settings and unquoted() cleaning up
 * values, while parsePrefs() pulls tokens from a PrefsScanner whose one piece of changing state is
 * its position. Both stop at the first thing they cannot read, write a message with the line
 * number to *error and return nothing, so the error pointer must not be null. expandPath() is
 * independent of them and works from the home folder and variables it is handed.
 */
#include "addressbook/configtext.h"

#include <QDir>

namespace ConfigText {

namespace {

QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// A value as the file writes it: quotes taken off, a comment after it dropped.
std::optional<QString> unquoted(const QString& raw, bool quoted)
{
    QString v = raw.trimmed();
    // In this form quote marks and '#' belong to the value: "a#b" in quotes comes back with its
    // quotes, which a caller that reads values as JSON needs.
    if (!quoted)
        return v;
    if (v.startsWith(u'"') || v.startsWith(u'\'')) {
        const QChar quote = v.front();
        // The next mark of the same kind ends the value; a backslash does not escape it. "a # b" #
        // c gives a # b, because '#' counts only after the closing quote.
        const qsizetype end = v.indexOf(quote, 1);
        if (end < 0)
            return std::nullopt;
        const QString rest = v.mid(end + 1).trimmed();
        if (!rest.isEmpty() && !rest.startsWith(u'#'))
            return std::nullopt;
        return v.mid(1, end - 1);
    }
    // Without quotes the first '#' starts the comment, with or without a space before it.
    const qsizetype hash = v.indexOf(u'#');
    return hash < 0 ? v : v.left(hash).trimmed();
}

// "[name]", or with nesting "[[name]]": the depth, or 0 when the line is not a header.
int headerDepth(const QString& line, QString* name, bool nested)
{
    qsizetype open = 0;
    while (open < line.size() && line.at(open) == u'[')
        ++open;
    qsizetype close = 0;
    while (close < line.size() && line.at(line.size() - 1 - close) == u']')
        ++close;
    // For [[b]] both counts are 2 and the name is what lies between. The length test turns away a
    // header without a name, such as [], and *name is written only when the result is not 0.
    if (open == 0 || open != close || (!nested && open != 1) || line.size() <= open + close)
        return 0;
    *name = line.mid(open, line.size() - open - close).trimmed();
    return int(open);
}

} // namespace

QString Section::value(const QString& key) const
{
    for (auto it = values.crbegin(); it != values.crend(); ++it)
        if (it->first == key)
            return it->second;
    return {};
}

std::optional<QList<Section>> parseIni(const QByteArray& text, const IniForm& form, QString* error)
{
    // The nameless first section means that sections.last() is valid even before any header was
    // read.
    QList<Section> sections{Section{}};
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    bool lastWasValue = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString raw = lines.at(i);
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) {
            // A blank line ends the value above it, while a comment line does not: indented lines
            // after the comment still continue that value.
            lastWasValue = lastWasValue && !line.isEmpty();
            continue;
        }
        // This has to come before the header and setting tests, or an indented piece such as ["a"]
        // or b = c would be taken for one of those. The line is not empty here, so raw.front()
        // exists.
        if (form.continuationLines && lastWasValue && raw.front().isSpace()) {
            auto& value = sections.last().values.last().second;
            value += u'\n' + line;
            continue;
        }
        QString name;
        if (const int depth = headerDepth(line, &name, form.nestedSections)) {
            QStringList names = sections.last().names;
            // One level deeper than the section before is the limit: after [a], [[b]] passes (2
            // against 1 + 1) and [[[c]]] fails (3).
            if (depth > names.size() + 1) {
                *error = lineError(number, QStringLiteral("a section nested deeper than its parent"));
                return std::nullopt;
            }
            // Keeps the outer names only. After [a] [[b]], a [[c]] becomes {a, c}, a sibling of b,
            // and a [d] becomes {d}.
            names = names.mid(0, depth - 1);
            names.append(name);
            sections.append(Section{names, {}, number});
            lastWasValue = false;
            continue;
        }
        qsizetype sep = line.indexOf(u'=');
        if (form.continuationLines) {
            // Whichever of '=' and ':' comes first separates: path: a=b has the value a=b, and
            // path = a:b has a:b.
            const qsizetype colon = line.indexOf(u':');
            if (colon >= 0 && (sep < 0 || colon < sep))
                sep = colon;
        }
        // -1 is a line with no separator, 0 one with an empty key. An empty value is accepted.
        if (sep <= 0) {
            *error = lineError(number, QStringLiteral("neither a section nor a setting"));
            return std::nullopt;
        }
        const std::optional<QString> value = unquoted(line.mid(sep + 1), form.quotedValues);
        if (!value) {
            *error = lineError(number, QStringLiteral("a quoted value that does not end"));
            return std::nullopt;
        }
        sections.last().values.append({line.left(sep).trimmed(), *value});
        lastWasValue = true;
    }
    return sections;
}

namespace {

// A reader of the JavaScript literals prefs.js holds, over one text.
class PrefsScanner
{
public:
    explicit PrefsScanner(const QString& text) : m_text(text) {}

    bool atEnd()
    {
        skipSpaceAndComments();
        return m_pos >= m_text.size();
    }
    // Moves past the word only when it matches, so callers can try alternatives in turn. It
    // compares a prefix and does not look for the end of a word.
    bool take(QStringView word)
    {
        skipSpaceAndComments();
        if (!QStringView(m_text).mid(m_pos).startsWith(word))
            return false;
        m_pos += word.size();
        return true;
    }
    std::optional<QString> string();
    std::optional<QVariant> value();
    int line() const { return int(QStringView(m_text).left(m_pos).count(u'\n')) + 1; }

private:
    void skipSpaceAndComments();

    // A reference, not a copy: the text must outlive the scanner.
    const QString& m_text;
    qsizetype m_pos = 0;
};

void PrefsScanner::skipSpaceAndComments()
{
    // Loops because space and comments can alternate. A line comment stops at its newline, which
    // the next round skips as space; a block comment that never closes runs to the end of the
    // text.
    for (;;) {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        const QStringView rest = QStringView(m_text).mid(m_pos);
        if (rest.startsWith(u"//") || rest.startsWith(u"#")) {
            const qsizetype end = m_text.indexOf(u'\n', m_pos);
            m_pos = end < 0 ? m_text.size() : end;
        } else if (rest.startsWith(u"/*")) {
            const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
            m_pos = end < 0 ? m_text.size() : end + 2;
        } else {
            return;
        }
    }
}

std::optional<QString> PrefsScanner::string()
{
    skipSpaceAndComments();
    // With no opening quote nothing but space and comments has been consumed, so value() can go on
    // to try the other kinds.
    if (m_pos >= m_text.size() || (m_text.at(m_pos) != u'"' && m_text.at(m_pos) != u'\''))
        return std::nullopt;
    const QChar quote = m_text.at(m_pos++);
    QString out;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == quote)
            return out;
        if (c == u'\n')
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (m_pos >= m_text.size())
            return std::nullopt;
        const QChar e = m_text.at(m_pos++);
        if (e == u'n') {
            out += u'\n';
        } else if (e == u't') {
            out += u'\t';
        } else if (e == u'u' || e == u'x') {
            const int digits = e == u'u' ? 4 : 2;
            bool ok = false;
            const uint code = m_text.mid(m_pos, digits).toUInt(&ok, 16);
            if (!ok || m_pos + digits > m_text.size())
                return std::nullopt;
            out += QChar(char16_t(code));
            m_pos += digits;
        } else {
            out += e;
        }
    }
    return std::nullopt;
}

std::optional<QVariant> PrefsScanner::value()
{
    if (std::optional<QString> s = string())
        return QVariant(*s);
    if (take(u"true"))
        return QVariant(true);
    if (take(u"false"))
        return QVariant(false);
    skipSpaceAndComments();
    qsizetype end = m_pos;
    if (end < m_text.size() && m_text.at(end) == u'-')
        ++end;
    while (end < m_text.size() && m_text.at(end).isDigit())
        ++end;
    bool ok = false;
    // No digits, a lone '-' or a number too large for 64 bits fails here. For 1.5 this takes the
    // 1, and parsePrefs() then fails on the '.' where it wants ')'.
    const qint64 n = m_text.mid(m_pos, end - m_pos).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    m_pos = end;
    return QVariant(n);
}

} // namespace

std::optional<QHash<QString, QVariant>> parsePrefs(const QByteArray& bytes, QString* error)
{
    const QString text = QString::fromUtf8(bytes);
    PrefsScanner scan(text);
    QHash<QString, QVariant> prefs;
    while (!scan.atEnd()) {
        // atEnd() has already skipped space and comments, so this is the line where the statement
        // starts, even if it breaks off further down.
        const int line = scan.line();
        if (!scan.take(u"user_pref") && !scan.take(u"pref")) {
            *error = lineError(line, QStringLiteral("not a user_pref line"));
            return std::nullopt;
        }
        std::optional<QString> name;
        std::optional<QVariant> value;
        // The order of the conditions is the grammar: each one consumes its token, and the first
        // failure drops the whole result. A name that occurs again replaces the earlier value.
        if (!scan.take(u"(") || !(name = scan.string()) || !scan.take(u",") ||
            !(value = scan.value()) || !scan.take(u")") || !scan.take(u";")) {
            *error = lineError(line, QStringLiteral("a user_pref line that does not parse"));
            return std::nullopt;
        }
        prefs.insert(*name, *value);
    }
    return prefs;
}

QString expandPath(const QString& path, const QString& home,
                   const QHash<QString, QString>& environment)
{
    QString p = path;
    // ~bob/x is not expanded; it ends up as a relative path below the home folder.
    if (p == u'~' || p.startsWith(QLatin1String("~/")))
        p = home + p.mid(1);
    QString out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p.at(i) != u'$' || i + 1 >= p.size()) {
            out += p.at(i);
            continue;
        }
        const bool braced = p.at(i + 1) == u'{';
        qsizetype start = i + (braced ? 2 : 1);
        qsizetype end = start;
        while (end < p.size() && (p.at(end).isLetterOrNumber() || p.at(end) == u'_'))
            ++end;
        const bool closed = !braced || (end < p.size() && p.at(end) == u'}');
        const QString name = p.mid(start, end - start);
        // Only the '$' is copied; the following rounds copy the rest as plain text, so ${NAME}
        // stays whole when NAME is not set. A variable set to an empty text is replaced by
        // nothing.
        if (name.isEmpty() || !closed || !environment.contains(name)) {
            out += p.at(i);
            continue;
        }
        out += environment.value(name);
        // Leaves i on the last character used, since the loop adds one: for $A/b that is 1, for
        // ${A}/b it is 3. The inserted value is not scanned again for '$'.
        i = braced ? end : end - 1;
    }
    return QDir::cleanPath(QDir(home).absoluteFilePath(out));
}

} // namespace ConfigText
