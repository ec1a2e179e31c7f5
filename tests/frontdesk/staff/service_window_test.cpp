// Tests of the service windows and their queries.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/base/money.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_fwsxhpcx.h"
#include "frontdesk/staff/Tfrm_fwxxcx.h"
#include "frontdesk/staff/Tfrm_servergoods.h"
#include "frontdesk/staff/Tfrm_servername.h"
#include "support/frontdesk_env.h"
#include "support/typed_inputs.h"

using testing_support::FrontdeskTest;

namespace {

// Checks the windows for services and for the goods used by a service, from numbering and input
// checks to pick lists, queries and deletion. The fixtures build on each other: a base with a
// fixed clock and seeding helpers, then one fixture per window that deletes its window before the
// base cleans up. Tests act through widgets and compare the tables, the shared datasets on dm and
// the recorded messages. Query dialogs are driven by scripts that must be queued before the button
// that opens them is clicked.
const QString kServiceEmpty = QStringLiteral("信息为空,无法继续进行!");

class ServiceTest : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        // Service numbers contain the time, so the clock is fixed to make them predictable: Bfw,
        // then 20260309102030, then the counter value, which gives Bfw202603091020301 for the
        // first.
        clock_.setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 20, 30)));
    }
    // Inserts the row directly, past the window, so neither the number counter nor the window's
    // checks are involved.
    void service(const char* id, const char* name, const char* code, const char* valid = "是") {
        db().insert("tbl_servername", {{"serverid", QString::fromUtf8(id)},
                                       {"servername", QString::fromUtf8(name)},
                                       {"servercode", QString::fromUtf8(code)},
                                       {"servershow", QStringLiteral("美容")},
                                       {"servermoney", "100"},
                                       {"ynvolid", QString::fromUtf8(valid)}});
    }
    // Collects one column in dataset order, so a comparison with a list checks the order of the
    // rows as well as their content.
    QStringList ids(db::DataSet* ds, const char* column) {
        QStringList out;
        for (int i = 0; i < ds->rowCount(); ++i)
            out << ds->value(i, column).toString();
        return out;
    }
    // Reads the value the next service number will use: once number 1 has been handed out, this is
    // 2.
    int counter() {
        return db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'fw'").toInt();
    }
};

class ServiceWindow : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        // As the main window opens it: a new number first, then shown.
        w = new Tfrm_servername(frm_main->session(), frm_main);
        // This already takes number 1 from the counter, which is why the tests start from a
        // counter of 2.
        frm_main->newserialno("fw", w->serverid);
        w->show();
        // Messages from opening the window must not be counted in the tests, several of which
        // expect an empty list or an exact one.
        messages_.clear();
    }
    void TearDown() override {
        delete w;
        ServiceTest::TearDown();
    }
    // Sets the four typed fields and leaves serverid and ynvolid alone, so the reserved number
    // stays in place unless a test changes it.
    void fill(const char* name, const char* code, const char* line, const char* money) {
        w->servername->setText(QString::fromUtf8(name));
        w->servercode->setText(QString::fromUtf8(code));
        w->servershow->setCurrentText(QString::fromUtf8(line));
        w->servermoney->setText(QString::fromUtf8(money));
    }
    // Gives an empty map when the id is unknown, so isEmpty() serves as the test for "not saved".
    QVariantMap row(const QString& id) {
        auto r = db().select("SELECT * FROM tbl_servername WHERE serverid = :id", {{"id", id}});
        return r.isEmpty() ? QVariantMap() : r[0];
    }
    Tfrm_servername* w = nullptr;
};

TEST_F(ServiceWindow, AddSavesTheReservedNumberAndTakesTheNext) {
    EXPECT_EQ(w->serverid->text(), "Bfw202603091020301");
    EXPECT_EQ(counter(), 2); // reserved at opening
    fill("面部护理", "mbhl", "美容", "128.5");
    w->SpeedButton5->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    QVariantMap r = row("Bfw202603091020301");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r["servername"].toString(), QStringLiteral("面部护理"));
    EXPECT_EQ(Money::fromVariant(r["servermoney"]).toString(2), "128.50");
    EXPECT_EQ(r["ynvolid"].toString(), QStringLiteral("是"));
    // Saving used number 1, which was already reserved. The step from 2 to 3 is number 2 being
    // reserved for the next entry.
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(w->serverid->text(), "Bfw202603091020302");
    EXPECT_TRUE(w->servername->text().isEmpty());
    EXPECT_EQ(w->ynvolid->currentText(), QStringLiteral("是"));

    // Enter in ynvolid adds too; a refused duplicate takes no number and
    // leaves the panel to be corrected.
    fill("烫发", "tf", "美发", "80");
    // Puts back the number just saved to force a duplicate. Number 2 stays reserved meanwhile, so
    // the counter must remain at 3.
    w->serverid->setText("Bfw202603091020301");
    QTest::keyClick(w->ynvolid, Qt::Key_Return);
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(w->serverid->text(), "Bfw202603091020301");
    EXPECT_EQ(w->servername->text(), QStringLiteral("烫发"));
}

struct BadAdd {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    const char* sname;
    const char* code;
    const char* line;
    const char* money;
};

// ServiceWindow already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ServiceAddRefused : public ServiceWindow, public ::testing::WithParamInterface<BadAdd> {};

TEST_P(ServiceAddRefused, WithTheLineMessage) {
    fill(GetParam().sname, GetParam().code, GetParam().line, GetParam().money);
    w->SpeedButton5->click();
    // Exactly one message: the window stops at the first refusal and does not go on to report or
    // save anything else.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空或者服务类别选择有误"));
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容美发综合信息管理系统"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_servername").toInt(), 0);
    EXPECT_EQ(counter(), 2); // only the number reserved at opening
}

// Each case spoils one field of an otherwise valid entry. The third shows that the line is
// compared as it stands: "美容" with a trailing blank is refused, although ids are trimmed
// elsewhere.
INSTANTIATE_TEST_SUITE_P(Cases, ServiceAddRefused,
                         ::testing::Values(BadAdd{"line_typed_by_hand", "纤体", "xt", "纤体", "10"},
                                           BadAdd{"line_empty", "纤体", "xt", "", "10"},
                                           BadAdd{"line_with_blank", "纤体", "xt", "美容 ", "10"},
                                           BadAdd{"no_code", "纤体", "", "美容", "10"},
                                           BadAdd{"no_price", "纤体", "xt", "美容", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// 服务价格 pasted past the key filter: read exactly in cents or refused with
// the window's word, no service added.
TEST_F(ServiceWindow, PriceIsReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    // The two messages are the ones expected for an unreadable amount and for an empty one; the
    // second is the same as in the no_price case above.
    const QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(
        QStringLiteral("键入信息非法,请核对！"), QStringLiteral("信息为空或者服务类别选择有误"));
    // The callback tries one text and returns what the window made of it, either a message or the
    // stored amount, to be held against the expected verdict.
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        // Read before the click, because a successful add replaces it with the next number and the
        // saved row could no longer be found by it.
        const QString id = w->serverid->text();
        fill("面部护理", "mbhl", "美容", "");
        // setText() changes the text without key events, so a filter on typed keys does not see
        // it, as with a paste.
        w->servermoney->setText(text);
        messages_.clear();
        w->SpeedButton5->click();
        if (!messages_.shown.isEmpty()) {
            EXPECT_TRUE(row(id).isEmpty());
            return Verdict{messages_.last()};
        }
        // The empty first member means that no message came; the amount is read back from the
        // table, so rounding on the way in would show.
        return Verdict{{}, Money::fromVariant(row(id)["servermoney"]).toString(2)};
    });
}

TEST_F(ServiceWindow, ModifyAcceptsAnyLineAndTakesAFreshNumber) {
    service("S1", "面部护理", "mbhl");
    w->SpeedButton6->click();
    ASSERT_TRUE(dm->ADOQ_servername->locate("serverid", "S1"));
    // Loads the current row into the panel. Adding is disabled from here until the change is
    // saved, so the same row cannot be added a second time.
    w->db_servernameDblClick();
    EXPECT_FALSE(w->SpeedButton5->isEnabled());
    EXPECT_EQ(w->servermoney->text(), "100.00");
    // This line is refused when adding, as the cases above show, but accepted when changing an
    // existing service.
    w->servershow->setCurrentText(QStringLiteral("纤体"));
    w->servermoney->setText("90");
    w->SpeedButton2->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->SpeedButton5->isEnabled());
    EXPECT_EQ(row("S1")["servershow"].toString(), QStringLiteral("纤体"));
    EXPECT_EQ(Money::fromVariant(row("S1")["servermoney"]).toString(2), "90.00");
    // The number shown before the pick gave way to the row's: a new one is
    // reserved for the next entry.
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(w->serverid->text(), "Bfw202603091020302");
    EXPECT_EQ(ids(dm->ADOQ_servername, "serverid"), QStringList{"S1"});

    fill("x", "x", "美容", "1");
    // An id without a row: nothing is changed, one message appears and the list ends up empty.
    w->serverid->setText("NONE");
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此信息不存在,请重新输入!")});
    EXPECT_TRUE(dm->ADOQ_servername->isEmpty());

    messages_.clear();
    // A missing name gives the plain message about empty input here, not the combined one that
    // adding uses.
    fill("", "x", "美容", "1");
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.texts(), QStringList{kServiceEmpty});
}

TEST_F(ServiceWindow, DisableKeepsTheServiceAndQueryFilters) {
    service("S1", "面部护理", "mbhl");
    service("S2", "烫发", "tf");
    service("S3", "面膜", "mm", "否");
    w->SpeedButton6->click();
    ASSERT_TRUE(dm->ADOQ_servername->locate("serverid", "S1"));
    // Disabling asks first, so the answer has to be in place before the click. The row is kept and
    // only its flag changes.
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton9->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要停用此服务信息吗?"));
    EXPECT_EQ(row("S1")["ynvolid"].toString(), QStringLiteral("否"));

    struct Q {
        const char *id, *name, *code, *valid;
        QStringList want;
    };
    // After the step above S1 and S3 are disabled and S2 is valid. An empty field does not filter,
    // and " S2 " is trimmed. Code "m" finds mbhl and mm, so part of a code is enough, while "烫"
    // does not find 烫发, so a name must match in full.
    for (const Q& q : {Q{"", "", "", "", {"S1", "S2", "S3"}}, Q{"", "", "m", "", {"S1", "S3"}},
                       Q{"", "", "m", "否", {"S1", "S3"}}, Q{"", "", "", "是", {"S2"}},
                       Q{" S2 ", "", "", "", {"S2"}}, Q{"", "烫", "", "", {}}}) {
        // The script runs inside the click below, in the same round of the loop, so capturing q by
        // reference is enough. It has to close the dialog at the end, or the click would not
        // return.
        ui::pushDialogScript([&](QDialog& d) {
            auto& f = static_cast<Tfrm_fwxxcx&>(d);
            f.edt_fwbh->setText(q.id);
            f.edt_fwmc->setText(QString::fromUtf8(q.name));
            f.edt_fwdh->setText(q.code);
            f.cb_sfyx->setCurrentText(QString::fromUtf8(q.valid));
            f.sb_qd->click();
            EXPECT_FALSE(f.isHidden()); // stays open for the next query
            f.sb_gb->click();
        });
        w->SpeedButton4->click();
        EXPECT_EQ(ids(dm->ADOQ_servername, "serverid"), q.want) << q.code << q.valid;
    }
}

class ServiceGoodsWindow : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        service("S1", "面部护理", "mb");
        service("S2", "面膜护理", "mm");
        // Disabled, with a code that also begins with "mb": it would appear beside S1 if the pick
        // list did not leave out disabled services.
        service("S3", "面部按摩", "mba", "否");
        auto goods = [&](const char* id, const char* name, const char* code) {
            db().insert(
                "tbl_goods",
                {{"goods_id", id}, {"goods_name", QString::fromUtf8(name)}, {"goods_code", code}});
        };
        goods("G1", "面霜", "ms");
        goods("G2", "面膜纸", "mmz");
        w = new Tfrm_servergoods(frm_main->session(), frm_main);
        w->show();
        messages_.clear();
    }
    void TearDown() override {
        delete w;
        ServiceTest::TearDown();
    }
    Tfrm_servergoods* w = nullptr;
};

TEST_F(ServiceGoodsWindow, PickServiceAndGoodsByCodeThenAdd) {
    w->servername->setText("m");
    EXPECT_FALSE(w->db_servername->isHidden());
    // Valid services only.
    EXPECT_EQ(ids(dm->ADOQ_servername, "serverid"), (QStringList{"S1", "S2"}));
    // The keys go to the edit field while the selection moves in the list. Down goes from S1 to
    // S2, and Return takes S2.
    QTest::keyClick(w->servername, Qt::Key_Down);
    QTest::keyClick(w->servername, Qt::Key_Return);
    EXPECT_EQ(w->serverid->text(), "S2");
    EXPECT_EQ(w->servername->text(), QStringLiteral("面膜护理"));
    EXPECT_TRUE(w->db_servername->isHidden());

    // No goods code matches "x", so the list stays hidden and Return has nothing to take.
    w->goodsname->setText("x");
    EXPECT_TRUE(w->db_goods->isHidden());
    QTest::keyClick(w->goodsname, Qt::Key_Return); // no pick list: both emptied
    EXPECT_TRUE(w->goodsname->text().isEmpty());
    // Of the codes ms and mmz only the second matches, so Return takes G2 without moving the
    // selection.
    w->goodsname->setText("mm");
    EXPECT_FALSE(w->db_goods->isHidden());
    QTest::keyClick(w->goodsname, Qt::Key_Return);
    EXPECT_EQ(w->goodsid->text(), "G2");
    EXPECT_EQ(w->goodsname->text(), QStringLiteral("面膜纸"));

    w->SpeedButton4->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = db().select("SELECT * FROM tbl_servergoods");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["serverid"].toString(), "S2");
    EXPECT_EQ(rows[0]["goodsid"].toString(), "G2");
    EXPECT_EQ(rows[0]["servername"].toString(), QStringLiteral("面膜护理"));
    EXPECT_EQ(rows[0]["goodsname"].toString(), QStringLiteral("面膜纸"));
    // The window saves ids and names but no service code.
    EXPECT_TRUE(rows[0]["servercode"].toString().isEmpty());
    EXPECT_TRUE(w->serverid->text().isEmpty());

    // The same pair again is refused; an empty panel gives emptyinfo.
    w->serverid->setText("S2");
    w->servername->setText(QStringLiteral("面膜护理"));
    w->goodsid->setText("G2");
    w->goodsname->setText(QStringLiteral("面膜纸"));
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    // No field is touched after the refusal, so this message shows that the duplicate cleared the
    // panel. The service window behaves differently and keeps a refused entry for correction.
    w->SpeedButton4->click();
    EXPECT_EQ(messages_.last(), kServiceEmpty);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_servergoods").toInt(), 1);
}

// Enter in 服务名称 takes the service and goes on to the goods, also once its
// list has been hidden by an earlier take.
TEST_F(ServiceGoodsWindow, EnterInTheServiceNameGoesOnAlsoWithTheListHidden) {
    w->servername->setFocus();
    QTest::keyClicks(w->servername, "mb");
    QTest::keyClick(w->servername, Qt::Key_Return);
    ASSERT_EQ(w->serverid->text(), "S1");
    ASSERT_TRUE(w->db_servername->isHidden());
    // The focus is put back because the first Return may already have moved it on; the second must
    // move it by itself and keep S1.
    w->servername->setFocus();
    QTest::keyClick(w->servername, Qt::Key_Return);
    EXPECT_EQ(w->serverid->text(), "S1");
    EXPECT_EQ(w->focusWidget(), w->goodsname);
}

// The employee and service windows stay on top of the other windows.
TEST_F(ServiceTest, SettingsWindowsOpenOnTop) {
    ASSERT_TRUE(loginAdmin());
    for (const char* command : {"N14", "N13", "N15", "suiButton12"}) {
        // A snapshot taken before the command. The window it opens is then the visible top-level
        // child that is not in this list.
        const QList<QWidget*> before = frm_main->findChildren<QWidget*>();
        frm_main->runCommand(command);
        QWidget* opened = nullptr;
        for (QWidget* c : frm_main->findChildren<QWidget*>())
            if (c->isWindow() && c->isVisible() && !before.contains(c))
                opened = c;
        ASSERT_NE(opened, nullptr) << command;
        EXPECT_TRUE(opened->windowFlags() & Qt::WindowStaysOnTopHint) << command;
        opened->close();
        delete opened;
    }
}

TEST_F(ServiceGoodsWindow, DoubleClickTakesAndEmptyTextHides) {
    w->servername->setText("mb");
    EXPECT_FALSE(w->db_servername->isHidden());
    w->servername->clear();
    EXPECT_TRUE(w->db_servername->isHidden());
    w->servername->setText("mb");
    // Takes the list's current row without a key press. "mb" leaves only S1, since S3 is disabled.
    w->db_servernameDblClick();
    EXPECT_EQ(w->serverid->text(), "S1");
    w->goodsname->setText("ms");
    w->db_goodsDblClick();
    EXPECT_EQ(w->goodsid->text(), "G1");
}

TEST_F(ServiceGoodsWindow, QueryDeleteAndRefresh) {
    // Comparing s with a QString compares the characters; two plain char pointers would be
    // compared by address. The rows get no service code, which matters for the last query below.
    for (auto [s, g] : {std::pair{"S1", "G1"}, std::pair{"S1", "G2"}, std::pair{"S2", "G2"}})
        db().insert("tbl_servergoods",
                    {{"serverid", s},
                     {"goodsid", g},
                     {"servername", s == QString("S1") ? QStringLiteral("面部护理")
                                                       : QStringLiteral("面膜护理")}});
    w->SpeedButton6->click();
    EXPECT_EQ(dm->ADOQ_servergoods->rowCount(), 3);
    struct Q {
        const char *id, *name, *code;
        int rows;
    };
    for (const Q& q :
         {Q{"", "", "", 3}, Q{"S1", "", "", 2}, Q{"", "面膜护理", "", 1}, Q{"", "", "m", 0}}) {
        ui::pushDialogScript([&](QDialog& d) {
            auto& f = static_cast<Tfrm_fwsxhpcx&>(d);
            f.edt_fwbh->setText(q.id);
            f.edt_fwmc->setText(QString::fromUtf8(q.name));
            f.edt_fwdh->setText(q.code);
            f.sb_qd->click();
            f.sb_gb->click();
        });
        w->SpeedButton3->click();
        EXPECT_EQ(dm->ADOQ_servergoods->rowCount(), q.rows) << q.id << q.code;
    }
    // The last query left the dataset empty, so the full list is loaded again; without it locate()
    // would find no row.
    w->SpeedButton6->click();
    ASSERT_TRUE(dm->ADOQ_servergoods->locate("goodsid", "G1"));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    // G1 belongs to S1 alone, so the row deleted is S1 with G1, and S1 with G2 remains.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_servergoods WHERE serverid = 'S1'").toInt(), 1);
}

} // namespace
