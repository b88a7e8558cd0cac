// The panel's side of the character finder: it opens over the keyword
// field, and what is chosen in it is typed into the field.

#include "panel/charfinderdlg.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"

namespace {

// The radical whose ideograph stands just before the field's cursor, 0
// when none: a reader who types 黽 and opens the finder looks for 黽's
// characters.
int RadicalBeforeCursor(const CHtmlCtrl& field)
{
    const QString strBefore = field.text().left(field.cursorPosition());
    if (strBefore.isEmpty())
        return 0;
    const int nLength = strBefore.size() >= 2 && strBefore.back().isLowSurrogate() ? 2 : 1;
    const QString strChar = strBefore.right(nLength);
    for (int n = 1; n <= 214; ++n)
        if (CCharFinderDlg::RadicalIdeograph(n) == strChar)
            return n;
    return 0;
}

} // namespace

void CLeftForm::OpenCharFinder()
{
    const bool bFirst = !m_pCharFinder;
    if (bFirst) {
        m_pCharFinder = new CCharFinderDlg(m_strDataFolder, this);
        m_pCharFinder->setModal(false);
        connect(m_pCharFinder, &CCharFinderDlg::characterChosen, m_wndKeyword, &CHtmlCtrl::InsertAtCursor);
    }
    const int nRadical = RadicalBeforeCursor(*m_wndKeyword);
    m_pCharFinder->show();
    m_pCharFinder->raise();
    m_pCharFinder->activateWindow();
    if (nRadical)
        m_pCharFinder->ShowRadical(nRadical);
    else if (bFirst)
        m_pCharFinder->ShowRadical(1);
}
