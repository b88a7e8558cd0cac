#pragma once
// The character finder: the characters of a Kangxi radical, with a given
// number of strokes beyond it or all of them, those that occur in the data
// set first with their counts, so that a character one cannot type can be
// found by its shape. A double click (or Enter) on a row hands the
// character to whoever opened the finder (the keyword field inserts it at
// its cursor); the finder stays open for the next one.
//
// The Unihan table is read once, on a worker thread, and each listing is
// counted there too; meanwhile the list says "読み込み中…". A radical chosen
// while a listing runs stops it and is listed next.

#include "session/charfinderjob.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class CCharFinderDlg : public QDialog {
    Q_OBJECT
public:
    // The list's columns.
    enum Column { kChar, kCodePoint, kStrokes, kCount, kColumns };
    static constexpr int kCharPixels = 30;
    static constexpr const char* kLoadingText = "読み込み中…";

    // Counts in the whole text of the data set in strDataFolder; a folder
    // that does not open leaves the counts out.
    explicit CCharFinderDlg(const QString& strDataFolder, QWidget* pParent = nullptr);
    ~CCharFinderDlg() override;

    // Lists radical nRadical (1..214; another value does nothing) with
    // nStrokes residual strokes (< 0: all), choosing them in the controls.
    void ShowRadical(int nRadical, int nStrokes = -1);
    // The radical field's text: a number ("205"), the radical's ideograph
    // ("黽") or its Kangxi Radicals form ("⿌"). False, with the field
    // marked, for anything else.
    bool ChooseRadicalText(const QString& strTyped);
    // A listing is being made (the list shows kLoadingText): from the
    // choice until its rows reach the list.
    bool IsBusy() const { return m_bBusy; }
    // The listing on show, in the list's order.
    const std::vector<nadr::RadicalCharCount>& Rows() const { return m_vecRows; }

    // The radical's ideograph for radical nRadical (205: 黽), from the
    // Kangxi Radicals block, without the Unihan table.
    static QString RadicalIdeograph(int nRadical);

    QComboBox* m_cmbRadical = nullptr;
    QLineEdit* m_edtRadical = nullptr;
    QSpinBox* m_spnStrokes = nullptr;
    QLabel* m_stcStatus = nullptr;
    QTreeWidget* m_lstChars = nullptr;

signals:
    // A row was chosen: its character (one code point, maybe a pair of
    // UTF-16 units).
    void characterChosen(const QString& strChar);
    // A listing reached the list (also an empty or failed one).
    void listingShown();

private:
    void CreateControls();
    // Starts the listing of the controls' radical and strokes, or marks it
    // to follow the one running.
    void StartListing();
    void OnListingDone();
    void ShowRows(const CCharFinderJob::Result& result);
    void OnRowActivated(QTreeWidgetItem* pItem);

    QString m_strDataFolder;
    std::shared_ptr<CReaderData> m_pData;
    QFutureWatcher<CCharFinderJob::Result> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_pCancel;
    bool m_bListAgain = false;
    bool m_bBusy = false;
    bool m_bSettingControls = false;
    std::vector<nadr::RadicalCharCount> m_vecRows;
};
