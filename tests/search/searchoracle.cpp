/*
 * Finds keyword hits by brute force over texts held as maps from position to code point.
 * ParseOracleKeyword cuts a keyword at its stars into parts, and HitStarts finds the places of
 * each part and chains them within a limited distance. ReadingStarts first renumbers the text
 * without punctuation or notes, runs HitStarts on that and maps the starts back to the old
 * positions. A hit is counted by where its first part starts, however many ways the later parts
 * can follow.
 */
#include "search/searchoracle.h"

#include <algorithm>
#include <iterator>

namespace nadr::test {

namespace {

constexpr std::int64_t kGap = 300;

// The indexed code points: CJK blocks, compatibility ideographs, kana and
// the private-use area.
bool IsIndexed(std::uint32_t c) {
  // The last range reaches 0xFFFF, so a keyword keeps full-width marks such as 0xFF0C as
  // characters. Lone surrogates fall outside the ranges and are dropped.
  return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2A6DF) ||
         (c >= 0x2F800 && c <= 0x2FA1F) || (c >= 0x3042 && c <= 0x30F6) || (c >= 0xE000 && c <= 0xFFFF);
}

std::vector<std::uint32_t> CodePoints(const std::u16string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // For example, 0xD840 0xDC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000.
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00u));
      ++i;
    } else {
      out.push_back(u);
    }
  }
  return out;
}

}  // namespace

OracleKeyword ParseOracleKeyword(const std::u16string& keyword) {
  OracleKeyword k;
  // Split at stars; each raw part is a list of "?" places and characters.
  std::vector<std::vector<std::uint32_t>> raw(1);
  for (std::uint32_t c : CodePoints(keyword)) {
    if (c == '*')
      raw.emplace_back();
    else if (c == '?' || c == 0xFF1F)
      raw.back().push_back('?');
    else if (IsIndexed(c))
      raw.back().push_back(c);
  }
  std::uint32_t pendingQuestions = 0;  // "?" after the last indexed char seen
  for (const auto& part : raw) {
    OracleKeyword::Part p;
    std::uint32_t place = 0;
    std::uint32_t leading = 0;
    bool seen = false;
    for (std::uint32_t c : part) {
      if (c == '?') {
        if (!seen)
          ++leading;
        else
          ++place;
        continue;
      }
      if (!seen) {
        seen = true;
        place = 0;
      }
      p.chars.push_back({c, place});
      ++place;
    }
    if (!seen) {
      // A piece without characters, as a leading or doubled star leaves, makes no part. Its "?"
      // move on to the next one: A*?*B asks for one free place before B.
      pendingQuestions += leading;
      continue;
    }
    // A?*?B gives B two, one pending from A and one leading. On the first part the number has no
    // effect, since HitStarts reads it for later parts only.
    p.questionsBefore = pendingQuestions + leading;
    // "?" after the part's last char belong to the distance to the next part.
    pendingQuestions = place - (p.chars.back().offset + 1);
    k.parts.push_back(std::move(p));
  }
  return k;
}

// The arguments are not interchangeable: with groups {a, b} and {b, c}, keyword b does not match
// text c, but keyword c matches text b.
bool SearchOracle::Matches(std::uint32_t k, std::uint32_t t, bool variants) const {
  if (!variants) return k == t;
  for (std::size_t g = 0; g < m_groups.size(); ++g) {
    const auto& group = m_groups[g];
    if (std::find(group.begin(), group.end(), k) == group.end()) continue;
    // The first group that lists the keyword character decides.
    return std::find(group.begin(), group.end(), t) != group.end();
  }
  return k == t;
}

std::vector<std::uint32_t> SearchOracle::Starts(const OracleKeyword::Part& part, const OracleText& text,
                                                bool variants) const {
  std::vector<std::uint32_t> starts;
  for (const auto& [pos, c] : text) {
    bool ok = true;
    for (const auto& ch : part.chars) {
      // A "?" inside a part is not looked up: A?B at 10 needs 10 and 12, and 11 may be absent.
      auto it = text.find(pos + ch.offset);
      if (it == text.end() || !Matches(ch.codePoint, it->second, variants)) {
        ok = false;
        break;
      }
    }
    if (ok) starts.push_back(pos);
  }
  return starts;
}

std::uint32_t SearchOracle::Count(const OracleKeyword& keyword, const OracleText& text, bool variants) const {
  return static_cast<std::uint32_t>(HitStarts(keyword, text, variants).size());
}

bool IsOraclePunctuation(std::uint32_t c) {
  for (std::uint32_t p : {0xFF0Cu, 0xFF1Bu, 0xFF1Au, 0xFF01u, 0xFF08u, 0xFF09u, 0xFE30u, 0xFE50u, 0xFF1Fu})
    if (c == p) return true;
  return false;
}

namespace {

// `text` numbered without the positions of `whole` that `skip` names;
// rawOf gives each new position's old one.
template <class Skip>
OracleText Without(const OracleText& text, const OracleText& whole, Skip skip,
                   std::map<std::uint32_t, std::uint32_t>& rawOf) {
  OracleText out;
  std::uint32_t skipped = 0;
  for (const auto& [pos, c] : whole) {
    if (skip(pos, c)) {
      ++skipped;
      continue;
    }
    auto it = text.find(pos);
    // A position that only `text` lacks stays a hole, so the characters around it do not become
    // neighbours. A skipped one closes up: without position 1, position 3 becomes 2.
    if (it == text.end()) continue;
    out[pos - skipped] = it->second;
    rawOf[pos - skipped] = pos;
  }
  return out;
}

}  // namespace

std::vector<std::uint32_t> SearchOracle::ReadingStarts(const OracleKeyword& keyword, const OracleText& whole,
                                                       const OracleText& main, const OracleText& notes, int scope,
                                                       bool variants) const {
  bool holdsPunctuation = false;
  for (const auto& part : keyword.parts)
    for (const auto& ch : part.chars) holdsPunctuation = holdsPunctuation || IsOraclePunctuation(ch.codePoint);
  // A keyword that itself holds punctuation has to meet it in the text, so nothing is skipped as
  // punctuation then.
  auto punct = [&](std::uint32_t, std::uint32_t c) { return !holdsPunctuation && IsOraclePunctuation(c); };
  auto noteOrPunct = [&](std::uint32_t pos, std::uint32_t c) { return notes.count(pos) > 0 || punct(pos, c); };
  auto read = [&](const OracleText& text, auto skip) {
    std::map<std::uint32_t, std::uint32_t> rawOf;
    const OracleText renumbered = Without(text, whole, skip, rawOf);
    std::vector<std::uint32_t> starts;
    for (std::uint32_t s : HitStarts(keyword, renumbered, variants)) starts.push_back(rawOf.at(s));
    return starts;
  };
  if (scope == 1) return read(main, noteOrPunct);
  if (scope == 2) return read(notes, punct);
  // With A at 0, a note X at 1 and B at 2, AX is found in the whole text and AB in the main text.
  // A start found both ways is kept once.
  std::vector<std::uint32_t> a = read(whole, punct), b = read(main, noteOrPunct), both;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return both;
}

std::vector<std::uint32_t> SearchOracle::HitStarts(const OracleKeyword& keyword, const OracleText& text,
                                                   bool variants) const {
  // starts.back() below needs at least one part.
  if (keyword.parts.empty()) return {};
  std::vector<std::vector<std::uint32_t>> starts;
  for (const auto& part : keyword.parts) starts.push_back(Starts(part, text, variants));

  // Whether part i + 1 starting at b may follow part i starting at a.
  auto follows = [&](std::size_t i, std::uint32_t a, std::uint32_t b) {
    const auto& prev = keyword.parts[i];
    const auto& next = keyword.parts[i + 1];
    // Signed, so a b that lies too early gives a negative number instead of wrapping. With the
    // previous part's last character at 11 and no "?", b may be 12 to 312.
    std::int64_t free = std::int64_t{b} - (std::int64_t{a} + prev.chars.back().offset) - 1 - next.questionsBefore;
    return free >= 0 && free <= kGap;
  };

  // From the last part back: a start is alive when a chain through every
  // later part runs from it.
  std::vector<std::uint32_t> alive = starts.back();
  // A single part skips the loop, and all its starts are hits. Otherwise alive ends as those
  // starts of the first part that have a full chain.
  for (std::size_t i = keyword.parts.size() - 1; i-- > 0;) {
    std::vector<std::uint32_t> kept;
    for (std::uint32_t a : starts[i])
      if (std::any_of(alive.begin(), alive.end(), [&](std::uint32_t b) { return follows(i, a, b); })) kept.push_back(a);
    alive = std::move(kept);
  }
  return alive;
}

}  // namespace nadr::test
