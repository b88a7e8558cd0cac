/*
 * Tracks the anchor shown; StepHit does not check bounds, so CanPrevHit or CanNextHit must be
 * asked first.
 */
#include "session/hitstate.h"

#include <cstdio>

void CHitState::ResultPageShown(const std::string& strPath, int nAnchors)
{
    m_nHitCount = nAnchors;
    m_nCurHit = 0;
    m_bUseResultPage1 = !m_bUseResultPage1;
    m_strShownResult = strPath;
}

std::string CHitState::StepHit(int nDelta)
{
    m_nCurHit += nDelta;
    return AnchorFragment(m_nCurHit);
}

std::string CHitState::AnchorFragment(int n)
{
    // Room for "#", an int's eleven characters and the terminator.
    char szFragment[16];
    std::snprintf(szFragment, sizeof szFragment, "#%04d", n);
    return szFragment;
}
