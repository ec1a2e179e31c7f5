// Tests of the office windows, driven offscreen by their object names.
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <functional>

#include "common/base/money.h"
#include "common/db/backup.h"
#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "db/setup.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/office/TFrmfyzc.h"
#include "frontdesk/office/Tfrm_bespeak.h"
#include "frontdesk/office/Tfrm_database.h"
#include "frontdesk/office/Tfrm_membirthday.h"
#include "frontdesk/office/Tfrm_mmxg.h"
#include "frontdesk/office/Tfrm_rhfwh.h"
#include "frontdesk/office/Tfrm_sydwzc.h"
#include "frontdesk/office/Tfrm_sydwzd.h"
#include "frontdesk/office/Tfrm_xtgq.h"
#include "frontdesk/reports/revenue_report.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Base fixture of the tests here; the other fixtures in this namespace derive from it and call its
// SetUp() and TearDown() explicitly.
class Office : public FrontdeskTest {
protected:
    frontdesk::Session& session() { return frm_main->session(); }
    // toInt() also gives 0 for a value that is no number, so an expected 0 is the weakest result
    // this helper can confirm.
    int count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
};

// ---- commands

TEST_F(Office, RegisteredWindowsTurnTheirCommandsOn) {
    ASSERT_TRUE(loginAdmin());
    for (const char* c : {"N26", "N2", "N91", "N80", "N81", "N77", "N200", "N72", "N68", "N67"})
        EXPECT_TRUE(frm_main->commandAction(c)->isEnabled()) << c;
}

// ---- shop

TEST_F(Office, ShopWindowRefusesThenSavesKeepingTheHiddenValue) {
    // The first window must meet a table without a row, whatever the environment put there.
    db().exec("DELETE FROM tbl_srmm");
    Tfrm_sydwzd w(session(), frm_main);
    w.show();
    EXPECT_TRUE(w.company->text().isEmpty()); // empty table: fields as they are
    // Blanks instead of an empty text: the name has to be trimmed before it is tested for
    // emptiness.
    w.company->setText("   ");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("美容院名不能为空"));
    w.company->setText(QStringLiteral("美丽坊"));
    // 2.5 is a valid number but not a whole one, so this refusal proves more than a check for
    // digits would.
    w.day_num1->setText("2.5");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("进店提醒必须是整月数，请重新输入！"));
    // A refused save must stop before the write; the table was emptied above, so a single stored
    // row would show here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_srmm"), 0);
    w.day_num1->setText("3");
    w.surmoney->setText("abc");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("余额必须是数字，请重新输入！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_srmm"), 0);
    w.surmoney->setText("50");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("保存成功"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容美发综合信息管理系统"));
    // Written directly to the table while the first window is open, so the value can reach the
    // second window only through its own load.
    db().exec("UPDATE tbl_srmm SET day_num2 = '30'");

    // A second window stands for a later opening: it has to fill its fields from the saved row.
    Tfrm_sydwzd again(session(), frm_main);
    again.show();
    EXPECT_EQ(again.company->text(), QStringLiteral("美丽坊"));
    EXPECT_EQ(again.day_num2->text(), "30");
    // isVisibleTo() asks whether the field itself is hidden, apart from the state of its window.
    // The hidden field still carries the value from load to save, which the check for 30 below
    // relies on.
    EXPECT_FALSE(again.day_num2->isVisibleTo(&again));
    again.telephone->setText("888");
    again.SpeedButton1->click();
    auto rows = db().select("SELECT * FROM tbl_srmm");
    // One row after two saves: the second save replaces the shop's row instead of adding another.
    // The fatal check also guards rows[0] below.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["day_num2"].toString(), "30");
    EXPECT_EQ(rows[0]["telephone"].toString(), "888");
}

// ---- lock and password

class Lock : public Office {
protected:
    // 01 is the operator who logs in, 02 a second working employee and 05 one whose status is 离职.
    // The employees must exist before loginAs(), and a fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        Office::SetUp();
        addEmployee("01", QStringLiteral("张三"), "pw1");
        addEmployee("02", QStringLiteral("李四"), "pw2");
        addEmployee("05", QStringLiteral("王五"), "pw5", QStringLiteral("离职"));
        ASSERT_TRUE(loginAs("01", "pw1"));
    }
};

// Runs one table of logins through the lock window; the message column also decides whether the
// window must report itself unlocked.
TEST_F(Lock, OnlyTheOperatorOrTheAdministratorUnlocks) {
    // The last row of the table logs in as 9999, so that account has to exist first.
    salondb::ensureAdministrator(db(), "9999", "admin");
    struct Row {
        const char* number;
        const char* password;
        const char* message; // "" unlocks
    };
    // Each refusal is reached by a different route: 02 gives a right password but is not the
    // operator, 05 gives a right password but has left and counts as unknown, and 01 gives a wrong
    // one. The fourth row shows that blanks around both inputs are dropped.
    const Row rows[] = {
        {"02", "pw2", "只有登录的操作员或管理员才能解除挂起,请核对!"},
        {"05", "pw5", "此用户名不存在,请核对!"},
        {"01", "bad", "密码错误,请核对!"},
        {" 01 ", " pw1 ", ""},
        {"9999", "admin", ""},
    };
    for (const Row& r : rows) {
        // A new window for each row, so that unlocked() cannot carry over from the row before.
        Tfrm_xtgq w(session(), frm_main);
        w.show();
        // Without this an unlocking row would see the refusal of an earlier row; for such a row
        // last() is expected to come back empty.
        messages_.clear();
        w.edt_yhm->setText(r.number);
        w.edt_mm->setText(r.password);
        w.sb_qd->click();
        EXPECT_EQ(messages_.last(), QString::fromUtf8(r.message)) << r.number;
        EXPECT_EQ(w.unlocked(), QString::fromUtf8(r.message).isEmpty()) << r.number;
    }
}

TEST_F(Lock, FrameCloseAndEscKeepItLocked) {
    Tfrm_xtgq w(session(), frm_main);
    w.show();
    // A QCloseEvent starts out accepted, so finding it not accepted afterwards shows that the
    // window itself ignored it. sendEvent() delivers it before returning, so the result can be
    // read at once.
    QCloseEvent close;
    QCoreApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    // Escape hides an ordinary QDialog; the lock has to stay on screen.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.edt_yhm->setText("");
    w.sb_qd->click(); // empty number: nothing happens
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Lock, PasswordChangeRefusesAnEmptyNewOneAndStoresTheHash) {
    Tfrm_mmxg w(session(), frm_main);
    w.show();
    // Sets all four fields before pressing the button, so no call depends on what the previous one
    // left in the window.
    auto fill = [&](const char* id, const char* old, const char* neu, const char* confirm) {
        w.edt_yhm->setText(id);
        w.edt_jmm->setText(old);
        w.edt_xmm->setText(neu);
        w.edt_mmqr->setText(confirm);
        w.sb_qd->click();
    };
    // The old password is right and the two new ones agree, which leaves the empty new password as
    // the reason for the refusal.
    fill("01", "pw1", "", "");
    EXPECT_EQ(messages_.last(), QStringLiteral("新密码不能为空！"));
    fill("01", "pw1", "a", "b");
    EXPECT_EQ(messages_.last(), QStringLiteral("密码两次输入错误,请核对!"));
    // Number and password match the record of 05, yet the answer is the one for an unknown user,
    // because the employee has left.
    fill("05", "pw5", "a", "a");
    EXPECT_EQ(messages_.last(), QStringLiteral("此用户名不存在,请核对!"));
    messages_.clear();
    // Blanks around the old and the new password are dropped before comparing: " neu " agrees with
    // "neu", and the stored value is later verified against "neu".
    fill("01", " pw1 ", " neu ", "neu");
    EXPECT_TRUE(messages_.shown.isEmpty());
    // Success shows no message, so the emptied number field is the visible sign that the change
    // went through.
    EXPECT_TRUE(w.edt_yhm->text().isEmpty());
    const QString mm = db().scalar("SELECT mm FROM tbl_employee WHERE empid = '01'").toString();
    EXPECT_TRUE(security::verifyPassword("neu", mm));
}

// ---- backup and restore

class Database : public Office {
protected:
    // Login comes before show(), because the window enables its restore page according to the
    // operator.
    void SetUp() override {
        Office::SetUp();
        ASSERT_TRUE(loginAdmin());
        // The window the program made at start, without an owner.
        w = qobject_cast<Tfrm_database*>(frontdesk::startWindow(QStringLiteral("Tfrm_database")));
        ASSERT_NE(w, nullptr);
        w->show();
    }
    // w is still null when the login in SetUp() failed, hence the test. The window belongs to the
    // program, so it is hidden and not deleted.
    void TearDown() override {
        if (w)
            w->hide();
        // A restore keeps the replaced data aside; it is removed here, while db() can still be
        // used, so that it does not pile up from test to test.
        if (!db::lastKeptData().isEmpty())
            db::removeKeptData(db(), db::lastKeptData());
        Office::TearDown();
    }
    // Extension the window adds to a backup name, depending on the engine: "salon" becomes
    // "salon.sqlite3" on SQLite and "salon.dump" otherwise.
    QString ext() {
        return db().engine() == db::Engine::SQLite ? QStringLiteral(".sqlite3")
                                                   : QStringLiteral(".dump");
    }
    QString folder() const { return programDir() + "/db_backup"; }
    // Runs body in the window as 数据库备份 of the main window shows it.
    void viaCommand(const std::function<void()>& body) {
        // SetUp() left the window visible; it is hidden so that the command has to bring it up
        // again.
        w->hide();
        bool shown = false;
        // The script has to be queued before runCommand() opens the dialog. It captures locals by
        // reference, so it must run before this method returns, which the check of shown confirms.
        ui::pushDialogScript([&](QDialog& d) {
            // A fatal failure leaves just this lambda: body is skipped, shown stays false and the
            // check after runCommand() fails as well.
            ASSERT_EQ(&d, w);
            shown = true;
            body();
        });
        frm_main->runCommand("N2");
        EXPECT_TRUE(shown);
    }
    // A recharge of card C1 as 充值 saves it.
    void recharge(const char* lsid, const char* amount) {
        // The card is checked afresh for each recharge and the result travels with the request.
        // Card C1 must therefore already be granted with the password given here.
        cards::RechargeRequest r;
        r.check =
            cards::checkCard(db(), cards::CardUse::Recharge, {"C1", "123", "M1", clock_.now()});
        r.lsid = lsid;
        r.memno = "M1";
        r.memname = QStringLiteral("王芳");
        r.memcode = "wf";
        r.cardid = "C1";
        r.password = "123";
        r.cardname = QStringLiteral("金卡");
        // Both amounts are set to the same value: what is paid equals what is credited.
        r.getmoney = r.fillmoney = amount;
        r.mrsname = QStringLiteral("李美");
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.filldate = clock_.today();
        // ASSERT returns from this helper alone; the calling test goes on after a failed recharge.
        ASSERT_EQ(cards::saveRecharge(db(), r).verdict, cards::RechargeVerdict::Saved);
    }
    // The day's 营业收入日报表 (its rows and totals) and card C1's balance.
    QStringList dayFigures() {
        // Flattens the report into strings so that two states of the day can be compared with one
        // ==. Each grid row becomes one entry, then comes the totals line, and the card balance
        // comes last.
        frontdesk::reports::RevenueGrid g;
        frontdesk::reports::computeRevenue(db(), clock_.today(), clock_.today(), g);
        QStringList out;
        for (const QStringList& row : g.rows)
            out << row.join(QLatin1Char('|'));
        // The balance must stay the last entry, because the restore test reads it with last().
        // Money formats it to two places, so 700.5 and 700.50 compare equal.
        return out << g.totalsLine
                   << Money::fromVariant(
                          db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = 'C1'"))
                          .toString(2);
    }
    Tfrm_database* w = nullptr;
};

// The restore as the program runs it: 数据库备份 over the main window, no other
// window open. The day's figures and the balance read as the backup held them.
TEST_F(Database, RestoreFromTheMainWindowsCommandBringsTheBackupsDayBack) {
    db().insert("tbl_card", {{"cardkind", QStringLiteral("金额卡")},
                             {"cardname", QStringLiteral("金卡")},
                             {"ynvolid", QStringLiteral("是")}});
    // The balance starts at 500, and the expiry date lies far ahead so that the card stays valid
    // for the recharges.
    db().insert("tbl_cardgrant", {{"memno", "M1"},
                                  {"memname", QStringLiteral("王芳")},
                                  {"memcode", "wf"},
                                  {"cardid", "C1"},
                                  {"cardname", QStringLiteral("金卡")},
                                  {"password", security::hashPassword("123")},
                                  {"surmoney", "500"},
                                  {"voldate", "2099-12-31"},
                                  {"ynvolid", QStringLiteral("是")}});
    // The card was sold on a bill, so the day reports count its recharges.
    db().insert(
        "tbl_salevou",
        {{"saleid", "Bkd1"}, {"saledate", "2026-06-01"}, {"mrormf", QStringLiteral("美容")}});
    // This line ties card C1 (proid) to bill Bkd1 (saleid); both rows are needed for the link
    // between card and bill.
    db().insert("tbl_salevoumx", {{"saleid", "Bkd1"},
                                  {"lsid", "Bls1"},
                                  {"proid", "C1"},
                                  {"prokind", QStringLiteral("售卡")},
                                  {"ynsave", QStringLiteral("是")},
                                  {"ynback", QStringLiteral("否")}});
    // 500 granted plus 200.50 recharged gives the 700.50 expected below.
    recharge("Bcz1", "200.50");
    const QStringList backedUp = dayFigures();
    ASSERT_EQ(backedUp.last(), "700.50");
    // The file answer is queued before the click because the chooser opens during it.
    viaCommand([&] {
        ui::pushFileAnswer(folder() + "/day");
        w->SpeedButton1->click();
    });
    ASSERT_EQ(messages_.last(), QStringLiteral("数据备份成功！！"));
    // A recharge made after the backup changes the figures. The check that follows makes sure of
    // that, so equal figures at the end can come only from the restore.
    recharge("Bcz2", "300");
    ASSERT_NE(dayFigures(), backedUp);
    db().close(); // the test's own connection would count as another workstation
    messages_.clear();
    viaCommand([&] {
        // Yes answers the question whether to replace the data. This time the chooser gets the
        // full name with its extension, since an existing file is picked.
        messages_.answers = {ui::Answer::Yes};
        ui::pushFileAnswer(folder() + "/day" + ext());
        w->SpeedButton2->click();
    });
    // Only the start is compared, because the text goes on with the place where the replaced data
    // is kept.
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("恢复成功\n原数据保存在")))
        << messages_.texts().join("|").toStdString();
    // db() was closed above and is used again here, so the figures are read over a connection
    // opened after the restore.
    EXPECT_EQ(dayFigures(), backedUp);
}

TEST_F(Database, BackupAsksForAFileEachPressAndNeverOverwritesUnasked) {
    ui::pushFileAnswer(folder() + "/salon");
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("数据备份成功！！"));
    const QString file = folder() + "/salon" + ext(); // as typed: no date glued to it
    EXPECT_TRUE(QFileInfo::exists(file));
    // The field keeps the name as chosen; the extension is added to the file on disk alone.
    EXPECT_EQ(w->Edit1->text(), folder() + "/salon");
    // A second press asks again; the existing file is replaced only on Yes.
    const qint64 size = QFileInfo(file).size();
    // Cutting the file to 10 bytes marks it: still 10 after No means it was left alone, and the
    // full size after Yes means it was written anew.
    QFile::resize(file, 10);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    ui::pushFileAnswer(folder() + "/salon");
    w->SpeedButton1->click();
    // The question itself is the last message, so no report of success followed the No.
    EXPECT_EQ(messages_.last(),
              QStringLiteral("文件 %1 已存在，要替换它吗？").arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(QFileInfo(file).size(), 10);
    messages_.answers = {ui::Answer::Yes};
    ui::pushFileAnswer(folder() + "/salon");
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("数据备份成功！！"));
    EXPECT_EQ(QFileInfo(file).size(), size);
}

TEST_F(Database, CancelledChooserClosesTheWindow) {
    // An empty answer plays the part of a chooser that was cancelled.
    ui::pushFileAnswer(QString());
    w->SpeedButton1->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(Database, FailedBackupSaysWhyAndLeavesNoFile) {
    // The target folder does not exist. The backup has to fail with a reason and must not create
    // the folder on the way.
    ui::pushFileAnswer(programDir() + "/missing/folder/x");
    w->SpeedButton1->click();
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("数据备份失败！！\n")));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/missing/folder"));
}

TEST_F(Database, RestoreBringsTheBackupBackAndTheDataSetsAreCurrent) {
    // One member goes into the backup and a second is added after it, so the count tells the
    // states apart: 1 is the backup, 2 the data it replaced.
    db().insert("tbl_member", {{"memno", "M1"}, {"memname", QStringLiteral("张三")}});
    ui::pushFileAnswer(folder() + "/b");
    w->SpeedButton1->click();
    ASSERT_EQ(messages_.last(), QStringLiteral("数据备份成功！！"));
    db().insert("tbl_member", {{"memno", "M2"}, {"memname", QStringLiteral("李四")}});
    // This set is open with two rows when the restore starts. The test does not reopen it, so the
    // single row seen later shows that the restore refreshed it.
    dm->ado_member->reopen("select * from tbl_member");
    ASSERT_EQ(dm->ado_member->rowCount(), 2);
    db().close(); // the test's own connection would count as another workstation
    messages_.clear();
    // No answer is queued for the question that follows; the test relies on the fixture's default
    // letting the restore go on.
    ui::pushFileAnswer(folder() + "/b" + ext());
    w->SpeedButton2->click();
    // Exactly two boxes: the question before the restore and the result after it.
    ASSERT_EQ(messages_.shown.size(), 2) << messages_.last().toStdString();
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("确定要用备份文件")));
    EXPECT_EQ(dm->ado_member->rowCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_member"), 1);

    // The box names where the data it replaced is kept, and the two members are there.
    const bool sqlite = db().engine() == db::Engine::SQLite;
    // Group 1 captures where the old data went: a file in db_backup on SQLite, otherwise a schema
    // such as before_restore_20260615093000 or, with a numbered ending,
    // before_restore_20260615093000_2. The database name is escaped because it may hold characters
    // with a meaning in a pattern.
    const QRegularExpression said(
        sqlite ? QStringLiteral("^恢复成功\n原数据保存在文件 (.+/db_backup/[^/]+-恢复前-\\d{14}"
                                "\\.sqlite3) 中$")
               : QStringLiteral("^恢复成功\n原数据保存在数据库 %1 的模式 "
                                "(before_restore_\\d{14}(?:_\\d+)?) 中$")
                     .arg(QRegularExpression::escape(db().settings().database)));
    const QRegularExpressionMatch m = said.match(messages_.last());
    ASSERT_TRUE(m.hasMatch()) << messages_.last().toStdString();
    const QString kept = m.captured(1);
    if (sqlite) {
        ASSERT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
        // The same settings with just the data source changed, so the kept file is opened as a
        // database of its own beside the restored one.
        db::ConnectionSettings s = db().settings();
        s.dataSource = kept;
        db::Db copy("kept_copy", s, programDir());
        ASSERT_TRUE(copy.open()) << copy.lastOpenError().toStdString();
        EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM tbl_member").toInt(), 2);
    } else {
        // The old tables live in another schema of the same database, so naming the schema is
        // enough and no second connection is needed.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + kept + ".tbl_member").toInt(), 2);
    }
}

TEST_F(Database, RestoreRefusedWhileAnotherConnectionIsOpenGoesThroughOnceItHasEnded) {
    ui::pushFileAnswer(folder() + "/b");
    w->SpeedButton1->click();
    // The backup was taken before this member existed: 1 means the data was left alone, 0 means
    // the backup is back.
    db().insert("tbl_member", {{"memno", "M2"}, {"memname", QStringLiteral("李四")}});
    messages_.clear();
    ui::pushFileAnswer(folder() + "/b" + ext());
    w->SpeedButton2->click(); // db() is still open: another workstation
    // The server names it by its Workstation ID (none: "salon"); a SQLite file knows no names.
    EXPECT_EQ(messages_.last(),
              db().engine() == db::Engine::PostgreSQL
                  ? QStringLiteral(
                        "恢复失败\n其他工作站或程序正在使用数据库（salon），请先关闭它们再恢复")
                  : QStringLiteral("恢复失败\n其他工作站或程序正在使用数据库，请先关闭它们再恢复"));
    // A refused restore must not have touched the data.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_member"), 1);
    // The shared connection still works.
    EXPECT_TRUE(dm->ado_member->tryOpen());
    // Once the other workstation's program has ended the restore goes through, and that
    // program's next start reads the backup whole.
    db().close();
    messages_.clear();
    ui::pushFileAnswer(folder() + "/b" + ext());
    w->SpeedButton2->click();
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("恢复成功\n原数据保存在")))
        << messages_.last().toStdString();
    // A separate connection plays the other program starting again, so the result does not depend
    // on anything the restoring window holds open.
    db::Db nextStart("next_start", db().settings(), programDir());
    ASSERT_TRUE(nextStart.open()) << nextStart.lastOpenError().toStdString();
    EXPECT_EQ(nextStart.scalar("SELECT COUNT(*) FROM tbl_member").toInt(), 0);
    if (nextStart.engine() == db::Engine::SQLite)
        EXPECT_EQ(nextStart.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(Database, RestoreRefusedWhileABillingWindowIsOpen) {
    ui::pushFileAnswer(folder() + "/b");
    w->SpeedButton1->click();
    db().insert("tbl_member", {{"memno", "M2"}, {"memname", QStringLiteral("李四")}});
    frm_main->commandAction("N34")->trigger(); // 会员开单, left open
    // Closing the test's connection removes the other ground for a refusal, so the open billing
    // window is what stops the restore.
    db().close();
    messages_.clear();
    viaCommand([&] {
        ui::pushFileAnswer(folder() + "/b20260615" + ext());
        w->SpeedButton2->click();
    });
    // The whole list is compared: one message, naming the window to close, and no question about
    // replacing the data.
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("请先关闭以下窗口再恢复数据库：会员开单")});
    EXPECT_TRUE(w->Edit2->text().isEmpty()); // no file was asked for
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_member"), 1);
}

// A file that is no backup is refused at once, in Chinese and naming it, before the question
// whether to replace the data.
TEST_F(Database, WrongFileIsRefusedBeforeTheQuestionAndOnlyTheAdministratorMayRestore) {
    // The file carries the proper extension, so the refusal has to come from its content.
    QFile junk(programDir() + "/junk" + ext());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    // Closing writes the buffered bytes to disk before the window reads the file.
    junk.close();
    db().close();
    // Had the question come up, this Yes would have let the restore go on; the single message
    // below shows that it was not asked.
    messages_.answers = {ui::Answer::Yes};
    ui::pushFileAnswer(junk.fileName());
    w->SpeedButton2->click();
    ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_TRUE(
        messages_.last().startsWith(QStringLiteral("恢复失败\n文件 %1 不是本系统的数据库备份")
                                        .arg(QDir::toNativeSeparators(junk.fileName()))))
        << messages_.last().toStdString();
    // The refusal must leave the program's shared connection usable.
    EXPECT_TRUE(dm->ado_member->tryOpen());
    EXPECT_TRUE(w->TabSheet2->isEnabled());

    addEmployee("01", QStringLiteral("张三"), "pw1");
    // The operator is changed in the session without a new login. Hiding and showing the window
    // makes it look at the operator again, and the restore page is then disabled.
    session().op.name = QStringLiteral("张三");
    w->hide();
    w->show();
    EXPECT_FALSE(w->TabSheet2->isEnabled());
}

// ---- the using unit's name

TEST_F(Office, UsingUnitWindowOpensEmptyOnASetOfItsOwn) {
    ASSERT_TRUE(loginAdmin());
    db().insert("tbl_sydwzc", {{"unitname", QStringLiteral("一店")}});
    EXPECT_EQ(frm_main->commandAction("N77")->text(), QStringLiteral("使用单位名称"));
    // Counts the models hanging on the shared data set. The same count at the end shows that the
    // openings left none behind.
    const int models = int(dm->ADOQ_sydwzc->findChildren<QAbstractItemModel*>().size());
    // Two passes, because something left over from the first opening would show up only in the
    // second.
    for (int opening = 0; opening < 2; ++opening) {
        frm_main->commandAction("N77")->trigger();
        auto* w = frm_main->findChild<Tfrm_sydwzc*>();
        ASSERT_NE(w, nullptr);
        // The table already holds 一店, and in the second pass also what the first one saved, yet
        // the grid starts empty. After the save it lists one row, not the whole table.
        EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0) << opening;
        w->unitname->setText(QStringLiteral("二店"));
        w->SpeedButton1->click();
        EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1) << opening;
        // Deleted at once, so that findChild() in the next pass cannot return the old window.
        delete w;
    }
    EXPECT_EQ(int(dm->ADOQ_sydwzc->findChildren<QAbstractItemModel*>().size()), models);
}

// ---- expenses

class Expenses : public Office {
protected:
    // The employee is added before the window is built, since the window offers the employees in
    // ComboBox1.
    void SetUp() override {
        Office::SetUp();
        addEmployee("01", QStringLiteral("张三"), "pw1");
        w = new TFrmfyzc(session(), frm_main);
        // TearDown() deletes the window; if it also deleted itself on closing, w would be left
        // dangling.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void TearDown() override {
        delete w;
        Office::TearDown();
    }
    // setText() does not emit textEdited, so the amount is worked out by an explicit call. The
    // remark field is not touched.
    void enter(const char* item, const char* qty, const char* price) {
        w->LabeledEdit1->setText(QString::fromUtf8(item));
        w->LabeledEdit2->setText(QString::fromUtf8(qty));
        w->LabeledEdit3->setText(QString::fromUtf8(price));
        w->amountChanged();
        w->ComboBox1->setEditText(QStringLiteral("张三"));
    }
    TFrmfyzc* w = nullptr;
};

TEST_F(Expenses, AmountStoredTotalledAndDeletedWithTheItemsName) {
    EXPECT_EQ(w->ComboBox1->count(), 1); // 管理员 left out
    // 3 times 2.5 gives 7.50, shown with two places.
    enter("水电", "3", "2.5");
    EXPECT_EQ(w->LabeledEdit4->text(), "7.50");
    w->SpeedButton1->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->LabeledEdit1->text().isEmpty());
    EXPECT_EQ(w->expenses()->rowCount(), 1);
    // The engines may return the amount in different forms, so it goes through Money before the
    // comparison.
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT \"金额\" FROM \"费用支出\"")))
                  .toString(2),
              "7.50");
    // A date in May puts the second expense outside today's search: all dates give 7.50 + 1000 =
    // 1007.50, today alone gives 7.50.
    w->DateTimePicker1->setDate(QDate(2026, 5, 1));
    enter("房租", "1", "1000");
    w->SpeedButton1->click();
    w->SpeedButton3->click();
    EXPECT_TRUE(w->Panel7->isVisible());
    w->SpeedButton4->click(); // every date
    EXPECT_EQ(w->Label7->text(), QStringLiteral("总金额:1007.50"));
    w->SpeedButton6->click(); // today only
    EXPECT_EQ(w->Label7->text(), QStringLiteral("总金额:7.50"));
    // Item and date apply together: the rent is dated 1 May, so searching for it today finds
    // nothing and the total is 0.00.
    w->ComboBox2->setEditText(QStringLiteral("房租"));
    w->SpeedButton6->click();
    EXPECT_EQ(w->Label7->text(), QStringLiteral("总金额:0.00"));

    // The search above found nothing, yet expenses() still has its rows; row 0 is the 水电 entry
    // named in the question.
    w->expenses()->setCurrentRow(0);
    messages_.answers = {ui::Answer::No};
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("你确定要删除水电吗？"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("警告"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"费用支出\""), 2);
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"费用支出\""), 1);
}

TEST_F(Expenses, EnterReachesTheRemarkAndPastItemsAreOffered) {
    w->LabeledEdit4->setFocus();
    QTest::keyClick(w->LabeledEdit4, Qt::Key_Return);
    QWidget* handler = w->focusWidget();
    // In an editable combo box the focus may be reported on the box or on its inner line edit, so
    // both are accepted.
    EXPECT_TRUE(handler == w->ComboBox1 || handler == w->ComboBox1->lineEdit());
    QTest::keyClicks(handler, "zs");
    QTest::keyClick(handler, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->LabeledEdit5);
    // 水电 is saved twice, so three entries must lead to two different offers.
    for (const char* item : {"水电", "房租", "水电"}) {
        enter(item, "1", "2");
        w->SpeedButton1->click();
    }
    w->SpeedButton3->click();
    QStringList offered;
    for (int i = 0; i < w->ComboBox2->count(); ++i)
        offered << w->ComboBox2->itemText(i);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered.contains(QStringLiteral("水电")));
    EXPECT_TRUE(offered.contains(QStringLiteral("房租")));
    // Names kept in new_fyzc are listed as they were.
    db().insert("new_fyzc", {{"fy_name", QStringLiteral("广告")}});
    // Once new_fyzc holds a name, the list is built from that table alone: 广告 replaces the two
    // items taken from past expenses.
    w->SpeedButton3->click();
    EXPECT_EQ(w->ComboBox2->count(), 1);
    EXPECT_EQ(w->ComboBox2->itemText(0), QStringLiteral("广告"));
}

TEST_F(Expenses, BadInputAndARefusedSaveKeepTheInputs) {
    // 三 is a numeral but not a number the field accepts: the amount stays empty instead of
    // becoming 0, and the input is kept for correction.
    enter("水电", "三", "2");
    EXPECT_TRUE(w->LabeledEdit4->text().isEmpty());
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("项目数量必须是数字，请重新输入！"));
    EXPECT_EQ(w->LabeledEdit2->text(), QStringLiteral("三"));
    enter("", "1", "2");
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    enter("水电", "1", "2");
    w->LabeledEdit5->setText(QString(60, QChar(0x6C34))); // 120 bytes: refused by the width
    w->SpeedButton1->click();
    // At two bytes for each character, 50 of them would just fit; 60 make 120 bytes. The message
    // quotes the refused text in full.
    EXPECT_EQ(messages_.last(), QStringLiteral("备注最多 100 个字节（一个汉字算 2 个），“") +
                                    QString(60, QChar(0x6C34)) + QStringLiteral("”有 120 个字节"));
    EXPECT_EQ(w->LabeledEdit1->text(), QStringLiteral("水电"));
    // Covers all three refused saves of this test.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"费用支出\""), 0);
}

// ---- appointments

class Bespeak : public Office {
protected:
    void SetUp() override {
        Office::SetUp();
        // The counter supplies the booking number from its stored date and count: 2026-06-14 and 7
        // give yy202606147, joined without padding.
        db().exec("UPDATE tbl_frontid SET hdate = '2026-06-14', basenum = 7 WHERE flag = 'yy'");
        db().insert(
            "tbl_member",
            {{"memno", "M12345678901"}, {"memname", QStringLiteral("张三")}, {"memcode", "zs"}});
        w = new Tfrm_bespeak(session(), frm_main);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void TearDown() override {
        delete w;
        // The ticket test hands over a printer that is a local variable and is gone by now;
        // clearing the pointer keeps later tests from using it.
        print::setService(nullptr);
        Office::TearDown();
    }
    Tfrm_bespeak* w = nullptr;
};

TEST_F(Bespeak, MemberPickedByCodeThenBookedChangedAndClosed) {
    // Key events are sent instead of setText(), because the list of matching members opens on
    // typing. One letter of the code zs is enough.
    QTest::keyClicks(w->memname, "z");
    ASSERT_TRUE(w->DBGrid2->isVisible());
    QTest::keyClick(w->memname, Qt::Key_Return);
    // Despite its name the field receives the member's number, not the code zs, and the same
    // number is stored in the booking.
    EXPECT_EQ(w->memcode->text(), "M12345678901");
    EXPECT_EQ(w->memname->text(), QStringLiteral("张三"));
    w->proname->setText(QStringLiteral("面部护理"));
    w->DateTimePicker2->setTime(QTime(14, 30));
    w->SpeedButton1->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = db().select("SELECT * FROM tbl_bespeak");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["lsid"].toString(), "yy202606147");
    EXPECT_EQ(rows[0]["memcode"].toString(), "M12345678901");
    // The date comes from the window's own date field, which the test leaves alone; the chosen
    // time is added with its seconds.
    EXPECT_EQ(rows[0]["exectime"].toString(), "2026-06-15 14:30:00");
    EXPECT_TRUE(w->memname->text().isEmpty());

    db::DataSet* list = dm->ADOQ_bespeak;
    ASSERT_EQ(list->rowCount(), 1);
    // The double-click slot is called directly, without a mouse event that would select a row, so
    // the current row has to be set first.
    list->setCurrentRow(0);
    w->DBGrid1DblClick();
    // While a booking is being changed the add button is off, so the change cannot be stored as a
    // second booking; saving it turns the button on again.
    EXPECT_FALSE(w->SpeedButton1->isEnabled());
    EXPECT_EQ(w->proname->text(), QStringLiteral("面部护理"));
    w->meno->setText(QStringLiteral("改时间"));
    w->SpeedButton2->click();
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    rows = db().select("SELECT * FROM tbl_bespeak");
    EXPECT_EQ(rows[0]["meno"].toString(), QStringLiteral("改时间"));
    EXPECT_EQ(rows[0]["zt"].toString(), QStringLiteral("等待"));

    // Chosen again, so that the next button does not depend on where saving the change left the
    // list.
    list->setCurrentRow(0);
    w->SpeedButton7->click(); // 停用
    EXPECT_EQ(db().scalar("SELECT zt FROM tbl_bespeak").toString(), QStringLiteral("完毕"));
    // The open list has to show the new state too, without the test reloading it.
    EXPECT_EQ(list->text("zt"), QStringLiteral("完毕"));
    w->SpeedButton8->click(); // 启用
    EXPECT_EQ(db().scalar("SELECT zt FROM tbl_bespeak").toString(), QStringLiteral("等待"));
}

TEST_F(Bespeak, EmptyNamesAndAMissingCounterWriteNothing) {
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    // With the counter row gone no number can be drawn. Both names are filled in below so that
    // this is the reason for the refusal.
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'yy'");
    w->memname->setText(QStringLiteral("张三"));
    w->proname->setText(QStringLiteral("面部护理"));
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此编号不存在,请立即维护!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_bespeak"), 0);
}

TEST_F(Bespeak, AlarmSwitchAndTicket) {
    // 解除 says what it switches off and asks first: No leaves the alarm on.
    messages_.answers = {ui::Answer::No};
    w->SpeedButton5->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Question);
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("不再自动提醒")));
    // In the row with flag bj, basenum is the switch: 1 is on and 0 is off.
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'bj'").toInt(), 1);
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton5->click();
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'bj'").toInt(), 0);
    w->SpeedButton4->click();
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'bj'").toInt(), 1);
    // Collects the jobs in memory instead of printing; it has to stay alive while it is the print
    // service.
    print::RecordingPrinter printer;
    print::setService(&printer);
    session().shop.shopphone = "123";
    w->memname->setText(QStringLiteral("张三"));
    w->DateTimePicker1->setDate(QDate(2026, 6, 20));
    w->DateTimePicker2->setTime(QTime(9, 5, 0));
    w->SpeedButton9->click();
    // Fatal, because last() below needs a job to look at.
    ASSERT_EQ(printer.jobs.size(), 1);
    // find() gives a null pointer when the text is absent. The spaces inside the labels are part
    // of the text looked for.
    EXPECT_NE(printer.last()->find(QStringLiteral("日    期:2026-06-20")), nullptr);
    EXPECT_NE(printer.last()->find(QStringLiteral("时    间:09:05:00")), nullptr);
    EXPECT_NE(printer.last()->find(QStringLiteral("电    话:123")), nullptr);
}

// ---- birthdays and fee

TEST_F(Office, BirthdayListShowsTheChosenDaysMembers) {
    // A leap-day birthday shows how the list treats years without a 29 February.
    db().insert("tbl_member", {{"memno", "L1"}, {"memname", "闰"}, {"birthday", "2000-02-29"}});
    Tfrm_membirthday w(session(), frm_main);
    // The window lives on the stack, so it must not delete itself when closed.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.DBGrid1->model(), nullptr);
    // 2027 has no 29 February, and the member is not moved to the 28th. In 2028 the day exists and
    // matches the birthday of 2000 by month and day.
    w.DateTimePicker1->setDate(QDate(2027, 2, 28));
    w.SpeedButton1->click();
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    w.DateTimePicker1->setDate(QDate(2028, 2, 29));
    w.SpeedButton1->click();
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1);
}

TEST_F(Office, EntranceFeeAsksInOrderAndKeepsTheOneRow) {
    Tfrm_rhfwh w(session(), frm_main);
    w.show();
    // Both fields are empty, and the message about the fee comes first; the rate is asked for once
    // the fee is filled in.
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("无入会费信息，请重新输入！"));
    w.rhf->setText("100");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("无折扣率信息，请重新输入！"));
    // Sent as single keys because the field judges each one as it is typed: the letter a is
    // refused with a message, while 0, the point and 9 pass and leave 0.9.
    QTest::keyClicks(w.zkl, "0a.9");
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    EXPECT_EQ(w.zkl->text(), "0.9");
    // Cleared so that the empty list below proves both following saves were silent.
    messages_.clear();
    w.SpeedButton1->click();
    // The second save changes the fee from 100 to 120 in the same row, so the table still counts
    // one.
    w.rhf->setText("120");
    w.SpeedButton1->click();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_rhf"), 1);
    ASSERT_NE(w.DBGrid1->model(), nullptr);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("入会费"));
}

} // namespace
