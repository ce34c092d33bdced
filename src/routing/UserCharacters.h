#pragma once

#include <QString>

// How many characters a person sees in a text (grapheme clusters). Routing measures every
// message of a history on each decision, so plain ASCII, one character per unit, is counted
// without the break iterator.
namespace UserCharacters {
qsizetype count(const QString& text);
}
