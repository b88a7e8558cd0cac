// What every GUI test program sets up before its application object: the
// offscreen platform unless another is asked for, the web engine's
// variables (no sandbox as root, no GPU), the profile and the user's data
// folder in a temporary folder, and how a frame under test is shown.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace nadr::test {

inline void PrepareQtTestProcess(const QTemporaryDir& profileDir) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  // The default data folder is the user's (~/.local/share/nadr/data): a
  // test must not open a data set the user keeps there.
  qputenv("XDG_DATA_HOME", profileDir.path().toLocal8Bit());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profileDir.path());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Shows a window at `size`, makes it the active one and waits until it is.
inline void ShowActive(QWidget& window, QSize size) {
  window.resize(size);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  (void)QTest::qWaitForWindowExposed(&window);
  (void)QTest::qWaitForWindowActive(&window);
  QApplication::processEvents();
}

}  // namespace nadr::test
