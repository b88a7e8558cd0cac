#pragma once
// The window shown instead of the reader when no data set was given and the
// default data folder holds none (a freshly installed program): it says
// where the data set belongs and how to make one, and lets the user open a
// data-set folder elsewhere.

#include <QString>
#include <QWidget>

class QTextBrowser;

class CNoDataWnd : public QWidget {
    Q_OBJECT
public:
    // strDataFolder: the folder the reader looked in.
    explicit CNoDataWnd(const QString& strDataFolder, QWidget* pParent = nullptr);

    // The page's text as HTML.
    static QString PageHtml(const QString& strDataFolder);

    QTextBrowser* Page() const { return m_pPage; }

    // Opens strFolder when it holds a data set (emits dataFolderChosen),
    // else says so in a message box. Returns whether it was opened.
    bool OpenFolder(const QString& strFolder);

signals:
    void dataFolderChosen(const QString& strFolder);

private:
    void OnOpenFolder();

    QTextBrowser* m_pPage = nullptr;
};
