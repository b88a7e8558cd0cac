/*
 * Writes result rows and concordance rows as delimited text, the header line first. Both tables
 * make their cells UTF-8 and pass them through Line, so header and rows share one format. The
 * cells of a row must keep the order of its header.
 */
#include "session/tableexport.h"

#include "text/codeconverter.h"
#include "text/delimitedtext.h"

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string strOut;
    // Three bytes hold a character up to U+FFFF; beyond that the string may have to grow.
    strOut.reserve(text.size() * 3);
    // Surrogates and values past U+10FFFF have no UTF-8 form: 0xD800 becomes U+FFFD, 0x20000
    // passes as it is.
    for (char32_t c : text)
        nadr::AppendUtf8(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : std::uint32_t(c), strOut);
    return strOut;
}

std::string CTableExport::Line(Format format, const std::vector<std::string>& vecCells)
{
    return nadr::text::DelimitedLine(format == Format::Tsv ? nadr::text::Delimited::kTsv : nadr::text::Delimited::kCsv,
                                     vecCells);
}

std::string CTableExport::ResultRows(Format format, std::span<const nadr::SearchNodeTag> rows)
{
    std::string strOut = Line(format, {"類別", "書名", "巻", "頁", "箇所", "doc"});
    for (const nadr::SearchNodeTag& row : rows)
        strOut += Line(format,
                       {nadr::Utf16ToUtf8(row.category), nadr::Utf16ToUtf8(row.bookName), nadr::Utf16ToUtf8(row.volume),
                        std::to_string(row.page), std::to_string(row.hits), std::to_string(row.doc)});
    return strOut;
}

std::string CTableExport::ConcordanceRows(Format format, std::span<const ConcordanceRow> rows,
                                          std::span<const std::uint32_t> order)
{
    std::string strOut = Line(format, {"類別", "書名", "巻", "頁", "doc", "前", "語", "後"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A given order needs an index below rows.size() for every row, as the loop runs over the
        // count of rows.
        const ConcordanceRow& row = rows[order.empty() ? i : order[i]];
        // The place is read even for an unreadable line, so each row must have one.
        const nadr::SearchNodeTag& place = *row.place;
        std::vector<std::string> vecCells = {nadr::Utf16ToUtf8(place.category), nadr::Utf16ToUtf8(place.bookName),
                                             nadr::Utf16ToUtf8(place.volume), std::to_string(place.page),
                                             std::to_string(row.line.doc)};
        if (row.line.readable) {
            vecCells.push_back(Utf32ToUtf8(row.line.Left()));
            vecCells.push_back(Utf32ToUtf8(row.line.Hit()));
            vecCells.push_back(Utf32ToUtf8(row.line.Right()));
        } else {
            // Empty cells on both sides keep the message in the hit's column and the line at eight
            // cells.
            vecCells.push_back("");
            vecCells.push_back(std::string(kUnreadableMessage));
            vecCells.push_back("");
        }
        strOut += Line(format, vecCells);
    }
    return strOut;
}
