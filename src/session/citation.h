#pragma once
// Citations of a page, "《book》volume，第N頁" with the category before it
// when asked for, and the lookup back from a citation (or from book, volume
// and page as a reader types them) to the page. A page is found by the
// names on its path, not by record slots, so that a citation or a bookmark
// still finds its page after the data set was rebuilt, and finds nothing
// (rather than another page) when the page is gone. No Qt.

#include "data/contents.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CCitation {
public:
    enum class Form { kBookVolumePage = 0, kWithCategory = 1 };

    struct Place {
        int nSlot = 0; // volume record
        int nPage = 0;
    };

    // The names from the top record down to the volume in nSlot; empty for
    // a slot outside the table.
    static std::vector<std::u16string> PathOf(std::span<const nadr::ContentsRecord> records, int nSlot);

    // "《詩經》國風一，第3頁", or "詩經楚辭《詩經》國風一，第3頁" with the
    // category; empty for a slot outside the table.
    static std::u16string Format(std::span<const nadr::ContentsRecord> records, int nSlot, int nPage, Form form);
    // The selection followed by the citation on a line of its own; the
    // citation alone without a selection.
    static std::u16string WithCitation(std::u16string_view selection, std::u16string_view citation);

    // The page that a typed text names: a citation as Format writes it, or
    // book, volume and page separated by blanks ("詩經 國風一 3", "《詩經》
    // 國風一 p. 3"), a category before them allowed. The page number must
    // lie in the volume. Nothing when no page of the data set is named.
    static std::optional<Place> Find(std::span<const nadr::ContentsRecord> records, std::u16string_view text);
    // The page a path of names and a page number name (a bookmark).
    static std::optional<Place> FindPath(std::span<const nadr::ContentsRecord> records,
                                         const std::vector<std::u16string>& path, int nPage);

    // The message for a text that names no page.
    static constexpr std::string_view kNotFoundMessage =
        "その頁は見つかりません。「《書名》巻，第N頁」、または書名・巻・頁を空白で区切って入力して下さい。";
};
