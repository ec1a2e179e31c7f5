// Tests of the employee window.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/base/money.h"
#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "frontdesk/staff/Tfrm_employee.h"
#include "frontdesk/staff/employee_rules.h"
#include "support/db_text.h"
#include "support/frontdesk_env.h"
#include "support/typed_inputs.h"

using testing_support::FrontdeskTest;

namespace {

// The title expected on the window's message boxes. Tests compare it separately from the text,
// since a box can have the right words under another title.
const QString kInfo = QStringLiteral("Velatra美容院信息综合管理系统");
const QString kReserved = QStringLiteral("\"管理员\"为系统保留名称,请重新输入!");

// Starts with the administrator and one employee, a fixed clock and the window opened by the
// administrator. Tests act through the panel and then read the table directly, so a wrong display
// cannot hide a wrong row.
class EmployeeWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        // Set before the window is built, because the window takes its preset hire date from this
        // clock: 2026-03-09.
        clock_.setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        addEmployee("9999", QStringLiteral("管理员"), "admin");
        addEmployee("E01", QStringLiteral("李丽"), "pw");
        // A wage is required for a change. Without one, a loaded row would be refused for its
        // empty wage before reaching the rule under test.
        db().exec("UPDATE tbl_employee SET basewages = 2000");
        // The administrator's window: every change of it is his.
        ASSERT_TRUE(loginAdmin());
        w = new Tfrm_employee(frm_main->session(), frm_main);
        w->show();
        // Drops whatever was shown during login and opening, so tests can compare the complete
        // list of messages with their own.
        messages_.clear();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    // Fills the number, the name and the wage, the three fields that may not be left empty. The
    // text is set directly and so does not pass the wage field's key filter.
    void fill(const QString& id, const QString& name, const QString& wage) {
        w->empid->setText(id);
        w->empname->setText(name);
        w->basewages->setText(wage);
    }
    // Reads the numbers in list order from the data set behind the grid, so a comparison with it
    // checks the order as well as the members.
    QStringList listed() {
        QStringList ids;
        for (int i = 0; i < dm->ADOQ_employee->rowCount(); ++i)
            ids << dm->ADOQ_employee->value(i, "empid").toString();
        return ids;
    }
    // Reads from the table and not from the window's list. An empty map means there is no such
    // employee, which the tests use to check that nothing was added or that a row is gone.
    QVariantMap employee(const QString& id) {
        auto r = db().select("SELECT * FROM tbl_employee WHERE empid = :id", {{"id", id}});
        return r.isEmpty() ? QVariantMap() : r[0];
    }
    // Makes the row current and calls the double-click handler directly. A failed ASSERT leaves
    // only this helper, and the calling test runs on with the failure recorded.
    void loadRow(const QString& id) {
        ASSERT_TRUE(dm->ADOQ_employee->locate("empid", id));
        w->db_employeeDblClick();
    }
    Tfrm_employee* w = nullptr;
};

TEST_F(EmployeeWindow, OpensWithTheListWithoutAdministratorAndHiddenSecrets) {
    EXPECT_EQ(listed(), QStringList{"E01"});
    // Nobody has set this date yet: it is the preset taken from the clock.
    EXPECT_EQ(w->jobtime->date(), QDate(2026, 3, 9));
    EXPECT_TRUE(w->Image2->isHidden());
    QStringList headers;
    auto* m = w->db_employee->model();
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    // The loop above went through the whole model, hidden columns included, so a column merely
    // hidden in the view would still be found here.
    for (const char* secret : {"mm", "qx", "qx1", "sx"})
        EXPECT_FALSE(headers.contains(QString::fromLatin1(secret))) << secret;
    EXPECT_EQ(headers.first(), QStringLiteral("员工编号"));
    // This column is in the model but hidden. The title has to match with its inner blanks, since
    // indexOf gives -1 for any other spelling.
    EXPECT_TRUE(w->db_employee->isColumnHidden(int(headers.indexOf(QStringLiteral("级    别")))));
}

TEST_F(EmployeeWindow, AddStoresThePanelWithoutPasswordOrRights) {
    // The blanks around the number are meant: the row is looked up as "E02" below, so the window
    // must trim before storing. The wage 2500.5 comes back as 2500.50.
    fill(" E02 ", QStringLiteral("王芳"), "2500.5");
    w->email->setText("wf");
    w->sex->setCurrentText(QStringLiteral("女"));
    w->jobpower->setCurrentText(QStringLiteral("美容师"));
    w->kqqx->setCurrentText(QStringLiteral("是"));
    w->zt->setCurrentText(QStringLiteral("在职"));
    w->birthday->setDate(QDate(1990, 5, 1));
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    QVariantMap e = employee("E02");
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e["empname"].toString(), QStringLiteral("王芳"));
    EXPECT_EQ(Money::fromVariant(e["basewages"]).toString(2), "2500.50");
    EXPECT_EQ(e["email"].toString(), "wf");
    EXPECT_EQ(e["jobpower"].toString(), QStringLiteral("美容师"));
    EXPECT_EQ(e["kqqx"].toString(), QStringLiteral("是"));
    EXPECT_EQ(e["birthday"].toString(), "1990-05-01");
    EXPECT_EQ(e["jobtime"].toString(), "2026-03-09");
    // An employee added here must have no password, rights or grade. These columns have to stay
    // empty and not receive a default that grants something.
    for (const char* c : {"mm", "qx", "qx1", "sx", "grade"})
        EXPECT_TRUE(e[c].toString().isEmpty()) << c;
    // No password: nobody can log in as him until one is set.
    EXPECT_FALSE(security::verifyPassword("", e["mm"].toString()));
    // The panel is emptied after an add, ready for the next employee.
    EXPECT_TRUE(w->empid->text().isEmpty());
    EXPECT_TRUE(w->empname->text().isEmpty());
}

// One row for each required field that is left out; the other two are filled. The texts are UTF-8
// literals and are converted in the test. name only labels the case.
struct MissingCase {
    const char* name;
    const char* id;
    const char* empname;
    const char* wage;
};

class EmployeeMissing : public EmployeeWindow, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(EmployeeMissing, AddAndModifyRefuseWithEmptyinfo) {
    // The same incomplete panel goes to the add button and to the change button, and both must
    // refuse it in the same way.
    for (QPushButton* b : {w->sb_xz, w->SpeedButton4}) {
        // Cleared for each button, so that exactly one message can be asked of each press.
        messages_.clear();
        fill(QString::fromUtf8(GetParam().id), QString::fromUtf8(GetParam().empname),
             QString::fromUtf8(GetParam().wage));
        b->click();
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
        EXPECT_EQ(messages_.shown[0].title, kInfo);
    }
    // The two employees from SetUp, and no third one from the add.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 2);
    EXPECT_EQ(employee("E01")["empname"].toString(), QStringLiteral("李丽"));
}

// The first case uses a single blank as the number, so blanks alone count as empty. The labels
// become part of the test names, so they must be unique and may hold only letters and digits, or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EmployeeMissing,
                         ::testing::Values(MissingCase{"number", " ", "李丽", "100"},
                                           MissingCase{"name", "E01", "", "100"},
                                           MissingCase{"wage", "E01", "李丽", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmployeeWindow, DuplicateNumberOnAddIsDropped) {
    // Name and wage are valid, so the taken number is the only thing wrong with this entry.
    fill("E01", QStringLiteral("别人"), "100");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(employee("E01")["empname"].toString(), QStringLiteral("李丽"));
    EXPECT_EQ(listed(), QStringList{"E01"});
}

TEST_F(EmployeeWindow, AdministratorNameIsRefusedOnAddAndRename) {
    // The name has blanks on both sides and is refused all the same, so it is trimmed before it is
    // compared with the reserved one.
    fill("E05", QStringLiteral(" 管理员 "), "100");
    w->sb_xz->click();
    EXPECT_EQ(messages_.texts(), QStringList{kReserved});
    EXPECT_EQ(messages_.shown[0].title, kInfo);
    EXPECT_TRUE(employee("E05").isEmpty());

    messages_.clear();
    // Only the name is set again, so the panel still holds E05, an employee that does not exist.
    // Getting the reserved-name message here shows that the name is checked before the row is
    // looked for.
    w->empname->setText(QStringLiteral("管理员"));
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.texts(), QStringList{kReserved});
    EXPECT_EQ(employee("E01")["empname"].toString(), QStringLiteral("李丽"));
}

TEST_F(EmployeeWindow, LoadThenModifyChangesTheLoadedRowOnly) {
    // Gives values to the columns that the panel does not show. A change that rewrote the whole
    // row would empty them, and the checks below would catch it.
    db().exec("UPDATE tbl_employee SET mm = 'hash', qx1 = '111', qx = '222', sx = '是' WHERE empid "
              "= 'E01'");
    // The table was changed directly, so the list is reloaded before a row is taken from it.
    w->SpeedButton2->click();
    loadRow("E01");
    // Adding is switched off while a loaded row is being edited and comes back once the change is
    // stored.
    EXPECT_FALSE(w->sb_xz->isEnabled());
    EXPECT_EQ(w->empname->text(), QStringLiteral("李丽"));
    // loadedkey keeps the number the row had when it was loaded. The change looks for that number
    // and not for the typed one, which is what lets E01 become E07 below.
    EXPECT_EQ(w->loadedkey, "E01");
    w->empid->setText("E07");
    w->empname->setText(QStringLiteral("李丽丽"));
    w->basewages->setText("3000");
    w->SpeedButton4->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // The old number must be gone: the row was renumbered, not copied. Password and rights move
    // along with it.
    EXPECT_TRUE(employee("E01").isEmpty());
    QVariantMap e = employee("E07");
    EXPECT_EQ(e["empname"].toString(), QStringLiteral("李丽丽"));
    EXPECT_EQ(Money::fromVariant(e["basewages"]).toString(2), "3000.00");
    EXPECT_EQ(e["mm"].toString(), "hash");
    EXPECT_EQ(e["qx1"].toString(), "111");
    EXPECT_EQ(e["qx"].toString(), "222");
    EXPECT_EQ(e["sx"].toString(), QStringLiteral("是"));
    EXPECT_TRUE(w->sb_xz->isEnabled());
    EXPECT_TRUE(w->empid->text().isEmpty());
    EXPECT_EQ(listed(), QStringList{"E07"});

    // A second change without a new load looks for the old number: nothing
    // changes, and the window says so rather than passing it over.
    fill("E07", QStringLiteral("又改"), "1");
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.texts(), QStringList{db::rowGoneText()});
    EXPECT_EQ(employee("E07")["empname"].toString(), QStringLiteral("李丽丽"));
}

TEST_F(EmployeeWindow, ModifyWithoutLoadUsesTheTypedNumber) {
    // Nothing has been loaded, so the number in the panel is also the one that is looked for.
    fill("E01", QStringLiteral("新名"), "10");
    w->SpeedButton4->click();
    EXPECT_EQ(employee("E01")["empname"].toString(), QStringLiteral("新名"));
    EXPECT_TRUE(messages_.shown.isEmpty());
    // Emptied by hand so that the second attempt goes by the typed number as well. NOPE matches no
    // row, and the change must report that and not add an employee.
    w->loadedkey.clear();
    fill("NOPE", QStringLiteral("谁"), "10");
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.texts(), QStringList{db::rowGoneText()});
    EXPECT_TRUE(employee("NOPE").isEmpty());
}

TEST_F(EmployeeWindow, ModifyToAnotherEmployeesNumberIsRefused) {
    addEmployee("E02", QStringLiteral("王芳"), "pw");
    // The new employee needs a wage too, or the change would stop at the empty field and never
    // reach the check for a taken number.
    db().exec("UPDATE tbl_employee SET basewages = 2000");
    w->SpeedButton2->click();
    loadRow("E02");
    // E02 is loaded, and its number is changed to one that belongs to somebody else.
    w->empid->setText("E01");
    w->SpeedButton4->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.last(), QStringLiteral("顾客编号不能重复"));
    // This box has a title of its own, unlike the other refusals here, which use kInfo.
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(employee("E02")["empname"].toString(), QStringLiteral("王芳"));
}

TEST_F(EmployeeWindow, ModifyRefusedForAnotherReasonShowsThatReason) {
    w->SpeedButton2->click();
    loadRow("E01");
    // Six Chinese characters at 2 bytes each make 12, while five would just fit into the 10.
    w->empname->setText(QStringLiteral("一二三四五六")); // 12 bytes, the column holds 10
    w->SpeedButton4->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.last(), QStringLiteral("员工姓名最多 10 个字节（一个汉字算 2 个），"
                                               "“一二三四五六”有 12 个字节"));
    EXPECT_EQ(employee("E01")["empname"].toString(), QStringLiteral("李丽"));
    EXPECT_EQ(w->empname->text(), QStringLiteral("一二三四五六")); // kept to correct
}

TEST_F(EmployeeWindow, DeleteAsksAndRemoves) {
    // No row was loaded into the panel: the delete goes by the list's current row, and E01 is the
    // only one listed. First No and then Yes, so the question is seen to decide.
    messages_.answers = {ui::Answer::No};
    w->sb_sc->click();
    EXPECT_FALSE(employee("E01").isEmpty());
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_TRUE(employee("E01").isEmpty());
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
}

TEST_F(EmployeeWindow, DoubleClickOnEmptyList) {
    // The administrator is still in the table but never in this list, so without E01 the reloaded
    // list is empty.
    db().exec("DELETE FROM tbl_employee WHERE empid = 'E01'");
    w->SpeedButton2->click();
    w->db_employeeDblClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("信息为空,无需查看!")});
    EXPECT_FALSE(w->sb_xz->isEnabled());
}

TEST_F(EmployeeWindow, PhotoThatCannotBeLoadedIsReportedAndThePanelStillFilled) {
    // The path points into the test's own directory, where no such file has been created.
    db().exec("UPDATE tbl_employee SET photoplace = :p WHERE empid = 'E01'",
              {{"p", QString(programDir() + "/missing.jpg")}});
    w->SpeedButton2->click();
    loadRow("E01");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此照片存放位置错误!")});
    EXPECT_EQ(messages_.shown[0].title, kInfo);
    // The message does not end the loading: the fields are filled and the photo box is opened in
    // spite of it.
    EXPECT_EQ(w->empname->text(), QStringLiteral("李丽"));
    EXPECT_FALSE(w->Image2->isHidden());

    // The zoom names the same file: it reports and does not open.
    messages_.clear();
    int opened = 0;
    // Would count a zoom dialog if one opened. None should, so the script is expected to be left
    // over.
    ui::pushDialogScript([&](QDialog&) { ++opened; });
    w->photoplaceClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此照片存放位置错误!")});
    EXPECT_EQ(opened, 0);
    // A script left in the queue would run on the next dialog of another test, with a reference to
    // a local variable that is gone. It is used up on an empty dialog, after opened has been
    // checked, because running it raises that counter.
    while (ui::pendingDialogScripts() > 0)
        ui::execModal(*std::make_unique<QDialog>());
}

TEST_F(EmployeeWindow, ChoosePhotoStorePathAndZoom) {
    const QString pic = programDir() + "/e01.png";
    // A real picture is written to disk, since the window has to load it and not just keep its
    // path.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(pic));

    // Zoom does nothing while the photo box is hidden.
    w->photoplace->setText(pic);
    w->photoplaceClick();
    EXPECT_EQ(ui::pendingDialogScripts(), 0);

    // Opens the photo box. Until then it is hidden and the zoom does not react, even with a valid
    // path in the field.
    w->SpeedButton1->click();
    EXPECT_FALSE(w->Image2->isHidden());
    // The answer waits for the file dialog that the double click opens. The field is cleared next,
    // so the path checked below can only come from that answer.
    ui::pushFileAnswer(pic);
    w->photoplace->clear();
    w->Image2DblClick();
    EXPECT_EQ(w->photoplace->text(), pic);
    EXPECT_FALSE(w->Image2->pixmap().isNull());

    // Stays empty if no dialog opens, so a failure tells three cases apart: not opened, opened
    // without a picture, opened with one.
    QString zoomed;
    ui::pushDialogScript([&](QDialog& d) {
        auto* zp = qobject_cast<Tfrm_zp*>(&d);
        ASSERT_NE(zp, nullptr);
        zoomed = zp->Image1->pixmap().isNull() ? "empty" : "picture";
        d.accept();
    });
    w->photoplaceClick();
    EXPECT_EQ(zoomed, "picture");

    // Stores only the photo path. No row was loaded into the panel, so it goes to the list's
    // current row, E01, and the field is emptied afterwards.
    w->SpeedButton3->click();
    EXPECT_EQ(employee("E01")["photoplace"].toString(), pic);
    EXPECT_TRUE(w->photoplace->text().isEmpty());
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

// 基本工资 pasted past the key filter: read exactly in cents or refused with
// the window's word, no employee added.
TEST_F(EmployeeWindow, WageIsReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    // The two words are those for an unreadable amount and for an empty one. The remaining
    // verdicts are the shared ones for amounts.
    const QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(
        QStringLiteral("键入信息非法,请核对！"), QStringLiteral("信息为空,无法继续进行!"));
    int n = 0;
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        // Numbers run E11, E12 and so on, and the name changes with them. Every text thus meets a
        // new employee and cannot be refused as a duplicate.
        const QString id = QStringLiteral("E1%1").arg(++n);
        fill(id, QStringLiteral("王芳%1").arg(n), text);
        messages_.clear();
        w->sb_xz->click();
        // The list was cleared just before the press, so any message means that this text was
        // refused. Then no row may exist, and the message itself is the verdict.
        if (!messages_.shown.isEmpty()) {
            EXPECT_TRUE(employee(id).isEmpty());
            return Verdict{messages_.last()};
        }
        return Verdict{{}, Money::fromVariant(employee(id)["basewages"]).toString(2)};
    });
}

TEST_F(EmployeeWindow, WageFieldTakesNumberKeysOnly) {
    w->basewages->setFocus();
    // Digits and the decimal point pass without a word. The letter below is dropped and reported,
    // and the text stays 12.5.
    QTest::keyClicks(w->basewages, "12.5");
    EXPECT_TRUE(messages_.shown.isEmpty());
    QTest::keyClick(w->basewages, Qt::Key_A);
    EXPECT_EQ(w->basewages->text(), "12.5");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("键入信息非法,请核对！")});
    EXPECT_EQ(messages_.shown[0].title, kInfo);
}

TEST_F(EmployeeWindow, EnterMovesToTheNextControl) {
    w->empid->setFocus();
    QTest::keyClick(w->empid, Qt::Key_Return);
    // Enter only moves the focus; it must not act as a button that closes the window.
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(QApplication::focusWidget(), w->empid);
}

TEST_F(EmployeeWindow, QueryDialogEmployeeModeFiltersAndMayListTheAdministrator) {
    // E01 and the administrator get the same hire date, code and job, so later only the name can
    // tell them apart. E02 is hired in 2009, outside the first range.
    db().exec("UPDATE tbl_employee SET jobtime = '2007-06-01', email = 'll', jobpower = :jp "
              "WHERE empid IN ('E01', '9999')",
              {{"jp", QStringLiteral("美容师")}});
    addEmployee("E02", QStringLiteral("王芳"), "pw");
    db().exec("UPDATE tbl_employee SET jobtime = '2009-01-01' WHERE empid = 'E02'");
    db().insert("tbl_card",
                {{"cardname", QStringLiteral("金卡")}, {"ynvolid", QStringLiteral("是")}});

    // Copied out while the dialog is open and checked after the click, when it has closed.
    QStringList labels, cards;
    ui::pushDialogScript([&](QDialog& d) {
        auto& q = static_cast<Tfrm_hykffcx&>(d);
        // The query dialog is shared with the customers. Opened from here, its labels must speak
        // of employees.
        labels << q.Label_memno->text() << q.Label_memname->text() << q.Label_memcode->text();
        for (int i = 0; i < q.cardname->count(); ++i)
            cards << q.cardname->itemText(i);
        EXPECT_TRUE(q.section->isHidden());
        // The preset range covers every row; narrowed here to show the filter.
        EXPECT_EQ(q.DateTimePicker1->date(), QDate(1950, 1, 1));
        EXPECT_EQ(q.DateTimePicker2->date(), QDate(3000, 1, 1));
        // The range now ends at 2008-01-01: it keeps the two hired on 2007-06-01 and leaves out
        // E02 of 2009-01-01.
        q.DateTimePicker2->setDate(QDate(2008, 1, 1));
        q.sb_qd->click();
    });
    w->SpeedButton5->click();
    // Mode 1 is what the employee window sets for the shared dialog.
    EXPECT_EQ(frm_main->querymode, 1);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("员工编号"), QStringLiteral("员工姓名"),
                                   QStringLiteral("员工代码")}));
    EXPECT_EQ(cards, QStringList{QStringLiteral("金卡")});
    // Unlike the plain list, the query may show 9999.
    EXPECT_EQ(listed(), (QStringList{"9999", "E01"}));

    ui::pushDialogScript([&](QDialog& d) {
        auto& q = static_cast<Tfrm_hykffcx&>(d);
        // The range now takes in E02 as well, so the other fields have to do the narrowing. The
        // code is trimmed, and the text in cardname is compared with the job in this mode. 9999
        // passes on all of these and drops out by name.
        q.DateTimePicker2->setDate(QDate(2010, 1, 1));
        q.memcode->setText(" ll ");
        q.cardname->setEditText(QStringLiteral("美容师"));
        q.memname->setText(QStringLiteral("李丽"));
        q.sb_qd->click();
    });
    w->SpeedButton5->click();
    EXPECT_EQ(listed(), QStringList{"E01"});

    // The name is compared as typed.
    ui::pushDialogScript([&](QDialog& d) {
        auto& q = static_cast<Tfrm_hykffcx&>(d);
        q.DateTimePicker2->setDate(QDate(2010, 1, 1));
        // One blank after the name is enough to find nobody, whereas the code above was trimmed.
        q.memname->setText(QStringLiteral("李丽 "));
        q.sb_qd->click();
    });
    w->SpeedButton5->click();
    EXPECT_TRUE(listed().isEmpty());

    // A reload drops the query and returns to the plain list, again without the administrator.
    w->SpeedButton2->click();
    EXPECT_EQ(listed(), (QStringList{"E01", "E02"}));
}

TEST_F(EmployeeWindow, QueryDialogListsEmployeesWithoutHireDateOnlyAtThePresetRange) {
    // Only E01 gets a hire date. The administrator and E02 have none, so no real date range can
    // include them.
    db().exec("UPDATE tbl_employee SET jobtime = '2007-06-01' WHERE empid = 'E01'");
    addEmployee("E02", QStringLiteral("王芳"), "pw"); // no hire date
    struct Case {
        QDate from, to;
        QStringList listed;
    };
    // The full preset range counts as no date filter and lists everybody. Moving either end, even
    // by the one day from 3000-01-01 to 2999-12-31, switches the filter on, and the two without a
    // date fall out.
    for (const Case& c : {Case{QDate(1950, 1, 1), QDate(3000, 1, 1), {"9999", "E01", "E02"}},
                          Case{QDate(1950, 1, 1), QDate(2999, 12, 31), {"E01"}},
                          Case{QDate(1951, 1, 1), QDate(3000, 1, 1), {"E01"}}}) {
        ui::pushDialogScript([&](QDialog& d) {
            auto& q = static_cast<Tfrm_hykffcx&>(d);
            q.DateTimePicker1->setDate(c.from);
            q.DateTimePicker2->setDate(c.to);
            q.sb_qd->click();
        });
        w->SpeedButton5->click();
        EXPECT_EQ(listed(), c.listed) << c.from.toString().toStdString();
    }
}

// ---- the window reached by another operator

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

// 员工信息 on the main window opens 员工信息设置 for every operator: the
// cashier 1001 sees the staff, and every change of the window (新增, 删除,
// 修改, 考勤权限, 换照) stays the administrator's, whatever road it takes.
class EmployeeWindowOfAnOperator : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        addEmployee("9999", QStringLiteral("管理员"), "admin");
        addEmployee("1001", QStringLiteral("收银员"), "pw", QStringLiteral("在职"),
                    QString(65, '1'));
        addEmployee("1002", QStringLiteral("王芳"), "pw");
        // One known wage for everyone. The tests try to raise it to 9700 or 2800, so a change that
        // went through is plain to see.
        db().exec("UPDATE tbl_employee SET basewages = 2700");
    }
    // Logs the operator in and opens the window by the main window's button.
    Tfrm_employee* openAs(const QString& empid, const QString& password) {
        // Returns null when the login fails or no window appears, so callers have to check the
        // result before using it.
        if (!loginAs(empid, password))
            return nullptr;
        frm_main->commandButton("suiButton12")->click();
        // The button does not hand back the window it opened, so it is searched for among the
        // visible top-level windows.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<Tfrm_employee*>(t); e && e->isVisible())
                return e;
        return nullptr;
    }
    // The operator's own row, loaded into the panel by a double click on it.
    static void loadOwnRow(Tfrm_employee& w) {
        db::DataSet* ds = dm->ADOQ_employee;
        // The clicks below go to the row that locate() made current, wherever it stands in the
        // list.
        ASSERT_TRUE(ds->locate("empid", "1001"));
        const QRect cell =
            w.db_employee->visualRect(w.db_employee->model()->index(ds->currentRow(), 0));
        // As the mouse sends it: a click, then the second press as a double click.
        QTest::mouseClick(w.db_employee->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.db_employee->viewport(), Qt::LeftButton, {}, cell.center());
        // Makes sure the double click really loaded the row. Otherwise a later refusal could come
        // from an empty panel and not from the missing right.
        ASSERT_EQ(w.empid->text(), "1001");
    }
};

TEST_F(EmployeeWindowOfAnOperator, SeesTheStaffAndChangesNothingByAnyRoad) {
    Tfrm_employee* w = openAs("1001", "pw");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages_.texts(), QStringList());
    // The staff as before, and a line saying the window is read-only.
    EXPECT_EQ(dm->ADOQ_employee->rowCount(), 2);
    // The label is looked up by its object name. Its wording is left open; it only has to be
    // visible and not empty.
    auto* line = w->findChild<QLabel*>("lb_readonly");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_FALSE(line->text().isEmpty());

    // One way of attempting a change: a label for the failure text, the steps to take, and whether
    // the gate's word is expected.
    struct Road {
        const char* name;
        std::function<void(Tfrm_employee&)> take;
        bool refused; // the gate's word is shown (a button that is off says nothing)
    };
    // A complete and valid new employee, so nothing but the missing right can stop the add.
    const auto newEmployee = [](Tfrm_employee& e) {
        e.empid->setText("1009");
        e.empname->setText(QStringLiteral("新人"));
        e.basewages->setText("1000");
    };
    // The tempting case: the operator loads his own row and raises his wage from 2700 to 9700.
    const auto ownWage = [](Tfrm_employee& e) {
        loadOwnRow(e);
        e.basewages->setText("9700");
    };
    // Most changes are tried twice. A mouse click meets a button that is switched off, and nothing
    // happens. A direct call of the handler gets past the button and must be stopped by the check
    // inside, with its word.
    const QList<Road> roads = {
        {"新增 clicked",
         [&](Tfrm_employee& e) {
             newEmployee(e);
             QTest::mouseClick(e.sb_xz, Qt::LeftButton);
         },
         false},
        {"新增's handler",
         [&](Tfrm_employee& e) {
             newEmployee(e);
             e.sb_xzClick();
         },
         true},
        {"修改 clicked",
         [&](Tfrm_employee& e) {
             ownWage(e);
             QTest::mouseClick(e.SpeedButton4, Qt::LeftButton);
         },
         false},
        {"修改's handler",
         [&](Tfrm_employee& e) {
             ownWage(e);
             e.SpeedButton4Click();
         },
         true},
        {"考勤权限 by 修改",
         [&](Tfrm_employee& e) {
             // Only the attendance right is changed; the rest of the panel stays as loaded and is
             // therefore valid.
             loadOwnRow(e);
             e.kqqx->setCurrentText(QStringLiteral("是"));
             e.SpeedButton4Click();
         },
         true},
        {"Enter in every field",
         [&](Tfrm_employee& e) {
             ownWage(e);
             // Enter is pressed in each visible text field and combo box of the panel, since one
             // of them could lead to the save while the buttons are off.
             for (QWidget* f : e.p_employee->findChildren<QWidget*>())
                 if (f->isVisible() && (f->inherits("QLineEdit") || f->inherits("QComboBox")))
                     QTest::keyClick(f, Qt::Key_Return);
         },
         false},
        {"换照 clicked",
         [&](Tfrm_employee& e) {
             loadOwnRow(e);
             e.photoplace->setText("/tmp/1001.jpg");
             QTest::mouseClick(e.SpeedButton3, Qt::LeftButton);
         },
         false},
        {"换照's handler",
         [&](Tfrm_employee& e) {
             loadOwnRow(e);
             e.photoplace->setText("/tmp/1001.jpg");
             e.SpeedButton3Click();
         },
         true},
        {"a photo chosen by a double click on the photo box",
         [&](Tfrm_employee& e) {
             loadOwnRow(e);
             // The photo box has to be open before its picture can be double-clicked. The refusal
             // must come before a path reaches the field.
             e.SpeedButton1->click();
             QTest::mouseDClick(e.Image2, Qt::LeftButton);
             EXPECT_TRUE(e.photoplace->text().isEmpty());
         },
         true},
        {"删除 clicked", [&](Tfrm_employee& e) { QTest::mouseClick(e.sb_sc, Qt::LeftButton); },
         false},
        {"删除's handler", [&](Tfrm_employee& e) { e.sb_scClick(); }, true},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        // The database is compared as text before and after each road, so a side effect outside
        // the employee's own row is noticed too.
        const QString before = testing_support::databaseText(db());
        messages_.clear();
        // Yes is ready for any question, so a delete that gets as far as asking would go through
        // and be seen. The operator's own No cannot be what saves the row.
        messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
        r.take(*w);
        EXPECT_EQ(testing_support::databaseText(db()), before);
        // The whole list is compared: a refused handler gives one message and no question, and a
        // disabled button gives none at all.
        EXPECT_EQ(messages_.texts(), r.refused ? QStringList{kNoRight} : QStringList());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT basewages FROM tbl_employee WHERE empid = "
                                             "'1001'"))
                  .toString(2),
              "2700.00");
    // The four buttons that change something are off; the ones below only look and must stay on.
    for (QPushButton* b : {w->sb_xz, w->sb_sc, w->SpeedButton3, w->SpeedButton4})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Looking stays open to him: refresh, the photo box, the query.
    for (QPushButton* b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton5, w->sb_gb})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The main window opened this one and the fixture keeps no pointer to it, so the test closes
    // it itself.
    w->close();
}

// The same button for the administrator: the window is his to change.
TEST_F(EmployeeWindowOfAnOperator, TheAdministratorChangesThroughTheSameButton) {
    Tfrm_employee* w = openAs("9999", "admin");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->findChild<QLabel*>("lb_readonly")->isVisible());
    // The helper loads row 1001 for whoever is logged in. Here the administrator is editing the
    // cashier's row, not his own.
    loadOwnRow(*w);
    w->basewages->setText("2800");
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.texts(), QStringList());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT basewages FROM tbl_employee WHERE empid = "
                                             "'1001'"))
                  .toString(2),
              "2800.00");
    w->close();
}

// ---- pick lists

class EmployeePicks : public testing_support::DbTest {};

TEST_F(EmployeePicks, CodePrefixEmployedOnlyAdministratorLeftOut) {
    struct E {
        const char *id, *name, *code, *zt, *jobpower;
    };
    // Each row differs from A1 in what should decide: the administrator, one who has left, a code
    // in capitals, an assistant, a code with ab in the middle, and a code with a percent sign.
    for (const E& e :
         {E{"9999", "管理员", "ab", "在职", "美容师"}, E{"A1", "甲", "ab1", "在职", "美容师"},
          E{"A2", "乙", "ab2", "离职", "美容师"}, E{"A3", "丙", "AB3", "在职", "美发师"},
          E{"A4", "丁", "abc", "在职", "助理"}, E{"A5", "戊", "x_ab", "在职", "美发师"},
          E{"A6", "己", "ab%", "在职", "库管"}})
        db().insert("tbl_employee", {{"empid", e.id},
                                     {"empname", QString::fromUtf8(e.name)},
                                     {"email", e.code},
                                     {"zt", QString::fromUtf8(e.zt)},
                                     {"jobpower", QString::fromUtf8(e.jobpower)}});
    db::DataSet ds(db(), "picks");
    // Reads the data set at the time of the call, so the same helper serves after each load.
    auto ids = [&] {
        QStringList out;
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.value(i, "empid").toString();
        return out;
    };
    // The blanks are trimmed and the rest is matched as a prefix with its case: ab1, abc and ab%
    // fit, AB3 and x_ab do not. A2 fits by code but has left.
    staff::loadEmployeePicks(&ds, " ab ");
    EXPECT_EQ(ids(), (QStringList{"A1", "A4", "A6"}));
    // The percent sign stands for itself. Taken as a wildcard, it would bring in A1 and A4 too.
    staff::loadEmployeePicks(&ds, "ab%");
    EXPECT_EQ(ids(), QStringList{"A6"});
    // An empty code sets no limit, so only the kind decides: hair care takes 美发师 and also the
    // assistant A4, but not 美容师 or 库管.
    staff::loadEmployeePicks(&ds, "", staff::EmployeeKind::HairCare);
    EXPECT_EQ(ids(), (QStringList{"A3", "A4", "A5"}));
    // Code and kind apply together: A4 and A6 have the prefix but another job, which leaves A1.
    staff::loadEmployeePicks(&ds, "ab", staff::EmployeeKind::Beautician);
    EXPECT_EQ(ids(), QStringList{"A1"});
    // The full list also keeps those who have left. With A2 back in and only the administrator
    // missing, the seven stored employees give six.
    staff::loadEmployeeList(&ds);
    EXPECT_FALSE(ids().contains("9999"));
    EXPECT_EQ(ids().size(), 6);
}

} // namespace
