// The token form of templates ("%n" <-> "<Name>") and the formatter the editors use. A
// template without angle brackets comes back unchanged from its token form; the formats of a
// token form never overlap and stay inside the text.

#include "textblocks/textblockformatter.h"
#include "textblocks/textblockmanager.h"
#include "textblocks/tokenform.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "token form property broken: %s\n", what);
    std::abort();
}

void checkFormats(const AttributedString& s)
{
    qsizetype end = 0;
    for (const QTextLayout::FormatRange& r : s.formats()) {
        if (r.start < end || r.length <= 0 || r.start + r.length > s.string().size())
            fail("format ranges overlap or leave the text");
        end = r.start + r.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Locale names and palettes want an application object, as in the program.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextBlockManager& manager = TextBlockManager::sharedTextBlockManager();
    const AttributedString tokens = TokenForm::attributedDescriptionForString(manager, text, false);
    checkFormats(tokens);
    const AttributedString back =
        TokenForm::attributedDescriptionForString(manager, tokens.string(), true);
    checkFormats(back);
    if (!back.formats().isEmpty())
        fail("a template read back carries formats");
    if (!text.contains(u'<') && !text.contains(u'>') && back.string() != text) {
        std::fprintf(stderr, "%s\n%s\n%s\n", qPrintable(text), qPrintable(tokens.string()),
                     qPrintable(back.string()));
        fail("a template does not come back from its token form");
    }

    const TextBlockFormatter formatter;
    QVariant value;
    formatter.getObjectValue(&value, tokens.string());
    (void)formatter.attributedStringForObjectValue(value, QTextCharFormat());
    (void)formatter.stringForObjectValue(value);
    QString partial = text;
    TextRange range{0, text.size()};
    formatter.isPartialStringValid(&partial, &range, text, TextRange{});
    return 0;
}
