/*
 * Keeps one list of pages and an index into it: Visit cuts what lies ahead and appends, while Back
 * and Forward only move the index.
 */
#include "session/navhistory.h"

void CNavHistory::Visit(const Entry& entry)
{
    if (!m_vecEntries.empty()) {
        if (m_vecEntries[m_nCurrent] == entry)
            return;
        m_vecEntries.resize(m_nCurrent + 1);
    }
    m_vecEntries.push_back(entry);
    // The 501st entry pushes out the oldest, leaving the newest at 499.
    if (m_vecEntries.size() > kMaxEntries)
        m_vecEntries.erase(m_vecEntries.begin());
    m_nCurrent = m_vecEntries.size() - 1;
}

std::optional<CNavHistory::Entry> CNavHistory::Back()
{
    if (!CanBack())
        return std::nullopt;
    return m_vecEntries[--m_nCurrent];
}

std::optional<CNavHistory::Entry> CNavHistory::Forward()
{
    if (!CanForward())
        return std::nullopt;
    return m_vecEntries[++m_nCurrent];
}
