#pragma once
// The main frame's client: two panes side by side (or one above the other)
// whose sizes are recorded in the profile when the splitter is destroyed,
// and one of which can be hidden and brought back at its earlier size.

#include <QSplitter>
#include <QString>

#include <functional>

class ST_SplitterWnd : public QSplitter {
    Q_OBJECT
public:
    // Makes one pane; given the splitter as parent.
    using PaneFactory = std::function<QWidget*(QWidget* pParent)>;

    // nLevel tells the profile entries of several splitters apart ("Panes_0").
    explicit ST_SplitterWnd(int nLevel = 0, QWidget* pParent = nullptr);
    ~ST_SplitterWnd() override;

    // Creates the two panes under pParent: side by side when bVertical, else
    // stacked. The first pane starts 260 pixels wide (or high), the second
    // takes the rest. A factory that is empty or returns null leaves that
    // pane out. Always returns true.
    bool Create(QWidget* pParent, const PaneFactory& first, const PaneFactory& second, bool bVertical, int nId);

    // Pane in row nRow, column nCol (one of them 0), or null.
    QWidget* GetPane(int nRow, int nCol) const;

    // Hides column (vertical) or row nIndex, or brings it back when it is the
    // one hidden. Does nothing while another one is hidden.
    void ToggleSide(int nIndex);
    void HideColumn(int nCol);
    void ShowColumn();
    void HideRow(int nRow);
    void ShowRow();

    // Copies the current pane sizes into m_nPaneSize and m_nPaneMinSize;
    // keeps the recorded ones while a column or row is hidden. A pane that
    // was never laid out has size -1.
    void RememberSize();
    // Writes "Panes_<level>" = "hiddenCol size0 hiddenRow size1" into the
    // profile section m_strSection.
    void SaveSize();
    // Reads the entry written by SaveSize and applies it. An absent entry or
    // one that does not hold four sensible numbers changes nothing.
    // Returns whether the entry was applied.
    bool RestoreSize();

    // The active pane: the one that last held the keyboard focus. F6 and
    // Shift+F6 move it between the visible panes.
    QWidget* GetActivePane() const { return m_pActivePane; }
    void SetActivePane(QWidget* pPane);
    void ActivateNext(bool bPrevious);

    int HiddenColumn() const { return m_nHiddenCol; }
    int HiddenRow() const { return m_nHiddenRow; }
    bool IsVertical() const { return m_bVertical; }
    // Whether the splitter has been given a size at least once.
    bool IsLaidOut() const { return m_bLaidOut; }
    // The profile value SaveSize would write now.
    QString ProfileValue();

    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nPaneSize[2] = {100, 100};
    int m_nPaneMinSize[2] = {10, 10};
    bool m_bVertical = true;
    QString m_strSection = QStringLiteral("SplitterWnd");
    int m_nLevel = 0;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void HideIndex(int nIndex, int& nHidden);
    void ShowIndex(int& nHidden);
    int CurrentSize(int nIndex) const;
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);

    QWidget* m_pPanes[2] = {nullptr, nullptr};
    QWidget* m_pActivePane = nullptr;
    // The first pane's size wanted at the next layout (creation size, a
    // restored size, or the size it had before it was hidden).
    int m_nIdealFirst = 260;
    int m_nPendingHide = -1;
    bool m_bLaidOut = false;
};
