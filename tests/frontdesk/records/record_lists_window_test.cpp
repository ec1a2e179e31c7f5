// Tests of the record lists and their dialogs driven by their controls: own record sets,
// the edit and modify windows, follow-ups, the visit viewers and the course query.
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_clearskinn.h"
#include "frontdesk/records/Tfrm_follow.h"
#include "frontdesk/records/Tfrm_followxg.h"
#include "frontdesk/records/Tfrm_jfhq.h"
#include "frontdesk/records/Tfrm_mrxg.h"
#include "frontdesk/records/Tfrm_photon.h"
#include "frontdesk/records/Tfrm_reduceqtxg.h"
#include "frontdesk/records/Tfrm_reduceweightt.h"
#include "frontdesk/records/Tfrm_resultchange.h"
#include "frontdesk/records/Tfrm_ygxmtccx.h"
#include "frontdesk/records/Tmfdan.h"
#include "frontdesk/records/Tmfdjl.h"
#include "frontdesk/records/Tmfz.h"
#include "frontdesk/records/records.h"
#include "frontdesk/records/records_ui.h"
#include "support/core/test_env.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using testing_support::FrontdeskTest;
using namespace records;

namespace {

// The tests run with a fixed clock and the administrator logged in. A button click that opens a
// dialog returns only once the dialog has closed, so a test pushes its dialog script before the
// click; the script then works the controls while the click is still running. Message texts pile
// up in messages_, and results are read back both from the window's own record set and straight
// from the tables.
class RecordLists : public FrontdeskTest {
protected:
    void SetUp() override {
        // A failed ASSERT in the base SetUp returns from that function alone. Without the check
        // after it, the steps below would go on with an environment that was never built.
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        // The clock and the main window's startnow get the same moment, with runseconds at zero,
        // so code reading either of them gets 2026-12-15 09:00. Tests rely on it: the follow-up
        // numbers contain 20261215.
        clock_.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)));
        ASSERT_TRUE(loginAdmin());
        frm_main->startnow = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0));
        frm_main->runseconds = 0;
        // Starts the message list empty after the login, so that tests can compare the whole list
        // and not just its last entry.
        messages_.clear();
    }
    // Puts one record into the database through registerRecord, so it has a course row as well as
    // its file row. The ASSERT leaves only this helper when it fails; the calling test carries on.
    // An employee number is written afterwards by UPDATE, as the registration built here sets
    // none, and with empno left empty the row stays as registerRecord made it.
    void add(const QString& lsid, const QString& kind, const QString& empno = {},
             const QString& zs = QStringLiteral("否")) {
        Registration r;
        r.lsid = lsid;
        r.drawdate = QDate(2026, 12, 1);
        r.prokind = r.mrormf = kind;
        r.memno = "M001";
        r.memname = QStringLiteral("张三");
        r.memcode = "zs";
        r.serverid = "S1";
        r.servername = QStringLiteral("护理");
        r.servertime = "10";
        r.exectime = "0";
        r.zs = zs;
        // These values end up in tbl_clearskin and are looked for again later: 硬 shows in slot 8
        // of the edit window, and "sk" must survive a slimming modify that changes another column.
        r.file = {{"skinkind", "sk"}, {"reason", QStringLiteral("硬")}, {"showitem", "si"}};
        ASSERT_EQ(registerRecord(db(), r), RegisterVerdict::Saved);
        if (!empno.isEmpty())
            db().exec("UPDATE tbl_empdraw SET empno = :e WHERE lsid = :l",
                      {{"e", empno}, {"l", lsid}});
    }
    // Record numbers of a set, trimmed and sorted, so a comparison does not depend on the order of
    // the query. Duplicates stay in, so a record listed twice fails the test too.
    static QStringList lsids(db::DataSet* ds) {
        QStringList out;
        for (int i = 0; i < ds->rowCount(); ++i)
            out << ds->value(i, "lsid").toString().trimmed();
        out.sort();
        return out;
    }
    // First value of a query as text, which is why counts are compared with "0" or "1" in quotes.
    // A NULL value reads as an empty string here; where a missing row matters, the tests count
    // rows or look at the QVariant itself.
    QString col(const QString& sql) { return db().scalar(sql).toString(); }
    // The member 李四 (code "ls") and a service in use (S2), for a registration to pick.
    void addMember() {
        db().insert("tbl_member",
                    {{"memno", "M2"}, {"memname", QStringLiteral("李四")}, {"memcode", "ls"}});
    }
    // The number is S2 on every call, so a test adds one service at most; the name and the code
    // are what the dialog's lookup is tested with.
    void addService(const QString& name, const char* code) {
        db().insert(
            "tbl_servername",
            {{"serverid", "S2"}, {"servername", name}, {"servercode", code}, {"ynvolid", kYes}});
    }
    // In the hair registration: 李四 and the service "jf" picked as typed,
    // under the record number lsid.
    static void pickHair(Tmfdan& w, const char* lsid) {
        // The code is sent as key presses ending in Return because the lookup hangs on the
        // keyboard. Calling setText would fill the field without picking anyone.
        w.memname->setFocus();
        QTest::keyClicks(w.memname, "ls");
        QTest::keyClick(w.memname, Qt::Key_Return);
        w.cardid->setText(QString::fromLatin1(lsid));
        w.servername->setFocus();
        QTest::keyClicks(w.servername, "jf");
        QTest::keyClick(w.servername, Qt::Key_Return);
    }
    // Opens a list beside the main window without blocking. W needs a constructor taking the
    // session and a parent. The raw pointer goes into owned_ for TearDown to delete, so a window
    // opened this way must still exist after close(): several tests close their lists before the
    // end.
    template <class W> W* open() {
        auto* w = new W(frm_main->session(), frm_main);
        w->show();
        owned_ << w;
        return w;
    }
    // The windows were built on frm_main and its session, so they go first, while both are still
    // there. After the base TearDown these pointers could no longer be relied on.
    void TearDown() override {
        qDeleteAll(owned_);
        FrontdeskTest::TearDown();
    }
    // Windows made by open(), deleted in TearDown. Dialogs and viewers that tests build as local
    // variables do not belong here.
    QList<QWidget*> owned_;
};

// Three lists are open together, and each step in one of them is followed by a look at another. A
// list working on a shared record set, or a statement without the right record number, would show
// up as a change in the wrong list.
TEST_F(RecordLists, EachListKeepsItsOwnRowsAndKind) {
    add("K1", kSkin);
    add("H1", kHair);
    add("P1", kPhoton);
    auto* skin = open<Tfrm_clearskinn>();
    auto* hair = open<Tmfdjl>();
    auto* photon = open<Tfrm_photon>();
    EXPECT_EQ(lsids(skin->recordSet()), QStringList({"K1"}));
    EXPECT_EQ(lsids(hair->recordSet()), QStringList({"H1"}));
    EXPECT_EQ(lsids(photon->recordSet()), QStringList({"P1"}));
    // A stop in the hair list hits the hair record only.
    QTest::mouseClick(hair->button("sb_ty"), Qt::LeftButton);
    EXPECT_EQ(col("SELECT ynvolid FROM tbl_empdraw WHERE lsid = 'H1'"), kNo);
    EXPECT_EQ(col("SELECT ynvolid FROM tbl_empdraw WHERE lsid = 'K1'"), kYes);
    // A query in the hair list with every field empty: only hair records.
    ui::pushDialogScript(
        [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("sb_qd"), Qt::LeftButton); });
    QTest::mouseClick(hair->button("sb_cx"), Qt::LeftButton);
    EXPECT_EQ(lsids(hair->recordSet()), QStringList({"H1"}));
    EXPECT_EQ(lsids(skin->recordSet()), QStringList({"K1"}));
    // A hair registration reloads the hair list, not the skin list.
    addMember();
    addService(QStringLiteral("剪发"), "jf");
    // The script casts the dialog without a check, so it has to be the very next dialog to open.
    // The two ticked conditions are stored in one column, joined by a blank: boxes 0 and 3 give
    // "头皮屑 掉发" in aaa.
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tmfdan&>(d);
        pickHair(w, "H2");
        w.servertime->setText("5");
        w.conditions[0]->setChecked(true);
        w.conditions[3]->setChecked(true);
        w.findChild<QAbstractButton*>("checkplace2")->setChecked(true);
        w.findChild<QAbstractButton*>("skinkind2")->setChecked(true);
        QTest::mouseClick(w.bt_new, Qt::LeftButton);
    });
    QTest::mouseClick(hair->button("sb_xz"), Qt::LeftButton);
    // A registration that succeeds says nothing, so any text here is a refusal; it is printed to
    // show which one.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(lsids(hair->recordSet()), QStringList({"H1", "H2"}));
    EXPECT_EQ(lsids(skin->recordSet()), QStringList({"K1"}));
    EXPECT_EQ(col("SELECT aaa FROM tbl_clearskin WHERE cardid = 'H2'"),
              QStringLiteral("头皮屑 掉发"));
    EXPECT_EQ(col("SELECT checkplace FROM tbl_clearskin WHERE cardid = 'H2'"),
              QStringLiteral("自家"));
    EXPECT_EQ(col("SELECT skinkind FROM tbl_clearskin WHERE cardid = 'H2'"),
              QStringLiteral("异常"));
    // Delete in the skin list removes the skin record only.
    messages_.answers = {ui::Answer::Yes};
    // The answer queued above confirms the deletion. Four records existed by then (K1, H1, P1 and
    // the new H2), so three must remain, and K1 must be the missing one.
    QTest::mouseClick(skin->button("sb_sc"), Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empdraw").toInt(), 3);
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_empdraw WHERE lsid = 'K1'"), "0");
}

// The records differ in kind and in employee number so that both conditions are tested. N96 gives
// skin and hair records of 9999 together, which leaves out K2 of another employee; N97 gives the
// slimming record S1 and leaves out S2, which has no employee.
TEST_F(RecordLists, OwnRecordsCommandsLoadTheListsOwnSet) {
    add("K1", kSkin, "9999");
    add("K2", kSkin, "E2");
    add("H1", kHair, "9999");
    add("S1", kSlim, "9999");
    add("S2", kSlim);
    frm_main->runCommand("N96");
    // runCommand hands back no window, so the list is looked up among the children of frm_main. It
    // never enters owned_, and the test closes it itself.
    auto* skin = frm_main->findChild<Tfrm_clearskinn*>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(lsids(skin->recordSet()), QStringList({"H1", "K1"}));
    frm_main->runCommand("N97");
    auto* slim = frm_main->findChild<Tfrm_reduceweightt*>();
    ASSERT_NE(slim, nullptr);
    EXPECT_EQ(lsids(slim->recordSet()), QStringList({"S1"}));
    // The shared set is left alone.
    EXPECT_NE(frm_main->session().dm->ADOQ_jfda->sql(), skin->recordSet()->sql());
    // Refresh brings back the list's kind.
    QTest::mouseClick(skin->button("sb_sx"), Qt::LeftButton);
    // After the refresh K2 is back although it belongs to E2, and H1 is gone although it belongs
    // to 9999: the list's query goes by kind again and no longer by employee.
    EXPECT_EQ(lsids(skin->recordSet()), QStringList({"K1", "K2"}));
    skin->close();
    slim->close();
}

// Each list opens as wide as a 1366 × 768 screen allows, not at the few
// hundred pixels its commands need: ten of its columns at least show whole
// (all, where it has fewer), and the window fits the screen.
TEST_F(RecordLists, ListsOpenWideEnoughForTheirColumns) {
    // Stays alive for the whole body, so the windows are opened and measured while it is in
    // effect.
    testing_support::SkinScope skin;
    for (RecordList* w : QList<RecordList*>{open<Tfrm_clearskinn>(), open<Tmfdjl>(),
                                            open<Tfrm_reduceweightt>(), open<Tfrm_photon>()}) {
        // Lets the pending show and layout events run; until then widths and column positions may
        // not be final.
        QApplication::processEvents();
        SCOPED_TRACE(w->kind().toStdString());
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
        // A column counts as whole when its right edge lies within the viewport. One starting at
        // 480 and 80 wide ends at 560, so it counts in a viewport of 560 but not in one of 550.
        // Hidden columns are skipped.
        const QHeaderView* h = w->DBGrid1->horizontalHeader();
        int whole = 0;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionViewportPosition(c) + h->sectionSize(c) <=
                                              w->DBGrid1->viewport()->width())
                ++whole;
        // The minimum covers lists with few columns: with 7 shown columns all 7 must fit, with 14
        // it is enough that 10 do.
        EXPECT_GE(whole, std::min(10, h->count() - h->hiddenSectionCount()))
            << "window " << w->width() << " wide";
    }
}

// Presses buttons that act on the current record while there is none. Each must return quietly,
// with neither a message nor a dialog.
TEST_F(RecordLists, EmptyListsDoNothing) {
    auto* skin = open<Tfrm_clearskinn>();
    auto* hair = open<Tmfdjl>();
    auto* slim = open<Tfrm_reduceweightt>();
    auto* photon = open<Tfrm_photon>();
    for (auto [w, names] : QList<std::pair<RecordList*, QStringList>>{
             {skin, {"sb_jc", "sb_ty", "sb_qy", "sb_xg", "sb_rq"}},
             {hair, {"sb_qy", "sb_ty", "sb_xg", "sb_gz"}},
             {slim, {"sb_qy", "sb_ty", "sb_jc", "sb_hq", "sb_gz"}},
             {photon, {"sb_qy", "sb_ty", "sb_xg"}}})
        for (const QString& n : names) {
            SCOPED_TRACE(n.toStdString());
            // A dialog would take the waiting script; none may open.
            ui::pushDialogScript([](QDialog& d) { d.reject(); });
            // The waiting script serves as the probe: an opened dialog would use it up and the
            // pending count would drop to 0. Turning scripting off and on again afterwards
            // matters, since a script left over would make the count 2 at the next button.
            QTest::mouseClick(w->button(n.toLatin1().constData()), Qt::LeftButton);
            EXPECT_TRUE(messages_.shown.isEmpty());
            EXPECT_EQ(ui::pendingDialogScripts(), 1);
            ui::setDialogScripting(false); // drops the script
            ui::setDialogScripting(true);
        }
    // The slimming modify says there is nothing to modify.
    QTest::mouseClick(slim->button("sb_xg"), Qt::LeftButton);
    // This button is left out of the table above because it does answer on an empty list, with a
    // message in place of a dialog.
    EXPECT_EQ(messages_.last(), QStringLiteral("没有记录可以修改"));
}

// Covers a save that changes the record number itself. H1 becomes H9 in tbl_empdraw and its file
// row moves to cardid H9 as well; a second save must then look for H9, not for the number the
// window was opened with.
TEST_F(RecordLists, EditWindowSavesItsSlotsAndShowsTheEditedRecord) {
    add("H1", kHair, {}, kYes);
    add("H2", kHair);
    auto* hair = open<Tmfdjl>();
    // Two hair records are listed and the edit works on the current one, so H1 is made current
    // first.
    hair->recordSet()->locate("lsid", "H1");
    // Caption, field and column go together by slot. Slot 3 is shown as 烫发抗性 and stored in
    // showitem, where it replaces "si"; slot 8 is 皮肤硬度, stored in reason and left as it was.
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tfrm_mrxg&>(d);
        EXPECT_EQ(w.captions[3]->text(), QStringLiteral("烫发抗性"));
        EXPECT_EQ(w.captions[8]->text(), QStringLiteral("皮肤硬度"));
        EXPECT_EQ(w.fields[8]->text(), QStringLiteral("硬"));
        w.fields[3]->setText(QStringLiteral("抗拒"));
        w.lsid->setText("H9");
        QTest::mouseClick(w.sb_xg, Qt::LeftButton);
        // A second save in the same opening still finds the record.
        w.memname->setText(QStringLiteral("王五"));
        QTest::mouseClick(w.sb_xg, Qt::LeftButton);
    });
    QTest::mouseClick(hair->button("sb_xg"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(),
              QStringList({QStringLiteral("修改成功!!!"), QStringLiteral("修改成功!!!")}));
    // H2 still exists in the database but is no longer listed: after a save the list shows the
    // saved record alone.
    EXPECT_EQ(lsids(hair->recordSet()), QStringList({"H9"}));
    EXPECT_EQ(col("SELECT showitem FROM tbl_clearskin WHERE cardid = 'H9'"),
              QStringLiteral("抗拒"));
    EXPECT_EQ(col("SELECT reason FROM tbl_clearskin WHERE cardid = 'H9'"), QStringLiteral("硬"));
    EXPECT_EQ(col("SELECT memname FROM tbl_empdraw WHERE lsid = 'H9'"), QStringLiteral("王五"));
    EXPECT_EQ(col("SELECT zs FROM tbl_empdraw WHERE lsid = 'H9'"), kYes);
    // The number handed on to other windows has to follow the rename, or they would look for H1.
    EXPECT_EQ(frm_main->session().handover.curlsid, "H9");
}

// The record is stopped before the list loads, and the save must not put it back in use. One
// message in the list means that one click saved once.
TEST_F(RecordLists, SlimmingModifySavesOnceAndKeepsAStoppedRecordStopped) {
    add("S1", kSlim);
    db().exec("UPDATE tbl_empdraw SET ynvolid = :n", {{"n", kNo}});
    auto* slim = open<Tfrm_reduceweightt>();
    ui::pushDialogScript([](QDialog& d) {
        // Unlike the hair edit, this window keeps the record number read-only. Inputs are found by
        // column name in a map of general widgets, hence the cast to a line edit. The skinkind
        // value checked below comes from add() and is not touched here.
        auto& w = static_cast<Tfrm_reduceqtxg&>(d);
        EXPECT_TRUE(w.cardid->isReadOnly());
        static_cast<QLineEdit*>(w.inputs.value("llitem"))->setText("58");
        QTest::mouseClick(w.sb_xg, Qt::LeftButton);
    });
    QTest::mouseClick(slim->button("sb_xg"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), QStringList({QStringLiteral("修改成功")}));
    EXPECT_EQ(col("SELECT llitem FROM tbl_clearskin WHERE cardid = 'S1'"), "58");
    EXPECT_EQ(col("SELECT skinkind FROM tbl_clearskin WHERE cardid = 'S1'"), "sk");
    EXPECT_EQ(col("SELECT ynvolid FROM tbl_empdraw WHERE lsid = 'S1'"), kNo);
}

// Two entries are made at the same frozen moment, so their numbers can differ only by the running
// count at the end, 001 and then 002.
TEST_F(RecordLists, SlimmingFollowUpsTakeNumbersAndTheChangeOpensOnTheEntry) {
    add("S1", kSlim);
    Tfrm_follow w(frm_main->session(), "S1", frm_main);
    w.show();
    w.beginweight->setText("70");
    QTest::mouseClick(w.bt_new, Qt::LeftButton);
    QTest::mouseClick(w.bt_new, Qt::LeftButton);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(lsids(w.followSet()), QStringList({"Bgz202612150900001", "Bgz202612150900002"}));
    // The update goes past the window's record set, so the set is refreshed, and first() picks the
    // entry that the change window opens on.
    db().exec("UPDATE tbl_follow SET empno = 'E1', empname = :n, followdate = '2026-11-30'",
              {{"n", QStringLiteral("美容师甲")}});
    w.followSet()->refresh();
    w.followSet()->first();
    ui::pushDialogScript([](QDialog& d) {
        auto& x = static_cast<Tfrm_followxg&>(d);
        // The date has to come from the entry, 30 November, and not from the clock, which stands
        // at 15 December.
        EXPECT_EQ(x.dtp_rq->date(), QDate(2026, 11, 30));
        EXPECT_EQ(x.empno->text(), "E1");
        QTest::mouseClick(x.sb_qd, Qt::LeftButton);
    });
    QTest::mouseClick(w.bt_xg, Qt::LeftButton);
    // Both entries already carried E1 and this date. Had the unchanged save written today's date
    // or dropped the employee, the count would be 1.
    EXPECT_EQ(
        col("SELECT COUNT(*) FROM tbl_follow WHERE empno = 'E1' AND followdate = '2026-11-30'"),
        "2");
}

// Another desk deleted the record while its follow-up window was open: the
// add says so and writes nothing.
TEST_F(RecordLists, AFollowUpForARecordDeletedMeanwhileIsRefused) {
    // The window is built while the record still exists, and the row is deleted only afterwards.
    // What it read on opening is therefore out of date when the button is pressed.
    add("S1", kSlim);
    Tfrm_follow w(frm_main->session(), "S1", frm_main);
    w.show();
    w.beginweight->setText("70");
    db().exec("DELETE FROM tbl_empdraw WHERE lsid = 'S1'");
    QTest::mouseClick(w.bt_new, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), QStringList({recordGoneText()}));
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_follow"), "0");
}

// The list was read before another desk deleted the record: 后期's 新 增
// says so and writes no values under a number no record has.
TEST_F(RecordLists, AfterSlimmingValuesForARecordDeletedMeanwhileAreRefused) {
    add("S1", kSlim);
    auto* slim = open<Tfrm_reduceweightt>();
    // Makes sure the list really holds the row before it is deleted; otherwise the button would
    // find an empty list and the refusal would not be tested.
    ASSERT_EQ(lsids(slim->recordSet()), QStringList({"S1"}));
    db().exec("DELETE FROM tbl_empdraw WHERE lsid = 'S1'");
    // The refused save leaves the window open with its values in place, so the script closes it by
    // reject(); otherwise the click that opened it would not return.
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tfrm_jfhq&>(d);
        w.values.value("jfhtz")->setText("55");
        QTest::mouseClick(w.bt_new, Qt::LeftButton);
        EXPECT_EQ(w.values.value("jfhtz")->text(), "55"); // kept for another try
        w.reject();
    });
    QTest::mouseClick(slim->button("sb_hq"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), QStringList({recordGoneText()}));
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_jfhq"), "0");
}

// The lookup by code fills in the service name, and the other fields are set to acceptable values,
// so the amount is the one thing wrong with the first try. "1x" begins with a digit and must still
// be refused as a whole. The second try changes the amount alone, so the refusal must have kept
// the other fields.
TEST_F(RecordLists, HairFollowUpAmountMustBeANumber) {
    add("H1", kHair);
    addService(QStringLiteral("剪发"), "jf");
    auto* hair = open<Tmfdjl>();
    Tmfz w(frm_main->session(), hair->recordSet(), frm_main);
    w.show();
    w.servercode->setFocus();
    QTest::keyClicks(w.servercode, "jf");
    QTest::keyClick(w.servercode, Qt::Key_Return);
    EXPECT_EQ(w.servername->text(), QStringLiteral("剪发"));
    w.empname->setText(QStringLiteral("甲"));
    w.jieguo->setText(QStringLiteral("好"));
    w.name->setText(QStringLiteral("剪刀"));
    w.pinp->setEditText("B1");
    w.money->setText("1x");
    QTest::mouseClick(w.bt_new, Qt::LeftButton);
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_mfz"), "0");
    w.money->setText("20");
    QTest::mouseClick(w.bt_new, Qt::LeftButton);
    EXPECT_EQ(messages_.last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(w.entrySet()->rowCount(), 1);
    EXPECT_EQ(w.lsid->text(), "H1");
}

// L1 has a path to a file that does not exist and L2 has no photo at all. The handler for a cell
// click is called directly, because setting the current row in the record set is not a click on
// the grid.
TEST_F(RecordLists, VisitViewerDayQueryAndPhotos) {
    add("K1", kSkin);
    db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime, rq, photoplace) VALUES "
              "('L1', 'K1', 1, '2026-12-10', '/no/such.jpg'), ('L2', 'K1', 2, '2026-12-15', '')");
    auto* skin = open<Tfrm_clearskinn>();
    Tfrm_resultchange v(frm_main->session(), skin->recordSet(), frm_main);
    v.show();
    EXPECT_EQ(v.servername->text(), QStringLiteral("护理"));
    EXPECT_EQ(v.visitSet()->rowCount(), 2);
    EXPECT_EQ(v.dtp_zxrq->date(), QDate(2026, 12, 15));
    v.visitSet()->setCurrentRow(0);
    v.DBGrid1CellClick();
    EXPECT_EQ(messages_.last(), QStringLiteral("此照片位置存放错误!"));
    EXPECT_FALSE(v.Image1->isVisible());
    QTest::mouseClick(v.bt_cx, Qt::LeftButton);
    // The day still stands at 15 December, which leaves L2 of the two visits. The 11th, tried
    // next, lies between the visits of the 10th and the 15th, so nothing matches and the message
    // must appear.
    QTest::mouseClick(v.bt_qd, Qt::LeftButton);
    EXPECT_EQ(v.visitSet()->rowCount(), 1);
    v.dtp_zxrq->setDate(QDate(2026, 12, 11));
    QTest::mouseClick(v.bt_qd, Qt::LeftButton);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("按您的要求没有符合条件的记录！请核对后重新输入查询条件！"));
}

// Without a set of its own the query fills the shared ADOQ_empdraw; setCourseSet sends the result
// to the opener's set instead. That set is declared before the window, so it outlives it.
TEST_F(RecordLists, CourseQueryFillsItsOpenersSet) {
    add("K1", kSkin);
    add("K2", kHair);
    db::DataSet own(db(), "courses");
    Tfrm_ygxmtccx q(frm_main->session(), frm_main);
    EXPECT_EQ(q.target(), frm_main->session().dm->ADOQ_empdraw);
    q.setCourseSet(&own);
    // The preset range from 1950 to 3000 takes in the records of 1 December 2026, so the record
    // number alone narrows this query. The blanks around K2 must be cut off for it to match.
    EXPECT_EQ(q.dtp_rq->date(), QDate(1950, 1, 1));
    EXPECT_EQ(q.dtp_z->date(), QDate(3000, 1, 1));
    q.edt_dabh->setText(" K2 ");
    QTest::mouseClick(q.sb_qd, Qt::LeftButton);
    EXPECT_EQ(lsids(&own), QStringList({"K2"}));
    // The window can also be made from its class name. It is created without a parent, so the
    // unique_ptr has to delete it.
    std::unique_ptr<QWidget> byName(frontdesk::windows().create("Tfrm_ygxmtccx", nullptr));
    EXPECT_NE(byName, nullptr);
}

} // namespace

#include "common/base/flag_words.h"
#include "frontdesk/records/Tfrm_photonn.h"
#include "frontdesk/records/Tfrm_reduceweight.h"

namespace {

// Registers a record and then modifies one value of it. The row is read before and after the
// modify and compared column by column, so a column that the edit window drops or rewrites is
// found without being named here.
TEST_F(RecordLists, SlimmingRegistrationThenModifyChangesOnlyTypedValues) {
    addMember();
    addService(QStringLiteral("纤体"), "xt");
    auto* slim = open<Tfrm_reduceweightt>();
    // Both tries happen in one opening. The first is refused because the record number is all
    // blanks, which accounts for the single message below; the second saves silently. The input
    // names are not the column names: jkzk is stored in aaa and dtwr in qqq.
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tfrm_reduceweight&>(d);
        QTest::keyClicks(w.memname, "ls");
        QTest::keyClick(w.memname, Qt::Key_Return);
        w.cardid->setText("   ");
        w.servername->setFocus();
        QTest::keyClicks(w.servername, "xt");
        QTest::keyClick(w.servername, Qt::Key_Return);
        w.servertime->setText("8");
        // Blanks are no record number.
        QTest::mouseClick(w.bt_new, Qt::LeftButton);
        w.cardid->setText("S9");
        static_cast<QLineEdit*>(w.inputs.value("jkzk"))->setText(QStringLiteral("良好"));
        static_cast<QLineEdit*>(w.inputs.value("dtwr"))->setText("50");
        QTest::mouseClick(w.bt_new, Qt::LeftButton);
    });
    QTest::mouseClick(slim->button("sb_xz"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), QStringList({QStringLiteral("信息为空,无法继续进行!")}));
    EXPECT_EQ(lsids(slim->recordSet()), QStringList({"S9"}));
    EXPECT_EQ(col("SELECT aaa FROM tbl_clearskin WHERE cardid = 'S9'"), QStringLiteral("良好"));
    EXPECT_EQ(col("SELECT qqq FROM tbl_clearskin WHERE cardid = 'S9'"), "50");
    EXPECT_EQ(col("SELECT ggg FROM tbl_clearskin WHERE cardid = 'S9'"), kYes);
    // The view joins what the list shows for the record, and this copy is the reference for the
    // comparison at the end.
    const auto before = db().select("SELECT * FROM view_clearskin WHERE lsid = 'S9'").first();
    messages_.clear();
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tfrm_reduceqtxg&>(d);
        static_cast<QLineEdit*>(w.inputs.value("reason"))->setText(QStringLiteral("备注"));
        QTest::mouseClick(w.sb_xg, Qt::LeftButton);
    });
    QTest::mouseClick(slim->button("sb_xg"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), QStringList({QStringLiteral("修改成功")}));
    auto after = db().select("SELECT * FROM view_clearskin WHERE lsid = 'S9'").first();
    // take() returns the changed column and removes it from the row; the same column is removed
    // from the reference, so the loop compares only what must have stayed the same.
    EXPECT_EQ(after.take("reason").toString(), QStringLiteral("备注"));
    auto expected = before;
    expected.remove("reason");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(RecordLists, PhotonRegistrationIsListedByThePhotonListOnly) {
    addMember();
    addService(QStringLiteral("光子"), "gz");
    addEmployee("E7", QStringLiteral("美容师乙"), "pw");
    // The beautician is looked up by the text in the email column. Typing "mr" must find E7, whose
    // number then appears in the stored record.
    db().exec("UPDATE tbl_employee SET email = 'mr' WHERE empid = 'E7'");
    // The skin list is opened while there are no records, so the check that it is still empty
    // shows that the photon registration loads nothing into it.
    auto* skin = open<Tfrm_clearskinn>();
    auto* photon = open<Tfrm_photon>();
    ui::pushDialogScript([](QDialog& d) {
        auto& w = static_cast<Tfrm_photonn&>(d);
        w.cardid->setText("P7");
        QTest::keyClicks(w.memcode, "ls");
        QTest::keyClick(w.memcode, Qt::Key_Return);
        QTest::keyClicks(w.servercode, "gz");
        QTest::keyClick(w.servercode, Qt::Key_Return);
        QTest::keyClicks(w.empname, "mr");
        QTest::keyClick(w.empname, Qt::Key_Return);
        w.drawmoney->setText("12.5");
        w.servertime->setText("6");
        w.comdiag->setText(QStringLiteral("色斑"));
        QTest::mouseClick(w.bt_new, Qt::LeftButton);
    });
    QTest::mouseClick(photon->button("sb_xz"), Qt::LeftButton);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(lsids(photon->recordSet()), QStringList({"P7"}));
    EXPECT_TRUE(lsids(skin->recordSet()).isEmpty());
    EXPECT_EQ(col("SELECT empno FROM tbl_empdraw WHERE lsid = 'P7'"), "E7");
    // Nothing in the script enters this value; the registration writes it by itself.
    EXPECT_EQ(col("SELECT mrormf FROM tbl_empdraw WHERE lsid = 'P7'"), QStringLiteral("美容"));
    EXPECT_EQ(col("SELECT comdiag FROM tbl_clearskin WHERE cardid = 'P7'"), QStringLiteral("色斑"));
}

// Each registration as its list's 新增 opens it: the fields the picks fill
// are read-only, the fields to type in say which code they take, and the
// codes typed there find the member and the service.
TEST_F(RecordLists, RegistrationsSayWhereTheCodesGoAndFindThem) {
    addMember();
    addService(QStringLiteral("护理"), "hl");
    const QString memberHint = QStringLiteral("输入会员代号查找");
    const QString serviceHint = QStringLiteral("输入服务代号查找");
    const QString beauticianHint = QStringLiteral("输入员工代号查找");
    // The lists are given as functions so that each one opens in its own turn of the loop.
    // readOnly names the fields by object name, and beautician says whether the third hint must be
    // present or must be absent.
    const struct {
        const char* name;
        std::function<RecordList*()> list;
        QStringList readOnly;
        bool beautician; // a beautician picked by code too
    } cases[] = {
        {"skin",
         [this] { return open<Tfrm_clearskinn>(); },
         {"memno", "memcode", "serverid", "servercode"},
         false},
        {"hair", [this] { return open<Tmfdjl>(); }, {"memno", "serverid"}, false},
        {"slimming", [this] { return open<Tfrm_reduceweightt>(); }, {"memno", "serverid"}, false},
        {"photon",
         [this] { return open<Tfrm_photon>(); },
         {"memno", "memname", "serverid", "servername", "empno"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordList* list = c.list();
        // Capturing by reference is fine because the script runs during the click below, while the
        // loop variables still exist.
        ui::pushDialogScript([&](QDialog& d) {
            auto field = [&d](const char* name) { return d.findChild<QLineEdit*>(name); };
            for (const QString& name : c.readOnly) {
                QLineEdit* e = d.findChild<QLineEdit*>(name);
                ASSERT_NE(e, nullptr) << name.toStdString();
                EXPECT_TRUE(e->isReadOnly()) << name.toStdString();
            }
            // The one shown field of a hint, open to typing.
            auto hinted = [&d](const QString& hint) -> QLineEdit* {
                QList<QLineEdit*> found;
                for (QLineEdit* e : d.findChildren<QLineEdit*>())
                    if (e->placeholderText() == hint && !e->isHidden() && !e->isReadOnly())
                        found << e;
                return found.size() == 1 ? found[0] : nullptr;
            };
            EXPECT_EQ(hinted(beauticianHint) != nullptr, c.beautician);
            QLineEdit* member = hinted(memberHint);
            QLineEdit* service = hinted(serviceHint);
            ASSERT_NE(member, nullptr);
            ASSERT_NE(service, nullptr);
            member->setFocus();
            QTest::keyClicks(member, "ls");
            QTest::keyClick(member, Qt::Key_Return);
            service->setFocus();
            QTest::keyClicks(service, "hl");
            QTest::keyClick(service, Qt::Key_Return);
            // All six fields must be filled, including the one the code was typed into. Where that
            // is the name field, "ls" has to give way to 李四 while memcode holds the code.
            EXPECT_EQ(field("memno")->text(), "M2");
            EXPECT_EQ(field("memcode")->text(), "ls");
            EXPECT_EQ(field("memname")->text(), QStringLiteral("李四"));
            EXPECT_EQ(field("serverid")->text(), "S2");
            EXPECT_EQ(field("servercode")->text(), "hl");
            EXPECT_EQ(field("servername")->text(), QStringLiteral("护理"));
            d.reject();
        });
        QTest::mouseClick(list->button("sb_xz"), Qt::LeftButton);
        // Shows that the dialog really opened. If it had not, none of the checks in the script
        // would have run and the case would have passed unnoticed.
        EXPECT_EQ(ui::pendingDialogScripts(), 0);
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

// ---- edits against the course row as it is stored

struct EditCase {
    // Becomes part of the test's name, so it may hold only letters and digits. The two statements
    // below may be empty, meaning no change, but not null, since the test reads their first
    // character.
    const char* name;
    // Runs at a second connection: `before` once the list is loaded,
    // `during` while the edit window is open.
    const char* before;
    const char* during;
    bool saved;         // the save goes through
    bool commissionToo; // touches the commission (the slimming modify carries none)
    int exectime;       // the count stored afterwards (-1: no course row)
};

// Repeats the same test over four lists that differ in edit window and message. Only the TEST_P
// body may call GetParam(); the TEST_F tests on this fixture run without a parameter, so the
// helpers here must do without it.
class RecordEditsMeanwhile : public RecordLists, public testing::WithParamInterface<EditCase> {
protected:
    struct Kind {
        QString kind;
        std::function<RecordList*()> list;
        QString savedText;
    };
    // Built on each call and not kept as a static table, because the openers capture this fixture.
    // The slimming window reports its success without the exclamation marks, so the text is part
    // of the entry.
    QList<Kind> kinds() {
        const QString saved = QStringLiteral("修改成功!!!");
        return {{kSkin, [this] { return open<Tfrm_clearskinn>(); }, saved},
                {kHair, [this] { return open<Tmfdjl>(); }, saved},
                {kPhoton, [this] { return open<Tfrm_photon>(); }, saved},
                {kSlim, [this] { return open<Tfrm_reduceweightt>(); }, QStringLiteral("修改成功")}};
    }
    // Empties both tables before the next kind, so that the same record number can be registered
    // again. Clearing tbl_empdraw alone would leave the old file row behind.
    void fresh() {
        db().exec("DELETE FROM tbl_empdraw");
        db().exec("DELETE FROM tbl_clearskin");
    }
    // Opens the edit window on the list's current record as a user does: 修改,
    // or in the photon list (whose 修改 changes the date) a double-click on the row.
    static void openEdit(RecordList* list) {
        if (list->kind() != kPhoton) {
            QTest::mouseClick(list->button("sb_xg"), Qt::LeftButton);
            return;
        }
        QTableView* grid = list->DBGrid1;
        // Emits the grid's signal for the current row. Connected slots run at once, so the edit
        // window has opened and closed again when this returns, just as with the click above.
        grid->doubleClicked(grid->model()->index(list->recordSet()->currentRow(), 0));
    }
};

// The save is always an unchanged one, so whatever differs in the table afterwards was either done
// by the other connection or wrongly written back by the window.
TEST_P(RecordEditsMeanwhile, TheSaveChecksWhatItWritesBack) {
    const EditCase& c = GetParam();
    // A separate connection with the same settings works on the same database as another desk
    // would, without going through the objects the windows use.
    db::Db other("workstation2", testing_support::testSettings(programDir()), programDir());
    ASSERT_TRUE(other.open());
    for (const Kind& k : kinds()) {
        if (k.kind == kSlim && c.commissionToo)
            continue;
        SCOPED_TRACE(k.kind.toStdString());
        fresh();
        add("R1", k.kind);
        // The list loads here, before the other desk's first statement, so from then on its row is
        // out of date.
        RecordList* list = k.list();
        if (*c.before)
            other.exec(QString::fromUtf8(c.before));
        messages_.clear();
        ui::pushDialogScript([&](QDialog& d) {
            if (*c.during)
                other.exec(QString::fromUtf8(c.during));
            // An unchanged save.
            QTest::mouseClick(d.findChild<QPushButton*>("sb_xg"), Qt::LeftButton);
        });
        openEdit(list);
        ASSERT_EQ(messages_.shown.size(), 1);
        // The wording of a refusal is left open: there must be exactly one message, and it must
        // not be the one for success.
        if (c.saved)
            EXPECT_EQ(messages_.last(), k.savedText);
        else
            EXPECT_NE(messages_.last(), k.savedText);
        // The count starts at 0 and the other desk makes it 1. A window that wrote back the 0 it
        // had listed would undo that visit, which is why 1 is expected whether the save goes
        // through or is refused. A deleted row gives an invalid value, turned into -1.
        const QVariant e = db().scalar("SELECT exectime FROM tbl_empdraw WHERE lsid = 'R1'");
        EXPECT_EQ(e.isValid() ? e.toInt() : -1, c.exectime);
        if (c.commissionToo) {
            EXPECT_EQ(col("SELECT empno FROM tbl_empdraw WHERE lsid = 'R1'"), "E7");
        }
        if (c.exectime < 0) { // nothing made again
            EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_empdraw"), "0");
        }
        list->close();
    }
}

// The statements have no WHERE because fresh() and add() leave R1 as the only record. Each visit
// or commission change appears twice, once before and once during the edit, with opposite results
// for the save.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordEditsMeanwhile,
    testing::Values(EditCase{"VisitCountedAfterTheListLoaded",
                             "UPDATE tbl_empdraw SET exectime = exectime + 1", "", true, false, 1},
                    EditCase{"VisitCountedWhileTheEditIsOpen", "",
                             "UPDATE tbl_empdraw SET exectime = exectime + 1", false, false, 1},
                    EditCase{"CommissionChangedAfterTheListLoaded",
                             "UPDATE tbl_empdraw SET drawmoney = 7, empno = 'E7'", "", true, true,
                             0},
                    EditCase{"CommissionChangedWhileTheEditIsOpen", "",
                             "UPDATE tbl_empdraw SET drawmoney = 7, empno = 'E7'", false, true, 0},
                    EditCase{"RecordDeletedWhileTheEditIsOpen", "", "DELETE FROM tbl_empdraw",
                             false, false, -1}),
    [](const auto& i) { return std::string(i.param.name); });

// The first save changes the stored count from 0 to 2. If the window went on comparing with the 0
// it opened on, it would take its own change for another desk's and refuse the second save; it has
// to compare with 2 and then store 3.
TEST_F(RecordEditsMeanwhile, ASecondSaveInTheSameOpeningChecksWhatTheFirstWrote) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.kind.toStdString());
        fresh();
        add("R1", k.kind);
        RecordList* list = k.list();
        messages_.clear();
        ui::pushDialogScript([&](QDialog& d) {
            auto* included = d.findChild<QLineEdit*>("servertime");
            auto* executed = d.findChild<QLineEdit*>("exectime");
            ASSERT_TRUE(included && executed);
            included->setText("12");
            executed->setText("2");
            QTest::mouseClick(d.findChild<QPushButton*>("sb_xg"), Qt::LeftButton);
            executed->setText("3");
            QTest::mouseClick(d.findChild<QPushButton*>("sb_xg"), Qt::LeftButton);
        });
        openEdit(list);
        EXPECT_EQ(messages_.texts(), QStringList({k.savedText, k.savedText}));
        EXPECT_EQ(col("SELECT exectime FROM tbl_empdraw WHERE lsid = 'R1'"), "3");
        EXPECT_EQ(col("SELECT servertime FROM tbl_empdraw WHERE lsid = 'R1'"), "12");
        list->close();
    }
}

// Records opened one after another in one edit window: an unchanged save
// keeps each one's gift flag and first-visit date, also where it is empty.
TEST_F(RecordEditsMeanwhile, UnchangedSavesKeepEachGiftFlagAndDate) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.kind.toStdString());
        fresh();
        add("G1", k.kind, {}, kYes);
        add("G2", k.kind, {}, kNo);
        add("G3", k.kind, {}, QString());
        add("G4", k.kind, {}, kNo);
        // add() always gives a date, so the empty one is made by hand after the registration.
        db().exec("UPDATE tbl_empdraw SET drawdate = NULL WHERE lsid = 'G4'");
        // One line of text per record, in fixed order, such as "G4/" with its flag and a final
        // slash where the date is NULL. All four records are compared after each save, so a write
        // to the wrong one shows as well.
        const auto stored = [&] {
            QStringList out;
            for (const QVariantMap& r :
                 db().select("SELECT lsid, zs, drawdate FROM tbl_empdraw ORDER BY lsid"))
                out << r.value("lsid").toString() + "/" + r.value("zs").toString() + "/" +
                           r.value("drawdate").toString();
            return out;
        };
        const QStringList before = stored();
        RecordList* list = k.list();
        // Neighbours in this order never share a flag: yes, empty, no, empty, no, yes. The empty
        // flag is reached once from yes and once from no, and G1 with its date follows G4 without
        // one, so a value left standing from the record before would be saved and noticed.
        for (const char* lsid : {"G1", "G3", "G2", "G3", "G4", "G1"}) {
            SCOPED_TRACE(lsid);
            // A save lists the saved record only: the list is refreshed first.
            ASSERT_TRUE(load(list->recordSet(), kindQuery(k.kind), list));
            ASSERT_TRUE(list->recordSet()->locate("lsid", lsid));
            ui::pushDialogScript([](QDialog& d) {
                QTest::mouseClick(d.findChild<QPushButton*>("sb_xg"), Qt::LeftButton);
            });
            openEdit(list);
            EXPECT_EQ(stored(), before);
        }
        list->close();
    }
}

// ---- numbers a record or a deleted record's history holds

TEST_F(RecordLists, HairRegistrationRefusesAHeldOrAReferencedNumber) {
    add("H1", kHair);
    db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime) VALUES ('L1', 'X1', 1)");
    addMember();
    addService(QStringLiteral("剪发"), "jf");
    auto* hair = open<Tmfdjl>();
    QStringList cardAfter;
    ui::pushDialogScript([&](QDialog& d) {
        auto& w = static_cast<Tmfdan&>(d);
        // The picks are repeated for the second number because the first refusal empties the
        // panel.
        for (const char* number : {"H1", "X1"}) {
            pickHair(w, number);
            w.servertime->setText("5");
            w.exectime->setText("0");
            QTest::mouseClick(w.bt_new, Qt::LeftButton);
            cardAfter << w.cardid->text();
        }
    });
    QTest::mouseClick(hair->button("sb_xz"), Qt::LeftButton);
    EXPECT_EQ(messages_.texts(),
              QStringList({QStringLiteral("档案编号重复!!!"),
                           QStringLiteral("此档案编号已有计次、跟踪或开单记录,请重新输入!")}));
    EXPECT_EQ(cardAfter.value(0), ""); // the taken number empties the panel
    EXPECT_EQ(cardAfter.value(1), "X1");
    // Still one row in both tables, so a refusal leaves no half of a registration behind; H1 also
    // keeps its member 张三 and does not get the picked 李四.
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_empdraw"), "1");
    EXPECT_EQ(col("SELECT COUNT(*) FROM tbl_clearskin"), "1");
    EXPECT_EQ(col("SELECT memname FROM tbl_empdraw WHERE lsid = 'H1'"), QStringLiteral("张三"));
}

// A stored photo path whose file is there but holds no picture: the viewer
// says so, as for a missing file.
TEST_F(RecordLists, AVisitPhotoThatIsNoPictureIsReported) {
    add("K1", kSkin);
    const QString broken = programDir() + "/broken.jpg";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and can be read, so a check for its presence would pass; only decoding it
    // shows that there is no picture.
    f.write("no picture");
    f.close();
    db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime, rq, photoplace) VALUES "
              "('L1', 'K1', 1, '2026-12-10', :p)",
              {{"p", broken}});
    auto* skin = open<Tfrm_clearskinn>();
    Tfrm_resultchange v(frm_main->session(), skin->recordSet(), frm_main);
    v.show();
    v.visitSet()->setCurrentRow(0);
    v.DBGrid1CellClick();
    EXPECT_EQ(messages_.last(), QStringLiteral("此照片位置存放错误!"));
}

// The photon registration: Enter on a service goes to the beautician's
// commission.
TEST_F(RecordLists, PhotonServiceEnterGoesToTheCommission) {
    addService(QStringLiteral("光子"), "gz");
    auto* photon = open<Tfrm_photon>();
    QString focused;
    ui::pushDialogScript([&](QDialog& d) {
        auto& w = static_cast<Tfrm_photonn&>(d);
        // Qt reports a focus widget only for the active window, and a test run may not activate
        // the dialog by itself.
        QApplication::setActiveWindow(&w);
        w.servercode->setFocus();
        QTest::keyClicks(w.servercode, "gz");
        QTest::keyClick(w.servercode, Qt::Key_Return);
        // Read inside the script, since the focus is elsewhere once the dialog has closed. With no
        // focus at all the name stays empty and the comparison fails cleanly.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
    });
    QTest::mouseClick(photon->button("sb_xz"), Qt::LeftButton);
    EXPECT_EQ(focused, "drawmoney");
}

} // namespace
