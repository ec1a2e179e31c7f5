// The sample salon's employees log in with 1234 and may do what their post does, in both
// programs: what the post allows opens, the rest is refused at the gate.
#include <QApplication>
#include <QDialog>

#include <string>
#include <vector>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "sample/generator.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "support/frontdesk_env.h"
#include "support/stockroom_env.h"

namespace {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

// An employee of a post tries commands: whether each opens its window.
struct Try {
    const char* command;
    const char* window;
    bool opens;
};
struct PostCase {
    const char* post;
    std::vector<Try> tries;
};
void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.post;
}
std::string postName(const testing::TestParamInfo<PostCase>& info) {
    return "post" + std::to_string(info.index);
}

// The sample salon as salondb-setup --sample writes it, before the login.
void writeSample(db::Db& d) {
    sample::Options o;
    o.size = sample::Size::tiny();
    o.lastDay = QDate(2026, 12, 15);
    o.days = 31;
    o.staffInService = true;
    sample::generate(d, o);
}

QString employeeOf(db::Db& d, const char* post) {
    return d
        .scalar("SELECT MIN(empid) FROM tbl_employee WHERE postname = :p",
                {{"p", QString::fromUtf8(post)}})
        .toString();
}

int shownWindows(const char* cls) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->inherits(cls) && w->isVisible();
    return n;
}

// A program as it starts, on the sample salon.
template <class Program>
class OnTheSample : public Program, public testing::WithParamInterface<PostCase> {
protected:
    void SetUp() override {
        Program::SetUp();
        if (!this->HasFatalFailure())
            writeSample(this->db());
    }
};
using SampleFrontRights = OnTheSample<testing_support::FrontdeskTest>;
using SampleBackRights = OnTheSample<testing_support::StockroomTest>;

TEST_P(SampleFrontRights, ThePostOpensItsWorkAndIsRefusedTheRest) {
    const QString empid = employeeOf(db(), GetParam().post);
    ASSERT_FALSE(empid.isEmpty());
    ASSERT_TRUE(loginAs(empid, "1234"));
    for (const Try& t : GetParam().tries) {
        SCOPED_TRACE(t.command);
        messages_.clear();
        frm_main->runCommand(QString::fromLatin1(t.command));
        EXPECT_EQ(messages_.texts().contains(kNoRight), !t.opens)
            << messages_.texts().join('|').toStdString();
        EXPECT_EQ(shownWindows(t.window), t.opens ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Posts, SampleFrontRights,
    testing::Values(PostCase{"收银员",
                             {{"N34", "Tfrm_salevou", true},       // 会员开单
                              {"N20", "Tfrm_fillcard", true},      // 会员卡充值
                              {"N45", "Tfrm_delete", false},       // 开单作废
                              {"N17", "Tfrm_clearskinn", false}}}, // 美容护肤档案建立
                    PostCase{"美容师",
                             {{"N17", "Tfrm_clearskinn", true}, {"N34", "Tfrm_salevou", false}}},
                    PostCase{"美发师",
                             {{"N49", "Tmfdjl", true}, // 美发助颜档案建立
                              {"N20", "Tfrm_fillcard", false}}},
                    // What no right guards opens for every post.
                    PostCase{"助理",
                             {{"n207", "Tfrm_djgk", true},     // 咨询顾客
                              {"N89", "Tfrm_photon", true},    // 光子治疗档案建立
                              {"N52", "Tfrm_member", false}}}, // 会员信息维护
                    PostCase{"店长",
                             {{"N92", "TFrmzctj", true}, // 费用支出统计
                              {"N45", "Tfrm_delete", true}}}),
    postName);

TEST_P(SampleBackRights, ThePostOpensItsWorkAndIsRefusedTheRest) {
    ASSERT_TRUE(loginAs(employeeOf(db(), GetParam().post), "1234"));
    for (const Try& t : GetParam().tries) {
        SCOPED_TRACE(t.command);
        messages_.clear();
        QString shown;
        ui::pushDialogScript([&](QDialog& d) {
            shown = QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        Mainfrm->runCommand(QString::fromLatin1(t.command));
        const QString opened = shown;
        if (ui::pendingDialogScripts() > 0) {
            QDialog spare;
            ui::execModal(spare); // the script of a window that did not show
        }
        EXPECT_EQ(messages_.texts().contains(kNoRight), !t.opens)
            << messages_.texts().join('|').toStdString();
        EXPECT_EQ(opened, t.opens ? QString::fromLatin1(t.window) : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Posts, SampleBackRights,
                         testing::Values(PostCase{"店长",
                                                  {{"N132", "Tzhdslfrm", true}, // 库存综合报表
                                                   {"N22", "TFrmstore", true}, // 库存货品浏览
                                                   {"N4", "TFrmvou", false}}}, // 建立采购单
                                         PostCase{"收银员",
                                                  {{"N22", "TFrmstore", false},
                                                   {"S1", "TFrmselectz", false}, // 采购单查询
                                                   // Captions the gate does not test.
                                                   {"N20", "TFrmselectmx", true}, // 入库明细查询
                                                   {"N74", "TFrmselectz", true}}}, // 货品预售单查询
                                         // The settings are the administrator's alone.
                                         PostCase{"店长", {{"E3", "TFrmgoods", false}}}),
                         postName);

} // namespace
