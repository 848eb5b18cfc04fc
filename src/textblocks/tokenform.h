#pragma once

// The token form of a template with its formats, as the column editor and its delegates show
// it ("%n" <-> "<Name>" with the token in a colour of its own). Needs the GUI library for the
// formats; the plain conversion of TextBlockManager needs none.

#include "textblocks/attributedstring.h"

class TextBlockManager;

namespace TokenForm {

// reverse false: the token form of a template, each token in the token colour (the
// selected-text colour when the default attributes carry it, else the link colour).
// reverse true: the template read back from a token form, without formats.
AttributedString
attributedDescriptionForString(const TextBlockManager& blocks, const QString& string, bool reverse,
                               const QTextCharFormat& defaultAttributes = QTextCharFormat());

} // namespace TokenForm
