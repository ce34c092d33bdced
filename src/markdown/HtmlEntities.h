#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>

// Character references as CommonMark decodes them inside text and link targets.
namespace HtmlEntities {
// The code points of a named reference (its name without "&" and ";"); the second is 0 for a
// single code point. nullopt for a name HTML does not define.
std::optional<std::pair<char32_t, char32_t>> named(std::string_view name);

// One whole reference as written, "&name;", "&#65;" or "&#x41;". A number that is 0, a surrogate
// or past U+10FFFF gives U+FFFD; an unknown name gives the reference as written.
QString decode(QByteArrayView reference);
}
