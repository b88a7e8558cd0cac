#pragma once
// The keyword field of the search panel: a one-line text field in a CJK
// font with fallbacks for rare characters, 14 px, 27 px high, black on
// white, so that any character of the corpus can be typed and read; a
// character that cannot be typed is found with the character finder, which
// the button at the field's end opens.

#include <QLineEdit>

class QAction;

class CHtmlCtrl : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kFieldHeight = 27;
    static constexpr int kFontPixels = 14;

    explicit CHtmlCtrl(QWidget* pParent = nullptr);

    // Takes the place of pParent's placeholder child with control id nId
    // (its object name): same rectangle, same id; the placeholder goes.
    // False when there is no such child.
    bool CreateInPlaceOf(int nId, QWidget* pParent);

    // Dresses the field as the keyword page describes it.
    void LoadKeywordPage();
    // Whether the keyword page is loaded (the field then has a value).
    bool HasDocument() const { return m_bPageLoaded; }
    // The value of the input element.
    QString InputValue() const { return text(); }

    // The keyword syntax, shown when the mouse rests on the field.
    static QString SyntaxToolTip();

    // The font families, first choice first.
    static QStringList FontFamilies();

    // The character finder's button at the field's right end and its item
    // in the field's right-click menu; both emit charFinderRequested.
    QAction* CharFinderAction() const { return m_pFinderAction; }
    // Puts strText at the cursor, in place of a selection, and gives the
    // field the focus.
    void InsertAtCursor(const QString& strText);

signals:
    void charFinderRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    bool m_bPageLoaded = false;
    QAction* m_pFinderAction = nullptr;
};
