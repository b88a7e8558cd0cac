/*
 * Builds a window with an HTML page of instructions and two buttons, and turns a folder picked by
 * the user into a signal. The constructor fills the page through PageHtml, which needs no window.
 * The open button leads through the folder dialog to OpenFolder, where the folder is checked
 * before dataFolderChosen is emitted. This code neither loads the data set nor closes the window
 * after a choice: that is left to whoever receives the signal.
 */
#include "shell/nodatawnd.h"

#include "platform/appmessage.h"
#include "shell/datafolder.h"
#include "widgets/resource.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

CNoDataWnd::CNoDataWnd(const QString& strDataFolder, QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("NoDataWnd"));
    setWindowTitle(QString::fromUtf8(kProgramName));
    QIcon icon(BitmapPath(IDR_MAINFRAME));
    icon.addFile(BitmapPath(IDI_SMALL), QSize(16, 16));
    setWindowIcon(icon);

    m_pPage = new QTextBrowser(this);
    m_pPage->setOpenExternalLinks(false);
    m_pPage->setHtml(PageHtml(strDataFolder));

    auto* pOpen = new QPushButton(QStringLiteral("データセットのフォルダを開く…"), this);
    pOpen->setObjectName(QStringLiteral("OpenFolderButton"));
    auto* pClose = new QPushButton(QStringLiteral("閉じる"), this);
    connect(pOpen, &QPushButton::clicked, this, &CNoDataWnd::OnOpenFolder);
    connect(pClose, &QPushButton::clicked, this, &QWidget::close);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOpen);
    pButtons->addWidget(pClose);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pPage);
    pLayout->addLayout(pButtons);
    resize(760, 560);
}

// The folder is escaped before it goes into the markup, so a name such as a&b becomes a&amp;b and
// shows as typed. The single arg call replaces every %1 at once, in the text and in the commands
// alike.
QString CNoDataWnd::PageHtml(const QString& strDataFolder)
{
    const QString strFolder = QDir::toNativeSeparators(strDataFolder).toHtmlEscaped();
    // The commands are shown with the folder written out, so they can be
    // copied as they are.
    return QStringLiteral("<h2>データセットがありません</h2>"
                          "<p>データセットのフォルダ <code>%1</code> にデータセットがありません。"
                          "ここにデータセットを作ると、次からはこのフォルダが開きます。</p>"
                          "<h3>テキストから作る</h3>"
                          "<p>UTF-8 のテキストファイル（.txt）のフォルダから:</p>"
                          "<pre>nadr-cli import text テキストのフォルダ --out コーパス --build %1</pre>"
                          "<p>漢籍リポジトリ（Kanseki Repository）から git clone したテキストから:</p>"
                          "<pre>nadr-cli import kanripo クローンのフォルダ --out コーパス --build %1</pre>"
                          "<p>コーパスのフォルダ（分類・書名・巻のフォルダと頁の NNNN.htm）から:</p>"
                          "<pre>nadr-cli build コーパス %1</pre>"
                          "<h3>見本のデータセット</h3>"
                          "<p>ソースから見本のデータセットを作り、このフォルダに置きます:</p>"
                          "<pre>./tools/run-sample.sh build\nmkdir -p %1\ncp sample/data/* %1/</pre>"
                          "<h3>ほかのフォルダのデータセット</h3>"
                          "<p><code>nadr フォルダ</code> または <code>nadr --data フォルダ</code> で開くか、"
                          "下のボタンでフォルダを選びます。詳しくは <code>man nadr-cli</code>。</p>")
        .arg(strFolder);
}

bool CNoDataWnd::OpenFolder(const QString& strFolder)
{
    if (!IsDataSetFolder(strFolder)) {
        AppMessageBox(this, QStringLiteral("%1 にはデータセットがありません。").arg(strFolder));
        return false;
    }
    // Reached only for a folder that passed the check; true means that the signal was emitted, not
    // that a receiver managed to load the data.
    emit dataFolderChosen(strFolder);
    return true;
}

void CNoDataWnd::OnOpenFolder()
{
    const QString strFolder = QFileDialog::getExistingDirectory(this, QStringLiteral("データセットのフォルダ"));
    // A cancelled dialog returns an empty string, which must not bring up the message about a
    // missing data set.
    if (!strFolder.isEmpty())
        OpenFolder(strFolder);
}
