// After 新增 the list windows show the new row at once, current, without 刷新.
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

#include "common/db/dataset.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_employee.h"
#include "frontdesk/staff/Tfrm_section.h"
#include "frontdesk/staff/Tfrm_servername.h"
#include "frontdesk/staff/Tfrm_unit.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Opens the window, adds one row through its panel and returns its grid.
using AddThrough =
    std::function<QTableView*(frontdesk::Session&, Tfrm_main*, std::unique_ptr<QWidget>&)>;

// The name becomes the test's suffix through the generator of the suite, so it must be unique and
// hold only letters, digits and underscores. The shown value is a plain char string that the test
// decodes with fromUtf8, which means the source has to stay UTF-8 for the comparison to hold.
struct NewRowCase {
    const char* name;
    AddThrough add;
    const char* shown; // a value of the new row the grid must show
};

// The windows of the settings menu, opened by the administrator they belong to.
class AsAdministrator : public FrontdeskTest {
protected:
    // A fatal assertion inside the base SetUp only returns from that function, so without the
    // check the login would still run on a half-built environment.
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (!HasFatalFailure())
            ASSERT_TRUE(loginAdmin());
    }
};

// AsAdministrator already derives from the gtest fixture, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NewRowShown : public AsAdministrator, public testing::WithParamInterface<NewRowCase> {};

TEST_P(NewRowShown, InTheGridAndCurrent) {
    // Owned here and not in the add function, so that the window, and with it the returned grid,
    // is still alive while the checks below read it.
    std::unique_ptr<QWidget> window;
    QTableView* grid = GetParam().add(frm_main->session(), frm_main, window);
    // Input the window turns down would show up as a message. The streamed text is evaluated only
    // on failure, so last() is not reached when the list is empty.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* m = grid->model();
    // Exactly one row is expected because the case adds to an empty list. This is fatal since the
    // cells are read by row afterwards.
    ASSERT_EQ(m->rowCount(), 1);
    // The view itself learnt of the row (it draws only rows it was told of).
    EXPECT_EQ(grid->verticalHeader()->count(), 1);
    // An invalid current index gives row -1, so a grid that shows the row without making it
    // current fails on the next line.
    const int row = grid->currentIndex().row();
    ASSERT_EQ(row, 0);
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(row, c).data().toString();
    // The whole cell text must equal the value, in whichever column it stands; the joined row is
    // printed when nothing matches.
    EXPECT_TRUE(cells.contains(QString::fromUtf8(GetParam().shown)))
        << cells.join('|').toStdString();
}

// Builds a window of type W, hands it to the caller's pointer, and returns the typed pointer so
// that the case can reach the window's own fields. The returned pointer is valid only as long as
// keep holds the window.
template <class W>
W* opened(frontdesk::Session& s, Tfrm_main* main, std::unique_ptr<QWidget>& keep) {
    auto* w = new W(s, main);
    keep.reset(w);
    w->show();
    // The grid lays itself out as on screen before the add.
    QCoreApplication::processEvents();
    return w;
}

// Each function fills the fields, clicks the add button and returns the grid. click() runs the
// connected slots before it returns, so no event loop turn is needed between the add and the
// checks.
const NewRowCase kNewRows[] = {
    {"Employee",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_employee>(s, m, keep);
         w->empid->setText("E02");
         w->empname->setText(QStringLiteral("王芳"));
         w->basewages->setText("2500");
         w->sb_xz->click();
         return w->db_employee;
     },
     "王芳"},
    {"Department",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_section>(s, m, keep);
         w->secid->setText("01");
         w->name->setText(QStringLiteral("美容部"));
         w->secper->setText(QStringLiteral("张三"));
         w->SpeedButton5->click();
         return w->db_section;
     },
     "美容部"},
    {"Unit",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_unit>(s, m, keep);
         w->unitname->setText(QStringLiteral("瓶"));
         w->SpeedButton1->click();
         return w->db_unit;
     },
     "瓶"},
    {"Service",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         // Does the steps of opened() by hand, because newserialno has to get the serverid field
         // between construction and show().
         auto* w = new Tfrm_servername(s, m);
         keep.reset(w);
         m->newserialno("fw", w->serverid);
         w->show();
         QCoreApplication::processEvents();
         w->servername->setText(QStringLiteral("面部护理"));
         w->servercode->setText("mbhl");
         // On a combo box that is not editable, setCurrentText selects a matching entry and
         // otherwise changes nothing, so the text must be one of the offered lines.
         w->servershow->setCurrentText(QStringLiteral("美容"));
         w->servermoney->setText("128");
         w->SpeedButton5->click();
         return w->db_servername;
     },
     "面部护理"},
};

// Gives names such as Windows/NewRowShown.InTheGridAndCurrent/Employee, which can be used in a
// test filter.
INSTANTIATE_TEST_SUITE_P(Windows, NewRowShown, testing::ValuesIn(kNewRows),
                         [](const auto& info) { return std::string(info.param.name); });

// After 修改 the list shows the changed row, current (not the first row).
struct ChangedRowCase {
    const char* name;
    // Rows "A" and "B" exist; changes B through the window and returns its grid.
    std::function<QTableView*(db::Db&, frontdesk::Session&, Tfrm_main*, std::unique_ptr<QWidget>&)>
        change;
    const char* shown;
};

// Shares the administrator login with the cases above, but its function also gets the database,
// since a change needs rows that exist beforehand.
class ChangedRowShown : public AsAdministrator,
                        public testing::WithParamInterface<ChangedRowCase> {};

TEST_P(ChangedRowShown, InTheGridAndCurrent) {
    std::unique_ptr<QWidget> window;
    QTableView* grid = GetParam().change(db(), frm_main->session(), frm_main, window);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    ASSERT_NE(grid, nullptr);
    // The row number itself is not fixed, only that there is a current row. A grid that fell back
    // to A's row would be caught by the cell check, as only B carries the changed name.
    const int row = grid->currentIndex().row();
    ASSERT_GE(row, 0);
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->index(row, c).data().toString();
    EXPECT_TRUE(cells.contains(QString::fromUtf8(GetParam().shown)))
        << cells.join('|').toStdString();
}

const ChangedRowCase kChangedRows[] = {
    {"Employee",
     [](db::Db& t, frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         // Both rows go in before the window opens. Two are needed: with B alone, the changed row
         // would also be the first one and a lost position would go unnoticed.
         t.insert("tbl_employee",
                  {{"empid", "A1"}, {"empname", QStringLiteral("甲")}, {"basewages", "1"}});
         t.insert("tbl_employee",
                  {{"empid", "B1"}, {"empname", QStringLiteral("乙")}, {"basewages", "1"}});
         auto* w = opened<Tfrm_employee>(s, m, keep);
         // The double-click handler called below takes no index, so the record to edit is chosen
         // by moving the dataset to B1 first. If it is not found, the null grid stops the test at
         // its ASSERT_NE; the cast gives both returns the one type the lambda's deduced result
         // needs.
         if (!s.dm->ADOQ_employee->locate("empid", "B1"))
             return static_cast<QTableView*>(nullptr);
         w->db_employeeDblClick();
         w->empname->setText(QStringLiteral("乙改"));
         w->SpeedButton4->click();
         return w->db_employee;
     },
     "乙改"},
    {"Service",
     [](db::Db& t, frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         // The names start as the plain ids, so the changed name can reach the grid only through
         // the window's edit.
         for (const char* id : {"A1", "B1"})
             t.insert("tbl_servername", {{"serverid", id},
                                         {"servername", QString::fromLatin1(id)},
                                         {"servercode", "x"},
                                         {"servershow", QStringLiteral("美容")},
                                         {"servermoney", "10"},
                                         {"ynvolid", QStringLiteral("是")}});
         auto* w = opened<Tfrm_servername>(s, m, keep);
         w->SpeedButton6->click();
         if (!s.dm->ADOQ_servername->locate("serverid", "B1"))
             return static_cast<QTableView*>(nullptr);
         w->db_servernameDblClick();
         w->servername->setText(QStringLiteral("乙改"));
         w->SpeedButton2->click();
         return w->db_servername;
     },
     "乙改"},
};

INSTANTIATE_TEST_SUITE_P(Windows, ChangedRowShown, testing::ValuesIn(kChangedRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
