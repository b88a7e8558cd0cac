#pragma once
// What the application needs from the desktop it runs on, in one small place.
// Everything here is silent on failure unless the function returns a result:
// the callers (help command, companion program, profile) never report errors.

#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QString>

#include <memory>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcNadr)

// Diagnostic trace ("Start search\n", "Failed to create toolbar\n", ...).
// Off unless the user enables it, e.g. QT_LOGGING_RULES="nadr.debug=true".
#define NADR_TRACE(...) qCDebug(lcNadr, __VA_ARGS__)

namespace platform {

// Organization part of the per-user profile; the application part is
// QCoreApplication::applicationName().
inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";

// Per-user profile: section = settings group, entry = key, string values.
// GetProfileString returns strDefault when the entry is absent.
QString GetProfileString(const QString& strSection, const QString& strEntry, const QString& strDefault = QString());
// Returns false when the profile could not be written; callers may ignore it.
bool WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue);
// Several entries of one section (entry, value) written in one go: the
// profile file is written once, not once per entry.
bool WriteProfileStrings(const QString& strSection, const QList<QPair<QString, QString>>& vecEntries);

// The folder of the running executable, without a trailing "/".
QString ExecutableFolder();

// A modal message box with the application title (applicationDisplayName)
// and one OK button.
void MessageBox(QWidget* pParent, const QString& strText);

// Opens a local file with the desktop's handler. False when the file does
// not exist or no handler took it.
bool OpenWithDesktop(const QString& strPath);

// Starts a program detached, without arguments and without waiting.
// False when it is missing or could not be started.
bool StartDetached(const QString& strProgram);

// A folder private to this process: made on first use (unique name, mode
// 0700 under the system's temporary folder) and removed with everything in
// it when the process ends normally. Empty when it cannot be made.
QString PrivateTempFolder();

// Removes the private folder now (the application calls this at exit so the
// removal does not depend on static destruction order). Safe to call twice.
void RemovePrivateTempFolder();

} // namespace platform
