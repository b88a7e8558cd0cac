/*
 * Decides in event() whether a tooltip request shows the stored text or hides the tip, from the
 * flags, text and rectangle that SetToolTipText keeps.
 */
#include "widgets/tooltipbutton.h"

#include <QHelpEvent>
#include <QToolTip>

CToolTipButton::CToolTipButton(QWidget* pParent) : QPushButton(pParent) { }

void CToolTipButton::EnsureToolTip()
{
    // Runs its body once: event() calls this for every event, which would otherwise turn a tooltip
    // switched off through bActivate back on.
    if (!m_bToolTipCreated) {
        m_bToolTipCreated = true;
        m_bToolTipActive = true;
    }
}

void CToolTipButton::SetToolTipText(const QString* pText, bool bActivate)
{
    if (!pText)
        return;
    EnsureToolTip();
    if (!m_bHasTool) {
        m_bHasTool = true;
        m_rcTool = rect();
    }
    m_strToolText = *pText;
    m_bToolTipActive = bActivate;
}

bool CToolTipButton::event(QEvent* pEvent)
{
    EnsureToolTip();
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        if (m_bToolTipActive && m_bHasTool && m_rcTool.contains(pHelp->pos()) && !m_strToolText.isEmpty())
            QToolTip::showText(pHelp->globalPos(), m_strToolText, this, m_rcTool);
        else
            QToolTip::hideText();
        return true;
    }
    return QPushButton::event(pEvent);
}
