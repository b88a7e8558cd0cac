#include "session/tableexport.h"

#include "data/codeconverter.h"

namespace {

std::string TsvCell(const std::string& strCell)
{
    std::string strOut = strCell;
    for (char& c : strOut)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return strOut;
}

std::string CsvCell(const std::string& strCell)
{
    if (strCell.find_first_of(",\"\r\n") == std::string::npos)
        return strCell;
    std::string strOut = "\"";
    for (char c : strCell) {
        if (c == '"')
            strOut += '"';
        strOut += c;
    }
    strOut += '"';
    return strOut;
}

}  // namespace

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string strOut;
    strOut.reserve(text.size() * 3);
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            strOut += char(c);
        } else if (c < 0x800) {
            strOut += char(0xC0 | (c >> 6));
            strOut += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            strOut += char(0xE0 | (c >> 12));
            strOut += char(0x80 | ((c >> 6) & 0x3F));
            strOut += char(0x80 | (c & 0x3F));
        } else {
            strOut += char(0xF0 | (c >> 18));
            strOut += char(0x80 | ((c >> 12) & 0x3F));
            strOut += char(0x80 | ((c >> 6) & 0x3F));
            strOut += char(0x80 | (c & 0x3F));
        }
    }
    return strOut;
}

std::string CTableExport::Line(Format format, const std::vector<std::string>& vecCells)
{
    std::string strLine;
    for (std::size_t i = 0; i < vecCells.size(); ++i) {
        if (i > 0)
            strLine += format == Format::Tsv ? '\t' : ',';
        strLine += format == Format::Tsv ? TsvCell(vecCells[i]) : CsvCell(vecCells[i]);
    }
    strLine += format == Format::Tsv ? "\n" : "\r\n";
    return strLine;
}

std::string CTableExport::ResultRows(Format format, std::span<const nadr::SearchNodeTag> rows)
{
    std::string strOut = Line(format, {"類別", "書名", "巻", "頁", "箇所", "doc"});
    for (const nadr::SearchNodeTag& row : rows)
        strOut += Line(format, {nadr::Utf16ToUtf8(row.category), nadr::Utf16ToUtf8(row.bookName),
                                nadr::Utf16ToUtf8(row.volume), std::to_string(row.page),
                                std::to_string(row.hits), std::to_string(row.doc)});
    return strOut;
}

std::string CTableExport::ConcordanceRows(Format format, std::span<const ConcordanceRowTag> rows)
{
    std::string strOut = Line(format, {"類別", "書名", "巻", "頁", "doc", "前", "語", "後"});
    for (const ConcordanceRowTag& row : rows) {
        std::vector<std::string> vecCells = {nadr::Utf16ToUtf8(row.category), nadr::Utf16ToUtf8(row.bookName),
                                             nadr::Utf16ToUtf8(row.volume), std::to_string(row.page),
                                             std::to_string(row.line.doc)};
        if (row.line.readable) {
            vecCells.push_back(Utf32ToUtf8(row.line.left));
            vecCells.push_back(Utf32ToUtf8(row.line.hit));
            vecCells.push_back(Utf32ToUtf8(row.line.right));
        } else {
            vecCells.push_back("");
            vecCells.push_back(std::string(kUnreadableMessage));
            vecCells.push_back("");
        }
        strOut += Line(format, vecCells);
    }
    return strOut;
}
