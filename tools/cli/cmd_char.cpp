// nadr-cli char CHARS... [--json]: what the Unihan database says about each
// character, and how often it occurs in the data set when one opens.
// nadr-cli chars --radical R [--strokes S] [--json]: the characters filed
// under a Kangxi radical, those found in the data set first.

#include <iostream>
#include <memory>
#include <optional>

#include "cli.h"
#include "text/codeconverter.h"
#include "data/charcount.h"
#include "data/libraryindex.h"
#include "unihan/codepointnotation.h"
#include "unihan/radicallist.h"
#include "unihan/unihan.h"

namespace nadr::cli {
namespace {

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(c, out);
  return out;
}

// The characters of the arguments, code-point notations read as characters.
std::vector<char32_t> CharactersOf(const std::vector<std::string>& args) {
  // Keeps the order typed and any repeats, so a character given twice is reported twice. An
  // argument mixing both forms is split too: "U+9F09人" expands to 鼉人 and yields two entries. An
  // empty argument adds nothing, which is how the result can be empty although CHARS is required.
  std::vector<char32_t> out;
  for (const std::string& arg : args) {
    std::string text = ExpandCodePointNotation(arg);
    for (std::size_t pos = 0; pos < text.size();) {
      Utf8Read r = NextUtf8(text, pos);
      out.push_back(r.codePoint);
      // The step is the byte length just read, 3 for 鼉; the loop ends only because each read moves
      // forward by at least one byte.
      pos += static_cast<std::size_t>(r.bytes);
    }
  }
  return out;
}

// Counts occurrences in the whole text of the data set (of every member of
// a library), when it opens; a missing data set leaves the counts out (the
// character data stands alone).
class OccurrenceCounter {
 public:
  // A failed open is never fatal here. It is mentioned on stderr only when the user named a data
  // set with --data; a default folder that does not open is passed over silently. Either way
  // m_indexes stays null, and that null is what Count and Indexes report.
  OccurrenceCounter(const Context& ctx, bool dataGiven) {
    Status s = m_library.Open(ctx.dataDir, format::kWholeText, ctx.xorOverride);
    if (s.ok()) m_indexes = std::make_unique<IndexSet>(m_library);
    if (!s.ok() && dataGiven) PrintError("note: occurrences left out: " + s.message());
  }
  // No value means that no data set is open, while 0 means the character was looked for and not
  // found. The printers rely on the difference: 0 is printed, no value leaves the count out.
  std::optional<std::uint64_t> Count(char32_t c) const {
    if (!m_indexes) return std::nullopt;
    return CountCharacter(*m_indexes, c);
  }
  // The open indexes, or null.
  const IndexSet* Indexes() const { return m_indexes.get(); }

 private:
  // Declared before m_indexes, which is built from it: members are destroyed in reverse order, so
  // the index set goes first.
  CLibraryIndex m_library;
  std::unique_ptr<IndexSet> m_indexes;
};

// Returns the shared table, which the caller does not own, or null once the error has been
// printed; callers then just return kExitData.
const CharTable* LoadTable() {
  Status status;
  const CharTable& table = SharedCharTable(&status);
  if (!status.ok()) {
    PrintError("cannot read the Unihan database: " + status.message());
    return nullptr;
  }
  return &table;
}

// JSON keys indexed by field number, as info.fields is, so the order has to follow CharField. The
// same holds for kLabels in PrintCharText.
const char* const kFieldNames[kCharFieldCount] = {"mandarin",   "cantonese",   "japaneseOn", "japaneseKun", "korean",
                                                  "definition", "traditional", "simplified", "semantic",    "zVariant"};

// Turns a run of characters into an array with one string each: "鼍黾" becomes ["鼍","黾"], and empty
// text becomes []. A nonzero position marks every element but the first, which puts the commas
// between them.
std::string JsonChars(const std::string& utf8) {
  std::string out = "[";
  for (std::size_t pos = 0; pos < utf8.size();) {
    Utf8Read r = NextUtf8(utf8, pos);
    if (pos) out += ",";
    out += JsonString(utf8.substr(pos, static_cast<std::size_t>(r.bytes)));
    pos += static_cast<std::size_t>(r.bytes);
  }
  return out + "]";
}

// Rests on the order of CharField: every field from kTraditionalVariant on counts as a variant and
// is printed in JSON as an array of characters, so a field added after it would be too.
bool IsVariant(int field) { return field >= static_cast<int>(CharField::kTraditionalVariant); }

// Appends one object to `out`. Data that is lacking leaves its key out instead of giving an empty
// value, so a character unknown to the database has only its character, code point and, with a
// data set open, count.
void PrintCharJson(const CharTable& table, const CharInfo& info, bool known, std::optional<std::uint64_t> count,
                   std::string& out) {
  out += "{\"char\":" + JsonString(Utf8Of(info.codePoint)) + ",\"codepoint\":\"" + CodePointName(info.codePoint) + "\"";
  if (known) {
    for (int f = 0; f < kCharFieldCount; ++f) {
      if (info.fields[f].empty()) continue;
      out += ",\"" + std::string(kFieldNames[f]) + "\":";
      out += IsVariant(f) ? JsonChars(info.fields[f]) : JsonString(info.fields[f]);
    }
    const RadicalStrokes& rs = info.radicalStrokes;
    // Radical 0 means none is recorded. Residual strokes are printed whenever there is a radical,
    // because 0 is a real value there: 黽 is radical 205 with 0 more strokes. A total of 0 is
    // treated as absent.
    if (rs.radical) {
      out += ",\"radical\":" + std::to_string(rs.radical);
      // A zero result means there is no character to show; the radical's number then stands alone.
      if (char32_t r = table.RadicalCharacter(rs.radical, rs.simplifiedRadical))
        out += ",\"radicalChar\":" + JsonString(Utf8Of(r));
      if (rs.simplifiedRadical) out += ",\"simplifiedRadical\":true";
      out += ",\"residualStrokes\":" + std::to_string(rs.residualStrokes);
    }
    if (rs.totalStrokes) out += ",\"totalStrokes\":" + std::to_string(rs.totalStrokes);
  }
  if (count) out += ",\"count\":" + std::to_string(*count);
  out += "}";
}

void PrintCharText(const CharTable& table, const CharInfo& info, bool known, std::optional<std::uint64_t> count,
                   std::string& out) {
  out += Utf8Of(info.codePoint) + "\t" + CodePointName(info.codePoint) + "\n";
  if (!known) out += "  (not in the Unihan database)\n";
  static const char* const kLabels[kCharFieldCount] = {
      "Mandarin",   "Cantonese",   "Japanese on", "Japanese kun",      "Korean",
      "definition", "traditional", "simplified",  "semantic variants", "Z-variants"};
  for (int f = 0; known && f < kCharFieldCount; ++f) {
    if (info.fields[f].empty()) continue;
    out += "  " + std::string(kLabels[f]) + ": " + info.fields[f] + "\n";
    // Radical and strokes are printed in the definition's turn so that they come between it and
    // the variants. For 鼉, with radical 205, 12 residual and 25 total strokes, the lines read
    // "radical: 205 黽 + 12" and "strokes: 25".
    if (f == static_cast<int>(CharField::kDefinition)) {
      const RadicalStrokes& rs = info.radicalStrokes;
      if (rs.radical) {
        out += "  radical: " + std::to_string(rs.radical) + (rs.simplifiedRadical ? "'" : "");
        if (char32_t r = table.RadicalCharacter(rs.radical, rs.simplifiedRadical)) out += " " + Utf8Of(r);
        out += " + " + std::to_string(rs.residualStrokes) + "\n";
      }
      if (rs.totalStrokes) out += "  strokes: " + std::to_string(rs.totalStrokes) + "\n";
    }
  }
  // Cannot repeat the lines from the loop: an empty definition is skipped there before its radical
  // branch is reached.
  if (known && info.Field(CharField::kDefinition).empty() && info.radicalStrokes.radical) {
    // No definition line to hang the radical on: print it here.
    const RadicalStrokes& rs = info.radicalStrokes;
    out += "  radical: " + std::to_string(rs.radical) + " + " + std::to_string(rs.residualStrokes) + "\n";
    if (rs.totalStrokes) out += "  strokes: " + std::to_string(rs.totalStrokes) + "\n";
  }
  if (count) out += "  occurrences: " + std::to_string(*count) + "\n";
}

// The checks run from cheap to costly: no characters is a usage error before the database is read,
// and an unreadable database ends the command before the data set is opened. Output is gathered in
// one string and written last, so these early returns leave stdout empty.
int RunChar(const Context& ctx, bool dataGiven, const std::vector<std::string>& args, bool json) {
  std::vector<char32_t> chars = CharactersOf(args);
  if (chars.empty()) {
    PrintError("char: no character given");
    return kExitUsage;
  }
  const CharTable* table = LoadTable();
  if (!table) return kExitData;
  OccurrenceCounter counter(ctx, dataGiven);
  std::string out = json ? "{\"chars\":[" : "";
  for (std::size_t i = 0; i < chars.size(); ++i) {
    CharInfo info;
    bool known = table->Find(chars[i], info);
    // Set whether or not the character was found, because the printers take the code point from
    // `info` and unknown characters are printed too.
    info.codePoint = chars[i];
    if (json) {
      if (i) out += ",";
      PrintCharJson(*table, info, known, counter.Count(chars[i]), out);
    } else {
      PrintCharText(*table, info, known, counter.Count(chars[i]), out);
    }
  }
  if (json) out += "]}\n";
  std::cout << out;
  return kExitOk;
}

// `strokes` is -1 for no limit. The radical can only be checked once the table is loaded, since it
// may be given as a character, so an unreadable database is reported before a bad radical.
int RunChars(const Context& ctx, bool dataGiven, const std::string& radicalText, int strokes, bool json) {
  const CharTable* table = LoadTable();
  if (!table) return kExitData;
  int radical = RadicalOfText(*table, radicalText);
  if (radical == 0) {
    PrintError("chars: --radical " + radicalText +
               ": not a Kangxi radical (give its number 1 to 214 or its character, such as 205 or 黽)");
    return kExitUsage;
  }
  OccurrenceCounter counter(ctx, dataGiven);
  // The index set may be null; the rows then carry no counts. Rows are printed below in the order
  // they are returned.
  const std::vector<RadicalCharCount> rows = ListRadicalCharacters(*table, radical, strokes, counter.Indexes());

  std::string radicalChar = Utf8Of(table->RadicalCharacter(radical));
  std::string out;
  if (json) {
    out = "{\"radical\":" + std::to_string(radical) + ",\"radicalChar\":" + JsonString(radicalChar) + ",\"chars\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const RadicalCharCount& r = rows[i];
      if (i) out += ",";
      out += "{\"char\":" + JsonString(Utf8Of(r.member.codePoint)) + ",\"codepoint\":\"" +
             CodePointName(r.member.codePoint) + "\",\"residualStrokes\":" + std::to_string(r.member.residualStrokes);
      if (r.member.totalStrokes) out += ",\"totalStrokes\":" + std::to_string(r.member.totalStrokes);
      if (r.count) out += ",\"count\":" + std::to_string(*r.count);
      out += "}";
    }
    out += "]}\n";
  } else {
    out =
        "radical " + std::to_string(radical) + " " + radicalChar + ": " + std::to_string(rows.size()) + " characters\n";
    // Unlike the JSON form, a row prints a total of 0, which keeps the columns in place. The
    // optional count comes last, so leaving it out shifts nothing. 鼉 shows +12, then 25.
    for (const RadicalCharCount& r : rows) {
      out += Utf8Of(r.member.codePoint) + "\t" + CodePointName(r.member.codePoint) + "\t+" +
             std::to_string(r.member.residualStrokes) + "\t" + std::to_string(r.member.totalStrokes);
      if (r.count) out += "\t" + std::to_string(*r.count);
      out += "\n";
    }
  }
  std::cout << out;
  return kExitOk;
}

}  // namespace

Command RegisterChar(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand(
      "char", "what the Unihan database says about characters: readings, definition, radical, strokes, variants");
  // Held by shared pointers copied into the callback: CLI11 writes to them while parsing, after
  // this function has returned.
  auto args = std::make_shared<std::vector<std::string>>();
  auto json = std::make_shared<bool>(false);
  sub->add_option("CHARS", *args, "characters; U+9F09 and &#x9F09; stand for 鼉")->required();
  sub->add_flag("--json", *json, "print one JSON object");
  // get_option throws when the option does not exist, hence the need to register --data first. Its
  // count is read inside the callback, because it is known only after parsing.
  CLI::Option* dataOption = app.get_option("--data");
  return {sub, [&ctx, args, json, dataOption] { return RunChar(ctx, dataOption->count() > 0, *args, *json); }};
}

Command RegisterChars(CLI::App& app, Context& ctx) {
  auto* sub = app.add_subcommand("chars", "the characters filed under a Kangxi radical, those in the data set first");
  auto radical = std::make_shared<std::string>();
  // -1 stands for no --strokes. The range check keeps it from being typed, while 0 remains a real
  // choice: characters with no strokes beyond the radical.
  auto strokes = std::make_shared<int>(-1);
  auto json = std::make_shared<bool>(false);
  sub->add_option("--radical", *radical, "the radical: its number (1 to 214) or its character")->required();
  sub->add_option("--strokes", *strokes, "only characters with this many strokes beyond the radical")
      ->check(CLI::Range(0, 99));
  sub->add_flag("--json", *json, "print one JSON object");
  CLI::Option* dataOption = app.get_option("--data");
  return {sub, [&ctx, radical, strokes, json, dataOption] {
            return RunChars(ctx, dataOption->count() > 0, *radical, *strokes, *json);
          }};
}

}  // namespace nadr::cli
