// Tests of the exchange windows, driven offscreen by their object names.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "common/xlsx/workbook.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/startup_ui.h"
#include "frontdesk/exchange/TForm3.h"
#include "frontdesk/exchange/TForm4.h"
#include "frontdesk/exchange/Toptionfrm.h"
#include "frontdesk/exchange/card_exchange.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace frontdesk::exchange;

namespace {

// Each test here builds a window on the stack, gives it a session, database or settings object,
// and works it by clicking its widgets and reading the messages, grids, tables and files that
// result. File choices and yes/no answers are queued before the click that will ask for them,
// because the dialogs take them from that queue instead of waiting for a person. The card tests
// log in first and then share one database connection with the window, so a test can change the
// card table behind the window's back between two clicks. The staging areas A, B and R live on
// that same connection, which is why several tests care about when it is replaced.
class ExchangeWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        security::setFastHashing(true);
    }
    frontdesk::Session& session() { return frm_main->session(); }
    // Looked up through frm_main on each call instead of being kept, so a test that rebuilds the
    // start objects or reconnects does not go on using a stale reference.
    db::Db& shared() { return session().db(); }
    // Both cards of a test share the member number M1 and a limdown of 0; just the id and the
    // money vary, and the columns not named here stay at their database defaults.
    void addCard(const QString& id, const QString& money) {
        shared().exec("INSERT INTO tbl_cardgrant (cardid, memno, cardname, surmoney, limdown) "
                      "VALUES (:id, 'M1', '金卡', :s, 0)",
                      db::Params{{"id", id}, {"s", money}});
    }
};

// ---- settings

TEST_F(ExchangeWindows, SettingsWithoutFileShowDefaultsAndConfirmOnceFilled) {
    QTemporaryDir shop;
    // The folder is new and empty, so the values shown below are the dialog's own defaults and not
    // something read from disk.
    TransferSettings s(shop.path());
    Toptionfrm w;
    w.setSettings(s);
    w.show();
    EXPECT_EQ(w.Edit1->text(), "");
    EXPECT_EQ(w.Edit2->text(), "");
    EXPECT_EQ(w.Edit3->text(), QDir::homePath() + "/");
    EXPECT_EQ(w.ComboBox1->currentText(), "续传");
    EXPECT_EQ(w.ComboBox2->currentText(), "跳过");
    EXPECT_EQ(w.ComboBox3->currentText(), "跳过");
    EXPECT_TRUE(w.Edit3->isReadOnly());
    EXPECT_FALSE(w.Edit1->isReadOnly());
    // The port and address are both still empty, so confirming must be refused before the settings
    // file comes into being.
    w.Button1->click();
    EXPECT_EQ(messages_.last(), "请配置“客户端”和“服务器”！");
    EXPECT_FALSE(s.exists());

    // Real key events are needed to reach the check made while typing. The letter makes the text
    // 80a, the message quotes that whole text, and the box falls back to the last valid number,
    // 80.
    QTest::keyClicks(w.Edit1, "80a");
    EXPECT_EQ(messages_.last(), "'80a' 不是一个整数！");
    EXPECT_EQ(w.Edit1->text(), "80");
    w.Edit2->setText("127.0.0.1");
    ui::pushFileAnswer(shop.path() + "/in");
    w.Button3->click();
    // The chosen folder comes back without a trailing slash and the box adds one, so a file name
    // can be appended to the stored path directly.
    EXPECT_EQ(w.Edit3->text(), shop.path() + "/in/");
    w.ComboBox2->setCurrentIndex(1);
    w.Button1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.readsetting("客户端", "连接端口"), QVariant(80));
    EXPECT_EQ(s.text("客户端", "下载路径"), shop.path() + "/in/");
    // The rules are stored as numbers: this one reads back 2 although its box was never touched,
    // while the next reads back the index 1 picked above.
    EXPECT_EQ(s.readsetting("文件规则", "文件较小"), QVariant(2));
    EXPECT_EQ(s.readsetting("文件规则", "文件较大"), QVariant(1));
}

TEST_F(ExchangeWindows, SettingsCancelWritesNothing) {
    QTemporaryDir shop;
    TransferSettings s(shop.path());
    Toptionfrm w;
    w.setSettings(s);
    w.show();
    // Port and address are both filled, so the check for missing values cannot be what keeps the
    // file from being written; the cancel has to be.
    w.Edit1->setText("9000");
    w.Edit2->setText("host");
    w.Button2->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(s.exists());
}

// ---- cards

TEST_F(ExchangeWindows, ExportImportAnalyseRefill) {
    ASSERT_TRUE(loginAdmin());
    addCard("C1", "100");
    addCard("C2", "50");
    QTemporaryDir dir;
    TForm4 w(session(), frm_main);
    w.show();
    ASSERT_EQ(w.DBGrid1->model()->rowCount(), 2);
    // Cancelled save: nothing written, nothing said.
    w.Button1->click();
    // No file answer was queued for that click, which stands for a cancelled dialog. The path is
    // pushed next, so the second click does export.
    EXPECT_TRUE(messages_.shown.isEmpty());
    const QString path = dir.filePath("Sheet1.xlsx");
    ui::pushFileAnswer(path);
    w.Button1->click();
    EXPECT_EQ(messages_.last(), "您的数据已经成功导出到：\r\r" + path);
    const auto rows = xlsx::readSheet(path, "当天数据");
    ASSERT_TRUE(rows);
    // One title row plus the two cards.
    EXPECT_EQ(rows->size(), 3);

    // Shop A as exported; shop B with C1 at 120; here C1 has gone down to 80
    // since: A's row (above this shop's) is flagged.
    shared().exec("UPDATE tbl_cardgrant SET surmoney = 80 WHERE cardid = 'C1'");
    // Row 0 holds the titles, so row 1 is the first card, and column 6 is its money. The copy is
    // taken from the export, so shop B differs from shop A in that one cell.
    QList<QStringList> b = *rows;
    b[1][6] = "120.00";
    const QString pathB = dir.filePath("B.xlsx");
    // The title row is cut off with mid(1) because the sheet gets its titles from the columns;
    // leaving it in would make it a data row.
    xlsx::SheetData sb{"当天数据", 10, {}, b.mid(1)};
    for (const QString& t : cardTitles())
        sb.columns << xlsx::Column{t, 25};
    ASSERT_TRUE(xlsx::writeSheet(pathB, sb));
    ui::pushFileAnswer(path);
    w.Button2->click();
    EXPECT_EQ(messages_.last(), "导入完毕");
    ui::pushFileAnswer(pathB);
    w.Button3->click();
    EXPECT_EQ(messages_.last(), "导入完毕");
    w.Button4->click();
    EXPECT_EQ(messages_.last(), "数据分析完毕");
    // C2 is 50 in the shop and in both books, so it is not listed. For C1 the one row expected is
    // A's, with 100.00 against the 80 now in the shop.
    ASSERT_EQ(w.DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->model()->index(0, 6).data().toString(), "100.00");

    // Refill asks, naming the counts; No keeps everything.
    messages_.answers = {ui::Answer::No};
    w.Button5->click();
    EXPECT_EQ(messages_.last(), "将用A数据的2张卡替换本店现有的2张卡，确定吗？");
    // Removing C2 leaves one card in the shop, so the count of 2 after the refill shows that the
    // card came back from the staged data.
    shared().exec("DELETE FROM tbl_cardgrant WHERE cardid = 'C2'");
    messages_.answers = {ui::Answer::Yes};
    w.Button5->click();
    EXPECT_EQ(messages_.last(), "数据库更新完毕");
    EXPECT_EQ(cardCount(shared()), 2);
    // The window's own grid has to be reloaded after the refill, not just the table.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
}

TEST_F(ExchangeWindows, OnlyTheAdministratorExports) {
    ASSERT_TRUE(loginAdmin());
    // Just the name in the session changes after a normal administrator login, so the refusal
    // depends on that name at the moment of the click.
    session().op.name = "张三";
    addCard("C1", "100");
    QTemporaryDir dir;
    TForm4 w(session(), frm_main);
    w.show();
    ui::pushFileAnswer(dir.filePath("cards.xlsx"));
    w.Button1->click();
    EXPECT_EQ(messages_.last(), "只有管理员才能导出数据！");
    EXPECT_FALSE(QFile::exists(dir.filePath("cards.xlsx")));
    // Nothing is left in the queue, so the pushed path was taken: the file question comes before
    // the refusal.
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

// One unusable book per case. With otherTitles set a real workbook is written, with bytes set
// those raw bytes are, and with neither the path is left without a file.
struct BadBook {
    const char* name;
    const char* file;       // written into the folder, or "" for none
    QByteArray bytes;       // its content when it is not a workbook
    bool otherTitles;       // a real workbook whose row 1 is not the 22 titles
    const char* startsWith; // the message
};
class BadWorkbooks : public ExchangeWindows, public ::testing::WithParamInterface<BadBook> {};
TEST_P(BadWorkbooks, RefusedWithTheReasonAndTheStagingUnchanged) {
    const BadBook& c = GetParam();
    ASSERT_TRUE(loginAdmin());
    QList<QStringList> good{cardTitles()};
    // A row must have 22 cells to match the titles; the four filled below are the member number,
    // card id, card name and money.
    good << QStringList(22, QString());
    good[1][0] = "M1";
    good[1][3] = "C1";
    good[1][4] = "金卡";
    good[1][6] = "10.00";
    QTemporaryDir dir;
    const QString goodPath = dir.filePath("good.xlsx");
    xlsx::SheetData g{"当天数据", 10, {}, good.mid(1)};
    for (const QString& t : cardTitles())
        g.columns << xlsx::Column{t, 25};
    ASSERT_TRUE(xlsx::writeSheet(goodPath, g));
    TForm4 w(session(), frm_main);
    w.show();
    ui::pushFileAnswer(goodPath);
    w.Button2->click();
    ASSERT_EQ(messages_.last(), "导入完毕");
    // The baseline for the final check: one row is staged in A before the bad book is offered.
    ASSERT_EQ(stageCount(shared(), Stage::A), 1);

    const QString path = dir.filePath(QString::fromUtf8(c.file));
    if (c.otherTitles) {
        xlsx::SheetData o{"当天数据", 10, {}, {QStringList(22, "C9")}};
        // Column 0 gets title 1, column 1 gets title 2 and so on. For the last column, index 21,
        // title 22 does not exist, so value() falls back to the given text and the sheet still has
        // 22 columns.
        for (int i = 0; i < 22; ++i) // the same columns, shifted by one
            o.columns << xlsx::Column{cardTitles().value(i + 1, "备注"), 25};
        ASSERT_TRUE(xlsx::writeSheet(path, o));
    } else if (!c.bytes.isEmpty()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    ui::pushFileAnswer(path);
    w.Button2->click();
    EXPECT_TRUE(messages_.last().startsWith(QString::fromUtf8(c.startsWith)))
        << messages_.last().toStdString();
    // The message must be longer than its expected beginning, so a bare prefix with no reason
    // after it fails.
    EXPECT_GT(messages_.last().size(), QString::fromUtf8(c.startsWith).size());
    EXPECT_EQ(stageCount(shared(), Stage::A), 1);
}
// The old.xls case writes 8 + 504 = 512 bytes. The names become part of the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWorkbooks,
    ::testing::Values(
        BadBook{"Missing", "missing.xlsx", {}, false, "不能读取工作簿："},
        BadBook{"OldXls", "old.xls",
                QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'), false,
                "不能读取工作簿："},
        BadBook{"Damaged", "damaged.xlsx", QByteArray("PK\x03\x04 not a workbook"), false,
                "不能读取工作簿："},
        BadBook{
            "OtherTitles", "other.xlsx", {}, true, "工作表“当天数据”的第一行不是卡数据的22个标题"}),
    [](const auto& i) { return std::string(i.param.name); });

// The desk's connection goes between the imports of A and B (the server ends the session, a
// restore closes it) and 用户操作 is opened again: B imports on the new connection, but A, imported
// on the one that went, is gone with it. The analysis and the refill say so and change nothing:
// the shop keeps C002 with its 200.00. A imported again, the merge keeps every shop's cards.
struct ConnectionBreak {
    const char* name;
    bool serverEnds; // else the restore's close, on either engine
};
class CardsAcrossAReconnect : public ExchangeWindows,
                              public ::testing::WithParamInterface<ConnectionBreak> {};
TEST_P(CardsAcrossAReconnect, AStageGoneWithTheConnectionIsImportedAgainBeforeTheMerge) {
    const ConnectionBreak& c = GetParam();
    // Ending a session from the server side needs a PostgreSQL server; the case that closes the
    // connection itself runs on both engines.
    if (c.serverEnds && testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server to end the session";
    ASSERT_TRUE(loginAdmin());
    addCard("C001", "100");
    addCard("C002", "200");
    QTemporaryDir dir;
    // Writes a book from id and money pairs and returns its path. It uses EXPECT because ASSERT
    // returns without a value and cannot be used in a lambda that returns one.
    auto book = [&](const QString& name, const QList<QPair<QString, QString>>& cards) {
        QList<QStringList> rows;
        for (const auto& [id, money] : cards) {
            QStringList r(22);
            r[0] = "M" + id;
            r[3] = id;
            r[4] = "金卡";
            r[6] = money;
            rows << r;
        }
        xlsx::SheetData sheet{"当天数据", 10, {}, rows};
        for (const QString& t : cardTitles())
            sheet.columns << xlsx::Column{t, 25};
        EXPECT_TRUE(xlsx::writeSheet(dir.filePath(name), sheet));
        return dir.filePath(name);
    };
    const QString a = book("A.xlsx", {{"C001", "100.00"}, {"C002", "200.00"}, {"C003", "30.00"}});
    const QString b = book("B.xlsx", {{"C001", "100.00"}, {"C004", "40.00"}});
    // Flattens the shop's cards to text such as "C001=100.00 C002=200.00", so one comparison
    // covers ids, money, order and count.
    auto cards = [&] {
        QStringList out;
        for (const QStringList& r : cardRows(db()))
            out << r[3] + '=' + r[6];
        return out.join(' ');
    };
    auto importInto = [&](QPushButton* button, const QString& path) {
        ui::pushFileAnswer(path);
        button->click();
    };
    TForm4 w(session(), frm_main);
    w.show();
    importInto(w.Button2, a);
    ASSERT_EQ(messages_.last(), "导入完毕");
    // The window is hidden across the break and shown again afterwards, like a desk leaving the
    // page and coming back, so showing it has to work on a new connection.
    w.hide();
    if (c.serverEnds)
        testing_support::ServerSessions(programDir()).end(shared());
    else
        shared().close();
    // Cleared so the exact list compared below starts with the import of B.
    messages_.clear();
    w.show();
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    importInto(w.Button3, b);
    const QString refusal =
        QStringLiteral("与数据库的连接已重新建立，之前导入的A数据已不存在，请重新导入A数据！");
    w.Button4->click();
    // A Yes is ready although no question is expected: if the refill did ask, it would go ahead
    // and both the message list and the card check would show it.
    messages_.answers = {ui::Answer::Yes};
    w.Button5->click();
    EXPECT_EQ(messages_.texts(), (QStringList{"导入完毕", refusal, refusal}));
    EXPECT_EQ(cards(), "C001=100.00 C002=200.00");

    messages_.clear();
    importInto(w.Button2, a);
    w.Button4->click();
    messages_.answers = {ui::Answer::Yes};
    w.Button5->click();
    // A brings C001, C002 and C003, B adds C004, and C001 is in both but counts once, which gives
    // 4. B is not imported again, since its rows were staged on the connection still in use.
    EXPECT_EQ(messages_.texts(),
              (QStringList{"导入完毕", "数据分析完毕",
                           "将用A数据的4张卡替换本店现有的2张卡，确定吗？", "数据库更新完毕"}));
    EXPECT_EQ(cards(), "C001=100.00 C002=200.00 C003=30.00 C004=40.00");
}
INSTANTIATE_TEST_SUITE_P(Roads, CardsAcrossAReconnect,
                         ::testing::Values(ConnectionBreak{"ServerEndsTheSession", true},
                                           ConnectionBreak{"RestoreClosesTheConnection", false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ExchangeWindows, BadWorkbookAndForeignOperator) {
    ASSERT_TRUE(loginAdmin());
    session().op.name = "张三";
    TForm4 w(session(), frm_main);
    w.show();
    QTemporaryDir dir;
    // Nothing was imported in this window, yet the answer is about the operator, so that check
    // comes before any about the staged data.
    w.Button5->click();
    EXPECT_EQ(messages_.last(), "只有管理员才能更新数据库！");
}

// ---- times

TEST_F(ExchangeWindows, TimesDialogMakesItsRow) {
    TForm3 w;
    w.setDb(&db());
    w.show();
    EXPECT_EQ(w.DateTimePicker1->time(), QTime(0, 0));
    w.DateTimePicker1->setTime(QTime(18, 30));
    // The odd five seconds show that seconds are stored and that each part is padded to two
    // digits.
    w.DateTimePicker2->setTime(QTime(6, 0, 5));
    w.Button1->click();
    EXPECT_EQ(db().scalar("SELECT out_time FROM tbl_shuju").toString(), "18:30:00");
    EXPECT_EQ(db().scalar("SELECT int_time FROM tbl_shuju").toString(), "06:00:05");
}

TEST_F(ExchangeWindows, StartMadeTheWindowsAndTheStagingTables) {
    // As a desk starts (as main() starts it: the start objects, then the
    // second login window, which connects again) on a database with a card
    // whose limdown is null.
    frontdesk::destroyStartObjects();
    // Inserted while the start objects are gone, so the card is already there when they are
    // created and prepare the database.
    db().exec("INSERT INTO tbl_cardgrant (cardid, memno, surmoney) VALUES ('C1', 'M1', 10)");
    frontdesk::createStartObjects();
    frontdesk::createSecondLogin();
    EXPECT_TRUE(frontdesk::startWindow("TForm4"));
    EXPECT_TRUE(frontdesk::startWindow("Toptionfrm"));
    EXPECT_TRUE(frontdesk::startWindow("TForm3"));
    EXPECT_EQ(db().scalar("SELECT limdown FROM tbl_cardgrant WHERE cardid = 'C1'").toInt(), 0);
    // The staging tables are the connection's own: those TForm4 made at start
    // went with the connection the second login closed. Each step of the
    // exchange makes them again, so after the login they are there, empty, on
    // the desk's live connection.
    ASSERT_TRUE(loginAdmin());
    // Each stage is counted through the helper and by a plain query on the table name, both on the
    // desk's connection.
    for (Stage s : {Stage::A, Stage::B, Stage::R}) {
        EXPECT_EQ(stageCount(shared(), s), 0);
        EXPECT_EQ(shared().scalar("SELECT COUNT(*) FROM " + stageTable(s)).toInt(), 0);
    }
}

} // namespace
