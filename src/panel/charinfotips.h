#pragma once
// What the reader is told about a character the pointer rests on: its code
// point, readings, definition, radical and strokes, variants (from the
// Unihan database) and how often the data set holds it. Reading the
// database (about a second, once) and counting (a search) run on a worker
// thread, one question at a time; answers are kept, so a character asked
// again is answered at once.

#include "session/readerdata.h"
#include "unihan/chartable.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace nadr {
class CIndex;
}

// The tooltip's text (rich text): `info` as the table gives it (known false
// when Unihan has nothing on the character), `count` its occurrences in
// the data set when known.
QString CharInfoTipText(const nadr::CharTable& table, const nadr::CharInfo& info, bool bKnown,
                        std::optional<std::uint64_t> count);

class CCharInfoTips : public QObject {
    Q_OBJECT
public:
    // Counts in the whole text of the data set in strDataFolder.
    explicit CCharInfoTips(const QString& strDataFolder, QObject* pParent = nullptr);
    ~CCharInfoTips() override;

    // Asks for the text of codePoint: tipReady comes at once when it is
    // known, else once the worker has it. A question asked while the worker
    // is busy replaces the one waiting.
    void Ask(char32_t codePoint);
    // Whether a question is being answered (for tests).
    bool IsBusy() const { return m_watcher.isRunning(); }

signals:
    void tipReady(char32_t codePoint, const QString& strTip);

private:
    struct Answer {
        char32_t codePoint = 0;
        QString strTip;
    };
    void Start(char32_t codePoint);
    void OnAnswered();

    std::string m_strDataFolder;
    // Opened by the worker on its first question; used only by it.
    std::shared_ptr<CReaderData> m_pData;
    QFutureWatcher<Answer> m_watcher;
    char32_t m_waiting = 0;
    std::unordered_map<char32_t, QString> m_cache;
};
