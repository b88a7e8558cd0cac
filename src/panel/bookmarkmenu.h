#pragma once
// The 栞 menu: adds the page read as a bookmark (Ctrl+D) with a name, by
// default its title and place; lists the bookmarks, each with open, rename
// and delete; keeps them in the profile (Bookmarks/List). A bookmark whose
// page the data set no longer has says so and opens nothing.

#include "session/bookmarks.h"

#include <QMenu>

#include <functional>

class CBookView;
class CLeftForm;

class CBookmarkMenu : public QMenu {
    Q_OBJECT
public:
    // Asks for a name, given the proposed one; an empty result cancels.
    using NamePrompt = std::function<QString(QWidget* pParent, const QString& strTitle, const QString& strProposed)>;

    CBookmarkMenu(CLeftForm* pPanel, CBookView* pView, QWidget* pParent = nullptr);

    // The add command (the window binds Ctrl+D to it).
    QAction* AddAction() const { return m_pAdd; }
    // Adds the page read; strName empty asks through the prompt. False
    // while no page is read or when the prompt is cancelled.
    bool AddPageRead(const QString& strName = QString());
    bool Open(int nIndex);
    bool Rename(int nIndex, const QString& strName = QString());
    bool Remove(int nIndex);
    const CBookmarks& Bookmarks() const { return m_bookmarks; }
    void SetNamePrompt(NamePrompt prompt) { m_fnPrompt = std::move(prompt); }

    static QString GoneMessage();

private:
    void Load();
    void Save() const;
    void Rebuild();

    CLeftForm* m_pPanel;
    CBookView* m_pView;
    QAction* m_pAdd = nullptr;
    CBookmarks m_bookmarks;
    NamePrompt m_fnPrompt;
};
