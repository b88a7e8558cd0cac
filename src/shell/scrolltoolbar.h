#pragma once
// The main frame's toolbar: ten command buttons, then the page slider and
// the read-only page box in the two placeholder slots at its right end.

#include "shell/xedit.h"
#include "shell/xsliderctrl.h"
#include "shell/xtoolbar.h"

class CSCrollToolBar : public CXToolBar {
    Q_OBJECT
public:
    explicit CSCrollToolBar(QWidget* pParent = nullptr);

    // The items of toolbar 128, 0 for a separator.
    static const std::vector<int>& Layout128();

    // Builds the buttons from the frame's actions, images, background,
    // slider and page box. Returns false only when the layout cannot be
    // loaded; a slider or page box that cannot be made is left out.
    bool Create(const ActionSource& actions);

    CXSliderCtrl m_wndSlider;
    CXEdit m_wndPageEdit;

signals:
    // The slider was moved by the user or set to nPos by the keyboard.
    void pageScrolled(int nPos);
    // A drag, a click, a key press or a wheel turn on the slider ended at
    // nPos: the frame shows that page of the volume browsed.
    void pageSliderReleased(int nPos);

public:
    // Scroll codes of the slider: a step or a drag under way, and its end.
    static constexpr int SB_THUMBTRACK = 5;
    static constexpr int SB_ENDSCROLL = 8;

    // The slider's scroll. Every code sets the left-right cursor; only the
    // end of a drag, a click or a key press (SB_ENDSCROLL) tells that the
    // page under the thumb is to be shown.
    virtual void OnHScroll(int nCode, int nPos);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
