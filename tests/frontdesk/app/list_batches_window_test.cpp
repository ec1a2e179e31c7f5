// Front-desk lists over more rows than one batch: the first rows at once, the last by scrolling
// to the end, the totals and the printouts of the whole result.
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/Tfrm_mend.h"
#include "frontdesk/cards/Tfrm_backcard.h"
#include "frontdesk/records/Tfrm_follow.h"
#include "frontdesk/records/Tmfz.h"
#include "frontdesk/reports/Tfrm_hydkcxfx.h"
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"
#include "frontdesk/reports/Tfrm_kdzfzhcx.h"
#include "frontdesk/reports/Tfrm_tdmxcx.h"
#include "frontdesk/reports/Tfrm_yzhpsyqk.h"
#include "frontdesk/reports/report_fixture.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_ygdctcmx.h"
#include "frontdesk/staff/Tfrm_yggzcx.h"
#include "frontdesk/staff/Tfrm_ygjf.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;

namespace {

// Opens list windows one after another over 260 seeded rows and works each as an operator would:
// fill the grid, compare the first row and totals, print, then scroll to the end. SetUp logs in
// and writes the rows; the case table names the widgets and expected values, and one loop runs
// through them. Key prefixes keep apart rows that share a table, such as B and V for bills or L
// and X for their lines. Printing takes in the whole result, so the list is read anew before
// scrolling is tried.
constexpr int kRows = 260; // more than a list's first batch of 200

// Padding to three digits makes text order agree with number order: L002 sorts before L010, where
// L2 would sort after L10. An empty prefix gives the bare digits, so 7 becomes 007.
QString numbered(const char* prefix, int i) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}

const QString kKinds[] = {QStringLiteral("服务"), QStringLiteral("货品"), QStringLiteral("售卡")};

// Line i's amount: i tenths.
Money amount(int i) {
    return Money::fromUnits(qint64(i) * 1000);
}

class ListBatches : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the login and the inserts rely on it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // The day comes from the session's clock, not the machine's, so the rows are dated by the
        // same clock the windows are given.
        const QString today = frm_main->session().now().date().toString("yyyy-MM-dd");
        db::unitOfWork(db(), [&] {
            for (int i = 1; i <= kRows; ++i) {
                const QString kind = kKinds[i % 3];
                // A saved bill, not printed, its line picked by the member.
                addBill(db(), numbered("B", i), today, QStringLiteral("美容"));
                LineSpec l;
                l.ynpoint = QStringLiteral("是");
                addKindLine(db(), numbered("B", i), numbered("L", i), kind, amount(i).toString(1),
                            l);
                // A voided bill and its voided line.
                addBill(db(), numbered("V", i), today, QStringLiteral("美容"),
                        QStringLiteral("是"));
                LineSpec v;
                v.ynback = QStringLiteral("是");
                v.backdate = today;
                // The voided line has the kind and amount of the live one, so both sets have equal
                // totals and only the key tells them apart. A window that mixed them would show
                // double: 2244.6 for services in place of 1122.3.
                addKindLine(db(), numbered("V", i), numbered("X", i), kind, amount(i).toString(1),
                            v);
                addAccount(db(), numbered("A", i), "1", "10", today);
                // Closed accounts go into the same table as the open ones. The on-account window
                // shows the two in separate grids, and the prefixes A and C prove that neither
                // leaks into the other's first or last row.
                addAccount(db(), numbered("C", i), "1", "10", today, today, QStringLiteral("消帐"),
                           QStringLiteral("开单"));
                // The month is fixed and need not match today, because the wage case asks for
                // every month.
                db().insert("tbl_gz", {{"monthgz", "202612"},
                                       {"empno", numbered("E", i)},
                                       {"empname", QStringLiteral("员工")},
                                       {"summoney", "100"}});
                db().insert("tbl_goodsys", {{"ysid", numbered("Y", i)},
                                            {"goodsid", "G1"},
                                            {"goodsname", QStringLiteral("精油")},
                                            {"goodsnum", 1},
                                            {"ysdate", today}});
                db().insert("tbl_empdraw", {{"lsid", numbered("T", i)},
                                            {"memno", "M1"},
                                            {"servername", QStringLiteral("面部护理")},
                                            {"servertime", 10},
                                            {"exectime", 0},
                                            {"ynvolid", QStringLiteral("是")},
                                            {"drawdate", today}});
                // Follow-ups of one slimming and one hair record.
                db().insert("tbl_follow",
                            {{"lsid", numbered("F", i)}, {"cardid", "R1"}, {"followdate", today}});
                // These rows all carry the lsid of their record, R1, so only comtime tells them
                // apart; the hair case therefore uses comtime as its key.
                db().insert("tbl_mfz", {{"lsid", "R1"},
                                        {"comdate", today},
                                        {"comtime", numbered("", i)},
                                        {"servername", QStringLiteral("剪发")}});
                // The id is a plain number without padding, which is why the rewards case expects
                // 1 and 260, not 001.
                db().insert("tbl_empin", {{"id", i},
                                          {"empno", numbered("E", i)},
                                          {"prokind", QStringLiteral("奖励")},
                                          {"promoney", "1"},
                                          {"empdate", today}});
                db().insert("tbl_backcard", {{"memno", "M1"},
                                             {"cardid", numbered("K", i)},
                                             {"cardname", QStringLiteral("年卡")},
                                             {"surmoney", "5"},
                                             {"backdate", today}});
            }
            // Runs after the loop so that one statement reaches all the live bills. Voided bills
            // are left out by the condition, and the reissue case then expects exactly B001 to
            // B260.
            db().exec(QStringLiteral("UPDATE tbl_salevou SET ynprint = '否' WHERE ynback = '否'"));
        });
    }
    // The expected totals of the lines by kind, as the windows show them.
    static QString kindTotal(const QString& kind, int decimals) {
        // An empty kind means everything except services. Summing i tenths gives 1122.3 for
        // services, 1131.0 for goods and 1139.7 for cards, so the empty kind gives 2270.7.
        Money t;
        for (int i = 1; i <= kRows; ++i)
            if (kind.isEmpty() ? kKinds[i % 3] != QStringLiteral("服务") : kKinds[i % 3] == kind)
                t += amount(i);
        // The text is compared as shown, so the decimals must match the window: 1122.3 in the sale
        // detail query but 1122.30 in the designated staff query.
        return t.toString(decimals);
    }
};

// The object name of a line edit and the exact text it must hold.
struct Field {
    const char* name;
    QString text;
};

// A list window: the button that fills the grid (none: showing the window
// does, and the test reads the list anew), the column that tells its
// rows apart with the first and last value, the totals it shows, and the
// button that prints the whole list.
struct ListCase {
    const char* name;
    // Makes the window on the heap; the caller owns the result.
    std::function<QDialog*(frontdesk::Session&, QWidget*)> make;
    const char* query;
    const char* grid;
    const char* key;
    QString first, last;
    // Left empty when the window has no totals to check. A case that names a print button but no
    // totals must still write {} here, since the members are filled by position.
    QList<Field> totals;
    const char* print = nullptr;
};

// Lets windows of different classes share one table. Nothing is built until the loop calls the
// returned function, so just one case's window exists at a time. W needs a constructor taking the
// session and a parent.
template <class W> std::function<QDialog*(frontdesk::Session&, QWidget*)> window() {
    return [](frontdesk::Session& s, QWidget* parent) { return new W(s, parent); };
}

TEST_F(ListBatches, FirstRowsAtOnceLastRowsByScrollingTotalsAndPrintOfTheWholeResult) {
    const QList<ListCase> cases = {
        {"sale detail query",
         window<Tfrm_kdmxcxfx>(),
         "SpeedButton1",
         "DBGrid1",
         "lsid",
         "L001",
         "L260",
         {{"fwze", kindTotal(QStringLiteral("服务"), 1)},
          {"suiEdit1", kindTotal(QStringLiteral("售卡"), 1)},
          {"hpze", kindTotal(QStringLiteral("货品"), 1)}},
         "SpeedButton4"},
        {"designated staff query",
         window<Tfrm_hydkcxfx>(),
         "SpeedButton1",
         "DBGrid1",
         "lsid",
         "L001",
         "L260",
         {{"fwze", kindTotal(QStringLiteral("服务"), 2)}, {"hpze", kindTotal({}, 2)}}},
        {"void line query",
         window<Tfrm_tdmxcx>(),
         "SpeedButton1",
         "DBGrid1",
         "lsid",
         "X001",
         "X260",
         {{"fwze", kindTotal(QStringLiteral("服务"), 2)}, {"hpze", kindTotal({}, 2)}}},
        {"void bill query", window<Tfrm_kdzfzhcx>(), "SpeedButton1", "DBGrid1", "saleid", "V001",
         "V260"},
        {"reissue: unprinted bills", window<Tfrm_mend>(), "SpeedButton1", "DBGrid1", "saleid",
         "B001", "B260"},
        {"on-account: open items", window<TFrmgzgl>(), "SpeedButton1", "DBGrid1", "bhno", "A001",
         "A260"},
        {"on-account: closed items", window<TFrmgzgl>(), "SpeedButton1", "DBGrid2", "bhno", "C001",
         "C260"},
        {"wage query: every month",
         window<Tfrm_yggzcx>(),
         "SpeedButton2",
         "DBGrid1",
         "empno",
         "E001",
         "E260",
         {},
         "SpeedButton1"},
        {"refunds", window<Tfrm_backcard>(), "sb_sx", "db_backcard", "cardid", "K001", "K260"},
        {"sale commission lines",
         window<Tfrm_ygdctcmx>(),
         "SpeedButton2",
         "DBGrid1",
         "saleid",
         "B001",
         "B260",
         {},
         "SpeedButton4"},
        {"rewards", window<Tfrm_ygjf>(), "SpeedButton2", "suiDBGrid1", "id", "1", "260"},
        {"members' courses", window<Tfrm_empdraw>(), nullptr, "db_empdraw", "lsid", "T001", "T260"},
        {"slimming follow-ups",
         [](frontdesk::Session& s, QWidget* parent) {
             // This constructor also wants the record's id, so window<>() does not fit. R1 is the
             // cardid given to the seeded follow-ups.
             return new Tfrm_follow(s, QStringLiteral("R1"), parent);
         },
         nullptr, "DBGrid1", "lsid", "F001", "F260"},
        {"hair follow-ups",
         [this](frontdesk::Session& s, QWidget* parent) {
             // The record list the window is opened from, on record R1.
             auto* record = new db::DataSet(db(), QStringLiteral("record"));
             // A select of constants gives the one record needed without a row in any record
             // table.
             record->reopen(QStringLiteral("SELECT 'R1' AS lsid, 'M1' AS memno"));
             auto* w = new Tmfz(s, record, parent);
             // The window needs the record when it is built, so ownership can pass only
             // afterwards. As a child it is deleted in the base destructor, after the window's own
             // destructor body has run.
             record->setParent(w);
             return w;
         },
         nullptr, "DBGrid1", "comtime", "001", "260"},
        {"salon-goods pre-sales", window<Tfrm_yzhpsyqk>(), "SpeedButton1", "DBGrid1", "ysid",
         "Y001", "Y260"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting a child takes it off its parent's list, so owning the window here does not
        // clash with its parent frm_main. Each window is gone before the next case starts.
        std::unique_ptr<QDialog> w(c.make(frm_main->session(), frm_main));
        w->resize(1000, 600);
        // Showing comes before any reading: for the cases without a query button it is this step
        // that fills the grid.
        w->show();
        auto* query = c.query ? w->findChild<QPushButton*>(QString::fromLatin1(c.query)) : nullptr;
        auto* grid = w->findChild<QTableView*>(QString::fromLatin1(c.grid));
        // A missing button is an error only when the case names one.
        ASSERT_TRUE(grid && (query || !c.query));
        auto* model = qobject_cast<db::DataSetModel*>(grid->model());
        ASSERT_TRUE(model && model->dataSet());
        db::DataSet* set = model->dataSet();
        const auto readAnew = [&] {
            if (query)
                QTest::mouseClick(query, Qt::LeftButton);
            else
                set->refresh();
        };
        // Windows without a button are not refreshed here, so the checks below see what showing
        // alone has loaded.
        if (query)
            readAnew();
        const QString key = QString::fromLatin1(c.key);

        // The first screen: the first rows, not all of them.
        EXPECT_LT(model->rowCount(), kRows);
        EXPECT_EQ(set->value(0, key).toString().trimmed(), c.first);
        // The totals are those of every row of the result.
        for (const Field& f : c.totals) {
            auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(f.name));
            ASSERT_TRUE(e) << f.name;
            EXPECT_EQ(e->text(), f.text) << f.name;
        }
        // The printout takes every row.
        if (c.print) {
            // Stays -1 if no dialog opens, which cannot be mistaken for a row count.
            int printed = -1;
            // The script must be queued before the click, because the dialog it answers opens
            // during the click. It counts the rows while the dialog is up, then rejects it so that
            // nothing is printed.
            ui::pushDialogScript([&](QDialog& d) {
                printed = set->rowCount();
                d.reject();
            });
            QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(c.print)),
                              Qt::LeftButton);
            EXPECT_EQ(printed, kRows);
            // A script left over would answer some dialog of a later case.
            EXPECT_EQ(ui::pendingDialogScripts(), 0);
        }
        // Read anew, then scrolled to the end: the last row shows.
        readAnew();
        // Shows that the list is back to a partial load; otherwise the scrolling below could pass
        // without fetching anything.
        ASSERT_LT(model->rowCount(), kRows);
        // Ctrl+End goes to the last row loaded so far, and reaching it makes the view fetch more,
        // so it may take several rounds. The limit of 10 ends the loop if the fetching makes no
        // headway.
        for (int i = 0; i < 10 && model->canFetchMore({}); ++i) {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        // Fatal, because the next line reads row 259, the last one counted from zero.
        ASSERT_EQ(model->rowCount(), kRows);
        EXPECT_EQ(set->value(kRows - 1, key).toString().trimmed(), c.last);
    }
}

} // namespace
