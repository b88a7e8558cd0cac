#pragma once
// The find-all list beside the page: every hit of the page on screen,
// numbered, with its context on each side. It shows what it is given and
// reports the hit clicked; the frame keeps it in step with the page.

#include "session/readersession.h"

#include <QTableWidget>

#include <vector>

class CPageHitsList : public QTableWidget {
    Q_OBJECT
public:
    enum Column : int { kNumber, kLeft, kHit, kRight, kColumnCount };

    explicit CPageHitsList(QWidget* pParent = nullptr);

    // The hits of the page on screen, nCurrent (an anchor) selected.
    void ShowHits(const std::vector<CReaderSession::PageHit>& vecHits, int nCurrent);
    // Selects the row of anchor nAnchor without reporting it.
    void SelectAnchor(int nAnchor);
    // The anchor of each row, in order.
    const std::vector<int>& Anchors() const { return m_vecAnchors; }

signals:
    // A row was clicked or chosen with the keys: its hit becomes current.
    void hitChosen(int nAnchor);

private:
    void OnRowActivated(int nRow);

    std::vector<int> m_vecAnchors;
    bool m_bFilling = false;
};
