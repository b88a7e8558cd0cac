/*
 * Turns scope names into scopes and back; matching is exact, so "Main" gives nullopt rather than
 * the whole text.
 */
#include "query/scope.h"

namespace nadr {

std::optional<Scope> ScopeFromName(std::string_view name) {
  if (name == "whole") return Scope::kWhole;
  if (name == "main") return Scope::kMain;
  if (name == "notes") return Scope::kNotes;
  return std::nullopt;
}

std::string_view ScopeName(Scope scope) {
  return scope == Scope::kMain ? "main" : scope == Scope::kNotes ? "notes" : "whole";
}

}  // namespace nadr
