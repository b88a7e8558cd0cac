/*
 * Locates the data set and the shipped files by looking beside the executable first.
 * ChooseDataFolder tests just the executable's folder, so the user folder it falls back to may
 * hold no data set; CBookApp::InitInstance checks that itself.
 */
#include "shell/datafolder.h"

#include "data/format.h"
#include "data/library.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool IsDataSetFolder(const QString& strFolder)
{
    // An empty folder name has to be ruled out below, since QDir would take it for the current
    // folder.
    const QString strRecordFile =
        QString::fromLatin1(nadr::format::kBaseName.data(), qsizetype(nadr::format::kBaseName.size())) +
        QString::fromLatin1(nadr::format::kRecordFileSuffix.data(), qsizetype(nadr::format::kRecordFileSuffix.size()));
    // A library opens as a data set does.
    return !strFolder.isEmpty() && (QFileInfo(QDir(strFolder), strRecordFile).isFile() ||
                                    nadr::CLibrary::IsLibrary(QFile::encodeName(strFolder).toStdString()));
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/nadr/data");
}

QString ChooseDataFolder(const QString& strExeFolder, const QString& strUserFolder)
{
    return IsDataSetFolder(strExeFolder) ? strExeFolder : strUserFolder;
}

QString DefaultDataFolder()
{
    return ChooseDataFolder(platform::ExecutableFolder(), UserDataFolder());
}

QString SharedFile(const QString& strName)
{
    const QString strBeside = platform::ExecutableFolder() + QLatin1Char('/') + strName;
    if (QFileInfo::exists(strBeside))
        return strBeside;
    // cleanPath folds the dots: from /usr/bin, /usr/bin/../share/nadr/help.html becomes
    // /usr/share/nadr/help.html.
    const QString strInstalled =
        QDir::cleanPath(platform::ExecutableFolder() + QStringLiteral("/../share/nadr/") + strName);
    return QFileInfo::exists(strInstalled) ? strInstalled : strBeside;
}
