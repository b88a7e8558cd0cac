// The hits of the page on screen: stepping through them across the rows of
// the result, where the reader stands, and the find-all list.

#include "session/readersession.h"

#include "data/concordance.h"
#include "text/groupednumber.h"

#include <algorithm>

// Tells search marks from a similar place's marks, which share the same hit count. Stepping to
// other rows, the row part of the position text and the find-all list all depend on it. The
// place's range includes endDoc.
bool CReaderSession::SearchHitsShown() const
{
    const std::int64_t nDoc = m_hits.m_nShownDoc;
    if (nDoc < 0 || m_hits.m_nHitCount <= 0 || !HasStandingSearch())
        return false;
    // A similar place stays marked on the pages it covers.
    return !(m_similarPlace && nDoc >= m_similarPlace->doc && nDoc <= m_similarPlace->endDoc);
}

// A linear scan in the list's present order, so the index it returns is good only until the rows
// are sorted or replaced.
std::optional<std::size_t> CReaderSession::RowOfDocument(std::int64_t nDoc) const
{
    const auto it = std::find_if(m_vecResults.begin(), m_vecResults.end(),
                                 [nDoc](const nadr::SearchNodeTag& row) { return row.doc == nDoc; });
    if (it == m_vecResults.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - m_vecResults.begin());
}

std::string CReaderSession::GoToHit(int nAnchor)
{
    if (nAnchor < 0 || nAnchor >= m_hits.m_nHitCount)
        return {};
    m_hits.m_nCurHit = nAnchor;
    return CHitState::AnchorFragment(nAnchor);
}

CReaderSession::HitStep CReaderSession::StepHitAcross(int nDelta)
{
    HitStep step;
    // Tried before asking whose marks these are, so a similar place's anchors can be stepped too.
    // Only the sign of nDelta counts, and 0 goes backward.
    if (nDelta > 0 ? m_hits.CanNextHit() : m_hits.CanPrevHit()) {
        step.kind = HitStep::Kind::kOnPage;
        step.strFragment = m_hits.StepHit(nDelta > 0 ? 1 : -1);
        return step;
    }
    if (!SearchHitsShown())
        return step;
    const std::optional<std::size_t> nRow = RowOfDocument(m_hits.m_nShownDoc);
    // With 5 rows, a forward step from index 4 is past the end (4 + 1 >= 5), as is a backward step
    // from index 0. The second test also keeps the unsigned subtraction below from wrapping.
    const bool bPastEnd = nRow && (nDelta > 0 ? *nRow + 1 >= m_vecResults.size() : *nRow == 0);
    if (!nRow || bPastEnd) {
        // A page that is no row (read outside the range) has no neighbours
        // in the result either.
        step.kind = nDelta > 0 ? HitStep::Kind::kResultEnd : HitStep::Kind::kResultStart;
        return step;
    }
    step.nRow = nDelta > 0 ? *nRow + 1 : *nRow - 1;
    step.page = OpenRow(m_vecResults[step.nRow].doc);
    // kind is still kNone here, though page and nRow are already filled in.
    if (!step.page.bShown)
        return step;
    // OpenRow leaves the first hit current. Going backward must land on the last one, so with 7
    // anchors both the page's anchor and the session's current hit become 6.
    if (nDelta < 0 && step.page.nAnchors > 0) {
        step.page.nHitAnchor = step.page.nAnchors - 1;
        m_hits.m_nCurHit = step.page.nHitAnchor;
    }
    step.kind = HitStep::Kind::kOtherPage;
    step.bListPageChanged = m_pager.ShowRow(step.nRow);
    return step;
}

std::string CReaderSession::ReadingPositionText() const
{
    if (m_hits.m_nShownDoc < 0 || m_hits.m_nHitCount <= 0)
        return {};
    // Hits and rows are stored from 0 and shown from 1: current hit 2 of 7 reads "3/7".
    std::string strText = std::to_string(m_hits.m_nCurHit + 1) + "/" + std::to_string(m_hits.m_nHitCount);
    if (!SearchHitsShown())
        return strText;
    if (const std::optional<std::size_t> nRow = RowOfDocument(m_hits.m_nShownDoc))
        strText += " · " + nadr::GroupedNumber(*nRow + 1) + "/" + nadr::GroupedNumber(m_vecResults.size());
    return strText;
}

std::vector<CReaderSession::PageHit> CReaderSession::HitsOfPageShown(std::uint32_t nWidth) const
{
    std::vector<PageHit> hits;
    if (!SearchHitsShown())
        return hits;
    const auto nDoc = static_cast<std::uint32_t>(m_hits.m_nShownDoc);
    // The anchors as the page on screen numbers them, and the concordance
    // lines of the same hits for their context.
    std::vector<nadr::HitAnchor> vecAnchors;
    // Called for the anchors alone and the page is dropped. Unlike OpenRow, this const call leaves
    // the current hit and the page read as they are.
    BuildRowPage(nDoc, &vecAnchors);
    nadr::ConcordanceOptions options;
    options.width = nWidth;
    options.sort = nadr::ConcordanceSort::kPosition;
    // Leaves out the same forms as the rows do.
    options.excluded = m_excludedForms;
    // Positions are the member's, as the anchors' are.
    const std::optional<CReaderData::Place> place = m_Data.PlaceOf(nDoc);
    if (!place)
        return hits;
    const std::uint32_t docs[] = {place->nDoc};
    std::vector<nadr::ConcordanceLine> lines =
        nadr::BuildConcordance(m_Data.IndexOf(place->nMember), m_query, m_bVariants, docs, options);
    for (const nadr::HitAnchor& anchor : vecAnchors) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const nadr::ConcordanceLine& l) {
            return l.keyword == anchor.keyword && l.position == anchor.position;
        });
        PageHit hit{anchor.anchor, anchor.keyword, anchor.position, {}, {}, {}};
        // An anchor without a matching line stays in the list with empty context, so no hit of the
        // page is lost.
        if (line != lines.end()) {
            hit.strLeft = std::u32string(line->Left());
            hit.strHit = std::u32string(line->Hit());
            hit.strRight = std::u32string(line->Right());
        }
        hits.push_back(std::move(hit));
    }
    std::sort(hits.begin(), hits.end(), [](const PageHit& a, const PageHit& b) { return a.nAnchor < b.nAnchor; });
    return hits;
}
