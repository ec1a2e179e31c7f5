// The rights window's rules.
#include "stockroom/master/user_rights.h"

#include "common/base/ini_file.h"
#include "common/platform/program_dir.h"
#include "common/security/password.h"

namespace stockroom {

// Holds the numbered list of front-desk rights and reads or writes the employee columns behind
// them. A window loads employees with rightsListSql, turns qx and qx1 into flags with the header's
// templates, and hands the edited flags to saveRights. The reset path takes its plain text from
// resetPassword and passes it to resetEmployeePassword. Both writes go through updateEmployee,
// which guards the administrator's row and throws if no row was changed.
const std::array<FrontRightBox, kFrontRightCount>& frontRightBoxes() {
    // Entry i holds box i + 1, so boxes[3] is box 4 and matches the fourth character of qx1. A box
    // with shown false keeps its place, because dropping it would shift the number of each later
    // box.
    static const std::array<FrontRightBox, kFrontRightCount> boxes = {{
        {1, "会员信息维护", true},
        {2, "当天会员生日提醒", true},
        {3, "会员预约", true},
        {4, "会员开单", true},
        {5, "挂帐管理", true},
        {6, "费用支出", true},
        {7, "预交定金", true},
        {8, "开单作废", true},
        {9, "单据补发", true},
        {10, "每日现金收入", true},
        {11, "每日划卡收入", false},
        {12, "皮肤检测治疗信息维护", false},
        {13, "保养品使用步骤维护", false},
        {14, "检测部位信息维护", false},
        {15, "美容护肤档案建立", true},
        {16, "美体减肥档案建立", true},
        {17, "光子治疗档案建立", false},
        {18, "美容疗程效果对比分析", true},
        {19, "会员购货咨询", false},
        {20, "会员服务咨询", false},
        {21, "会员卡管理", true},
        {22, "美发档案建立", true},
        {23, "卡-服务及货品定价后期维护", false},
        {24, "会员卡发放", true},
        {25, "会员卡充值", true},
        {26, "会员卡补发", true},
        {27, "退      卡", true},
        {28, "会员卡密码修改", true},
        {29, "会员卡余额查询", false},
        {30, "日常开单综合查询", false},
        {31, "开单明细查询", true},
        {32, "院装货品使用情况", true},
        {33, "会员服务统计", true},
        {34, "会员服务统计", false},
        {35, "开单作废综合查询", false},
        {36, "退单明细查询", true},
        {37, "美容师业绩查询分析", false},
        {38, "会员点客查询分析", false},
        {39, "员工单次提成明细", false},
        {40, "员工奖励扣罚、会员项目提成", true}, // both commands pass right 40
        {41, "员工工资统计", true},
        {42, "员工工资查询", true},
        {43, "费用支出统计", true},
        {44, "预售货品成本", false},
        {45, "销售货品成本", false},
        {46, "员工提成明细查询", true},
        {47, "美容档案查询", false},
        {48, "减肥档案查询", false},
        {49, "卡余额查询", false},
        {50, "销售明细查询", false},
        {51, "考勤参数设置", true},
        {52, "手工考勤", true},
        {53, "划卡考勤", false},
        {54, "员工出勤明细", true},
        {55, "售卡权限", false},
        {56, "营业收入日报表", true},
        {57, "顾客登记查询", false},
        {58, "毛利统计", true},
        {59, "疗程提成", true},
        {60, "货品销售查询", true},
        {61, "员工日营业额", true},
        {62, "健身进场", false},
        {63, "健身消费", true},
        {64, "健身卡查询", true},
        {65, "健身卡设置", true},
        {66, "健身消费统计", false},
        {67, "健身预交订金", false},
        {68, "健身状态查询", false},
        {69, "训练计划", false},
    }};
    return boxes;
}

// Trimming comes before the empty test, so a value of blanks alone falls back to the default just
// as a missing key does.
QString resetPassword() {
    IniFile ini(platform::programFile(QStringLiteral("conn.ini")));
    const QString v =
        ini.readString(QStringLiteral("connect"), QString::fromLatin1(kResetPasswordKey), QString())
            .trimmed();
    return v.isEmpty() ? QString::fromLatin1(kResetPasswordDefault) : v;
}

QString rightsListSql() {
    return QStringLiteral("SELECT empid, empname, qx, qx1 FROM tbl_employee "
                          "WHERE TRIM(empname) <> '管理员' ORDER BY empid");
}

namespace {
// One employee's row (never the administrator's) changed in one statement.
void updateEmployee(db::Db& db, const QString& empid, const QVariantMap& values) {
    // COALESCE turns a null name into empty text. Without it the comparison would give null and a
    // row with no name could not be updated.
    const int n = db.update(
        QStringLiteral("tbl_employee"), values,
        QStringLiteral("empid = :id AND TRIM(COALESCE(empname, '')) <> '管理员'"), {{"id", empid}});
    if (n == 0)
        throw db::DbError(QStringLiteral("记录已被其他人删除或修改，请刷新后重试"));
}
} // namespace

// Both strings are written at full length, hidden boxes included, so the caller must pass the
// flags it read for boxes the window does not show. For example, front[3] set to true puts "1" in
// the fourth character of qx1.
void saveRights(db::Db& db, const QString& empid, const StockFlags& stock,
                const FrontFlags& front) {
    updateEmployee(db, empid,
                   {{"qx", textFromFlags<kRightCount>(stock)},
                    {"qx1", textFromFlags<kFrontRightCount>(front)}});
}

// The text is trimmed before hashing, so blanks around it never become part of the password. The
// rights columns are not in the map and stay as they are.
void resetEmployeePassword(db::Db& db, const QString& empid, const QString& resetPlain) {
    updateEmployee(db, empid, {{"mm", security::hashPassword(resetPlain.trimmed())}});
}

} // namespace stockroom
