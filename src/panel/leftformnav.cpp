// The panel's reading commands: back and forward, go to, citations and the
// copied rows. The rules are the session's; this shows their pages.

#include "panel/leftform.h"

#include "panel/bookview.h"
#include "platform/appmessage.h"
#include "platform/platform.h"
#include "text/delimitedtext.h"
#include "widgets/sortlistctrl.h"

#include <QFile>
#include <QTreeWidgetItem>

bool CLeftForm::ApplyPage(const CReaderSession::PageView& page)
{
    if (!page.bShown) {
        // A damaged record comes to light where its page is read: the
        // usual message, as for a data set that cannot be opened.
        if (!page.strReadError.empty()) {
            NADR_TRACE("page: %s", page.strReadError.c_str());
            QString strMessage =
                QString::fromUtf8(nadr::kOpenFailedMessage.data(), qsizetype(nadr::kOpenFailedMessage.size()));
            // In a library the record is named with its member.
            if (m_session.IsLibrary())
                strMessage += QStringLiteral("\n") + QString::fromStdString(page.strReadError);
            AppMessageBox(MessageParent(), strMessage);
        }
        return false;
    }
    const QString strFile = page.bMarked ? QString::fromStdString(m_session.Hits().NextResultFile(
                                               m_strResultPage1.toStdString(), m_strResultPage2.toStdString()))
                                         : m_strBrowsePage;
    QFile file(strFile);
    if (strFile.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const std::vector<char>& vecPage = page.vecBytes;
    if (!vecPage.empty() && file.write(vecPage.data(), qint64(vecPage.size())) != qint64(vecPage.size()))
        return false; // a partly written page is not shown
    file.close();
    m_session.PageShown(strFile.toStdString(), page);
    if (m_pBookView)
        m_pBookView->Navigate(strFile, page.bMarked ? QString::fromStdString(CHitState::AnchorFragment(page.nHitAnchor))
                                                    : QString());
    emit sliderRangeChanged(page.slider.nMin, page.slider.nMax);
    emit sliderPosChanged(page.nPage);
    emit pageCounterChanged(QString::fromStdString(page.strPageCounter));
    FollowInTree(page.nSlot);
    emit hitShownChanged();
    emit commandStateChanged();
    return true;
}

void CLeftForm::FollowInTree(int nSlot)
{
    if (nSlot <= 0 || std::size_t(nSlot) >= m_vecTreeItems.size() || !m_vecTreeItems[std::size_t(nSlot)])
        return;
    // The tree shows the volume read, across books and categories; moving
    // its selection is no choice of range.
    m_bFollowingInTree = true;
    m_wndTree->setCurrentItem(m_vecTreeItems[std::size_t(nSlot)]);
    m_bFollowingInTree = false;
}

void CLeftForm::GoBack()
{
    ApplyPage(m_session.GoBack());
}

void CLeftForm::GoForward()
{
    ApplyPage(m_session.GoForward());
}

bool CLeftForm::GoToCitation(const QString& strTyped)
{
    return ApplyPage(m_session.GoToCitation(strTyped.toStdU16String()));
}

bool CLeftForm::GoToPath(const std::vector<std::u16string>& path, int nPage)
{
    return ApplyPage(m_session.GoToPath(path, nPage));
}

QString CLeftForm::CitationOfPageRead() const
{
    const bool bCategory =
        platform::GetProfileString(QStringLiteral("Settings"), QStringLiteral("CitationForm")) == QStringLiteral("1");
    return QString::fromStdU16String(
        m_session.CitationOfPageRead(bCategory ? CCitation::Form::kWithCategory : CCitation::Form::kBookVolumePage));
}

QString CLeftForm::SelectedRowsText() const
{
    std::string strText;
    for (int i = 0; i < m_lstResults->GetItemCount(); ++i) {
        if (!m_lstResults->topLevelItem(i)->isSelected())
            continue;
        std::vector<std::string> vecCells;
        for (int c = 0; c < m_lstResults->columnCount(); ++c)
            vecCells.push_back(m_lstResults->GetItemText(i, c).toStdString());
        strText += nadr::text::DelimitedLine(nadr::text::Delimited::kTsv, vecCells);
    }
    return QString::fromStdString(strText);
}
