#pragma once
// The search command's checks and its run over the core, without widgets:
// the query text as the panel takes it, the order of its refusals, the
// search itself and the summary line. No Qt.

#include "data/contents.h"
#include "data/index.h"
#include "data/resultrows.h"
#include "data/search.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSearchQuery {
public:
    enum class Check {
        Ok,
        NoRange, // no search range chosen, or one that is not in the record table
        Empty, // nothing typed
        Refused, // the parser refuses a character (letters, digits, other ASCII)
        Syntax, // an operator it cannot understand ("-" or NEAR without its keywords)
        // It can match nothing: a keyword made only of "*", "?" and
        // punctuation (which has no place in the index) where every
        // keyword must match, or every keyword so made.
        NoCharacter
    };

    // The range standing for the whole work ("全書" above the categories):
    // every document, each row labelled through the category covering it.
    static constexpr int kWholeWork = -1;

    // The messages of the refusals, UTF-8.
    static constexpr std::string_view kNoRangeMessage = "検索範囲をまた指定していません。";
    static constexpr std::string_view kEmptyMessage = "何かキーワードを入力して検索をして下さい。";
    static constexpr std::string_view kRefusedMessage =
        "このキーワードでは検索できません。キーワードに使えるのは漢字・かな、キーワードを区切る空白、"
        "「*」（300字までの隔たり）と「?」（任意の一字）だけです。英字・数字などの半角文字は使えません。";

    // Followed by the column and the parser's own words on what is wrong.
    static constexpr std::string_view kSyntaxMessage = "このキーワードの書き方は読めません。";

    // Where every keyword must meet under "and", by nadr::MatchUnit: the
    // panel's choices and the history's labels.
    static constexpr std::string_view kUnitCaptions[] = {"同じ頁に", "同じ巻に", "同じ書に"};

    static constexpr std::string_view kNoCharacterMessage =
        "このキーワードでは何も見つかりません。「*」「?」と句読点のほかに、漢字かかなを一字は入れて下さい。";

    // The typed text with every U+3000 turned into U+0020, so that
    // full-width and ordinary spaces separate keywords alike, and the
    // full-width "＊" into "*", a gap as "*" is ("？" is one character
    // already); "U+9F09", "&#x9F09;" and "&#40713;" are read as 鼉.
    static std::u16string Normalize(std::u16string_view typed);

    // The refusals before the query is read, in the command's order: the
    // range first, then an empty query. nRangeItem is the slot of the
    // range record; nRecordCount the size of the record table (slot 0 is
    // never a record); kWholeWork is always a range.
    static Check Validate(int nRangeItem, int nRecordCount, std::u16string_view query);
    // The refusals of the parsed query: a character the parser refuses, an
    // operator it cannot read, or a query that can match nothing.
    static Check CheckParsed(const nadr::Query& query);
    // What the window says of a refusal of CheckParsed: the command's
    // message, and for Refused and Syntax the column the parser names.
    static std::string RefusalMessage(Check check, const nadr::Query& query);

    // The rows of a search's result inside the range record's node. A
    // range record that is not in the node tree gives no rows; kWholeWork
    // gives a row for every document found.
    static nadr::ResultRowSet Rows(const nadr::ContentsTable& contents, int nRangeItem,
                                   const nadr::SearchResult& found);

    // "全部で %d 頁で、%d 箇所でした。"
    static std::string Summary(std::size_t nRows, std::uint64_t nHits);
};
