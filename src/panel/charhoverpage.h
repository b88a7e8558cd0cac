#pragma once
// The page view's page, which tells which character the pointer rests on.
// A small script in every page finds the character under the pointer once
// it has stood still for a moment and reports it through the console; the
// page turns the report into a signal and keeps every other console line to
// the engine's own handling.

#include <QWebEnginePage>

class CCharHoverPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit CCharHoverPage(QObject* pParent = nullptr);

    // Installs the script for every page loaded from now on.
    void InstallHoverScript();
    // The console line the script writes for a character (0: none).
    static QString HoverMessage(char32_t codePoint);
    // The character of such a line; false for any other line.
    static bool ParseHoverMessage(const QString& strMessage, char32_t& codePoint);

signals:
    // The pointer rests on this character; 0 when it left the text.
    void characterHovered(char32_t codePoint);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& strMessage, int nLine,
                                  const QString& strSource) override;
};
