// Tests of the shared methods every front-desk window calls.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "common/db/dataset.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/dm_definitions.h"
#include "frontdesk/app/globals_ui.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// The title of the boxes that confirmdelete and appendfromcontrols show. The box of emptyinfo has
// a title with two more characters (综合), so its test spells that one out instead of using this
// constant.
const QString kMgmtInfo = QStringLiteral("Velatra美容院信息管理系统");

class SharedMethods : public FrontdeskTest {
protected:
    // ds is borrowed from dm and not deleted by the fixture. It is fetched after the base SetUp,
    // because dm belongs to the environment that the base class prepares.
    void SetUp() override {
        FrontdeskTest::SetUp();
        ds = dm->ADOQ_bespeak;
    }
    // Writes through db() and not through ds, so a test has to reopen ds before the new row can be
    // its current row.
    void addAppointment(const QString& lsid, const QString& name) {
        db().insert("tbl_bespeak",
                    {{"lsid", lsid}, {"memname", name}, {"zt", QStringLiteral("等待")}});
    }
    // Counts in the table itself, so that a row deleted from the database can be told from one
    // that only left the list held by ds.
    int appointments() { return db().scalar("SELECT COUNT(*) FROM tbl_bespeak").toInt(); }
    db::DataSet* ds = nullptr;
};

// The three parts build on each other: the No leaves the row that the Yes then deletes, and that
// leaves the empty set for the last part. An answer is queued for the No alone; the later
// questions are expected to count as agreed without one.
TEST_F(SharedMethods, ConfirmDeleteAsksFirstInEveryCase) {
    addAppointment("yy1", QStringLiteral("张三"));
    ds->reopen("select * from tbl_bespeak");

    // No: the caller stops, nothing changes.
    messages_.answers = {ui::Answer::No};
    EXPECT_FALSE(frm_main->confirmdelete(ds));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("您确实要删除此记录吗?"));
    EXPECT_EQ(messages_.shown[0].title, kMgmtInfo);
    EXPECT_EQ(appointments(), 1);

    // Yes: the current row is deleted in the database at once.
    messages_.clear();
    EXPECT_TRUE(frm_main->confirmdelete(ds));
    EXPECT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(appointments(), 0);
    EXPECT_EQ(ds->rowCount(), 0);

    // Yes on an empty set: asked, then told there is nothing to delete.
    messages_.clear();
    // True here means that the user agreed, not that a row was deleted: the set is empty, and the
    // second box is the only sign of it.
    EXPECT_TRUE(frm_main->confirmdelete(ds));
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Question);
    EXPECT_EQ(messages_.shown[1].text, QStringLiteral("记录为空,无需删除!"));
    EXPECT_EQ(messages_.shown[1].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages_.shown[1].title, kMgmtInfo);
}

TEST_F(SharedMethods, EmptyInfo) {
    frm_main->emptyinfo();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容院信息综合管理系统"));
}

// A panel with one control per kind, a label named like a field and an edit
// inside a nested frame.
struct Panel {
    // Declared first because the controls below take its address as their parent. The panel
    // deletes its children when it goes, so the raw pointers need no delete. For the same reason
    // frame has to stay above meno, which is built inside it.
    QWidget panel;
    QLineEdit* lsid = new QLineEdit(&panel);
    QLineEdit* memname = new QLineEdit(&panel);
    QLabel* proname = new QLabel(QStringLiteral("项目"), &panel);
    QComboBox* zt = new QComboBox(&panel);
    QDateEdit* exectime = new QDateEdit(&panel);
    QWidget* frame = new QWidget(&panel);
    QLineEdit* meno = new QLineEdit(frame);
    Panel() {
        lsid->setObjectName("lsid");
        memname->setObjectName("memname");
        proname->setObjectName("proname");
        zt->setObjectName("zt");
        // Qt makes the first item of an empty combo current, so an untouched zt reads 等待; index 1
        // is 完毕.
        zt->addItems({QStringLiteral("等待"), QStringLiteral("完毕")});
        exectime->setObjectName("exectime");
        exectime->setDate(QDate(2026, 7, 1));
        meno->setObjectName("meno");
    }
};

// A control supplies a field when its object name is the column's name and it sits directly on the
// panel. Edits are trimmed on the way: "  yy7 " is stored as "yy7". The combo gives its current
// text and the date edit its date as 2026-07-01.
TEST_F(SharedMethods, AppendFromControlsTakesDirectControlsOfTheGridsFields) {
    ds->reopen("select * from tbl_bespeak");
    QTableView grid;
    ui::bindGrid(&grid, ds);
    Panel p;
    p.lsid->setText("  yy7 ");
    p.memname->setText(QStringLiteral(" 李丽 "));
    p.zt->setCurrentIndex(1);
    p.meno->setText(QStringLiteral("嵌套"));
    EXPECT_TRUE(frm_main->appendfromcontrols(ds, &p.panel, &grid));
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    QList<QVariantMap> rows = db().select("SELECT * FROM tbl_bespeak");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("lsid").toString(), "yy7");
    EXPECT_EQ(rows[0].value("memname").toString(), QStringLiteral("李丽"));
    EXPECT_EQ(rows[0].value("zt").toString(), QStringLiteral("完毕"));
    EXPECT_EQ(rows[0].value("exectime").toString(), "2026-07-01");
    // The label named like a field and the nested edit leave their fields empty.
    EXPECT_TRUE(rows[0].value("proname").toString().isEmpty());
    EXPECT_TRUE(rows[0].value("meno").toString().isEmpty());
}

// The grid's column list decides, hidden columns included.
TEST_F(SharedMethods, AppendFromControlsWritesTheGridsHiddenColumnsToo) {
    ds->reopen("select * from tbl_bespeak");
    QTableView grid;
    ui::bindGrid(&grid, ds);
    // The column is looked up by name, since its place follows from the table's own column order
    // under select *.
    for (int i = 0; i < ds->model()->columnCount(); ++i)
        if (ds->model()->columnName(i) == "memname")
            grid.setColumnHidden(i, true);
    Panel p;
    p.lsid->setText("yy8");
    p.memname->setText(QStringLiteral("李丽"));
    EXPECT_TRUE(frm_main->appendfromcontrols(ds, &p.panel, &grid));
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_bespeak WHERE lsid = 'yy8'").toString(),
              QStringLiteral("李丽"));
}

// lsid is the key that collides: yy1 already belongs to 张三, so the row with 李四 is refused. The
// rejected row must leave the data set and the grid's model as well, or the user would go on
// seeing a record that was not stored; hence the three separate counts of 1.
TEST_F(SharedMethods, AppendWithDuplicateKeyDropsTheRowAndTellsTheCaller) {
    addAppointment("yy1", QStringLiteral("张三"));
    ds->reopen("select * from tbl_bespeak");
    QTableView grid;
    ui::bindGrid(&grid, ds);
    Panel p;
    p.lsid->setText("yy1");
    p.memname->setText(QStringLiteral("李四"));
    EXPECT_FALSE(frm_main->appendfromcontrols(ds, &p.panel, &grid));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(messages_.shown[0].title, kMgmtInfo);
    EXPECT_EQ(appointments(), 1);
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_bespeak").toString(), QStringLiteral("张三"));
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

// Only a key that is there already is "信息重复": any other refusal shows
// the database's own reason, and nothing is kept.
struct AppendFailure {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* memname;
    db::DbError::Kind injected; // Other: no injected failure
    // Compared as a prefix, so the text after the stated reason may vary.
    const char* reasonStart;
};

// SharedMethods is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AppendFails : public SharedMethods, public ::testing::WithParamInterface<AppendFailure> {};

TEST_P(AppendFails, WithTheDatabasesReason) {
    const AppendFailure& c = GetParam();
    ds->reopen("select * from tbl_bespeak");
    Panel p;
    p.lsid->setText("yy5");
    p.memname->setText(QString::fromUtf8(c.memname));
    // The failure is armed after the reopen, so that the select is not among the statements it
    // counts and the append is what meets it.
    if (c.injected != db::DbError::Kind::Other)
        dm->ADOCon().failAfterStatements(1, c.injected);
    EXPECT_FALSE(frm_main->appendfromcontrols(ds, &p.panel, nullptr));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QString::fromUtf8(c.reasonStart)))
        << messages_.shown[0].text.toStdString();
    EXPECT_EQ(appointments(), 0);
    EXPECT_EQ(ds->rowCount(), 0);
}

// The first case fails on length without any injection: six Chinese characters at 2 bytes each
// make 12, over the limit of 10. The second has a valid name and fails through the injected lost
// connection.
INSTANTIATE_TEST_SUITE_P(Cases, AppendFails,
                         ::testing::Values(
                             AppendFailure{
                                 "text_too_long", "一二三四五六", db::DbError::Kind::Other,
                                 "会员姓名最多 10 个字节（一个汉字算 2 个），“一二三四五六”有 12 "
                                 "个字节"},
                             AppendFailure{"connection_lost", "李四",
                                           db::DbError::Kind::ConnectionLost, "injected failure"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the empty set, a row that is gone makes confirmdelete return false, although the user
// agreed. The question is the first box and the explanation the second.
TEST_F(SharedMethods, ConfirmDeleteOfARowGoneElsewhereSaysSo) {
    addAppointment("yy1", QStringLiteral("张三"));
    ds->reopen("select * from tbl_bespeak");
    // Another workstation deletes it after this one read the list.
    db().exec("DELETE FROM tbl_bespeak WHERE lsid = 'yy1'");
    EXPECT_FALSE(frm_main->confirmdelete(ds));
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[1].text, db::rowGoneText());
    EXPECT_EQ(ds->rowCount(), 1); // the window's list is not changed behind the message
}

// The caller need not open the set first, nor pass a grid: with ds closed and a null grid the row
// is still stored.
TEST_F(SharedMethods, AppendOpensAClosedSet) {
    ds->close();
    Panel p;
    p.lsid->setText("yy9");
    EXPECT_TRUE(frm_main->appendfromcontrols(ds, &p.panel, nullptr));
    EXPECT_EQ(appointments(), 1);
}

// Follows the same reach as the append: direct children are cleared, while the edit inside the
// frame and the label keep their text. The combo loses its current text but not its two items, so
// it can be used again at once.
TEST_F(SharedMethods, ClearInputsEmptiesDirectEditsAndComboTexts) {
    Panel p;
    p.lsid->setText("x");
    p.memname->setText("y");
    p.meno->setText("nested");
    frm_main->clearinputs(&p.panel);
    EXPECT_TRUE(p.lsid->text().isEmpty());
    EXPECT_TRUE(p.memname->text().isEmpty());
    EXPECT_TRUE(p.zt->currentText().isEmpty());
    EXPECT_EQ(p.zt->count(), 2); // the item list stays
    EXPECT_EQ(p.meno->text(), "nested");
    EXPECT_EQ(p.proname->text(), QStringLiteral("项目"));
}

// The reverse of appendfromcontrols, with the same matching by name. " 王芳 " is stored with its
// spaces and shown without them, the date edit takes the day and drops 09:30, and the nested meno
// stays empty although the row holds a value for it.
TEST_F(SharedMethods, RecordToControlsFillsTrimmedFieldsAndHidesTheGrid) {
    db().insert("tbl_bespeak", {{"lsid", "yy3"},
                                {"memname", QStringLiteral(" 王芳 ")},
                                {"zt", QStringLiteral("完毕")},
                                {"exectime", "2026-08-02 09:30:00"},
                                {"meno", "inner"}});
    ds->reopen("select * from tbl_bespeak");
    QTableView grid;
    ui::bindGrid(&grid, ds);
    // Shown first, so that its being hidden at the end is the work of the call.
    grid.show();
    Panel p;
    frm_main->recordtocontrols(ds, &p.panel, &grid);
    EXPECT_EQ(p.lsid->text(), "yy3");
    EXPECT_EQ(p.memname->text(), QStringLiteral("王芳"));
    EXPECT_EQ(p.zt->currentText(), QStringLiteral("完毕"));
    EXPECT_EQ(p.exectime->date(), QDate(2026, 8, 2));
    EXPECT_TRUE(p.meno->text().isEmpty());
    EXPECT_FALSE(grid.isVisible());
}

} // namespace

namespace {

// No data set of the front desk carries a card's password hash: not as a
// column, not as a value a grid over it could show.
TEST_F(FrontdeskTest, NoDataSetCarriesACardPasswordHash) {
    // One row in each table lets the row count of 1 below prove that a set really read its table;
    // a set that came back empty would say little about what it carries.
    db().insert("tbl_cardgrant", {{"cardid", "C1"}, {"password", "$argon2id$x"}});
    db().insert("tbl_backcard", {{"cardid", "C1"}, {"password", "$argon2id$x"}});
    // Goes through the definitions by their SQL text, so a data set added later that names either
    // table is checked without a change here.
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions()) {
        if (!d.sql.contains(QStringLiteral("tbl_cardgrant")) &&
            !d.sql.contains(QStringLiteral("tbl_backcard")))
            continue;
        db::DataSet* ds = dm->set(d.name);
        ASSERT_NE(ds, nullptr) << d.name.toStdString();
        ds->refresh();
        EXPECT_FALSE(ds->columnNames().contains("password", Qt::CaseInsensitive))
            << d.name.toStdString();
        EXPECT_EQ(ds->rowCount(), 1) << d.name.toStdString();
    }
}

} // namespace
