#include "platform/platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

// Debug and below are off by default: the trace is for developers only.
Q_LOGGING_CATEGORY(lcNadr, "nadr", QtInfoMsg)

namespace platform {

namespace {

QSettings OpenProfile()
{
    return QSettings(QString::fromLatin1(kProfileOrganization), QCoreApplication::applicationName());
}

std::unique_ptr<QTemporaryDir>& TempDir()
{
    static std::unique_ptr<QTemporaryDir> pDir;
    return pDir;
}

} // namespace

QString GetProfileString(const QString& strSection, const QString& strEntry, const QString& strDefault)
{
    QSettings settings = OpenProfile();
    settings.beginGroup(strSection);
    return settings.value(strEntry, strDefault).toString();
}

bool WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue)
{
    QSettings settings = OpenProfile();
    settings.beginGroup(strSection);
    settings.setValue(strEntry, strValue);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteProfileStrings(const QString& strSection, const QList<QPair<QString, QString>>& vecEntries)
{
    QSettings settings = OpenProfile();
    settings.beginGroup(strSection);
    for (const auto& [strEntry, strValue] : vecEntries)
        settings.setValue(strEntry, strValue);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

void MessageBox(QWidget* pParent, const QString& strText)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), strText, QMessageBox::Ok, pParent);
    box.exec();
}

bool OpenWithDesktop(const QString& strPath)
{
    // Asking the desktop about a file that is not there may still pop up an
    // error dialog of the handler; the help command must stay silent instead.
    if (!QFileInfo::exists(strPath))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

bool StartDetached(const QString& strProgram)
{
    const QFileInfo info(strProgram);
    if (!info.exists() || !info.isExecutable())
        return false;
    return QProcess::startDetached(strProgram, {});
}

QString PrivateTempFolder()
{
    auto& pDir = TempDir();
    if (!pDir) {
        // QTemporaryDir makes the folder with mkdtemp: a fresh name, mode 0700.
        pDir = std::make_unique<QTemporaryDir>();
        if (!pDir->isValid()) {
            pDir.reset();
            return {};
        }
    }
    return pDir->path();
}

void RemovePrivateTempFolder()
{
    TempDir().reset();
}

} // namespace platform
