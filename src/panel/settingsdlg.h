#pragma once
// The settings dialog (編集 > 設定...): the citation form, the page's font
// and size, vertical writing, and the scope, variant setting and and/or
// the panel starts with. A change is written to the profile at once and
// announced, so that the page view restyles while the dialog is open; the
// start-up choices take effect when the reader next starts.

#include "panel/readersettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the settings of the profile.
    explicit CSettingsDlg(QWidget* pParent = nullptr);

    // The settings as the controls show them.
    CReaderSettings Settings() const;

    QComboBox* m_cmbCitation = nullptr;
    QComboBox* m_cmbFont = nullptr;
    QSpinBox* m_spnFontSize = nullptr;
    QCheckBox* m_chkVertical = nullptr;
    QComboBox* m_cmbStartScope = nullptr;
    QCheckBox* m_chkStartVariants = nullptr;
    QComboBox* m_cmbStartMode = nullptr;

signals:
    // A control changed; the profile holds `settings` already.
    void settingsChanged(const CReaderSettings& settings);

private:
    void CreateControls();
    void ShowSettings(const CReaderSettings& settings);
    void OnChanged();

    bool m_bShowing = false;
};
