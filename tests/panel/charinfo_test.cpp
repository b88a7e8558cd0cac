// Any character explained: the text of the page view's tooltip, the page's
// report of the character under the pointer, and the answers that come
// from the worker, the character's count in the data set among them.

#include "panel_test_util.h"

#include "panel/charhoverpage.h"
#include "panel/charinfotips.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace paneltest;

namespace {

// 鼉 as Unihan writes it, and a character Unihan has little on.
constexpr std::string_view kUnihan = "U+9F09\tkMandarin\ttuó\n"
                                     "U+9F09\tkCantonese\tto4\n"
                                     "U+9F09\tkJapaneseOn\tTA DA\n"
                                     "U+9F09\tkJapaneseKun\tWANI\n"
                                     "U+9F09\tkKorean\tTHA\n"
                                     "U+9F09\tkDefinition\tChinese allegator (Alligator sinensis)\n"
                                     "U+9F09\tkSimplifiedVariant\tU+9F0D\n"
                                     "U+9F09\tkRSUnicode\t205.12\n"
                                     "U+9F09\tkTotalStrokes\t25\n"
                                     "U+20000\tkRSUnicode\t1.1\n";

nadr::CharTable FixtureTable()
{
    nadr::CharTableBuilder builder;
    builder.AddUnihanText(kUnihan);
    builder.AddRadicalsText("1; 2F00; 4E00\n205; 2FCC; 9EFD\n");
    return builder.Finish();
}

QString TipOf(const nadr::CharTable& table, char32_t c, std::optional<std::uint64_t> count)
{
    nadr::CharInfo info;
    const bool bKnown = table.Find(c, info);
    info.codePoint = c;
    return CharInfoTipText(table, info, bKnown, count);
}

} // namespace

TEST(CharInfo, TheTipSaysWhatUnihanAndTheDataSetKnow)
{
    const nadr::CharTable table = FixtureTable();
    struct Row {
        char32_t c;
        std::optional<std::uint64_t> count;
        std::vector<const char*> vecHas;
        std::vector<const char*> vecHasNot;
    } rows[] = {
        {U'鼉',
         12345,
         {"鼉", "U+9F09", "普通話", "tuó", "粵語", "to4", "音読み", "TA DA", "訓読み", "WANI", "朝鮮語", "THA",
          "Chinese allegator (Alligator sinensis)", "205 黽 + 12", "総画数 25", "簡体字", "鼍", "12 345 回"},
         {"Unihan に記載なし", "繁体字"}},
        // Outside the basic plane, with only a radical known; no data set.
        {U'\U00020000', std::nullopt, {"U+20000", "1 一 + 1"}, {"出現", "普通話"}},
        {U'a', 0, {"U+0061", "Unihan に記載なし", "0 回"}, {"部首"}},
    };
    for (const Row& row : rows) {
        const QString strTip = TipOf(table, row.c, row.count);
        SCOPED_TRACE(strTip.toStdString());
        for (const char* psz : row.vecHas)
            EXPECT_TRUE(strTip.contains(QString::fromUtf8(psz))) << psz;
        for (const char* psz : row.vecHasNot)
            EXPECT_FALSE(strTip.contains(QString::fromUtf8(psz))) << psz;
    }
    // Text from the database is escaped, never read as markup.
    nadr::CharTableBuilder builder;
    builder.AddUnihanText("U+4E00\tkDefinition\t<b>one</b> & all\n");
    EXPECT_TRUE(TipOf(builder.Finish(), U'一', 1).contains(QStringLiteral("&lt;b&gt;one&lt;/b&gt; &amp; all")));
}

TEST(CharInfo, TheConsoleLineOfTheHoverScriptReadsBack)
{
    struct Row {
        QString strLine;
        bool bOk;
        char32_t c;
    } rows[] = {
        {CCharHoverPage::HoverMessage(U'鼉'), true, U'鼉'},
        {CCharHoverPage::HoverMessage(U'\U00020000'), true, U'\U00020000'},
        {CCharHoverPage::HoverMessage(0), true, 0},
        {QStringLiteral("nadr-char-hover:1114112"), false, 0}, // past U+10FFFF
        {QStringLiteral("nadr-char-hover:x"), false, 0},
        {QStringLiteral("something the page logged"), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strLine.toStdString());
        char32_t c = 0;
        EXPECT_EQ(CCharHoverPage::ParseHoverMessage(row.strLine, c), row.bOk);
        if (row.bOk) {
            EXPECT_EQ(c, row.c);
        }
    }
}

TEST(CharInfo, ThePageReportsTheCharacterUnderThePointer)
{
    PanelFrame fx;
    fx.SelectItem(kZhouyiVol1); // 明月出天山，...
    CBookView& view = fx.View();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.page()->url().isLocalFile(); }, 20000));
    QSignalSpy spy(&view, &CBookView::characterHovered);
    // The pointer stops over the third character of the text.
    const QString strScript = QStringLiteral(R"JS(
(function () {
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  var node;
  while ((node = walker.nextNode()) && node.data.indexOf('出') < 0) {}
  if (!node) return 0;
  var r = document.createRange(), i = node.data.indexOf('出');
  r.setStart(node, i); r.setEnd(node, i + 1);
  var b = r.getBoundingClientRect();
  document.dispatchEvent(new MouseEvent('mousemove', {clientX: b.left + b.width / 2, clientY: b.top + b.height / 2}));
  return 1;
})();
)JS");
    // The page may still be loading its script: try until it answers.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view.page()->runJavaScript(strScript, QWebEngineScript::ApplicationWorld);
            return spy.wait(700);
        },
        20000));
    EXPECT_EQ(spy.last().at(0).value<char32_t>(), U'出');
    EXPECT_EQ(view.HoveredCharacter(), U'出');
}

TEST(CharInfo, AnswersComeFromTheWorkerWithTheCountAndAreKept)
{
    CCharInfoTips tips(QString::fromStdString(DataFolder()));
    QSignalSpy spy(&tips, &CCharInfoTips::tipReady);
    tips.Ask(U'鶴'); // 鶴 on the 250 pages of 史記 卷一 and one of 周易
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(spy.last().at(0).value<char32_t>(), U'鶴');
    const QString strTip = spy.last().at(1).toString();
    EXPECT_TRUE(strTip.contains(QStringLiteral("251 回"))) << strTip.toStdString();
    // Asked again: at once, from what was kept.
    tips.Ask(U'鶴');
    EXPECT_EQ(spy.size(), 2);
    EXPECT_FALSE(tips.IsBusy());
}
