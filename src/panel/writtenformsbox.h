#pragma once
// The written forms of the last search under the summary, each with its
// hits and a check box ("國家 120", "国家 14"): unticking a form asks for
// the search again without it, ticking it brings it back. Only keywords
// found in more than one form are offered (there is nothing to choose
// otherwise); each keyword's forms start a line of their own. The box
// places its check boxes itself and tells the panel how tall it needs to
// be; past kMaxLines lines it scrolls.

#include "session/readersession.h"

#include <QScrollArea>
#include <QString>

#include <vector>

class QCheckBox;
class QLabel;

class CWrittenFormsBox : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 3;

    explicit CWrittenFormsBox(QWidget* pParent = nullptr);

    // Replaces the forms on show. The line kept by ExpectForms stays, also
    // when no keyword has a choice, so that the list below does not move.
    void SetForms(const std::vector<CReaderSession::FormRow>& vecForms);
    // The forms are being counted: the box takes its first line now, with
    // a note, so that the list is placed below it before it is filled.
    void ExpectForms();
    // No forms and no line kept (a new search without variants).
    void Clear();
    // Whether the box takes room under the summary.
    bool HasForms() const { return !m_vecBoxes.empty() || m_bLineKept; }
    // The height the box needs at nWidth pixels; 0 when it takes no room.
    int HeightForWidth(int nWidth) const;

    // The check boxes in the order shown, and what each stands for.
    struct FormBox {
        QCheckBox* pBox = nullptr;
        std::size_t nKeyword = 0;
        QString strForm;
    };
    const std::vector<FormBox>& Boxes() const { return m_vecBoxes; }

signals:
    void formToggled(quint64 nKeyword, const QString& strForm, bool bTicked);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Where each check box goes at nWidth pixels, and the lines taken.
    int Flow(int nWidth, std::vector<QRect>* pRects) const;
    int LineHeight() const;
    void PlaceBoxes();

    QWidget* m_pInner = nullptr;
    QLabel* m_pCounting = nullptr;
    bool m_bLineKept = false;
    mutable int m_nBoxHeight = 0; // of a check box of one form, once measured
    std::vector<FormBox> m_vecBoxes;
};
