/*
 * Shows a page layout in three fields and builds a new layout from them on request. The
 * constructor fills the fields from the layout passed in, and Layout() reads them back without
 * touching that original. Each combo entry carries its Qt enum value as item data, so the visible
 * text plays no part in the result.
 */
#include "panel/pagesetupdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

constexpr QPageSize::PageSizeId kSizes[] = {QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::A3,
                                            QPageSize::Letter};

} // namespace

CPageSetupDlg::CPageSetupDlg(const QPageLayout& layout, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("ページ設定"));
    m_cmbSize = new QComboBox(this);
    // A paper size outside kSizes matches nothing, and the combo box stays on its first entry, A4.
    for (QPageSize::PageSizeId id : kSizes) {
        m_cmbSize->addItem(QPageSize::name(id), int(id));
        if (layout.pageSize().id() == id)
            m_cmbSize->setCurrentIndex(m_cmbSize->count() - 1);
    }
    m_cmbOrientation = new QComboBox(this);
    m_cmbOrientation->addItem(QStringLiteral("縦"), int(QPageLayout::Portrait));
    m_cmbOrientation->addItem(QStringLiteral("横"), int(QPageLayout::Landscape));
    // The indexes follow the order of the two addItem calls above.
    m_cmbOrientation->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    m_spnMargin = new QSpinBox(this);
    m_spnMargin->setRange(0, 50);
    m_spnMargin->setSuffix(QStringLiteral(" mm"));
    // The left margin stands for all four. Its fraction is dropped and the range caps it: 12.7 mm
    // shows as 12, 60 mm as 50.
    m_spnMargin->setValue(int(layout.margins(QPageLayout::Millimeter).left()));

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pForm = new QFormLayout(this);
    pForm->addRow(QStringLiteral("用紙："), m_cmbSize);
    pForm->addRow(QStringLiteral("向き："), m_cmbOrientation);
    pForm->addRow(QStringLiteral("余白："), m_spnMargin);
    pForm->addRow(pButtons);
}

QPageLayout CPageSetupDlg::Layout() const
{
    const double dMargin = m_spnMargin->value();
    return QPageLayout(QPageSize(QPageSize::PageSizeId(m_cmbSize->currentData().toInt())),
                       QPageLayout::Orientation(m_cmbOrientation->currentData().toInt()),
                       QMarginsF(dMargin, dMargin, dMargin, dMargin), QPageLayout::Millimeter);
}
