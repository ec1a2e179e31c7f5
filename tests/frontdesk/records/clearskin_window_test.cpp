// Tests of the skin-care registration window driven by its controls.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/records/Tfrm_clearskin.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Drives the skin-care registration window through its own controls, against a database seeded
// with one member, one service, one symptom row and one place. The fixture fixes the clock, logs
// in, seeds the tables and only then creates the window. The tests fill the form by keyboard, save
// with bt_new and check both the messages and the rows of tbl_empdraw and tbl_clearskin. The
// parameterised suite at the end reaches a second window through the main window's command and the
// record list, and compares field positions before, during and after a pick list is open.
class ClearskinWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the session or the database is used.
        if (HasFatalFailure())
            return;
        clock_.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)));
        ASSERT_TRUE(loginAdmin());
        // The main window's start time gets the same instant as the clock, with no seconds run, so
        // the two agree on 15 December 2026, the date the first test finds in begindate.
        frm_main->startnow = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0));
        frm_main->runseconds = 0;
        // The member is found by memcode: the tests type "zs" into the name field and get M001.
        db().insert("tbl_member",
                    {{"memno", "M001"}, {"memname", QStringLiteral("张三")}, {"memcode", "zs"}});
        // The code is longer than the "mb" that fill() types, so the service has to be found from
        // the beginning of its code.
        db().insert("tbl_servername", {{"serverid", "S1"},
                                       {"servername", QStringLiteral("面部护理")},
                                       {"servercode", "mbhl"},
                                       {"ynvolid", kYes}});
        db().insert("tbl_treatskin", {{"id", "1"},
                                      {"symptom", QStringLiteral("缺水")},
                                      {"reason", QStringLiteral("干燥")},
                                      {"showitem", QStringLiteral("多喝水")},
                                      {"withway", QStringLiteral("补水")},
                                      {"ynvolid", kYes}});
        db().insert("tbl_treatplace", {{"treatplace", QStringLiteral("面部")}});
        // Drops whatever was reported during login and seeding, so a test may expect an empty
        // message list.
        messages_.clear();
        w = qobject_cast<Tfrm_clearskin*>(frontdesk::windows().create("Tfrm_clearskin", frm_main));
        ASSERT_NE(w, nullptr);
        w->show();
    }
    void TearDown() override {
        // Null when SetUp stopped early, which delete accepts. The window goes before the base
        // fixture takes down what it was built on.
        delete w;
        FrontdeskTest::TearDown();
    }
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        // Key clicks insert at the cursor, so old text would otherwise stay in front of the new.
        field->clear();
        QTest::keyClicks(field, text);
    }
    void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    // A record by keyboard, as the Enter order leads.
    void fill(const QString& number, const QString& included = "10") {
        // Codes are typed rather than names; Return takes the match, which fills memno and
        // serverid. The last Return leaves the focus on exectime, which keeps its value, "0" in a
        // fresh form.
        type(w->memname, "zs");
        enter(w->memname);
        type(w->cardid, number);
        enter(w->cardid);
        type(w->servername, "mb");
        enter(w->servername);
        type(w->servertime, included);
        enter(w->servertime);
    }
    int rows(const char* table) {
        // A table name cannot be a bound parameter, so it is put into the text; callers pass
        // literals.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    Tfrm_clearskin* w = nullptr;
};

TEST_F(ClearskinWindow, RegistersARecordAndStartsTheNext) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("美容护肤顾客登记档案表"));
    EXPECT_EQ(w->exectime->text(), "0");
    EXPECT_EQ(w->ynwarn->currentText(), kYes);
    fill("D001");
    EXPECT_EQ(w->memno->text(), "M001");
    EXPECT_EQ(w->serverid->text(), "S1");
    EXPECT_EQ(w->focusWidget(), w->exectime);
    w->sb_treatskin->click();
    ASSERT_TRUE(w->grid_treatskin->isVisibleTo(w));
    // An item view takes mouse events on its viewport, and visualRect() is in viewport
    // coordinates, so the two belong together.
    QTest::mouseClick(
        w->grid_treatskin->viewport(), Qt::LeftButton, {},
        w->grid_treatskin->visualRect(w->grid_treatskin->model()->index(0, 1)).center());
    EXPECT_EQ(w->findings.value("withway")->text(), QStringLiteral("补水"));
    EXPECT_FALSE(w->grid_treatskin->isVisibleTo(w));
    w->sb_treatplace->click();
    QTest::mouseClick(
        w->grid_treatplace->viewport(), Qt::LeftButton, {},
        w->grid_treatplace->visualRect(w->grid_treatplace->model()->index(0, 0)).center());
    EXPECT_EQ(w->findings.value("checkplace")->text(), QStringLiteral("面部"));
    w->bt_new->click();
    // A successful save is silent; the streamed text names the refusal if there was one.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // The one typed number is the key in both tables: lsid in tbl_empdraw and cardid in
    // tbl_clearskin.
    EXPECT_EQ(db().scalar("SELECT warn FROM tbl_empdraw WHERE lsid = 'D001'").toString(), kYes);
    EXPECT_EQ(db().scalar("SELECT withway FROM tbl_clearskin WHERE cardid = 'D001'").toString(),
              QStringLiteral("补水"));
    // The next starts cleared, executed "0", no gift, the date kept.
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(w->exectime->text(), "0");
    EXPECT_EQ(w->Cob_zs->currentText(), kNo);
    // Differs from the freshly opened window, where this box starts at kYes.
    EXPECT_TRUE(w->ynwarn->currentText().isEmpty());
    EXPECT_EQ(w->begindate->date(), QDate(2026, 12, 15));
    // The shared record list shows it at once.
    EXPECT_EQ(frm_main->session().dm->ADOQ_jfda->rowCount(), 1);
}

TEST_F(ClearskinWindow, RefusalsLeaveTheEntriesForCorrection) {
    fill("D001");
    w->bt_new->click();
    // The same number again: the first save has stored D001, so this one is refused as a duplicate
    // and the number stays in its field.
    fill("D001");
    w->bt_new->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院信息管理系统"));
    EXPECT_EQ(w->cardid->text(), "D001");
    // One more than the 10 included that fill() typed: 11 > 10 is refused, while 10 would be the
    // limit the message allows.
    w->exectime->setText("11");
    // A new number, so that the duplicate check cannot be what refuses this save.
    type(w->cardid, "D002");
    w->bt_new->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("执行次数不能大于包含次数,请核对!"));
    // One row in each table, from the first save: neither refusal left half a record behind.
    EXPECT_EQ(rows("tbl_empdraw"), 1);
    EXPECT_EQ(rows("tbl_clearskin"), 1);
}

TEST_F(ClearskinWindow, UnknownMemberCopiesNothingAndTheSaveIsRefused) {
    // Matches no seeded code, so the list stays closed and Return has no row to copy from.
    type(w->memname, "nobody");
    EXPECT_FALSE(w->grid_member->isVisibleTo(w));
    enter(w->memname);
    EXPECT_TRUE(w->memno->text().isEmpty());
    type(w->cardid, "D001");
    w->bt_new->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(rows("tbl_empdraw"), 0);
}

TEST_F(ClearskinWindow, ClearEmptiesTheCoursePanelOnly) {
    fill("D001");
    // A findings field outside the course panel, filled to show that bt_clear leaves it alone.
    w->findings.value("aaa")->setText("x");
    w->bt_clear->click();
    EXPECT_TRUE(w->memno->text().isEmpty());
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(w->findings.value("aaa")->text(), "x");
}

// ---- pick lists that open over the form

// Where every field, list and button of the window lies.
QMap<QString, QRect> fieldPlaces(QWidget& w) {
    // Keyed by object name, so two snapshots compare with ==. Positions are mapped to the window,
    // so a shift of an enclosing panel counts too, as does a field that appears or disappears.
    QMap<QString, QRect> out;
    for (QWidget* c : w.findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
             qobject_cast<QPushButton*>(c)) &&
            !c->objectName().isEmpty() && c->isVisibleTo(&w))
            out.insert(c->objectName(), QRect(c->mapTo(&w, QPoint()), c->size()));
    return out;
}

// Opening and taking are functions because the lists differ in both: two open by typing and take
// on Return, two open by a button and take on a click.
struct PickCase {
    const char* name;
    const char* list;
    const char* field; // the field it opens under
    std::function<void(Tfrm_clearskin&)> open, take;
};

class ClearskinPick : public ClearskinWindow, public ::testing::WithParamInterface<PickCase> {};

// 档案建立, 新增: a pick list opening and closing moves no field, so the
// next click lands where the user aims; it opens just under its field.
TEST_P(ClearskinPick, OpensOverTheFieldsUnderItsFieldAndMovesNothing) {
    const PickCase& c = GetParam();
    QWidget* list = nullptr;
    // Taken before the command, so the window it opens can be told from those already there, such
    // as the fixture's own.
    const QList<QWidget*> before = frm_main->findChildren<QWidget*>();
    frm_main->runCommand("suiButton11"); // 档案建立
    for (QWidget* t : frm_main->findChildren<QWidget*>())
        if (t->isWindow() && t->isVisible() && !before.contains(t))
            list = t;
    ASSERT_NE(list, nullptr);
    // Set inside the script and checked after the click; without it a dialog that never opened
    // would pass unnoticed.
    bool reached = false;
    // Queued before the click on sb_xz, because the dialog is driven while that click is still
    // being handled.
    ui::pushDialogScript([&](QDialog& d) {
        auto* r = qobject_cast<Tfrm_clearskin*>(&d);
        ASSERT_NE(r, nullptr);
        reached = true;
        // Lets pending layout work finish, so the first snapshot holds settled positions.
        QCoreApplication::processEvents();
        const QMap<QString, QRect> before = fieldPlaces(*r);
        auto* pick = r->findChild<QTableView*>(QString::fromLatin1(c.list));
        auto* field = r->findChild<QWidget*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(pick && field);
        c.open(*r);
        QCoreApplication::processEvents();
        ASSERT_TRUE(pick->isVisibleTo(r));
        EXPECT_EQ(fieldPlaces(*r), before) << "a field moved when the list opened";
        const QRect under(field->mapTo(r, QPoint()), field->size());
        // QRect::bottom() is top + height - 1, so a field at y 40 with height 20 has bottom 59 and
        // its list must start at 60.
        EXPECT_EQ(pick->geometry().top(), under.bottom() + 1);
        EXPECT_TRUE(r->rect().contains(pick->geometry()));
        c.take(*r);
        QCoreApplication::processEvents();
        EXPECT_FALSE(pick->isVisibleTo(r));
        EXPECT_EQ(fieldPlaces(*r), before) << "a field moved when the list closed";
        // Closes the dialog so that the click which opened it can return.
        d.reject();
    });
    QTest::mouseClick(list->findChild<QPushButton*>("sb_xz"), Qt::LeftButton);
    EXPECT_TRUE(reached);
    list->close();
}

void clickFirstRow(QTableView* g) {
    // Needs a row in the model, which the rows seeded in SetUp provide.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, ClearskinPick,
    ::testing::Values(
        PickCase{"member", "grid_member", "memname",
                 [](Tfrm_clearskin& r) {
                     r.memname->setFocus();
                     QTest::keyClicks(r.memname, "zs");
                 },
                 [](Tfrm_clearskin& r) { QTest::keyClick(r.memname, Qt::Key_Return); }},
        PickCase{"service", "grid_server", "servername",
                 [](Tfrm_clearskin& r) {
                     r.servername->setFocus();
                     QTest::keyClicks(r.servername, "mb");
                 },
                 [](Tfrm_clearskin& r) { QTest::keyClick(r.servername, Qt::Key_Return); }},
        PickCase{"symptoms", "grid_treatskin", "symptom",
                 [](Tfrm_clearskin& r) { QTest::mouseClick(r.sb_treatskin, Qt::LeftButton); },
                 [](Tfrm_clearskin& r) { clickFirstRow(r.grid_treatskin); }},
        PickCase{"places", "grid_treatplace", "checkplace",
                 [](Tfrm_clearskin& r) { QTest::mouseClick(r.sb_treatplace, Qt::LeftButton); },
                 [](Tfrm_clearskin& r) { clickFirstRow(r.grid_treatplace); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
