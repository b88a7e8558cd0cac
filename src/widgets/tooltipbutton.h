#pragma once
// A push button with a tooltip of its own: one tool whose rectangle is the
// button's client area at the first SetToolTipText and stays so.

#include <QPushButton>
#include <QRect>
#include <QString>

class CToolTipButton : public QPushButton {
    Q_OBJECT
public:
    explicit CToolTipButton(QWidget* pParent = nullptr);

    // Attaches the tooltip or changes its text; bActivate turns it on or
    // off. A null text does nothing.
    void SetToolTipText(const QString* pText, bool bActivate = true);
    void SetToolTipText(const QString& strText, bool bActivate = true) { SetToolTipText(&strText, bActivate); }

    bool HasToolTip() const { return m_bToolTipCreated; }
    bool HasTool() const { return m_bHasTool; }
    bool IsToolTipActive() const { return m_bToolTipActive; }
    QString ToolText() const { return m_strToolText; }
    QRect ToolRect() const { return m_rcTool; }

protected:
    bool event(QEvent* pEvent) override;

private:
    void EnsureToolTip();

    bool m_bToolTipCreated = false;
    bool m_bToolTipActive = false;
    bool m_bHasTool = false;
    QString m_strToolText;
    QRect m_rcTool;
};
