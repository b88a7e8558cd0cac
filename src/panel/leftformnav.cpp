// The panel's reading commands: back and forward, go to, citations and the
// copied rows. The rules are the session's; this shows their pages.

#include "panel/leftform.h"

#include "panel/bookview.h"
#include "platform/platform.h"
#include "widgets/sortlistctrl.h"

#include <QFile>
#include <QTreeWidgetItem>

std::optional<CReaderSession::RowPage> CLeftForm::WriteResultPage(const std::function<CReaderSession::RowPage()>& build)
{
    const QString strFile = QString::fromStdString(
        m_session.m_hits.NextResultFile(m_strResultPage1.toStdString(), m_strResultPage2.toStdString()));
    QFile file(strFile);
    if (strFile.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    CReaderSession::RowPage page = build();
    const std::vector<char>& vecPage = page.vecBytes;
    if (!vecPage.empty() && file.write(vecPage.data(), qint64(vecPage.size())) != qint64(vecPage.size()))
        return std::nullopt;  // a partly written page is not shown
    file.close();
    if (m_pBookView)
        m_pBookView->Navigate(strFile, QString::fromStdString(CHitState::AnchorFragment(page.nHitAnchor)));
    m_session.m_hits.ResultPageShown(strFile.toStdString(), page.nAnchors);
    return page;
}

bool CLeftForm::ShowResultBytes(const CReaderSession::RowPage& page)
{
    return !page.vecBytes.empty() && WriteResultPage([&page] { return page; });
}

void CLeftForm::ShowPagePosition()
{
    const CBrowseState& browse = m_session.m_browse;
    if (const std::optional<CBrowseState::SliderRange> range = m_session.SliderRange(browse.m_nCurItem)) {
        emit sliderRangeChanged(range->nMin, range->nMax);
        emit sliderPosChanged(browse.m_nCurPage);
    }
    WritePageCounter();
}

void CLeftForm::ShowPageRead()
{
    const CBrowseState& browse = m_session.m_browse;
    ShowDocumentPage(browse.m_nCurItem, 0, browse.m_nCurPage);
    ShowPagePosition();
}

void CLeftForm::NavigateHistory(int nDelta)
{
    const std::optional<CNavHistory::Entry> entry =
        nDelta < 0 ? m_session.m_history.Back() : m_session.m_history.Forward();
    if (!entry)
        return;
    const CReaderSession::RowPage page = m_session.HistoryPage(*entry);
    if (entry->strQuery.empty()) {
        ShowPageRead();
    } else {
        ShowResultBytes(page);
        ShowPagePosition();
    }
    emit commandStateChanged();
}

bool CLeftForm::GoToCitation(const QString& strTyped)
{
    if (!m_session.GoToCitation(strTyped.toStdU16String()))
        return false;
    ShowPageRead();
    m_session.VisitBrowsed();
    emit commandStateChanged();
    return true;
}

bool CLeftForm::GoToPath(const std::vector<std::u16string>& path, int nPage)
{
    if (!m_session.GoToPath(path, nPage))
        return false;
    ShowPageRead();
    m_session.VisitBrowsed();
    emit commandStateChanged();
    return true;
}

QString CLeftForm::CitationOfPageRead() const
{
    const bool bCategory =
        platform::GetProfileString(QStringLiteral("Settings"), QStringLiteral("CitationForm")) == QStringLiteral("1");
    return QString::fromStdU16String(m_session.CitationOfPageRead(bCategory ? CCitation::Form::kWithCategory
                                                                            : CCitation::Form::kBookVolumePage));
}

QString CLeftForm::SelectedRowsText() const
{
    QStringList vecLines;
    for (int i = 0; i < m_lstResults->GetItemCount(); ++i) {
        if (!m_lstResults->topLevelItem(i)->isSelected())
            continue;
        QStringList vecCells;
        for (int c = 0; c < m_lstResults->columnCount(); ++c)
            vecCells << m_lstResults->GetItemText(i, c);
        vecLines << vecCells.join(QLatin1Char('\t'));
    }
    return vecLines.isEmpty() ? QString() : vecLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
