#pragma once
// The export actions of a table (the result list, the concordance): TSV or
// CSV to the clipboard, or to a file chosen in a dialog.

#include "session/tableexport.h"

#include <QString>

#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace exportmenu {

// Makes the text of a table in a format.
using TableText = std::function<std::string(CTableExport::Format)>;

// Adds the four actions to pMenu. strBaseName names the file the dialog
// offers ("用例" gives "用例.tsv").
void AddActions(QMenu* pMenu, QWidget* pDialogParent, const QString& strBaseName, TableText makeText);

// Writes the text to strPath; false (the file is removed) when it cannot
// be written whole.
bool WriteFile(const QString& strPath, const std::string& strText);
void CopyToClipboard(const std::string& strText);

} // namespace exportmenu
