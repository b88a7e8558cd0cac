#pragma once
// Where the reader is while browsing by contents: the volume record being
// read and the page number shown, with the rules of the page and volume
// commands and of the toolbar's slider and page box. No Qt: the panel and
// the frame ask it, tests drive it directly.
//
// Records are the contents record table (slot 0 unused, see
// data/contents.h); a volume is a record of level 3, or deeper when a
// catalog's section and class stand above the books, with no record below
// it; its pages run from curFileName to curFileName + docNo - 1.

#include "data/contents.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <span>
#include <string>

class CBrowseState {
public:
    static constexpr int kVolumeLevel = 3;

    struct SliderRange {
        int nMin = 0;
        int nMax = 0;
    };

    // Slot of the volume being browsed; 0 = none yet.
    int m_nCurItem = 0;
    // Page number shown.
    int m_nCurPage = 0;

    // Starts browsing the volume in `nSlot`: its first page. A slot outside
    // the table leaves the state as it was and returns false.
    bool SelectVolume(std::span<const nadr::ContentsRecord> records, int nSlot);

    // The page of document nDoc becomes the page read: the volume that
    // covers it (the deepest record whose documents hold it) and its page
    // number. False, and nothing changes, when no volume covers it.
    bool FollowDocument(std::span<const nadr::ContentsRecord> records, std::uint32_t nDoc);

    // The toolbar's page box as typed: the page number after the last "/"
    // (or the whole text without one), blanks around it allowed. Nothing
    // for a text that is not a number of the volume browsed.
    std::optional<int> TypedPage(std::span<const nadr::ContentsRecord> records, std::u16string_view text) const;

    // Enablement of the page and volume commands. All are false while no
    // volume is browsed or m_nCurItem lies outside the table.
    bool CanPrevPage(std::span<const nadr::ContentsRecord> records) const;
    bool CanNextPage(std::span<const nadr::ContentsRecord> records) const;
    bool CanPrevVolume(std::span<const nadr::ContentsRecord> records) const;
    bool CanNextVolume(std::span<const nadr::ContentsRecord> records) const;

    // The slot of the nearest volume before or after m_nCurItem; 0 when
    // there is none (the commands then show their messages).
    int FindPrevVolume(std::span<const nadr::ContentsRecord> records) const;
    int FindNextVolume(std::span<const nadr::ContentsRecord> records) const;

    // The slider's range for a volume: its first to its last page number.
    static SliderRange RangeOf(const nadr::ContentsRecord& record);

    // The toolbar's page box: the document count of the file list, "/",
    // the page number, e.g. "1200/3".
    static std::string PageCounterText(std::uint32_t nDocCount, int nPage);
    std::string PageCounterText(std::uint32_t nDocCount) const { return PageCounterText(nDocCount, m_nCurPage); }

private:
    const nadr::ContentsRecord* Current(std::span<const nadr::ContentsRecord> records) const;
};
