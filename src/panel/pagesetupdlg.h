#pragma once
// Page setup without a printer: paper size, orientation and margins for
// printing to a PDF file. With a printer installed the platform's own page
// setup runs instead; it refuses printers that are only PDF writers.

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QSpinBox;

class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPageSetupDlg(const QPageLayout& layout, QWidget* pParent = nullptr);
    // The layout as the dialog's fields set it.
    QPageLayout Layout() const;

    QComboBox* m_cmbSize = nullptr;
    QComboBox* m_cmbOrientation = nullptr;
    QSpinBox* m_spnMargin = nullptr; // millimetres, on every side
};
