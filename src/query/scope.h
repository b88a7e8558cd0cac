// What part of a page's text a search looks at and a result page marks.
// This is the one scope value of the program; the index files that serve a
// scope are named by IndexTypeOf (data/index.h), and nothing else maps it.
#pragma once

#include <optional>
#include <string_view>

namespace nadr {

// The values are those the reader keeps in its profile and history
// (0 whole text, 1 main text, 2 annotations).
enum class Scope { kWhole = 0, kMain = 1, kNotes = 2 };

// "whole", "main" and "notes", as nadr-cli names them.
std::optional<Scope> ScopeFromName(std::string_view name);
std::string_view ScopeName(Scope scope);

// A stored value (profile, history): 1 and 2 name their scopes, anything
// else is the whole text.
inline Scope ScopeFromValue(int value) {
  return value == 1 ? Scope::kMain : value == 2 ? Scope::kNotes : Scope::kWhole;
}

}  // namespace nadr
