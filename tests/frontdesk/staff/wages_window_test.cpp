// Tests of the wage window, the wage query with its print, and the rewards window.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <tuple>

#include "common/base/money.h"
#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/staff/Tfrm_yggz.h"
#include "frontdesk/staff/Tfrm_yggzcx.h"
#include "frontdesk/staff/Tfrm_ygjf.h"
#include "frontdesk/staff/utf8_text.h"
#include "frontdesk/staff/wage_calc.h"
#include "support/cell_typing.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace wages;

namespace {

// First question of a save, put once a sheet has been computed. kOverwrite follows when tbl_gz
// already has rows for the month, so a first save needs one queued Yes and a repeated save needs
// two.
const QString kAsk = u("请仔细确认此月工资是否已经保存完毕,您确实要保存吗?");
const QString kOverwrite = u("此月工资已保存完毕,是否需要覆盖?");

// Drives the wage window through its own widgets: 统计 (sb_tj) fills sg_yggz for the range in dtp_y
// and dtp_z, and SpeedButton1 files that sheet in tbl_gz under a month key. Row 0 of the grid
// holds the headings, then comes one row per employee and last the totals.
class WageWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // looked for here before frm_main is used.
        if (HasFatalFailure())
            return;
        w = new Tfrm_yggz(frm_main->session(), frm_main);
        w->show();
        // The window opens on the current month. Fixed dates make the month key 202611, which
        // stored() counts, whatever day the tests run.
        w->dtp_y->setDate(QDate(2026, 11, 1));
        w->dtp_z->setDate(QDate(2026, 11, 30));
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the window was built on frm_main and its
        // session, so it goes before the base fixture does.
        delete w;
        FrontdeskTest::TearDown();
    }
    // Adds an employee in service (在职), the state that puts him on the sheet. With no other
    // entries his total equals the base wage.
    void emp(const char* id, const char* name, const char* base) {
        db().insert(
            "tbl_employee",
            {{"empid", u(id)}, {"empname", u(name)}, {"basewages", u(base)}, {"zt", u("在职")}});
    }
    // A cell that was never filled has no item and QTableWidget returns null for it. It reads as
    // an empty string here, so a test cannot tell a missing item from an empty one.
    QString cell(int r, int c) {
        return w->sg_yggz->item(r, c) ? w->sg_yggz->item(r, c)->text() : QString();
    }
    // A save writes one row per employee, so this is the number of employees filed for November
    // 2026. Rows of other months are not counted.
    int stored() {
        return db().scalar("SELECT COUNT(*) FROM tbl_gz WHERE monthgz = '202611'").toInt();
    }
    Tfrm_yggz* w = nullptr;
};

TEST_F(WageWindow, ComputeShowsTheSheetAndTotalsFollowAnEdit) {
    emp("E1", "李丽", "1000");
    emp("E2", "王芳", "2000");
    w->sb_tj->click();
    // Headings, two employees and the totals row make four, which puts E1 in row 1, E2 in row 2
    // and the totals in row 3.
    ASSERT_EQ(w->sg_yggz->rowCount(), 4);
    EXPECT_EQ(cell(0, 8), u("冲卡提成"));
    EXPECT_EQ(cell(1, 0), u("E1"));
    EXPECT_EQ(cell(3, 0), u("合    计"));
    EXPECT_EQ(cell(3, 15), u("3000"));
    // Changing the item's text raises the table's change signal just as typing does, and the sums
    // follow from it: E1 goes to 1000 + 50 = 1050, the column sums to 50.00 and the grand total
    // goes from 3000 to 3050.
    w->sg_yggz->item(1, 13)->setText(u("50"));
    EXPECT_EQ(cell(1, 15), u("1050"));
    EXPECT_EQ(cell(3, 13), u("50.00"));
    EXPECT_EQ(cell(3, 15), u("3050"));
    // An employee's total and the totals row are derived from the other cells. If they could be
    // typed over, a sheet could be saved whose total disagrees with its parts.
    EXPECT_FALSE(w->sg_yggz->item(1, 15)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w->sg_yggz->item(3, 2)->flags() & Qt::ItemIsEditable);
}

// 统计 is on when the window shows and whenever the end date changes, and off
// after each run: a second run needs a new end date, and it starts again from
// an empty grid (a figure typed over in the first sheet is gone).
TEST_F(WageWindow, ComputeIsOffAfterEachRunUntilTheEndDateChanges) {
    emp("E1", "李丽", "1000");
    // The reward of 30 is dated the 20th, so a range that includes that day gives 1030 and one
    // that starts on the 21st gives 1000. The total alone tells which range was computed.
    db().insert("tbl_empin", {{"id", 1},
                              {"empno", u("E1")},
                              {"empname", u("李丽")},
                              {"prokind", u("奖励")},
                              {"proname", u("全勤")},
                              {"promoney", u("30")},
                              {"empdate", u("2026-11-20")}});
    // One move in a single running story: the steps share the window and each starts from what the
    // one before left, so their order matters.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool enabled;      // 统计 afterwards
        const char* total; // E1's total afterwards; empty: not looked at
    };
    // E1 starts at 1000 + 30 = 1030, and 50 typed over the reward makes 1050. Neither the new
    // start date nor a click on the disabled button recomputes, so 1050 stays. The new end date
    // turns the button on but leaves the grid alone. The next run covers the 21st to the 29th,
    // misses the reward and gives 1000. The last run, over the first range again, gives 1030 and
    // not 1050, because the typed 50 is gone.
    const QList<Step> steps = {
        {"shown", [] {}, true, ""},
        {"统计", [&] { w->sb_tj->click(); }, false, "1030"},
        {"a figure typed over", [&] { w->sg_yggz->item(1, ColReward)->setText(u("50")); }, false,
         "1050"},
        {"the start date changed", [&] { w->dtp_y->setDate(QDate(2026, 11, 21)); }, false, "1050"},
        {"统计 while off", [&] { w->sb_tj->click(); }, false, "1050"},
        {"the end date changed", [&] { w->dtp_z->setDate(QDate(2026, 11, 29)); }, true, "1050"},
        {"统计 again", [&] { w->sb_tj->click(); }, false, "1000"},
        {"the end date back", [&] { w->dtp_z->setDate(QDate(2026, 11, 30)); }, true, "1000"},
        {"统计 over the first range",
         [&] {
             // 统计 is already on here, since the step before moved the end date. Setting the start
             // date back only widens the range to take in the 20th again.
             w->dtp_y->setDate(QDate(2026, 11, 1));
             w->sb_tj->click();
         },
         false, "1030"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(w->sb_tj->isEnabled(), s.enabled);
        if (*s.total)
            EXPECT_EQ(cell(1, ColTotal), u(s.total));
    }
    // Still headings, E1 and totals after three runs: a run replaces the rows of the one before
    // and does not add to them.
    EXPECT_EQ(w->sg_yggz->rowCount(), 3);
}

// A start date after the end date is refused with a word before anything is
// computed: the grid keeps what it showed, and no sheet is saved over a month
// from the reversed range.
TEST_F(WageWindow, AReversedRangeIsRefusedAndSavesNothing) {
    const QString reversed = u("开始日期不能晚于结束日期,请核对！");
    emp("E1", "李丽", "1000");
    // A November row that no run would produce: E1 computes to 1000, not 1234.5. If the reversed
    // range were saved over this month, the stored figure would change and show it.
    db().insert("tbl_gz", {{"monthgz", u("202611")},
                           {"begindate", u("2026-11-01")},
                           {"enddate", u("2026-11-30")},
                           {"empno", u("E1")},
                           {"empname", u("李丽")},
                           {"empmoney", u("1000")},
                           {"summoney", u("1234.5")}});
    struct Case {
        const char* name;
        bool octoberFirst; // a run over October before the reversed one
        const char* save;  // what 保存 then says
        const char* month; // the month it files
    };
    // The two states a refusal can leave behind. A fresh window has no sheet, so the save asks for
    // a run first. After October's run that sheet is still the one in hand, and it is filed as
    // 202610, not under a month from the reversed dates.
    const Case cases[] = {
        {"a fresh window", false, "请您先进行统计再保存!", ""},
        {"after a run over October", true, "保存完毕", "202610"},
    };
    // Turns every column of the November rows into one string, so a change to any field shows in a
    // single comparison. QVariantMap iterates in key order, which keeps the text the same from
    // call to call.
    const auto november = [this] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT * FROM tbl_gz WHERE monthgz = '202611'"))
            for (auto it = r.begin(); it != r.end(); ++it)
                out << it.key() + "=" + it.value().toString();
        return out.join(',');
    };
    const QString saved = november();
    const auto grid = [this] {
        QStringList out;
        for (int r = 0; r < w->sg_yggz->rowCount(); ++r)
            for (int c = 0; c < w->sg_yggz->columnCount(); ++c)
                out << cell(r, c);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a window without a computed sheet from the case before. The new one goes
        // into w again, so TearDown deletes it.
        delete w;
        w = new Tfrm_yggz(frm_main->session(), frm_main);
        w->show();
        // Clears what an earlier case filed and spares the November row, so the rows found outside
        // 202611 are those of this case alone.
        db().exec("DELETE FROM tbl_gz WHERE monthgz <> '202611'");
        if (c.octoberFirst) {
            w->dtp_y->setDate(QDate(2026, 10, 1));
            w->dtp_z->setDate(QDate(2026, 10, 31));
            w->sb_tj->click();
        }
        const QStringList before = grid();
        w->dtp_y->setDate(QDate(2026, 12, 1));
        w->dtp_z->setDate(QDate(2026, 11, 30));
        // The refusal has to come from the click itself. With the button off, the click would do
        // nothing and the unchanged grid below would prove nothing.
        ASSERT_TRUE(w->sb_tj->isEnabled());
        messages_.clear();
        w->sb_tj->click();
        EXPECT_EQ(messages_.texts(), QStringList{reversed});
        EXPECT_EQ(grid(), before);
        messages_.clear();
        // Yes is queued for the overwrite question too, so a mistaken save over November would go
        // through and be caught by the comparison instead of being stopped by a missing answer.
        messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
        w->SpeedButton1->click();
        EXPECT_EQ(messages_.last(), u(c.save));
        EXPECT_EQ(november(), saved);
        const auto filed = db().select("SELECT monthgz FROM tbl_gz WHERE monthgz <> '202611'");
        // An empty month in the case means that nothing may be filed. October's sheet holds one
        // employee and so gives one row.
        EXPECT_EQ(filed.size(), *c.month ? 1 : 0);
        if (!filed.isEmpty())
            EXPECT_EQ(filed[0]["monthgz"].toString(), u(c.month));
    }
}

TEST_F(WageWindow, SaveAsksAndOverwritesOnlyOnYes) {
    emp("E1", "李丽", "1000");
    messages_.answers = {ui::Answer::Yes};
    // No run has been made, so there is no sheet to file and the save ends with the request to
    // compute first.
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("请您先进行统计再保存!"));
    w->sb_tj->click();
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), kAsk);
    EXPECT_EQ(stored(), 0);
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("保存完毕"));
    EXPECT_EQ(stored(), 1);
    // Saved before: No keeps the stored rows as they were.
    w->sg_yggz->item(1, 13)->setText(u("8"));
    // Yes to the save and No to the overwrite. The sheet now totals 1000 + 8 = 1008, while the
    // stored row has to stay at 1000.00.
    messages_.answers = {ui::Answer::Yes, ui::Answer::No};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), kOverwrite);
    // Read through Money and printed with two decimals, so the comparison does not depend on how
    // the database engine hands the number back.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT summoney FROM tbl_gz")).toString(2),
              u("1000.00"));
    messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("保存完毕"));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT summoney FROM tbl_gz")).toString(2),
              u("1008.00"));
}

// The figures belong to the range that was computed: a date changed after
// the run changes neither the month nor the dates they are saved under.
TEST_F(WageWindow, SaveFilesTheSheetUnderTheRunsRange) {
    emp("E1", "李丽", "1000");
    struct Case {
        const char* name;
        QDateEdit* picker;
        QDate moved;
    };
    // Taken from the pickers at the time of the save, the first case would be filed as 202612 and
    // the second would begin on 2026-10-01. Both have to come out as November from its first to
    // its last day.
    const Case cases[] = {{"end date moved", w->dtp_z, QDate(2026, 12, 31)},
                          {"start date moved", w->dtp_y, QDate(2026, 10, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM tbl_gz");
        w->dtp_y->setDate(QDate(2026, 11, 1));
        // QDateEdit signals a change only when the date differs. Going by way of the 29th makes
        // the step to the 30th a real change whatever the picker held, so 统计 is on for each case.
        w->dtp_z->setDate(QDate(2026, 11, 29));
        w->dtp_z->setDate(QDate(2026, 11, 30));
        w->sb_tj->click();
        c.picker->setDate(c.moved);
        messages_.clear();
        // One answer is enough: tbl_gz was emptied at the start of the case, so the overwrite
        // question does not come up.
        messages_.answers = {ui::Answer::Yes};
        w->SpeedButton1->click();
        EXPECT_EQ(messages_.last(), u("保存完毕"));
        const auto r = db().select("SELECT monthgz, begindate, enddate FROM tbl_gz");
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0]["monthgz"].toString(), u("202611"));
        EXPECT_EQ(r[0]["begindate"].toString(), u("2026-11-01"));
        EXPECT_EQ(r[0]["enddate"].toString(), u("2026-11-30"));
    }
}

TEST_F(WageWindow, OpensOnTheCurrentMonthAndStepsTheBar) {
    // The fixture has already moved the dates of its own window, so the opening state is checked
    // on a new one.
    auto* fresh = new Tfrm_yggz(frm_main->session(), frm_main);
    fresh->show();
    const QDate today = frm_main->session().now().date();
    EXPECT_EQ(fresh->dtp_y->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(fresh->dtp_z->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    QList<int> steps;
    // valueChanged comes only when the value differs from the last, so more than three entries
    // mean that the bar really moved in steps, and the last being 100 means it was not set back
    // afterwards. The lambda holds steps by reference, and fresh is deleted before steps goes out
    // of scope.
    QObject::connect(fresh->pb_jd, &QProgressBar::valueChanged, [&](int v) { steps << v; });
    fresh->sb_tj->click();
    EXPECT_GT(steps.size(), 3);
    EXPECT_EQ(steps.last(), 100);
    delete fresh;
}

TEST_F(WageWindow, ANonNumberCellOrNoStaffWritesNothing) {
    // A run with nobody in service still counts as a run: the save gets past the request to
    // compute first and is then refused because there is no one to file.
    w->sb_tj->click();
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("没有在职员工的工资,未保存任何记录!"));
    emp("E1", "李丽", "1000");
    // The first run turned 统计 off. A detour over the 29th turns it on again with the range back at
    // November, and this time E1 comes onto the sheet.
    w->dtp_z->setDate(QDate(2026, 11, 29));
    w->dtp_z->setDate(QDate(2026, 11, 30));
    w->sb_tj->click();
    // The word for ten is text, not a figure. The row's total goes blank rather than counting the
    // cell as 0, and the save names the employee and the column's heading.
    w->sg_yggz->item(1, 4)->setText(u("十"));
    EXPECT_EQ(cell(1, 15), QString());
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("员工 E1 的“货品提成”不是数字,未保存任何记录!"));
    EXPECT_EQ(stored(), 0);
}

// Every figure of the sheet may be overtyped: a slip typed into its cell
// (a figure with a sign among them) stays in the sheet, and the save refuses
// it by the figure's heading, writes nothing and gives the keys to its cell.
TEST_F(WageWindow, ASlipTypedIntoAFigureIsRefusedByItsHeadingAtTheSave) {
    emp("E1", "李丽", "1000");
    w->sb_tj->click();
    testing_support::ModalMessages modal(messages_);
    // Messages go through modal during this test, while answers are still queued on messages_ and
    // texts read from it. The service is set back at the end because modal dies with the test.
    ui::Messages::setService(&modal);
    int turn = 0, figures = 0;
    // Columns are chosen by their editable flag, not from a list, so a figure that becomes
    // editable is covered without a change here. The count checked after the loop keeps the test
    // from passing when no column qualifies.
    for (int c = 0; c < w->sg_yggz->columnCount(); ++c) {
        if (!(w->sg_yggz->item(1, c)->flags() & Qt::ItemIsEditable))
            continue;
        ++figures;
        const QString heading = cell(0, c);
        SCOPED_TRACE(heading.toStdString());
        QMap<QString, typed_inputs::Verdict> want =
            typed_inputs::cellVerdicts(u("员工 E1 的“%1”不是数字,未保存任何记录!").arg(heading));
        // Eleven nines are a large figure but still an amount, so this entry replaces the refusal
        // in the table: no message, and the row is saved.
        want["eleven_nines"] = {{}, u("saved")};
        // A figure is an amount, never below 0: the kind of a fine or a
        // penalty is its column, never a sign.
        for (const char* signed_ : {"minus_price", "minus", "plus"})
            want[signed_] = {u("员工 E1 的“%1”不能带正负号,未保存任何记录!").arg(heading)};
        typed_inputs::walk(
            want,
            [&](const QString& text, const typed_inputs::Verdict&) -> typed_inputs::Verdict {
                const QString before = cell(1, c);
                testing_support::EditorComplaints complaints;
                // turn runs on across slips and columns, so four turns in a row cover every pair:
                // 0 is F2 and Enter, 1 double click and Enter, 2 F2 and Tab, 3 double click and
                // Tab.
                const auto open =
                    turn % 2 ? testing_support::OpenBy::DoubleClick : testing_support::OpenBy::F2;
                const auto leave =
                    turn / 2 % 2 ? testing_support::LeaveBy::Tab : testing_support::LeaveBy::Enter;
                ++turn;
                EXPECT_TRUE(testing_support::typeIntoCell(
                    w->sg_yggz, w->sg_yggz->model()->index(1, c), text, open, leave));
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(complaints.seen(), QStringList());
                // The slip has to stand in the cell exactly as typed once the editor has closed;
                // it is the save that judges it.
                EXPECT_EQ(cell(1, c), text);
                messages_.clear();
                messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
                w->SpeedButton1->click();
                const QString said = messages_.last();
                // Counted before the table is emptied below, because both the focus check and the
                // verdict depend on whether this slip was stored.
                const int rows = stored();
                // Refused, the keys are back in the figure's cell.
                if (rows == 0)
                    testing_support::expectKeysInCell(w->sg_yggz, w->sg_yggz->model()->index(1, c));
                db().exec("DELETE FROM tbl_gz"); // a figure that was saved, for the next slip
                // The figure as it was, for the next slip.
                testing_support::typeIntoCell(w->sg_yggz, w->sg_yggz->model()->index(1, c), before);
                // The outcome in the form the want table uses: the message when nothing was
                // stored, or "saved" when a row was.
                return rows == 0 ? typed_inputs::Verdict{said}
                                 : typed_inputs::Verdict{{}, u("saved")};
            },
            typed_inputs::kCellSlips);
        db().exec("DELETE FROM tbl_gz");
    }
    EXPECT_GT(figures, 0);
    ui::Messages::setService(&messages_);
}

class WageQueryWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each money column gets a value of its own, so a figure printed under the wrong heading
        // shows at once. They also add up: 1000 + 7 + 3 - 100 - 20 = 890.
        auto row = [&](const char* month, const char* no, const char* name) {
            db().insert("tbl_gz", {{"monthgz", u(month)},
                                   {"empno", u(no)},
                                   {"empname", u(name)},
                                   {"empmoney", u("1000")},
                                   {"jl", u("7")},
                                   {"kf", u("3")},
                                   {"kg", 100.0},
                                   {"zt", 20.0},
                                   {"summoney", u("890")}});
        };
        // Written out of order on purpose for the checks on sorting: E2 before E1 within November,
        // and the older month in between.
        row("202611", "E2", "王芳");
        row("202511", "E1", "李丽");
        row("202611", "E1", "李丽");
        w = new Tfrm_yggzcx(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    Tfrm_yggzcx* w = nullptr;
};

TEST_F(WageQueryWindow, FiltersTrimmedAndPrintsSixteenColumnsLandscape) {
    EXPECT_EQ(w->monthgz->count(), 12);
    w->monthgz->setEditText(u("202511")); // a month of another year, typed
    w->sb_cx->click();
    EXPECT_EQ(dm->ADOQ_save->rowCount(), 1);
    w->monthgz->setEditText(u("202611"));
    w->empname->setText(u(" 李丽 "));
    // 李丽 also has a row in 202511, so a single row shows that the month and the name, freed of its
    // blanks, were applied together.
    w->sb_cx->click();
    ASSERT_EQ(dm->ADOQ_save->rowCount(), 1);
    // An empty name is no filter: both November rows come back, E1 first although E2 was inserted
    // first.
    w->empname->clear();
    w->sb_cx->click();
    ASSERT_EQ(dm->ADOQ_save->rowCount(), 2);
    EXPECT_EQ(dm->ADOQ_save->value(0, "empno").toString(), u("E1"));

    // The report has to agree with the query just run: its two rows, and the month in effect in
    // the second title line.
    print::Grid g = w->report();
    EXPECT_TRUE(g.landscape);
    EXPECT_EQ(g.titleLines, (QStringList{u("员 工 工 资 查 询"), u("统计月份：202611")}));
    EXPECT_EQ(g.headers,
              (QStringList{u("月份"), u("姓名"), u("底薪"), u("疗程提成"), u("货品提成"), u("服务"),
                           u("手工"), u("售卡提成"), u("充卡提成"), u("员工奖励"), u("员工扣罚"),
                           u("合计"), u("迟到罚款"), u("早退罚款"), u("旷工罚款"), u("请假罚款")}));
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0][5], u("7.00")); // 服务
    EXPECT_EQ(g.rows[0][6], u("3.00")); // 手工
    EXPECT_EQ(g.rows[0][13], u("20"));  // early leave under 早退
    EXPECT_EQ(g.rows[0][14], u("100")); // absence under 旷工

    // The preview draws it on pages of A4 landscape.
    bool drawn = false;
    // Queued before the click, because the preview opens inside it and has to be closed by the
    // script's reject. drawn is checked afterwards, since without a preview none of the checks in
    // here would have run.
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->landscape());
        print::RecordingDevice dev(96, print::a4Pixels(true));
        p->draw(dev);
        EXPECT_TRUE(dev.find(u("统计月份：202611")));
        EXPECT_TRUE(dev.find(u("第 1 页")));
        drawn = true;
        d.reject();
    });
    w->SpeedButton1->click();
    EXPECT_TRUE(drawn);

    w->SpeedButton2->click(); // 刷新: every row, no month in effect
    ASSERT_EQ(dm->ADOQ_save->rowCount(), 3);
    // In month, then employee-number order.
    QStringList order;
    // Joins month and number into one key per row, so a single comparison checks both levels of
    // the sorting.
    for (int i = 0; i < 3; ++i)
        order << dm->ADOQ_save->value(i, "monthgz").toString().trimmed() + u("/") +
                     dm->ADOQ_save->value(i, "empno").toString().trimmed();
    EXPECT_EQ(order, (QStringList{u("202511/E1"), u("202611/E1"), u("202611/E2")}));
    EXPECT_EQ(w->report().titleLines.last(), u("统计月份："));
}

TEST(WagePrint, PageBreaksRepeatTheHeaderAndNumberThePages) {
    print::Grid g;
    g.landscape = true;
    g.titleLines = {u("员 工 工 资 查 询"), u("统计月份：")};
    g.headers = {u("月份"), u("姓名")};
    // 120 rows are meant to overflow one page. The assertion on the page count makes sure of it,
    // as the loop over the pages would prove little with a single one.
    for (int i = 0; i < 120; ++i)
        g.rows << QStringList{u("202611"), QStringLiteral("E%1").arg(i)};
    print::RecordingDevice dev(96, print::a4Pixels(true));
    print::drawGrid(dev, g);
    ASSERT_GT(dev.pages, 1);
    for (int p = 0; p < dev.pages; ++p) {
        QStringList texts;
        for (const auto& t : dev.pageTexts(p))
            texts << t.text;
        EXPECT_TRUE(texts.contains(u("月份"))) << p;
        // The recorder counts its pages from 0, while the printed numbers start at 1.
        EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页").arg(p + 1))) << p;
    }
}

// Two employees in service, each with a base of 1000, and the window that enters rewards and
// penalties for them. pick() and typeNumber() choose the employee, entry() fills in the rest, and
// fill() sets every field at once without adding.
class RewardWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [id, name, email] :
             {std::tuple{"E1", "李丽", "ll"}, std::tuple{"1003", "吴伟文", "wwy"}})
            db().insert("tbl_employee", {{"empid", u(id)},
                                         {"empname", u(name)},
                                         {"email", u(email)},
                                         {"basewages", u("1000")},
                                         {"zt", u("在职")}});
        w = new Tfrm_ygjf(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    void fill(const char* money) {
        w->empno->setText(u("E1"));
        w->empname->setText(u("李丽"));
        w->prokind->setCurrentText(u("奖励"));
        w->proname->setText(u("全勤"));
        w->promoney->setText(u(money));
    }
    // Picks the employee by the start of his email, as a clerk does.
    void pick(const char* email) {
        // Cleared first so that the typed letters are the whole search text. Enter takes the match
        // and the window fills in the name beside the number.
        w->empno->clear();
        QTest::keyClicks(w->empno, email);
        QTest::keyClick(w->empno, Qt::Key_Return);
    }
    // Types the number over what the field holds.
    void typeNumber(const char* no) {
        // Replaces the number alone. The name from an earlier pick stays in its field, which is
        // how a number and a name that do not belong together come about.
        w->empno->selectAll();
        QTest::keyClicks(w->empno, u(no));
    }
    // Leaves the employee fields as they are. With add false the entry is filled in but not sent,
    // so that the caller can send it another way.
    void entry(const char* kind, const char* money, bool add = true) {
        w->prokind->setCurrentText(u(kind));
        w->proname->setText(u("考评"));
        w->promoney->setText(u(money));
        if (add)
            w->SpeedButton1->click();
    }
    Tfrm_ygjf* w = nullptr;
};

// 员工编号 must be an employee's number and 员工姓名 his name, whether
// picked, typed or typed over after a pick: the wage sheet credits an entry
// by its number, so anything else is refused with nothing written. The
// rewards and penalties then stand on the sheet, a second 统计 over another
// range at once.
TEST_F(RewardWindow, OnlyAnEmployeesNumberAndNameReachTheWageSheet) {
    const QString noEmployee = u("此员工编号不存在,请核对！");
    const QString otherName = u("员工姓名与员工编号不符,请核对！");
    pick("wwy");
    ASSERT_EQ(w->empname->text(), u("吴伟文"));
    typeNumber("1O03"); // a letter O
    for (const char* kind : {"奖励", "扣罚"}) {
        entry(kind, "20");
        EXPECT_EQ(messages_.last(), noEmployee) << kind;
    }
    typeNumber("E1"); // another employee's number beside 吴伟文, added by Enter in 金额
    entry("奖励", "20", false);
    QTest::keyClick(w->promoney, Qt::Key_Return);
    EXPECT_EQ(messages_.last(), otherName);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 0);
    // The refused entries have used up no number: the next entry is still 1.
    EXPECT_EQ(w->id->text(), u("1"));

    messages_.clear();
    // 吴伟文 is still in the name field from the first pick, so typing his number over E1 makes the
    // pair agree again without a new pick.
    typeNumber("1003");
    entry("奖励", "20");
    pick("ll");
    entry("扣罚", "5.5");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    EXPECT_EQ(dm->adoq_empin->rowCount(), 2);

    // The sheet opens on the current month, which takes in the two entries just written.
    Tfrm_yggz sheet(frm_main->session(), frm_main);
    sheet.show();
    auto cell = [&](int r, int c) { return sheet.sg_yggz->item(r, c)->text(); };
    sheet.sb_tj->click();
    ASSERT_EQ(sheet.sg_yggz->rowCount(), 4);
    EXPECT_EQ(cell(1, ColEmpno), u("1003"));
    EXPECT_EQ(Money::fromString(cell(1, ColReward)).toString(2), u("20.00"));
    // 1000 + 20 = 1020 for the reward, and 1000 - 5.5 = 994.50 for the penalty below: a penalty is
    // entered as a positive amount and taken off by its column.
    EXPECT_EQ(Money::fromString(cell(1, ColTotal)).toString(2), u("1020.00"));
    EXPECT_EQ(cell(2, ColEmpno), u("E1"));
    EXPECT_EQ(Money::fromString(cell(2, ColPenalty)).toString(2), u("5.50"));
    EXPECT_EQ(Money::fromString(cell(2, ColTotal)).toString(2), u("994.50"));
    // A range after the entries' day: a new end date turns 统计 on again.
    EXPECT_FALSE(sheet.sb_tj->isEnabled());
    const QDate after = frm_main->session().now().date().addDays(1);
    sheet.dtp_y->setDate(after);
    // A month after tomorrow lies past the end of the current month, so the end date really
    // changes and 统计 comes on. The range starts after the entries, so both totals fall back to the
    // base of 1000.
    sheet.dtp_z->setDate(after.addMonths(1));
    sheet.sb_tj->click();
    EXPECT_EQ(Money::fromString(cell(1, ColTotal)).toString(2), u("1000.00"));
    EXPECT_EQ(Money::fromString(cell(2, ColTotal)).toString(2), u("1000.00"));
}

// An employee who has left is on no wage sheet: a reward or a penalty for
// him, typed in or picked before he left, is refused with its own word and
// nothing is written.
TEST_F(RewardWindow, AnEmployeeWhoHasLeftTakesNoEntry) {
    const QString left = u("此员工已离职,不能录入奖励扣罚,请核对！");
    struct Case {
        const char* name;
        std::function<void()> choose;
    };
    const QList<Case> cases = {
        {"typed",
         [&] {
             typeNumber("1003");
             w->empname->setText(u("吴伟文"));
         }},
        {"picked, then left",
         [&] {
             // He is put back in service for the pick and marked as left after it, so the refusal
             // has to rest on his state when the entry is added, not when he was picked. It also
             // undoes the 离职 left by the round before.
             db().execAffected("UPDATE tbl_employee SET zt = :zt WHERE empid = '1003'",
                               {{"zt", u("在职")}});
             pick("wwy");
             db().execAffected("UPDATE tbl_employee SET zt = :zt WHERE empid = '1003'",
                               {{"zt", u("离职")}});
         }},
    };
    db().execAffected("UPDATE tbl_employee SET zt = :zt WHERE empid = '1003'", {{"zt", u("离职")}});
    for (const Case& c : cases)
        for (const char* kind : {"奖励", "扣罚"}) {
            SCOPED_TRACE(std::string(c.name) + " " + kind);
            messages_.clear();
            c.choose();
            // Number and name agree at this point, so a refusal can no longer be about a mismatch
            // and has to be about his having left.
            ASSERT_EQ(w->empname->text(), u("吴伟文"));
            entry(kind, "20");
            EXPECT_EQ(messages_.texts(), QStringList{left});
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 0);
            EXPECT_EQ(w->id->text(), u("1"));
        }
}

TEST_F(RewardWindow, NumbersAmountsAndATakenNumber) {
    EXPECT_EQ(w->id->text(), u("1"));
    fill("-5");
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("金额必须是大于0的数字,请核对！"));
    fill("100");
    w->SpeedButton1->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 1);
    EXPECT_EQ(w->id->text(), u("2"));
    EXPECT_TRUE(w->empno->text().isEmpty());
    EXPECT_EQ(dm->adoq_empin->rowCount(), 1);
    // Another workstation takes number 2 meanwhile.
    db().insert("tbl_empin", {{"id", 2}, {"empno", u("E2")}, {"promoney", u("1")}});
    // The window still shows number 2, which is now taken in the table. The add is refused and the
    // window moves on to 3.
    fill("30");
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), u("系统编号重复,请核对！"));
    EXPECT_EQ(messages_.shown.last().title, u("Velatra美容美发综合管理信息系统"));
    EXPECT_EQ(w->id->text(), u("3"));
    // The fields were kept after the refusal, so a second click is enough. The rows are then
    // numbers 1, 2 from the other workstation, and 3.
    w->SpeedButton1->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 3);
}

} // namespace
