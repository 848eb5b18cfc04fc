#pragma once

// One card of a file edited on its own, so that a change costs what the card costs and not
// what the file does. A card whose bytes parse alone as one whole card (from its BEGIN line to
// past its END line, with nothing around it) reads the same alone as inside its file: the
// parser starts each card afresh and looks no further than its END line. Its rewrite, when it
// is again one whole card, can then be spliced between the untouched bytes before and after
// it, and the rest of the file reads as before without being parsed again.

#include "formats/vcard/vcardeditor.h"
#include "formats/vcard/vcardfile.h"

#include <optional>

namespace VCardSlice {

// The bytes [begin, end) of a file parsed alone; nullopt unless they are exactly one card.
std::optional<VCardFile> parseCard(const QByteArray& bytes, qsizetype begin, qsizetype end);

// Whether the rewrite of a card parsed alone is again exactly one card and what the editor's
// changes meant (VCardEditor::verify, which counts that card as the first).
bool verifyCard(const VCardEditor& editor, const VCardFile& rewritten, QString* why);

} // namespace VCardSlice
