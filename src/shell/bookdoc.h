#pragma once
// The document of the single-document frame. It holds nothing: the data set
// is read by the panel. Saving writes an empty file; loading reads nothing.

#include <QObject>
#include <QString>

class CBookDoc : public QObject {
    Q_OBJECT
public:
    explicit CBookDoc(QObject* pParent = nullptr);

    // A new document has an empty title.
    bool OnNewDocument();
    // Writes nothing into strPath, i.e. leaves an empty file there. False
    // when the file cannot be created.
    bool OnSaveDocument(const QString& strPath);
    bool OnOpenDocument(const QString& strPath);

    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }
    bool IsModified() const { return false; }

private:
    QString m_strTitle;
};
