// Tests of 用户操作: workbooks another program saved, imports that fail, the shop's balances.
#include <QPushButton>
#include <QTemporaryDir>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "common/xlsx/workbook.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/exchange/TForm4.h"
#include "frontdesk/exchange/card_exchange.h"
#include "support/core/server_sessions.h"
#include "support/core/workbook_parts.h"
#include "support/frontdesk_env.h"

using namespace frontdesk::exchange;

namespace {

const QString kImportError = QStringLiteral("数据库错误或有重复编号,请检查");

// The shop's cards, 80000004 with 20960.00 among them, and 用户操作 open on them.
class CardWorkbooks : public testing_support::FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        security::setFastHashing(true);
        ASSERT_TRUE(loginAdmin());
        const char* const cards[][2] = {
            {"80000004", "20960"}, {"80000005", "1234.5"}, {"80000006", "0"}};
        for (const auto& [id, money] : cards) {
            const QString member = QStringLiteral("M") + QString::fromUtf8(id);
            shop().exec("INSERT INTO tbl_cardgrant (memno, memname, cardid, cardname, surmoney, "
                        "grantdate, cardyj, limdown) VALUES (:m, '张三', :id, '金卡', :s, "
                        "'2026-12-01', 0, 0)",
                        db::Params{{"m", member}, {"id", QString(id)}, {"s", QString(money)}});
        }
        w = std::make_unique<TForm4>(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        w.reset();
        FrontdeskTest::TearDown();
    }
    db::Db& shop() { return frm_main->session().db(); }
    // Every issued card with its balance, and their sum as the shop's figures show them.
    QString balances() {
        QStringList out;
        for (const QStringList& r : cardRows(shop()))
            out << r[3] + '=' + r[6];
        return out.join(' ') + " sum=" +
               Money::fromVariant(shop().scalar("SELECT SUM(surmoney) FROM tbl_cardgrant"))
                   .toString(2);
    }
    // The shop's cards exported through 导出数据 and read back, titles first.
    QList<QStringList> exported() {
        const QString path = dir.filePath("export.xlsx");
        ui::pushFileAnswer(path);
        w->Button1->click();
        EXPECT_EQ(messages_.last(), "您的数据已经成功导出到：\r\r" + path);
        messages_.clear();
        return xlsx::readSheet(path, QString::fromUtf8(kCardSheet)).value_or(QList<QStringList>());
    }
    // The rows saved again the way several spreadsheet programs save typed text: every cell an
    // inline string, an empty one left out.
    QString savedInline(const QList<QStringList>& rows, const QString& name) {
        testing_support::WorkbookParts book;
        for (int r = 0; r < rows.size(); ++r)
            book.sheetData += testing_support::inlineStringRow(r + 1, rows[r]);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(book.write(path));
        return path;
    }
    void import(QPushButton* button, const QString& path) {
        ui::pushFileAnswer(path);
        button->click();
    }
    static int column(const char* name) { return int(cardColumns().indexOf(name)); }

    QTemporaryDir dir;
    std::unique_ptr<TForm4> w;
};

// A cell of the exported workbook changed in a spreadsheet program, as shop A sends it.
struct EditedCell {
    const char* name;
    const char* column;  // the field, by the card table's name
    const char* text;    // what the cell now holds (empty: cleared)
    const char* refusal; // the box after A数据导入; empty: imported
};
class EditedWorkbooks : public CardWorkbooks, public ::testing::WithParamInterface<EditedCell> {};

// A row without what a card must have is refused with the row and the field, nothing of the
// workbook staged; the refill then has nothing to write, and every balance stays as it was.
// Rows whose cells a spreadsheet program saved as inline strings read as the export wrote them.
TEST_P(EditedWorkbooks, NoCardLosesItsBalance) {
    const EditedCell& c = GetParam();
    const QString before = balances();
    ASSERT_EQ(before, "80000004=20960.00 80000005=1234.50 80000006=0.00 sum=22194.50");
    QList<QStringList> rows = exported();
    ASSERT_EQ(rows.size(), 4);
    ASSERT_EQ(rows[1][3], "80000004");
    rows[1][column(c.column)] = QString::fromUtf8(c.text);
    import(w->Button2, savedInline(rows, "A.xlsx"));
    const QString refusal = QString::fromUtf8(c.refusal);
    EXPECT_EQ(messages_.texts(),
              QStringList{refusal.isEmpty() ? QStringLiteral("导入完毕") : refusal});
    EXPECT_EQ(stageCount(shop(), Stage::A), refusal.isEmpty() ? 3 : 0);
    messages_.clear();
    w->Button4->click();
    EXPECT_EQ(messages_.texts(), QStringList{"数据分析完毕"});
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    w->Button5->click();
    EXPECT_EQ(messages_.texts(),
              refusal.isEmpty()
                  ? (QStringList{"将用A数据的3张卡替换本店现有的3张卡，确定吗？", "数据库更新完毕"})
                  : QStringList{"A数据为空，请先导入数据！"});
    EXPECT_EQ(balances(), before);
}
INSTANTIATE_TEST_SUITE_P(
    Cells, EditedWorkbooks,
    ::testing::Values(
        EditedCell{"NothingCleared", "memname", "张三", ""},
        EditedCell{
            "BalanceCleared", "surmoney", "",
            "第2行（卡编号 80000004）的“卡剩余金额”是空的，这个工作簿没有导入，请改正后重新导入！"},
        EditedCell{
            "BalanceABlankText", "surmoney", "   ",
            "第2行（卡编号 80000004）的“卡剩余金额”是空的，这个工作簿没有导入，请改正后重新导入！"},
        EditedCell{
            "BalanceNotAnAmount", "surmoney", "20,960.00",
            "第2行（卡编号 80000004）的“卡剩余金额”（20,960.00）不是金额，这个工作簿没有导入，"
            "请改正后重新导入！"},
        EditedCell{"CardNumberCleared", "cardid", "",
                   "第2行的“卡编号”是空的，这个工作簿没有导入，请改正后重新导入！"},
        EditedCell{"CardNumberABlankText", "cardid", " ",
                   "第2行的“卡编号”是空的，这个工作簿没有导入，请改正后重新导入！"},
        EditedCell{
            "CardKindCleared", "cardname", "",
            "第2行（卡编号 80000004）的“卡名称”是空的，这个工作簿没有导入，请改正后重新导入！"},
        // A deposit is no balance: left empty, the card has none.
        EditedCell{"DepositABlankText", "cardyj", "  ", ""}),
    [](const auto& i) { return std::string(i.param.name); });

// An empty 会员编号 ends the import at its row, whatever the rows after it hold; the refill's
// question says how many cards replace how many.
TEST_F(CardWorkbooks, AnEmptyMemberNumberEndsTheImport) {
    QList<QStringList> rows = exported();
    ASSERT_EQ(rows.size(), 4);
    rows[2][column("memno")].clear();
    rows[2][column("surmoney")].clear(); // after the end: never read
    import(w->Button2, savedInline(rows, "A.xlsx"));
    EXPECT_EQ(messages_.texts(), QStringList{"导入完毕"});
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->Button5->click();
    EXPECT_EQ(messages_.texts(), QStringList{"将用A数据的1张卡替换本店现有的3张卡，确定吗？"});
    EXPECT_EQ(cardCount(shop()), 3);
}

// B数据导入 failing: a connection lost (the server away, or the COMMIT's answer lost) is said in
// the lost connection's words, a card twice in the Part's; the stage as it was.
struct ImportFailure {
    const char* name;
    enum { ServerAway, CommitAnswerLost, CardTwice } how;
    bool committed; // CommitAnswerLost: what the server did with the COMMIT
};
class FailedImports : public CardWorkbooks, public ::testing::WithParamInterface<ImportFailure> {};
TEST_P(FailedImports, SayWhatHappened) {
    const ImportFailure& c = GetParam();
    if (c.how == ImportFailure::ServerAway &&
        testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server to go away";
    QList<QStringList> rows = exported();
    ASSERT_EQ(rows.size(), 4);
    const QString a = savedInline(rows, "A.xlsx");
    if (c.how == ImportFailure::CardTwice)
        rows[2][column("cardid")] = rows[1][column("cardid")];
    const QString b = savedInline(rows, "B.xlsx");
    import(w->Button2, a);
    ASSERT_EQ(messages_.texts(), QStringList{"导入完毕"});
    messages_.clear();
    std::unique_ptr<testing_support::ServerSessions> server;
    if (c.how == ImportFailure::ServerAway) {
        server = std::make_unique<testing_support::ServerSessions>(programDir());
        server->away();
    } else if (c.how == ImportFailure::CommitAnswerLost) {
        shop().loseCommitAnswers(1, c.committed);
    }
    import(w->Button3, b);
    ASSERT_EQ(messages_.shown.size(), 1);
    const QString said = messages_.last();
    if (c.how == ImportFailure::CardTwice) {
        EXPECT_EQ(said, kImportError);
        EXPECT_EQ(stageCount(shop(), Stage::B), 0);
        return;
    }
    EXPECT_NE(said, kImportError);
    EXPECT_TRUE(said.contains(QStringLiteral("连接"))) << said.toStdString();
    EXPECT_FALSE(testing_support::hasDriverWords(said)) << said.toStdString();
    if (c.how == ImportFailure::CommitAnswerLost) {
        EXPECT_EQ(said, db::connectionLostText());
    }
    // Back again, B imports.
    if (server)
        server->back();
    messages_.clear();
    import(w->Button3, b);
    EXPECT_EQ(messages_.texts(), QStringList{"导入完毕"});
}
INSTANTIATE_TEST_SUITE_P(
    Roads, FailedImports,
    ::testing::Values(
        ImportFailure{"ServerAway", ImportFailure::ServerAway, false},
        ImportFailure{"CommitAnswerLostCommitted", ImportFailure::CommitAnswerLost, true},
        ImportFailure{"CommitAnswerLostRolledBack", ImportFailure::CommitAnswerLost, false},
        ImportFailure{"CardTwice", ImportFailure::CardTwice, false}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
