/*
 * Saves through QSaveFile, which leaves a file already at the path untouched until commit succeeds
 * and then replaces it with the empty one.
 */
#include "shell/bookdoc.h"

#include <QSaveFile>

CBookDoc::CBookDoc(QObject* pParent) : QObject(pParent) { }

bool CBookDoc::OnNewDocument()
{
    SetTitle(QString());
    return true;
}

bool CBookDoc::OnSaveDocument(const QString& strPath)
{
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.commit();
}

bool CBookDoc::OnOpenDocument(const QString& /*strPath*/)
{
    return true;
}
