// The rewriter's two promises. A write without changes gives back the file byte for byte.
// Setting one flag of a card changes that flag's line only: afterwards the file holds the same
// cards, every other line of every card has the same bytes (and so reads back the same), and
// the card holds the flag with the value set. The save path's own check (VCardEditor::verify)
// must accept every rewrite that keeps these promises and refuse every other. A writable card
// parses alone (VCardSlice), and when its own check accepts the flag set in it alone, the
// file's check accepts the same rewrite, which is the card's spliced back between the bytes
// around it: a save that edits only the changed cards writes what the whole file's edit would.

#include "formats/vcard/vcardcontacteditor.h"
#include "formats/vcard/vcardeditor.h"
#include "formats/vcard/vcardfile.h"
#include "formats/vcard/vcardslice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray Flag = "X-QUILLMERE-ACTIVE";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "rewriter property broken: %s\n", what);
    std::abort();
}

// True when the lines other than the flag's are byte for byte those of the original card.
bool othersUnchanged(const VCardFile& before, const VCard& a, const VCardFile& after,
                     const VCard& b)
{
    QList<QByteArrayView> was, is;
    for (const VCardLine& l : a.lines)
        if (l.malformed || !l.isNamed(Flag))
            was.append(before.lineBytes(l));
    for (const VCardLine& l : b.lines)
        if (l.malformed || !l.isNamed(Flag))
            is.append(after.lineBytes(l));
    return was == is;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VCardFile file = VCardFile::parse(bytes);
    if (VCardEditor(file).result() != bytes)
        fail("a write without changes is not byte-identical");

    for (int index = 0; index < file.cards().size() && index < 4; ++index) {
        VCardEditor editor(file);
        VCardContactEditor contact(editor, index);
        const bool writable = file.cards().at(index).isWritable();
        if (contact.setExtension(Flag, QStringLiteral("0")) != writable)
            fail("a card is refused although writable, or changed although not");
        if (!writable)
            continue;
        const QByteArray result = editor.result();
        const VCardFile rewritten = VCardFile::parse(result);
        QString why;
        const bool accepted = editor.verify(rewritten, &why);

        bool kept = rewritten.cards().size() == file.cards().size();
        for (int c = 0; kept && c < file.cards().size(); ++c)
            kept = othersUnchanged(file, file.cards().at(c), rewritten, rewritten.cards().at(c));
        if (kept) {
            const VCard& card = rewritten.cards().at(index);
            const VCardContact read = VCardContact::read(rewritten, card);
            const VCardExtension* flag = read.extension(Flag);
            kept = card.isWritable() && flag && flag->value == QStringLiteral("0");
        }
        if (kept != accepted) {
            std::fprintf(stderr, "verify: %s\n", qPrintable(why));
            fail(kept ? "the check refuses a sound rewrite" : "the check lets a bad rewrite pass");
        }

        const VCard& card = file.cards().at(index);
        const std::optional<VCardFile> alone = VCardSlice::parseCard(bytes, card.begin, card.end);
        if (!alone)
            fail("a writable card does not parse alone");
        VCardEditor one(*alone);
        VCardContactEditor(one, 0).setExtension(Flag, QStringLiteral("0"));
        if (VCardSlice::verifyCard(one, VCardFile::parse(one.result()), &why) &&
            (!accepted ||
             bytes.first(card.begin) + one.result() + bytes.sliced(card.end) != result))
            fail("a card edited alone gives another file than the whole file's edit");
    }
    return 0;
}
