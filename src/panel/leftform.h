#pragma once
// The search-and-browse panel, left pane of the main frame. For now an
// empty form; the keyword field, options, contents tree and result list
// come with the panel itself.

#include <QWidget>

class CLeftForm : public QWidget {
    Q_OBJECT
public:
    explicit CLeftForm(QWidget* pParent = nullptr);
};
