#pragma once

// The "mailto:" link that starts a message to one address. The address is percent-encoded
// whole, so that whatever it holds (?, &, %, commas, line breaks, blanks) stays part of that one
// address and can add neither headers nor recipients.

#include <QString>
#include <QUrl>

QUrl mailtoUrl(const QString& address);
