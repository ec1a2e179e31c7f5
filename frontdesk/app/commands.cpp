// The main window's command table: every menu item and button, the gate it
// asks, the window it opens and how. A later window turns its command on by
// registering its class (frontdesk::windows()).
#include "frontdesk/app/commands.h"

namespace frontdesk {
namespace {
using P = Place;
using K = Kind;
using S = Show;
using T = Step;
// Holds the main window's menus and commands as two constant tables and looks commands up by name.
// Each table is a static local, built on the first call and handed out by reference, so pointers
// into it stay good until the program's statics are destroyed. findCommand walks the command table
// from the top, comparing control names and aliases, and returns a pointer to the matching row.
// The short names here keep the rows narrow. H marks only the control as hidden: the row is still
// in the list, so findCommand("N10") finds its command.
constexpr bool H = true;  // hidden
// Rows are filled by position, and the hidden flag stands right before the separator flag. Both
// are plain bools, so the compiler would accept them swapped; writing V or H and then SEP or NOSEP
// makes such a slip visible.
constexpr bool V = false; // visible
// The flag belongs to the row above the line, not to the one below. N25 carries SEP and N98
// follows it, so the line falls between 会员卡密码修改 and 会员卡查询（本人售卡）. Moving or deleting a SEP row
// therefore moves or removes its line too. A hidden row can carry the flag as well, as N188 and
// N115 do.
constexpr bool SEP = true;
constexpr bool NOSEP = false;
} // namespace

// The list order is the menu-bar order, and each entry's place ties it to the commands with the
// same place. Place::Buttons has no entry, because those commands are shortcut buttons and not
// menu items. The menu names are not commands: findCommand("N3") returns null, since N3 appears in
// this table only. A new menu needs a Place value, an entry here and rows in commands() that use
// that place.
const QList<MenuDef>& menus() {
    static const QList<MenuDef> m = {
        {P::Daily, "N1", "［日常业务］"},    {P::Records, "N16", "［肌肤咨询检测管理］"},
        {P::Cards, "N18", "［会员卡管理］"}, {P::Reports, "N57", "［查询统计管理］"},
        {P::Attend, "N38", "［员工考勤］"},  {P::Club, "N116", "［会员俱乐部］"},
        {P::Settings, "N3", "［系统设置］"}, {P::System, "N70", "［系统操作］"},
    };
    // The captions are plain char pointers to UTF-8 text, so they have to be decoded as UTF-8 for
    // display.
    return m;
}

// To read a row, take N34: a visible item in the Daily menu with no line after it, gate key "n34",
// a new Tfrm_salevou for each opening, shown modeless, with the BillNumbers step, neither global
// nor on top, and also reached as ToolButton5. The last two bools are global and then onTop, again
// open to a silent swap: N58 sets both, N99 only global, N86 only onTop. Within a place, row order
// is item order, so where a row is inserted matters.
const QList<Command>& commands() {
    // name, caption, place, hidden, separator after, gate, kind, window, show,
    // step, made global, on top, aliases
    static const QList<Command> c = {
        // ［日常业务］
        {"n207", "咨询顾客", P::Daily, V, NOSEP, "n207", K::New, "Tfrm_djgk", S::Modeless,
         T::ConsultMode1, false, false, ""},
        {"N52", "会员信息维护", P::Daily, V, NOSEP, "n52", K::New, "Tfrm_member", S::Modeless,
         T::None, false, false, "ToolButton1"},
        {"N80", "会员预约", P::Daily, V, NOSEP, "n80", K::New, "Tfrm_bespeak", S::Modeless, T::None,
         false, false, ""},
        {"N81", "当天会员生日提醒", P::Daily, V, NOSEP, "n81", K::New, "Tfrm_membirthday",
         S::Modeless, T::None, false, false, ""},
        {"N10", "会员体验查询", P::Daily, H, NOSEP, "", K::New, "Tfrm_hyhzbycx", S::Modeless,
         T::None, false, false, ""},
        {"N188", "会员获知本院查询", P::Daily, H, SEP, "", K::New, "Tfrm_hyhzbycxkind", S::Modeless,
         T::None, false, false, ""},
        {"N100", "预交定金", P::Daily, V, NOSEP, "n100", K::StartTime, "TFrmgz", S::Modal,
         T::Deposit, false, false, ""},
        {"N34", "会员开单", P::Daily, V, NOSEP, "n34", K::New, "Tfrm_salevou", S::Modeless,
         T::BillNumbers, false, false, "ToolButton5"},
        {"N5", "代金卷发放", P::Daily, H, NOSEP, "", K::StartTime, "TFDaiJin_F", S::Modal, T::None,
         false, false, ""},
        {"n202", "储物柜租用", P::Daily, V, NOSEP, "n202", K::New, "Tfrm_hyzg", S::Modal, T::None,
         true, false, ""},
        {"N91", "费用支出", P::Daily, V, NOSEP, "n91", K::New, "TFrmfyzc", S::Modeless, T::None,
         false, false, ""},
        {"N90", "挂帐管理", P::Daily, V, SEP, "n90", K::StartTime, "TFrmgzgl", S::Modal, T::None,
         false, false, ""},
        {"N45", "开单作废", P::Daily, V, NOSEP, "n45", K::New, "Tfrm_delete", S::Modeless, T::None,
         false, false, ""},
        {"N46", "单据补发", P::Daily, V, SEP, "n46", K::New, "Tfrm_mend", S::Modeless, T::None,
         false, false, ""},
        {"N35", "每日现金收入", P::Daily, V, NOSEP, "n35", K::New, "Tfrm_mrxjsr", S::Modeless,
         T::None, false, false, ""},
        {"N102", "营业收入日报表", P::Daily, V, SEP, "n102", K::StartTime, "Tfrmyysrrbb", S::Modal,
         T::None, false, false, ""},
        {"N105", "尝试顾客", P::Daily, V, NOSEP, "n207", K::New, "Tfrm_djgk", S::Modeless,
         T::ConsultMode2, false, false, ""},

        // ［肌肤咨询检测管理］
        {"N49", "美发助颜档案建立", P::Records, V, NOSEP, "n49", K::New, "Tmfdjl", S::Modeless,
         T::None, false, false, ""},
        {"N17", "美容护肤档案建立", P::Records, V, NOSEP, "n17", K::New, "Tfrm_clearskinn",
         S::Modeless, T::None, false, false, ""},
        {"N88", "纤体档案建立", P::Records, V, NOSEP, "n88", K::New, "Tfrm_reduceweightt",
         S::Modeless, T::None, false, false, ""},
        {"N89", "光子治疗档案建立", P::Records, H, NOSEP, "n89", K::New, "Tfrm_photon", S::Modeless,
         T::None, false, false, ""},
        {"N28", "美容疗程效果对比", P::Records, V, SEP, "n28", K::New, "Tfrm_mrhflcxgdbfx",
         S::Modeless, T::None, false, false, "ToolButton9"},
        {"N33", "会员肌肤检测治疗查询分析", P::Records, V, NOSEP, "", K::New, "Tfrm_hyjfjczlcxfx",
         S::Modeless, T::None, false, false, ""},
        {"N96", "美容护肤咨询档案建立（本人）", P::Records, V, NOSEP, "", K::New, "Tfrm_clearskinn",
         S::Modeless, T::OwnSkinRecords, false, false, ""},
        {"N97", "纤体顾客档案建立（本人）", P::Records, V, NOSEP, "", K::New, "Tfrm_reduceweightt",
         S::Modeless, T::OwnSlimRecords, false, false, ""},

        // ［会员卡管理］
        {"N19", "会员卡查询", P::Cards, V, NOSEP, "n19", K::New, "Tfrm_cardgrant", S::Modeless,
         T::None, false, false, "ToolButton11"},
        {"N20", "会员卡充值", P::Cards, V, NOSEP, "n20", K::New, "Tfrm_fillcard", S::Modeless,
         T::RechargeNumber, false, false, "ToolButton13"},
        {"N21", "会员卡补发", P::Cards, V, NOSEP, "n21", K::New, "Tfrm_mendcard", S::Modeless,
         T::None, false, false, ""},
        {"N125", "会 员 转 卡", P::Cards, H, NOSEP, "n125", K::StartTime, "TZhuanKa_F", S::Modal,
         T::None, false, false, ""},
        {"N22", "会 员 退 卡", P::Cards, V, NOSEP, "n22", K::New, "Tfrm_backcard", S::Modeless,
         T::None, false, false, ""},
        {"N25", "会员卡密码修改", P::Cards, V, SEP, "n25", K::New, "Tfrm_passmo", S::Modeless,
         T::None, false, false, ""},
        {"N98", "会员卡查询（本人售卡）", P::Cards, V, NOSEP, "", K::New, "Tfrm_cardgrant",
         S::Modeless, T::OwnCards, false, false, ""},

        // ［查询统计管理］
        {"N58", "开单明细查询分析", P::Reports, V, NOSEP, "n58", K::New, "Tfrm_kdmxcxfx",
         S::Modeless, T::None, true, true, ""},
        {"N24", "院装货品使用情况", P::Reports, V, NOSEP, "n24", K::New, "Tfrm_yzhpsyqk",
         S::Modeless, T::None, false, false, ""},
        {"N106", "员工日营业额汇总", P::Reports, V, NOSEP, "n106", K::New, "TFrmygryye",
         S::Modeless, T::None, false, false, ""},
        {"N115", "每月高峰期统计", P::Reports, H, SEP, "", K::New, "Tmemnum_frm", S::Modal, T::None,
         false, false, ""},
        {"N75", "开单作废综合查询", P::Reports, H, NOSEP, "n75", K::New, "Tfrm_kdzfzhcx",
         S::Modeless, T::None, false, false, ""},
        {"N64", "退单明细查询", P::Reports, V, SEP, "n64", K::New, "Tfrm_tdmxcx", S::Modeless,
         T::None, false, false, ""},
        {"N126", "会员积分查询", P::Reports, H, NOSEP, "", K::StartTime, "TJiFen_F", S::Modal,
         T::None, false, false, ""},
        {"N76", "会员服务统计", P::Reports, V, SEP, "n76", K::New, "Tfrm_hyfwtj", S::Modeless,
         T::None, false, false, ""},
        {"N109", "疗程提成查询", P::Reports, V, NOSEP, "n109", K::StartTime, "TForm31", S::Modal,
         T::None, false, false, ""},
        {"N86", "员工提成明细", P::Reports, V, SEP, "n86", K::New, "Tfrm_ygdctcmx", S::Modeless,
         T::None, false, true, ""},
        {"N27", "员工奖励扣罚", P::Reports, V, NOSEP, "n27", K::New, "Tfrm_ygjf", S::Modal, T::None,
         false, false, ""},
        {"N83", "员工工资统计", P::Reports, V, NOSEP, "n83", K::New, "Tfrm_yggz", S::Modal, T::None,
         false, false, ""},
        {"N84", "员工工资查询", P::Reports, V, SEP, "n84", K::New, "Tfrm_yggzcx", S::Modal, T::None,
         false, false, ""},
        {"N92", "费用支出统计", P::Reports, V, NOSEP, "n92", K::New, "TFrmzctj", S::Modeless,
         T::None, false, false, ""},
        {"N108", "货品销售查询", P::Reports, V, NOSEP, "n108", K::New, "Tfrmhpxscx", S::Modeless,
         T::None, false, false, ""},
        {"N101", "毛 利  统 计", P::Reports, V, SEP, "n101", K::StartTime, "TFrmmltj", S::Modal,
         T::None, false, false, ""},
        {"N36", "会员项目提成", P::Reports, V, NOSEP, "n27", K::New, "Tfrm_empdraw", S::Modeless,
         T::CourseNumber, false, false, "ToolButton3"},
        {"N95", "员工提成明细（员工只读）", P::Reports, V, NOSEP, "", K::New, "Tfrm_ygdctcmx",
         S::Modeless, T::EmpReadOnly, false, true, ""},
        {"N60", "会员点客查询分析", P::Reports, V, NOSEP, "", K::New, "Tfrm_hydkcxfx", S::Modeless,
         T::None, false, false, ""},
        {"N99", "开单明细查询分析（本人）", P::Reports, V, NOSEP, "", K::New, "Tfrm_kdmxcxfx",
         S::Modeless, T::OwnSales, true, false, ""},

        // ［员工考勤］
        {"N39", "考勤参数设置", P::Attend, V, SEP, "n39", K::Kept, "Tfrm_kqcssz", S::Modal, T::None,
         false, false, ""},
        {"N55", "员工考勤", P::Attend, V, NOSEP, "n55", K::Kept, "Tfrm_hkkq", S::Modal,
         T::SwipeEditable, false, false, ""},
        {"N112", "考勤补填", P::Attend, V, SEP, "", K::Kept, "Tkqbt", S::Modal, T::None, false,
         false, ""},
        {"N65", "员工出勤明细", P::Attend, V, SEP, "n65", K::Kept, "Tfrm_kqyb", S::Modeless,
         T::None, false, false, ""},
        {"N210", "员工排班", P::Attend, V, NOSEP, "", K::Kept, "Tfrm_pb", S::Modeless, T::None,
         false, false, "N54"},
        {"N310", "手工考勤", P::Attend, V, NOSEP, "", K::Kept, "Tfrm_ygkq", S::Modeless, T::None,
         false, false, ""},
        {"N410", "刷卡考勤", P::Attend, V, NOSEP, "n55", K::Kept, "Tfrm_hkkq", S::Modeless,
         T::SwipeEditable, false, false, ""},
        {"ToolButton21", "刷卡考勤（工号只读）", P::Attend, H, NOSEP, "", K::Kept, "Tfrm_hkkq",
         S::Modeless, T::SwipeReadOnly, false, false, ""},
        {"N69", "考勤汇总", P::Attend, V, NOSEP, "", K::Kept, "Tfrm_kqhz", S::Modeless, T::None,
         false, false, ""},

        // ［会员俱乐部］
        {"n206", "训练计划", P::Club, V, NOSEP, "", K::StartTime, "Tfrm_xljh", S::Modal, T::None,
         false, false, ""},
        {"n208", "会员请假", P::Club, V, SEP, "", K::StartTime, "Tfrm_hyqj", S::Modal, T::None,
         false, false, ""},
        {"N117", "健身消费录入", P::Club, V, NOSEP, "n117", K::StartTime, "TF_JSXiao", S::Modal,
         T::None, false, false, ""},
        {"N122", "健身消费统计", P::Club, V, NOSEP, "", K::StartTime, "TJianTong_F", S::Modal,
         T::None, false, false, ""},
        {"N123", "购买私教", P::Club, V, NOSEP, "", K::StartTime, "TShiJiao_F", S::Modal, T::None,
         false, false, ""},
        {"N128", "健身卡查询", P::Club, V, NOSEP, "n128", K::StartTime, "Tsportcardq_frm", S::Modal,
         T::None, false, false, ""},
        // Asks right 65, so it sits where operators reach it.
        {"N113", "健身卡设置", P::Club, V, SEP, "n113", K::StartTime, "Tcardsetupsport_frm",
         S::Modal, T::None, false, false, ""},
        {"N225", "健身预交定金", P::Club, V, NOSEP, "", K::StartTime, "Tearnest_frm", S::Modal,
         T::None, false, false, ""},
        {"N129", "定金管理及查询", P::Club, V, SEP, "", K::StartTime, "Tearnestmanage_frm",
         S::Modal, T::None, false, false, ""},
        {"N121", "代金券发放", P::Club, V, SEP, "n125", K::StartTime, "TFDaiJin_F", S::Modal,
         T::None, false, false, ""},
        {"N118", "健身顾客高峰期统计分析", P::Club, V, NOSEP, "", K::StartTime, "Tsportmemnum_frm",
         S::Modal, T::None, false, false, ""},
        {"N127", "每日高峰期统计", P::Club, V, NOSEP, "", K::StartTime, "Tdaymemsum_frm", S::Modal,
         T::None, false, false, ""},

        // ［系统设置］
        {"N6", "会员卡设置", P::Settings, V, NOSEP, "n6", K::New, "Tfrm_card", S::Modeless, T::None,
         false, false, ""},
        {"N120", "代金卷设置", P::Settings, H, NOSEP, "", K::StartTime, "TDaiJin_F", S::Modal,
         T::None, false, false, ""},
        {"n204", "储物柜设置", P::Settings, V, NOSEP, "n204", K::StartTime, "Tfrm_cwgjg", S::Modal,
         T::None, false, false, ""},
        {"N23", "学员档案", P::Settings, H, NOSEP, "", K::New, "Tfrm_xyxx", S::Modal, T::None, true,
         false, ""},
        {"N14", "员工信息设置", P::Settings, V, NOSEP, "", K::New, "Tfrm_employee", S::Modeless,
         T::None, false, true, ""},
        {"N78", "员工提成设置", P::Settings, V, SEP, "n78", K::New, "Tfrm_cardsergoodsbegin",
         S::Modeless, T::None, false, false, ""},
        {"N13", "服务信息设置", P::Settings, V, NOSEP, "", K::New, "Tfrm_servername", S::Modeless,
         T::ServiceNumber, false, true, "ToolButton15"},
        {"N15", "服务所需货品设置", P::Settings, V, SEP, "", K::New, "Tfrm_servergoods",
         S::Modeless, T::None, false, true, ""},
        {"N26", "使用单位注册", P::Settings, V, SEP, "", K::New, "Tfrm_sydwzd", S::Modal, T::None,
         true, false, ""},
        {"N2", "数据库备份", P::Settings, V, SEP, "", K::StartTime, "Tfrm_database", S::Modal,
         T::None, false, false, ""},
        {"N4", "点客提成设置", P::Settings, V, NOSEP, "", K::New, "Tfrm_guestdraw", S::Modeless,
         T::BandNumber, false, false, ""},
        {"N111", "充卡提成设置", P::Settings, V, NOSEP, "", K::New, "Tf_ccset", S::Modeless,
         T::None, false, false, ""},
        {"N11", "部门信息设置", P::Settings, V, NOSEP, "", K::New, "Tfrm_section", S::Modeless,
         T::None, false, false, ""},
        {"N12", "计量单位设置", P::Settings, V, NOSEP, "", K::New, "Tfrm_unit", S::Modeless,
         T::None, false, false, ""},
        {"N77", "使用单位名称", P::Settings, V, NOSEP, "", K::New, "Tfrm_sydwzc", S::Modeless,
         T::None, false, false, ""},
        {"N200", "入会费设置", P::Settings, V, NOSEP, "", K::StartTime, "Tfrm_rhfwh", S::Modal,
         T::None, false, false, ""},
        {"n205", "训练项目设置", P::Settings, V, NOSEP, "", K::StartTime, "Tfrm_xlxmsz", S::Modal,
         T::None, false, false, ""},
        {"N114", "手牌设置", P::Settings, V, NOSEP, "", K::New, "Tsp_frm", S::Modal, T::None, true,
         false, ""},
        {"N124", "报警设置", P::Settings, V, NOSEP, "", K::StartTime, "TBaoJing_F", S::Modal,
         T::None, false, false, ""},

        // ［系统操作］
        {"N71", "计算器调用", P::System, V, NOSEP, "", K::Action, "", S::Modeless, T::Calculator,
         false, false, ""},
        {"N72", "关于主题", P::System, V, NOSEP, "", K::New, "Tfrm_xtgy", S::Modal, T::None, false,
         false, ""},
        {"N9", "帮助文件", P::System, V, SEP, "", K::Action, "", S::Modeless, T::Help, false, false,
         ""},
        {"N68", "系统挂起", P::System, H, NOSEP, "", K::New, "Tfrm_xtgq", S::Modal, T::None, false,
         false, ""},
        {"N67", "密码修改", P::System, V, NOSEP, "", K::New, "Tfrm_mmxg", S::Modal, T::None, false,
         false, ""},
        {"N8", "远程传输", P::System, V, SEP, "", K::New, "Tmainfrm", S::Modal, T::None, false,
         false, ""},
        {"N74", "系统退出", P::System, V, NOSEP, "", K::Action, "", S::Modeless, T::Exit, false,
         false, "ToolButton17"},

        // the shortcut buttons
        {"suiButton8", "开单明细", P::Buttons, V, NOSEP, "n58", K::New, "Tfrm_kdmxcxfx",
         S::Modeless, T::None, true, false, "ToolButton19"},
        {"suiButton10", "营业日报", P::Buttons, V, NOSEP, "n102", K::StartTime, "Tfrmyysrrbb",
         S::Modal, T::None, false, false, ""},
        {"suiButton11", "档案建立", P::Buttons, V, NOSEP, "n17", K::New, "Tfrm_clearskinn",
         S::Modeless, T::None, false, false, ""},
        {"suiButton12", "员工信息", P::Buttons, V, NOSEP, "", K::New, "Tfrm_employee", S::Modeless,
         T::None, false, true, ""},
        {"suiButton13", "会员信息", P::Buttons, V, NOSEP, "n52", K::New, "Tfrm_member", S::Modeless,
         T::None, false, false, ""},
        {"suiButton14", "会员开单", P::Buttons, V, NOSEP, "n34", K::New, "Tfrm_salevou",
         S::Modeless, T::BillFocusNumbers, false, false, ""},
    };
    // Several rows may share a window and differ only in how they reach it. Tfrm_djgk is opened by
    // n207 with ConsultMode1 and by N105 with ConsultMode2; Tfrm_hkkq is modal from N55, modeless
    // from N410 and read-only from ToolButton21. So the window class does not identify a command;
    // the name does. The gate key need not match the name either: N105 asks "n207", N36 asks
    // "n27", N121 asks "n125" and N410 asks "n55". An empty gate means no check. The Action rows
    // leave the window empty and rely on their step, so their Show value opens nothing.
    return c;
}

// Returns a pointer into the static table, which the caller must not delete, or null when nothing
// matches, so the result has to be checked before use. Matching is exact and case-sensitive: "N34"
// and "N34Click" both give the 会员开单 row, while "n34", which is that row's gate key, gives null.
// The table mixes cases, with n207 next to N52, so names must be passed exactly as written there.
const Command* findCommand(const QString& name) {
    // Works on a copy because the suffix is cut off in place. "ToolButton5Click" becomes
    // "ToolButton5", which then matches N34 through its alias. One suffix at most is removed, and
    // a bare "Click" shrinks to an empty string, which matches no row.
    QString n = name;
    if (n.endsWith(QLatin1String("Click")))
        n.chop(5);
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle once the loop moved on. Name and aliases are tested row by row, so an alias in
    // an earlier row would win over the same name in a later one. Names and aliases are all
    // distinct at present; keep them so when adding rows, or the later command becomes unreachable
    // by that name.
    for (const Command& c : commands()) {
        // Reads the name one byte per character, so control names have to stay plain ASCII, unlike
        // the captions.
        if (n == QLatin1String(c.name))
            return &c;
        // Splitting first makes the test match whole words. "ToolButton1" finds N52 and not N19,
        // whose alias "ToolButton11" merely begins with the same text. Skipping empty parts gives
        // a row without aliases an empty list, so an empty name cannot match it, and extra spaces
        // between aliases do no harm.
        const QStringList aliases = QString::fromUtf8(c.aliases).split(' ', Qt::SkipEmptyParts);
        if (aliases.contains(n))
            return &c;
    }
    // Also the result for window class names such as "Tfrm_member", because neither the window nor
    // the gate column is searched.
    return nullptr;
}

} // namespace frontdesk
