/*
 * Builds the form for the reader's preferences and keeps the profile in step with it. The
 * constructor creates and connects the controls, then fills them from the profile; after that a
 * change in a control runs OnChanged, which reads the whole form back, saves it and emits it.
 * m_bShowing is set while the form is filled, because setting a control from code fires the same
 * signals as the user does. The positions of the items in the citation, scope and mode boxes are
 * the values exchanged with CReaderSettings, so their order must not change on its own.
 */
#include "panel/settingsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CSettingsDlg::CSettingsDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("設定"));
    CreateControls();
    ShowSettings(CReaderSettings::Load());
}

void CSettingsDlg::CreateControls()
{
    m_cmbCitation = new QComboBox(this);
    m_cmbCitation->setObjectName(QStringLiteral("citationForm"));
    m_cmbCitation->addItem(QStringLiteral("《書名》巻，第N頁"));
    m_cmbCitation->addItem(QStringLiteral("類別《書名》巻，第N頁"));

    // The families that write Chinese; the first item leaves the usual
    // chain of the page as it is.
    m_cmbFont = new QComboBox(this);
    m_cmbFont->setObjectName(QStringLiteral("fontFamily"));
    // The family travels as item data, not as the caption, since this caption is not the name of a
    // family.
    m_cmbFont->addItem(QStringLiteral("（標準）"), QString());
    for (const QString& strFamily : QFontDatabase::families(QFontDatabase::TraditionalChinese))
        if (!QFontDatabase::isPrivateFamily(strFamily))
            m_cmbFont->addItem(strFamily, strFamily);

    m_spnFontSize = new QSpinBox(this);
    m_spnFontSize->setObjectName(QStringLiteral("fontSize"));
    // The spin box clamps a value outside this range when it is shown; the clamped size would
    // reach the profile only with the next change of a control.
    m_spnFontSize->setRange(CReaderSettings::kMinFontPixels, CReaderSettings::kMaxFontPixels);
    m_spnFontSize->setSuffix(QStringLiteral(" px"));

    m_chkVertical = new QCheckBox(QStringLiteral("縦書き"), this);
    m_chkVertical->setObjectName(QStringLiteral("vertical"));

    m_cmbStartScope = new QComboBox(this);
    m_cmbStartScope->setObjectName(QStringLiteral("startScope"));
    // The index is the scope number: 0 whole text, 1 main text, 2 notes, the order the search
    // history's labels use too.
    m_cmbStartScope->addItems({QStringLiteral("全文"), QStringLiteral("正文"), QStringLiteral("注釈")});
    m_chkStartVariants = new QCheckBox(QStringLiteral("簡繁・中日等の異体字の関連"), this);
    m_chkStartVariants->setObjectName(QStringLiteral("startVariants"));
    m_cmbStartMode = new QComboBox(this);
    m_cmbStartMode->setObjectName(QStringLiteral("startMode"));
    // Index 1 is "or", the value the search history tests for in nMatchMode.
    m_cmbStartMode->addItems({QStringLiteral("and"), QStringLiteral("or")});

    auto* pPage = new QGroupBox(QStringLiteral("頁の表示"), this);
    auto* pPageForm = new QFormLayout(pPage);
    pPageForm->addRow(QStringLiteral("字体："), m_cmbFont);
    pPageForm->addRow(QStringLiteral("字の大きさ："), m_spnFontSize);
    pPageForm->addRow(QString(), m_chkVertical);

    auto* pStart = new QGroupBox(QStringLiteral("起動時の検索条件"), this);
    auto* pStartForm = new QFormLayout(pStart);
    pStartForm->addRow(QStringLiteral("検索対象："), m_cmbStartScope);
    pStartForm->addRow(QStringLiteral("検索方法："), m_cmbStartMode);
    pStartForm->addRow(QString(), m_chkStartVariants);

    auto* pCitationForm = new QFormLayout;
    pCitationForm->addRow(QStringLiteral("引用の形："), m_cmbCitation);

    auto* pNote =
        new QLabel(QStringLiteral("変更はすぐに反映されます。起動時の検索条件は次に起動した時から使われます。"), this);
    pNote->setWordWrap(true);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // A Close button has the reject role, so it arrives here as rejected. Nothing is undone by it,
    // as each change has been saved already.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pCitationForm);
    pLayout->addWidget(pPage);
    pLayout->addWidget(pStart);
    pLayout->addWidget(pNote);
    pLayout->addWidget(pButtons);

    // Connected only after all controls exist and hold their items. Adding the first item to an
    // empty box moves its index from -1 to 0, which would otherwise call OnChanged while later
    // controls are still null.
    for (QComboBox* pCombo : {m_cmbCitation, m_cmbFont, m_cmbStartScope, m_cmbStartMode})
        connect(pCombo, &QComboBox::currentIndexChanged, this, &CSettingsDlg::OnChanged);
    for (QCheckBox* pCheck : {m_chkVertical, m_chkStartVariants})
        connect(pCheck, &QCheckBox::toggled, this, &CSettingsDlg::OnChanged);
    connect(m_spnFontSize, &QSpinBox::valueChanged, this, &CSettingsDlg::OnChanged);
}

void CSettingsDlg::ShowSettings(const CReaderSettings& settings)
{
    // Without the flag, setting the citation form would at once save it together with the font,
    // size and scope not yet filled in, and so overwrite the profile.
    m_bShowing = true;
    m_cmbCitation->setCurrentIndex(settings.bCitationWithCategory ? 1 : 0);
    // A family kept in the profile but no longer installed stays listed, so
    // that showing the dialog does not change it.
    int nFont = m_cmbFont->findData(settings.strFontFamily);
    if (nFont < 0) {
        m_cmbFont->addItem(settings.strFontFamily, settings.strFontFamily);
        nFont = m_cmbFont->count() - 1;
    }
    m_cmbFont->setCurrentIndex(nFont);
    m_spnFontSize->setValue(settings.nFontPixels);
    m_chkVertical->setChecked(settings.bVertical);
    m_cmbStartScope->setCurrentIndex(settings.nStartScope);
    m_chkStartVariants->setChecked(settings.bStartVariants);
    m_cmbStartMode->setCurrentIndex(settings.nStartMatchMode);
    m_bShowing = false;
}

CReaderSettings CSettingsDlg::Settings() const
{
    CReaderSettings settings;
    settings.bCitationWithCategory = m_cmbCitation->currentIndex() == 1;
    settings.strFontFamily = m_cmbFont->currentData().toString();
    settings.nFontPixels = m_spnFontSize->value();
    settings.bVertical = m_chkVertical->isChecked();
    settings.nStartScope = m_cmbStartScope->currentIndex();
    settings.bStartVariants = m_chkStartVariants->isChecked();
    settings.nStartMatchMode = m_cmbStartMode->currentIndex();
    return settings;
}

void CSettingsDlg::OnChanged()
{
    if (m_bShowing)
        return;
    const CReaderSettings settings = Settings();
    // Saved before the signal, so that a receiver which reads the profile finds the new values.
    settings.Save();
    emit settingsChanged(settings);
}
