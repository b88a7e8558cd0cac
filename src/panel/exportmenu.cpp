/*
 * Offers a table as TSV or CSV, on the clipboard or in a file. AddActions fills the menu from a
 * small list of choices; the caller's function makes the text only when an action is triggered, so
 * the export shows the table as it is at that moment. CopyToClipboard reads that text as UTF-8,
 * while WriteFile stores its bytes unchanged.
 */
#include "panel/exportmenu.h"

#include "platform/appmessage.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>

namespace exportmenu {

bool WriteFile(const QString& strPath, const std::string& strText)
{
    // Written beside the target and renamed over it when complete: a
    // failed export leaves an older file of that name as it was.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(strText.data(), qint64(strText.size())) != qint64(strText.size())) {
        file.cancelWriting();
        return false;
    }
    // The rename happens here, so a failure at this last step is also reported as false.
    return file.commit();
}

void CopyToClipboard(const std::string& strText)
{
    QApplication::clipboard()->setText(QString::fromUtf8(strText.data(), qsizetype(strText.size())));
}

void AddActions(QMenu* pMenu, QWidget* pDialogParent, const QString& strBaseName, TableText makeText)
{
    struct Choice {
        const char* pszCaption;
        CTableExport::Format format;
        bool bFile;
    };
    static const Choice kChoices[] = {
        {"TSV でクリップボードへ", CTableExport::Format::Tsv, false},
        {"CSV でクリップボードへ", CTableExport::Format::Csv, false},
        {"TSV ファイルに保存...", CTableExport::Format::Tsv, true},
        {"CSV ファイルに保存...", CTableExport::Format::Csv, true},
    };
    for (const Choice& choice : kChoices) {
        // Everything is captured by value, the choice included, because the action runs after this
        // function has returned.
        pMenu->addAction(QString::fromUtf8(choice.pszCaption), pMenu, [=] {
            if (!choice.bFile) {
                CopyToClipboard(makeText(choice.format));
                return;
            }
            const bool bTsv = choice.format == CTableExport::Format::Tsv;
            const QString strPath = QFileDialog::getSaveFileName(
                pDialogParent, QString(), strBaseName + (bTsv ? QStringLiteral(".tsv") : QStringLiteral(".csv")),
                bTsv ? QStringLiteral("TSV (*.tsv *.txt)") : QStringLiteral("CSV (*.csv)"));
            // An empty path means the dialog was cancelled: no text is made and no error is shown.
            if (strPath.isEmpty())
                return;
            if (!WriteFile(strPath, makeText(choice.format)))
                AppMessageBox(pDialogParent, QStringLiteral("%1 に書き込めませんでした。").arg(strPath));
        });
    }
}

} // namespace exportmenu
