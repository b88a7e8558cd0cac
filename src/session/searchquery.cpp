/*
 * Takes a search command from typed text to result rows and a summary line. Normalize prepares the
 * text, Validate checks range and text before parsing, CheckParsed judges the parsed query, and
 * RefusalMessage words the refusals of both. Rows then places the found documents in the contents
 * tree. No state is kept between the calls: what each needs comes in as arguments.
 */
#include "session/searchquery.h"

#include "data/search.h"
#include "text/charclass.h"
#include "text/codeconverter.h"
#include "unihan/codepointnotation.h"

#include <algorithm>

#include <span>

std::u16string CSearchQuery::Normalize(std::u16string_view typed)
{
    // A character that cannot be typed may be given by its code point.
    std::u16string query = nadr::Utf8ToUtf16(nadr::ExpandCodePointNotation(nadr::Utf16ToUtf8(typed)));
    // Runs after the expansion, so that a U+3000 or U+FF0A which the expansion yields is replaced
    // as well.
    for (char16_t& unit : query)
        if (unit == u'\u3000')
            unit = u' ';
        else if (unit == u'\uFF0A')
            unit = u'*';
    return query;
}

CSearchQuery::Check CSearchQuery::CheckParsed(const nadr::Query& query)
{
    switch (query.check) {
    case nadr::QueryCheck::kEmpty:
        return Check::Empty;
    case nadr::QueryCheck::kRefused:
        return Check::Refused;
    case nadr::QueryCheck::kSyntax:
        return Check::Syntax;
    case nadr::QueryCheck::kOk:
        break;
    }
    // A keyword whose only characters are marks finds nothing either:
    // the index holds the text's characters, not its punctuation.
    std::size_t nEmpty = 0;
    // Counts the keywords without a single character the index could hold. One with no tokens at
    // all counts too, since none_of is true for an empty range.
    for (const nadr::Keyword& keyword : query.keywords)
        nEmpty += std::none_of(keyword.tokens.begin(), keyword.tokens.end(),
                               [](const nadr::QueryToken& token) {
                                   return token.kind == nadr::QueryToken::kChar &&
                                          !nadr::text::IsPunctuation(token.codePoint);
                               })
                      ? 1
                      : 0;
    // Punctuation alone may leave no keyword at all.
    const bool bNothing =
        query.keywords.empty() || (query.mode == nadr::MatchMode::kAll ? nEmpty > 0 : nEmpty == query.keywords.size());
    // With one such keyword out of two, kAll gives NoCharacter, as every keyword must match;
    // otherwise the other keyword can still find something and the query is Ok.
    return bNothing ? Check::NoCharacter : Check::Ok;
}

CSearchQuery::Check CSearchQuery::Validate(int nRangeItem, int nRecordCount, std::u16string_view query)
{
    // With a table of 10 slots, 1 to 9 pass, while 0 and 10 are refused.
    if (nRangeItem != kWholeWork && (nRangeItem <= 0 || nRangeItem >= nRecordCount))
        return Check::NoRange;
    if (query.empty())
        return Check::Empty;
    return Check::Ok;
}

std::string CSearchQuery::RefusalMessage(Check check, const nadr::Query& query)
{
    // The column is named only when the parser left a message; otherwise the command's message
    // stands alone.
    const auto withWhere = [&query](std::string_view message) {
        std::string text(message);
        if (!query.message.empty())
            text += "\n（" + std::to_string(query.column) + " 字目）" + query.message;
        return text;
    };
    switch (check) {
    case Check::NoRange:
        return std::string(kNoRangeMessage);
    case Check::Empty:
        return std::string(kEmptyMessage);
    case Check::Refused:
        return withWhere(kRefusedMessage);
    case Check::Syntax:
        return withWhere(kSyntaxMessage);
    case Check::NoCharacter:
        return std::string(kNoCharacterMessage);
    case Check::Ok:
        break;
    }
    return {};
}

nadr::ResultRowSet CSearchQuery::Rows(const nadr::ContentsTable& contents, int nRangeItem,
                                      const nadr::SearchResult& found)
{
    // Without a root node the whole work falls to the next test, where -1 gives no rows.
    if (nRangeItem == kWholeWork && contents.m_pRootNode)
        return nadr::BuildResultRowsWhole(*contents.m_pRootNode, found.docs, found.hits);
    if (nRangeItem <= 0 || nRangeItem >= contents.m_nNodeCount() || !contents.m_pRootNode)
        return {};
    const nadr::ContentsNodeTag* pRange =
        nadr::FindNode(contents.m_pRootNode.get(), contents.m_NodeItem[static_cast<std::size_t>(nRangeItem)]);
    if (!pRange)
        return {};
    return nadr::BuildResultRows(*pRange, found.docs, found.hits);
}

std::string CSearchQuery::Summary(std::size_t nRows, std::uint64_t nHits)
{
    return "全部で " + std::to_string(nRows) + " 頁で、" + std::to_string(nHits) + " 箇所でした。";
}
