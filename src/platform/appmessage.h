#pragma once
// The program's message boxes (application title, one OK button), with a
// hook that replaces the box: tests record the texts instead of waiting for
// a click. Without a hook the platform layer shows the box.

#include <QString>

#include <functional>

class QWidget;

using MessageHook = std::function<void(QWidget* pParent, const QString& strText)>;

// Shows strText, or hands it to the hook when one is set.
void AppMessageBox(QWidget* pParent, const QString& strText);
// Sets the hook; an empty function brings back the real box. Returns the
// previous hook.
MessageHook SetMessageHook(MessageHook hook);
