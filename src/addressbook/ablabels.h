#pragma once

// Labels of multi-value entries in the user's language: the standard labels (abtypes.h) are
// translated, Apple-style "_$!<Name>!$_" labels show their inner name, free text shows as is.

#include <QString>

QString ABLocalizedPropertyOrLabel(const QString& labelOrProperty);
