/*
 * Replaces a named script in a page's collection, removing earlier holders first because the
 * collection accepts several scripts of one name.
 */
#include "panel/pagescript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

void InstallPageScript(QWebEnginePage& page, const QString& strName, const QString& strSource)
{
    QWebEngineScriptCollection& scripts = page.scripts();
    for (const QWebEngineScript& old : scripts.find(strName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(strName);
    // At this point the DOM is built, so the script can query elements.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(strSource);
    scripts.insert(script);
}
