/*
 * Keeps one process-wide hook and sends each message text to it, or to the platform's box while
 * the hook is empty.
 */
#include "platform/appmessage.h"

#include "platform/platform.h"

namespace {
MessageHook& Hook()
{
    // Built on first use, so it is ready even during static initialisation.
    static MessageHook hook;
    return hook;
}
} // namespace

void AppMessageBox(QWidget* pParent, const QString& strText)
{
    if (Hook())
        Hook()(pParent, strText);
    else
        platform::MessageBox(pParent, strText);
}

MessageHook SetMessageHook(MessageHook hook)
{
    MessageHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}
