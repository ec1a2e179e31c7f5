// Tests of the commission fields outside the bill, typed as staff type them: the photon
// registration's 美容师提成, a course's 提成金额 in 会员项目提成 and its change.
#include <functional>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/billing_fixture.h"
#include "frontdesk/records/Tfrm_photon.h"
#include "frontdesk/records/Tfrm_photonn.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_xmtcjexg.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kIllegal = QStringLiteral("键入信息非法,请核对！");

// The member 张三 ("zs"), the service 光子 ("gz"), the beautician 李丽 ("mr")
// and a course TC0 with the commission 30.
class CommissionFields : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        billing_fixture::addMember(db(), "M1", QStringLiteral("张三"), "zs");
        billing_fixture::addService(db(), "S1", QStringLiteral("光子"), "gz");
        addEmployee("E1", QStringLiteral("李丽"), "x");
        db().exec("UPDATE tbl_employee SET email = 'mr' WHERE empid = 'E1'");
        db().insert("tbl_empdraw", {{"lsid", "TC0"},
                                    {"memno", "M1"},
                                    {"memname", QStringLiteral("张三")},
                                    {"servername", QStringLiteral("光子")},
                                    {"drawmoney", 30}});
        messages_.clear();
    }
    // The text typed into the field, over what it held.
    static void typeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // The text pasted over what the field held (Ctrl+V), as a figure with a
    // sign reaches even a field whose keys refuse the sign.
    static void pasteInto(QLineEdit* e, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    static void typeAndEnter(QLineEdit* e, const QString& text) {
        typeInto(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The course's commission as stored ("none": no course row).
    QString stored(const QString& lsid) {
        const QList<QVariantMap> rows =
            db().select("SELECT drawmoney FROM tbl_empdraw WHERE lsid = :l", {{"l", lsid}});
        return rows.isEmpty() ? QStringLiteral("none")
                              : shortestText(Money::fromVariant(rows.first().value("drawmoney")));
    }
    template <class W> W* opened(const char* command) {
        frm_main->runCommand(QString::fromLatin1(command));
        return frm_main->findChild<W*>();
    }
};

// "+5" and "-0" pasted are no commission in any of the three fields, as the
// bill's 提成 reads them: refused with the one word, nothing written; "5" is
// read.
TEST_F(CommissionFields, ASignIsNoCommissionInAnyField) {
    auto* photon = opened<Tfrm_photon>("N89");
    auto* course = opened<Tfrm_empdraw>("N36");
    ASSERT_NE(photon, nullptr);
    ASSERT_NE(course, nullptr);
    int n = 0;
    // Each field: types the commission in, saves, and gives the course's
    // number and what it held before.
    const struct {
        const char* name;
        std::function<std::pair<QString, QString>(const QString&)> attempt;
    } fields[] = {
        {"photon_registration",
         [&](const QString& text) {
             const QString lsid = QStringLiteral("P%1").arg(++n);
             ui::pushDialogScript([&](QDialog& d) {
                 auto& w = static_cast<Tfrm_photonn&>(d);
                 typeInto(w.cardid, lsid);
                 typeAndEnter(w.memcode, "zs");
                 typeAndEnter(w.servercode, "gz");
                 pasteInto(w.drawmoney, text);
                 typeAndEnter(w.empname, "mr");
                 typeInto(w.servertime, "6");
                 typeInto(w.exectime, "0");
                 QTest::mouseClick(w.bt_new, Qt::LeftButton);
             });
             QTest::mouseClick(photon->button("sb_xz"), Qt::LeftButton);
             return std::pair{lsid, QStringLiteral("none")};
         }},
        {"course_added",
         [&](const QString& text) {
             const QString lsid = course->lsid->text();
             typeAndEnter(course->memcode, "zs");
             typeAndEnter(course->servercode, "gz");
             QTest::mouseClick(course->SpeedButton1, Qt::LeftButton);
             QTableView* staff = course->db_employee;
             QTest::mouseClick(staff->viewport(), Qt::LeftButton, {},
                               staff->visualRect(staff->model()->index(0, 0)).center());
             pasteInto(course->drawmoney, text);
             course->ynvolid->setCurrentText(QStringLiteral("是"));
             QTest::mouseClick(course->sb_xz, Qt::LeftButton);
             return std::pair{lsid, QStringLiteral("none")};
         }},
        {"course_changed",
         [&](const QString& text) {
             db().exec("UPDATE tbl_empdraw SET drawmoney = 30 WHERE lsid = 'TC0'");
             EXPECT_TRUE(dm->ADOQ_empdraw->tryOpen());
             EXPECT_TRUE(dm->ADOQ_empdraw->locate("lsid", "TC0"));
             ui::pushDialogScript([&](QDialog& d) {
                 auto& x = static_cast<Tfrm_xmtcjexg&>(d);
                 pasteInto(x.edt_xmtcjexg, text);
                 QTest::mouseClick(x.bt_qd, Qt::LeftButton);
             });
             QTest::mouseClick(course->sb_xg, Qt::LeftButton);
             return std::pair{QStringLiteral("TC0"), QStringLiteral("30")};
         }},
    };
    const struct {
        const char* name;
        const char* text;
        bool refused;
    } slips[] = {{"plus", "+5", true}, {"minus_zero", "-0", true}, {"plain", "5", false}};
    for (const auto& f : fields)
        for (const auto& s : slips) {
            SCOPED_TRACE(std::string(f.name) + "/" + s.name);
            messages_.clear();
            const auto [lsid, before] = f.attempt(QString::fromLatin1(s.text));
            EXPECT_EQ(messages_.texts(), s.refused ? QStringList{kIllegal} : QStringList{});
            EXPECT_EQ(stored(lsid), s.refused ? before : QStringLiteral("5"));
        }
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

} // namespace
