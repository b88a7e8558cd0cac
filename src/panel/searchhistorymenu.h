#pragma once
// The keyword field's drop-down list of past searches: a button at the end
// of the field (or the Down key in it) opens the list, newest first, each
// entry with its range, scope, variants and and/or. The list is kept in
// the profile, section "History", entries "Search00" .. "Search49".

#include "session/searchhistory.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;

class CSearchHistoryMenu : public QObject {
    Q_OBJECT
public:
    // The keywords of an entry are shown up to this many UTF-16 units.
    static constexpr qsizetype kMaxShownKeywords = 24;

    // The caption of a range slot for the entries' labels.
    using RangeName = std::function<QString(int nSlot)>;

    CSearchHistoryMenu(QLineEdit& field, RangeName rangeName, QObject* pParent = nullptr);

    void Load();
    // Remembers a search that ran and writes the list to the profile.
    void Add(const CSearchHistory::Entry& entry);
    const CSearchHistory& History() const { return m_history; }

    // The list as a menu under the field (also for tests: the actions are
    // the entries in order).
    QMenu* BuildMenu();
    void Popup();
    static QString Label(const CSearchHistory::Entry& entry, const QString& strRange);

signals:
    void entryChosen(const CSearchHistory::Entry& entry);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Save() const;

    QLineEdit& m_field;
    RangeName m_rangeName;
    CSearchHistory m_history;
    QAction* m_pButton = nullptr;
    QMenu* m_pMenu = nullptr;
};
