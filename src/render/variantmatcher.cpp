#include "render/variantmatcher.h"

#include <algorithm>
#include <array>
#include <set>

#include "text/codeconverter.h"
#include "query/query.h"
#include "render/keywordmarker.h"
#include "render/hitmarker.h"

namespace nadr {

namespace {

std::u16string_view UpToNul(std::u16string_view text) {
  std::size_t nul = text.find(u'\0');
  return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

// The alternatives of one character: its group's members in group order, or
// the character alone.
std::vector<std::uint32_t> AlternativesOf(const VariantTable& table, std::uint32_t codePoint) {
  int g = table.GroupOf(codePoint);
  if (g < 0) return {codePoint};
  return table.Groups()[static_cast<std::size_t>(g)];
}

std::u16string Utf16Of(std::uint32_t codePoint) {
  std::u16string units;
  AppendUtf16(codePoint, units);
  return units;
}

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b, std::uint64_t cap) {
  if (a == 0 || b == 0) return 0;
  if (a > cap || b > cap || a > (cap + 1) / b) return cap + 1;
  return std::min(a * b, cap + 1);
}

// --- way 3: literals of character classes -------------------------------

// One literal whose characters each accept any of their variant forms
// (as UTF-8; distinct characters never share a prefix, so at most one form
// matches at a place).
struct VariantSeg {
  int type = Seg::kLeading;
  std::size_t count = 0;
  std::vector<std::vector<std::string>> classes;
  std::array<bool, 256> lead{};  // first bytes of the first character's forms
};

class VariantPattern {
 public:
  std::vector<VariantSeg> segs;

  std::size_t Size() const { return segs.size(); }
  int Type(std::size_t i) const { return segs[i].type; }
  std::size_t Count(std::size_t i) const { return segs[i].count; }

  LiteralFound Find(std::size_t i, std::string_view text, std::size_t from) const {
    const VariantSeg& seg = segs[i];
    for (std::size_t pos = from; pos < text.size(); ++pos) {
      if (!seg.lead[static_cast<unsigned char>(text[pos])]) continue;
      std::size_t at = pos;
      bool matched = true;
      for (const std::vector<std::string>& forms : seg.classes) {
        auto it = std::find_if(forms.begin(), forms.end(), [&](const std::string& form) {
          return !form.empty() && text.substr(at).starts_with(form);
        });
        if (it == forms.end()) {
          matched = false;
          break;
        }
        at += it->size();
      }
      if (matched) return {pos, at - pos};
    }
    return {};
  }
};

// One unit of a keyword for the variant matcher.
struct Token {
  enum Kind { kChar, kStar, kAny } kind = kChar;
  std::vector<std::string> forms;  // kChar: the UTF-8 forms
  std::uint32_t key = 0;           // identifies the character's class
};

std::vector<Token> Tokenize(const VariantTable& table, std::u16string_view keyword) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < keyword.size();) {
    CodePointRead r = NextCodePoint(keyword, i);
    i += static_cast<std::size_t>(r.units);
    // A high surrogate that ends the keyword converts to nothing.
    if (i == keyword.size() && r.units == 1 && r.codePoint >= 0xD800 && r.codePoint <= 0xDBFF) break;
    Token t;
    if (r.codePoint == '*') {
      t.kind = Token::kStar;
      t.key = 0xFFFFFFF0u;
    } else if (r.codePoint == '?') {
      t.kind = Token::kAny;
      t.key = 0xFFFFFFF1u;
    } else {
      int g = table.GroupOf(r.codePoint);
      t.key = g < 0 ? r.codePoint : 0x80000000u + static_cast<std::uint32_t>(g);
      for (std::uint32_t alternative : AlternativesOf(table, r.codePoint)) {
        std::string form;
        Utf16ToUtf8(Utf16Of(alternative), form, kUtf16Lenient);
        if (!form.empty() && std::find(t.forms.begin(), t.forms.end(), form) == t.forms.end())
          t.forms.push_back(std::move(form));
      }
      if (t.forms.empty()) continue;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// The same compilation as ParsePattern and ParsePiece, over
// characters instead of bytes.
VariantPattern CompileVariantPattern(const std::vector<Token>& tokens) {
  VariantPattern pattern;
  std::vector<VariantSeg>& segs = pattern.segs;
  std::size_t stretch = 0;
  while (stretch < tokens.size()) {
    std::size_t star = stretch;
    while (star < tokens.size() && tokens[star].kind != Token::kStar) ++star;
    if (star != stretch) {
      segs.push_back(VariantSeg{stretch == 0 ? Seg::kLeading : Seg::kFloating, 0, {}});
      std::size_t gap = 1;
      std::size_t pos = stretch;
      while (pos < star) {
        std::size_t mark = pos;
        while (mark < star && tokens[mark].kind != Token::kAny) ++mark;
        if (mark != pos) {
          for (std::size_t t = pos; t < mark; ++t) segs.back().classes.push_back(tokens[t].forms);
          segs.back().count = gap;
          segs.push_back(VariantSeg{Seg::kFixedGap, 0, {}});
          gap = 1;
        } else {
          ++gap;
        }
        pos = mark < star ? mark + 1 : star;
      }
      segs.pop_back();
    }
    stretch = star < tokens.size() ? star + 1 : star;
  }
  for (VariantSeg& seg : segs)
    for (const std::string& form : seg.classes.front()) seg.lead[static_cast<unsigned char>(form[0])] = true;
  return pattern;
}

}  // namespace

std::uint64_t CountVariantForms(const VariantTable& table, std::u16string_view query, std::uint64_t cap) {
  std::uint64_t count = 1;
  for (std::size_t i = 0; i < query.size();) {
    CodePointRead r = NextCodePoint(query, i);
    i += static_cast<std::size_t>(r.units);
    int g = table.GroupOf(r.codePoint);
    std::uint64_t n = g < 0 ? 1 : table.Groups()[static_cast<std::size_t>(g)].size();
    count = SaturatingProduct(count, n, cap);
  }
  return count;
}

bool VariantKeywordList(const VariantTable& table, std::u16string_view query, std::u16string& list) {
  query = UpToNul(query);
  // Every form must cut into the same keywords as the query: a separator's
  // forms are separators, no other character has a form holding a
  // separator or U+0000 (which would end the joined string).
  for (std::size_t i = 0; i < query.size();) {
    CodePointRead r = NextCodePoint(query, i);
    i += static_cast<std::size_t>(r.units);
    if (table.GroupOf(r.codePoint) < 0) continue;
    const bool separator = r.units == 1 && IsKeywordSeparator(static_cast<char16_t>(r.codePoint));
    for (std::uint32_t alternative : AlternativesOf(table, r.codePoint)) {
      std::u16string units = Utf16Of(alternative);
      if (separator) {
        if (units.size() != 1 || !IsKeywordSeparator(units[0])) return false;
      } else if (std::any_of(units.begin(), units.end(), [](char16_t u) { return u == 0 || IsKeywordSeparator(u); })) {
        return false;
      }
    }
  }

  std::vector<std::u16string_view> keywords = SplitKeywords(query);
  std::uint64_t total = 0;
  for (std::u16string_view keyword : keywords) {
    total += CountVariantForms(table, keyword, kMaxVariantKeywordForms);
    if (total > kMaxVariantKeywordForms) return false;
  }

  // The joined expansion varies the last character fastest, so the first
  // form holds the first form of every keyword, and keyword j's other forms
  // first appear, one by one, before any later form of keyword j - 1.
  std::vector<std::vector<std::u16string>> forms;
  forms.reserve(keywords.size());
  for (std::u16string_view keyword : keywords) forms.push_back(table.ExpandVariants(keyword));
  list.clear();
  auto add = [&list](const std::u16string& form) {
    if (!list.empty()) list += u' ';
    list += form;
  };
  for (const auto& keywordForms : forms) add(keywordForms.front());
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    for (std::size_t t = 1; t < it->size(); ++t) add((*it)[t]);
  return true;
}

int MakeExpandedHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                        std::u16string_view query, int scope) {
  std::vector<std::u16string> forms = table.ExpandVariants(UpToNul(query));
  std::u16string joined;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i > 0) joined += u' ';
    joined += forms[i];
  }
  return MakeKeywordHitPage(page, cellParity, joined, scope, out);
}

int MakeMatchedHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                       std::u16string_view query, int scope) {
  std::string current(page);
  int anchor = 0;
  // Keywords that are variant forms of each other ("國" and "国") make the
  // same matcher; the plain rule would find all their forms already applied.
  std::set<std::u32string> done;
  for (std::u16string_view keyword : SplitKeywords(UpToNul(query))) {
    std::vector<Token> tokens = Tokenize(table, keyword);
    std::u32string key;
    for (const Token& t : tokens) key += static_cast<char32_t>(t.key);
    if (!done.insert(key).second) continue;
    const VariantPattern pattern = CompileVariantPattern(tokens);
    out.clear();
    RebuildPage(current, out, cellParity, scope,
                [&](std::size_t, const FilterItem& run, bool markIt, std::string& text) {
                  if (markIt)
                    MarkMatches(pattern, run.text, text, anchor);
                  else
                    text.append(run.text);
                });
    current.assign(out.begin(), out.end());
  }
  return anchor;
}

int MakeVariantHitPage(std::string_view page, int cellParity, const VariantTable& table, std::vector<char>& out,
                       std::u16string_view query, int scope, VariantPath* path) {
  query = UpToNul(query);
  VariantPath chosen = VariantPath::kMatcher;
  std::u16string list;
  if (VariantKeywordList(table, query, list)) {
    chosen = VariantPath::kPerKeyword;
  } else {
    std::uint64_t combinations = CountVariantForms(table, query, kMaxVariantCombinations);
    if (combinations <= kMaxVariantCombinations && combinations * (query.size() + 1) <= kMaxVariantExpansionUnits)
      chosen = VariantPath::kExpanded;
  }
  if (path) *path = chosen;
  switch (chosen) {
    case VariantPath::kPerKeyword:
      return MakeKeywordHitPage(page, cellParity, list, scope, out);
    case VariantPath::kExpanded:
      return MakeExpandedHitPage(page, cellParity, table, out, query, scope);
    case VariantPath::kMatcher:
      break;
  }
  return MakeMatchedHitPage(page, cellParity, table, out, query, scope);
}

}  // namespace nadr
