#pragma once
// The page view, right pane of the main frame: shows one HTML page at a
// time. It starts blank ("about:blank").

#include <QWebEngineView>

class CBookView : public QWebEngineView {
    Q_OBJECT
public:
    explicit CBookView(QWidget* pParent = nullptr);

    // Ctrl+P while this pane is active: prints the shown page.
    void OnFilePrint();
};
