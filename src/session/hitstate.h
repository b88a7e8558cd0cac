#pragma once
// The hits of the last result page opened: how many anchors it has, which
// one is shown, which file holds it, and which of the two result page
// files is written next. No Qt.
//
// Two result pages opened one after the other go to different files, so
// that showing the second one always loads it, even when the view showed
// the first at the same anchor.

#include <cstdint>
#include <string>

class CHitState {
public:
    int m_nHitCount = 0; // anchors on the last result page opened
    int m_nCurHit = 0; // the anchor shown, from 0
    std::string m_strShownResult; // path of that page; empty before the first
    std::int64_t m_nShownDoc = -1; // its document; -1 when no result page is on screen
    bool m_bUseResultPage1 = true; // the first file is written next

    // The file the next result page goes to.
    const std::string& NextResultFile(const std::string& strPage1, const std::string& strPage2) const
    {
        return m_bUseResultPage1 ? strPage1 : strPage2;
    }
    // A result page with nAnchors anchors was written to strPath and shown
    // at its first anchor; the next one goes to the other file.
    void ResultPageShown(const std::string& strPath, int nAnchors);

    bool CanPrevHit() const { return m_nCurHit - 1 >= 0; }
    bool CanNextHit() const { return m_nCurHit + 1 < m_nHitCount; }
    // Steps to the previous or next anchor and returns its fragment, e.g.
    // "#0002"; the view shows m_strShownResult at it.
    std::string StepHit(int nDelta);

    // "#%04d": the fragment of anchor n ("#0000" for the first).
    static std::string AnchorFragment(int n);
};
