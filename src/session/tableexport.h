#pragma once
// The result list and the concordance as tab- or comma-separated text for
// spreadsheets and notes: UTF-8, a header line, one line per row, every row
// with its place. No Qt.
// Cells are written by text/delimitedtext.h.

#include "data/resultrows.h"
#include "session/concordancejob.h"

#include <span>
#include <string>
#include <vector>

class CTableExport {
public:
    enum class Format { Tsv, Csv };

    // Header: 類別 書名 巻 頁 箇所 doc.
    static std::string ResultRows(Format format, std::span<const nadr::SearchNodeTag> rows);
    // Header: 類別 書名 巻 頁 doc 前 語 後; an unreadable line has the
    // message in place of its text.
    // The rows in `order` (indexes into rows) when it is given.
    static std::string ConcordanceRows(Format format, std::span<const ConcordanceRow> rows,
                                       std::span<const std::uint32_t> order = {});

    // One line of cells (UTF-8) with its line break ("\r\n" for CSV, "\n"
    // for TSV).
    static std::string Line(Format format, const std::vector<std::string>& vecCells);

    static constexpr std::string_view kUnreadableMessage = "この頁を読めませんでした。";
};

// UTF-8 of a string of code points; values that are not characters become U+FFFD.
std::string Utf32ToUtf8(std::u32string_view text);
