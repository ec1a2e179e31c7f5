// The back-store main window's commands as one table.
#include "stockroom/app/commands.h"

#include <QHash>

namespace stockroom {
namespace {

// Keeps the back store's commands, menus and picture-button pages as tables, each built at its
// first use and unchanged afterwards. buildCommands goes through the menus and has Builder append
// one row per command, with the report rows coming from reportsOf. The order of the rows is the
// order in the menus, and it also decides which row findWindowCommand meets first. The tables
// refer to each other by name: a command names its menu, and a page button names its command.
struct ReportRow {
    const char* name;
    const char* caption;
    int reportkind;
};

// The date-range reports of each document kind, in menu order.
QList<ReportRow> reportsOf(int kind) {
    // The report number follows a pattern: the summary tables (汇总) have 1, 2 and 3, and the
    // detailed ones (明细) of the same grouping have the digit doubled, 11, 22 and 33. For kind 1,
    // N10 has 2 and G4, with the same grouping by supplier, has 22.
    switch (kind) {
    case 1:
        return {{"F4", "采购单【日期--货品】明细表[&F]", 11},
                {"N11", "采购单【日期--货品】汇总表[&W]", 1},
                {"G4", "采购单【日期--供应商】明细表[&G]", 22},
                {"N10", "采购单【日期--供应商】汇总表[&H]", 2},
                {"H2", "采购单【日期--货品--供应商】明细表[&I]", 33},
                {"N12", "采购单【日期--货品--供应商】汇总表[&J]", 3}};
    case 2:
        return {{"N28", "采购退货单【日期--货品】明细表[&Q]", 11},
                {"F1", "采购退货单【日期--货品】汇总表[&R]", 1},
                {"O2", "采购退货单【日期--供应商】明细表[&S]", 22},
                {"G2", "采购退货单【日期--供应商】汇总表[&T]", 2},
                {"P2", "采购退货单【日期--货品--供应商】明细表[&U]", 33},
                {"O1", "采购退货单【日期--货品--供应商】汇总表[&V]", 3}};
    case 3:
        return {{"F5", "入库单【日期--货品】明细表[&F]", 11},
                {"F2", "入库单【日期--货品】汇总表[&G]", 1},
                {"G5", "入库单【日期--供应商】明细表[&H]", 22},
                {"G3", "入库单【日期--供应商】汇总表[&I]", 2},
                {"H3", "入库单【日期--货品--供应商】明细表[&K]", 33},
                {"H1", "入库单【日期--货品--供应商】汇总表[&M]", 3}};
    case 11:
        // Price changes are reported by goods alone, so the numbers 2, 22, 3 and 33 do not occur
        // for this kind.
        return {{"H4", "货品调价单【日期--货品】明细表[&G]", 11},
                {"H5", "货品调价单【日期--货品】汇总表[&H]", 1}};
    case 10:
        // For transfers the second grouping is the storage place (仓位), where the purchase kinds
        // have the supplier; the numbers keep the same pattern.
        return {{"F6", "库存调拨单【日期--货品】明细表[&G]", 11},
                {"F7", "库存调拨单【日期--货品】汇总表[&H]", 1},
                {"F27", "库存调拨单【日期--仓位】明细表[&I]", 22},
                {"F28", "库存调拨单【日期--仓位】汇总表[&J]", 2},
                {"F29", "库存调拨单【日期--仓位--货品】明细表[&K]", 33},
                {"F30", "库存调拨单【日期--仓位--货品】汇总表[&L]", 3}};
    case 4:
        return {{"F25", "货品返商单【日期--货品】明细表[&E]", 11},
                {"F26", "货品返商单【日期--货品】汇总表[&F]", 1},
                {"G13", "货品返商单【日期--供应商】明细表[&G]", 22},
                {"G14", "货品返商单【日期--供应商】汇总表[&H]", 2},
                {"H7", "货品返商单【日期--货品--供应商】明细表[&I]", 33},
                {"H8", "货品返商单【日期--货品--供应商】汇总表[&J]", 3}};
    case 7:
        return {{"F8", "报损单【日期--货品】明细表[&F]", 11},
                {"F9", "报损单【日期--货品】汇总表[&G]", 1},
                {"F10", "报损单【日期--部门】明细表[&H]", 22},
                {"F11", "报损单【日期--部门】汇总表[&I]", 2},
                {"F12", "报损单【日期--货品--部门】明细表[&J]", 33},
                {"F13", "报损单【日期--货品--部门】汇总表[&K]", 3}};
    case 5:
        return {{"F14", "批发单【日期--货品】明细表[&E]", 11},
                {"F15", "批发单【日期--货品】汇总表[&F]", 1},
                {"I1", "批发单【日期--客户】明细表[&G]", 22},
                {"I2", "批发单【日期--客户】汇总表[&H]", 2},
                {"J2", "批发单【日期--货品--客户】明细表[&I]", 33},
                {"J3", "批发单【日期--货品--客户】汇总表[&J]", 3}};
    case 6:
        return {{"F16", "批发退货单【日期--货品】明细表[&P]", 11},
                {"F17", "批发退货单【日期--货品】汇总表[&Q]", 1},
                {"G6", "批发退货单【日期--客户】明细表[&R]", 22},
                {"H6", "批发退货单【日期--客户】汇总表[&S]", 2},
                {"I3", "批发退货单【日期--货品--客户】明细表[&T]", 33},
                {"iJ1", "批发退货单【日期--货品--客户】汇总i表[&U]", 3}};
    case 8:
        return {{"F20", "预售单【日期--货品】明细表[&F]", 11},
                {"F21", "预售单【日期--货品】汇总表[&F]", 1},
                {"G9", "预售单【日期--部门】明细表[&G]", 22},
                {"G10", "预售单【日期--部门】汇总表[&H]", 2},
                {"objectI4TMenuItem1", "预售单【日期--货品--部门】明细表[&I]", 33},
                {"I6", "预售单【日期--货品--部门】汇总表[&J]", 3}};
    case 9:
        return {{"F22", "预售返库单【日期--货品】明细表[&K]", 11},
                {"F23", "预售返库单【日期--货品】汇总表[&L]", 1},
                {"G11", "预售返库单【日期--部门】明细表[&M]", 22},
                {"G12", "预售返库单【日期--部门】汇总表[&N]", 2},
                {"I7", "预售返库单【日期--货品--部门】明细表[&O]", 33},
                {"I8", "预售返库单【日期--货品--部门】汇总表[&P]", 3}};
    case 12:
        return {{"F18", "请领单【日期--货品】明细表[&E]", 11},
                {"F19", "请领单【日期--货品】汇总表[&F]", 1},
                {"G7", "请领单【日期--部门】明细表[&G]", 22},
                {"G8", "请领单【日期--部门】汇总表[&H]", 2},
                {"I4", "请领单【日期--货品--部门】明细表[&I]", 33},
                {"I5", "请领单【日期--货品--部门】汇总表[&J]", 3}};
    default:
        // A kind without reports gives an empty list, and Builder::reports then adds no row.
        return {};
    }
}

class Builder {
public:
    QList<Command> rows;
    // The menu for the rows added from now on. It stays until it is set again, so it must be set
    // before the first add of a group.
    QString menu;

    // The reference points into rows and holds only until the next append, which may move the
    // list. Callers change the row at once, in the same statement or block.
    Command& add(const char* name, const char* caption, Gate gate, const char* window,
                 bool hidden = false) {
        Command c;
        c.name = QString::fromUtf8(name);
        c.caption = QString::fromUtf8(caption);
        c.menu = menu;
        c.hidden = hidden;
        c.gate = gate;
        // A key gate takes the command's name in small letters: N4 asks for the right "n4". A row
        // whose right has another name overwrites key after the call. With Gate::None the key
        // stays unset, because execute does not ask for it.
        if (gate == Gate::Key)
            c.key = c.name.toLower();
        else if (gate == Gate::Caption)
            c.key = QStringLiteral("1"); // not in the key table: the caption rule only
        c.window = QString::fromUtf8(window);
        rows.append(c);
        return rows.last();
    }
    // A document command: sets curkind, then shows its window.
    Command& doc(const char* name, const char* caption, Gate gate, const char* window, int kind,
                 bool hidden = false) {
        Command& c = add(name, caption, gate, window, hidden);
        // The kind is what tells the rows of one window class apart: execute copies it to curkind,
        // and findWindowCommand searches by it.
        c.kind = kind;
        return c;
    }
    Command& entry(const char* name, const char* caption, const char* window, int kind,
                   bool hidden = false) {
        return doc(name, caption, Gate::Key, window, kind, hidden);
    }
    Command& manage(const char* name, const char* caption, int kind, bool hidden = false) {
        // The kinds share TFrmmanage here, as they share TFrmselectz in headers and TFrmselectmx
        // in lines, so the kind has to be right for the window to show the right documents.
        return doc(name, caption, Gate::Key, "TFrmmanage", kind, hidden);
    }
    Command& headers(const char* name, const char* caption, int kind, bool hidden = false) {
        // The query windows go by the caption rule, so a changed caption here also changes the
        // text that the rights are asked for.
        return doc(name, caption, Gate::Caption, "TFrmselectz", kind, hidden);
    }
    Command& lines(const char* name, const char* caption, int kind, bool hidden = false) {
        return doc(name, caption, Gate::Caption, "TFrmselectmx", kind, hidden);
    }
    void reports(int kind) {
        // All reports open TQ_dategoods; kind and reportkind together say which table is meant.
        // The caption goes along as the report's heading text in DataFrm->reportcaption.
        for (const ReportRow& r : reportsOf(kind)) {
            Command& c = doc(r.name, r.caption, Gate::Caption, "TQ_dategoods", kind);
            c.reportkind = r.reportkind;
        }
    }
    Command& analysis(const char* name, const char* caption, int number, bool retitle = false) {
        Command& c = add(name, caption, Gate::Key, "TFrmzzbd");
        c.action = Action::Analysis;
        c.arg = number;
        // For an analysis arg2 is a yes or no: 1 makes execute hand the caption to the window as
        // its chart title, and 0 removes a title left from before.
        c.arg2 = retitle ? 1 : 0;
        // This comes on top of the key gate from add, so both tests have to pass.
        c.adminOnly = true;
        return c;
    }
    Command& setting(const char* name, const char* caption, const char* window,
                     bool hidden = false) {
        Command& c = add(name, caption, Gate::None, window, hidden);
        // The settings have no gate of their own; this flag alone keeps them to the administrator.
        c.adminOnly = true;
        return c;
    }
};

QList<Command> buildCommands() {
    Builder b;

    b.menu = "mPur";
    b.entry("N4", "建立采购单[&A]", "TFrmvou", 1);
    b.entry("N6", "采购单审批[&B]", "TFrmexam", 1);
    b.manage("C2", "采购单管理[&C]", 1);
    b.headers("S1", "采购单查询[&D]", 1);
    b.lines("E1", "采购单明细查询[&E]", 1);
    b.reports(1);
    b.add("N14", "在途采购单查询[&K]", Gate::Key, "TFrmztcg").action = Action::Ztcg;
    // The key from the name would be "n14". With "n101" the row shares one right with N101, the
    // other command that opens TFrmztcg.
    b.rows.last().key = "n101";
    b.entry("J1", "采购退货[&L]", "TFrmreject", 2);
    b.manage("K1", "采购退货单管理[&M]", 2);
    b.headers("L1", "采购退货单查询[&N]", 2);
    b.lines("M2", "采购退货单明细查[&O]", 2);
    b.add("N138", "采购退货综合单[&P]", Gate::Caption, "TFrmpurzh");
    b.reports(2);

    b.menu = "mIns";
    b.add("N101", "预计到货采购单", Gate::Key, "TFrmztcg").action = Action::ZtcgDue;
    // A1 and C3 open the same window with kinds 13 and 3. The management, query and report rows of
    // this menu go by 3.
    b.entry("A1", "采购入库[&A] ", "TFrmvou", 13);
    b.entry("C3", "零散入库[&B]", "TFrmvou", 3);
    b.manage("B1", "入库单管理[&C]", 3);
    b.headers("D2", "入库单查询[&D]", 3);
    // Built with doc and not with lines, because this one line query runs without a gate; window
    // and kind are what lines would have set.
    b.doc("N20", "入库明细查询[&E]", Gate::None, "TFrmselectmx", 3);
    b.reports(3);

    b.menu = "mStr";
    b.add("N22", "库存货品浏览[&A]", Gate::Key, "TFrmstore");
    // Changing to mAdj between two groups of mStr is what places the submenu: buildMenus puts it
    // into 库存管理 at its first command, after N22 and before N123.
    b.menu = "mAdj";
    b.entry("N32", "货品调价", "TFrmallcate", 11);
    b.manage("N34", "货品调价单管理", 11);
    b.headers("N36", "货品调价单查询[&A]", 11);
    b.lines("N37", "货品调价明细查询[&B]", 11);
    b.reports(11);
    b.menu = "mStr";
    b.entry("N123", "赠送货品管理[D]", "Tfrmgive", 77);
    b.add("N132", "库存综合报表[&G]", Gate::Key, "Tzhdslfrm");

    b.menu = "mPd";
    // Both stocktaking commands share the key "d4" in place of "n40" and "n42", so one right
    // covers them.
    b.add("N40", "库存盘点", Gate::Key, "TFrmpd").key = "d4";
    b.add("N42", "库存盘点单管理", Gate::Key, "TFrmpdcx").key = "d4";
    // The last two rows are N40 and N42, so size - 2 is N40. Their right goes by the title of the
    // menu mPd, not by their own captions. A row added between these lines would shift the index.
    b.rows[b.rows.size() - 2].gateCaption = "库存盘点管理[&E]";
    b.rows.last().gateCaption = "库存盘点管理[&E]";

    b.menu = "mInto";
    b.entry("N27", "库存调拨[&C]", "TFrminto", 10);
    b.manage("D3", "库存调拨单管理[&D]", 10);
    b.headers("E2", "库存调拨单查询[&E]", 10);
    b.lines("F3", "库存调拨明细查询[&F]", 10);
    b.reports(10);

    b.menu = "mSre";
    b.entry("N45", "货品返商[&A]", "TFrmvou", 4);
    b.manage("N89", "货品返商管理[&B]", 4);
    b.headers("N91", "货品返商单查询[&C]", 4);
    b.lines("N92", "货品返商单明细查询[&D]", 4);
    b.reports(4);

    b.menu = "mDam";
    b.entry("N47", "建立预报损单[&A]", "TFrmvou", 7);
    b.entry("B2", "预报损单审批/出库[&B]", "TFrmexam", 7);
    b.manage("C5", "报损单管理[&C]", 7);
    b.headers("D5", "报损单查询[&D]", 7);
    b.lines("E4", "报损单明细查询[&E]", 7);
    b.reports(7);

    b.menu = "mWho";
    b.entry("N51", "货品批发[&A]", "TFrmvou", 5);
    b.manage("B3", "批发单管理[&B]", 5);
    b.headers("C6", "批发单查询[&C]", 5);
    b.lines("D6", "批发明细查询[&D]", 5);
    b.reports(5);
    b.entry("N57", "批发退货[&K]", "TFrmpreject", 6);
    b.manage("N59", "批发退货管理[&L]", 6);
    b.headers("C7", "批发退货单查询[&M]", 6);
    b.lines("D7", "批发退货明细查询[&N]", 6);
    // No gate here, unlike N138, the matching command for purchase returns, which goes by the
    // caption rule.
    b.add("N139", "批发退货综合单[&O]", Gate::None, "TFrmwhozh");
    b.reports(6);

    b.menu = "mPer";
    b.entry("N70", "货品预售", "TFrmvou", 8);
    b.manage("N72", "货品预售单管理", 8);
    b.headers("N74", "货品预售单查询", 8);
    b.lines("N75", "预售单明细查询", 8);
    b.reports(8);
    b.entry("N80", "预售返库", "TFrmvou", 9);
    b.manage("N82", "预售返库单管理", 9);
    b.headers("N84", "预售返库单查询", 9);
    b.lines("N85", "预售返库明细查询", 9);
    b.reports(9);

    b.menu = "mGet";
    b.entry("N63", "内耗品请领", "TFrmvou", 12);
    b.manage("N65", "请领单管理", 12);
    b.headers("N67", "请领单查询", 12);
    b.lines("N68", "请领明细查询", 12);
    b.reports(12);

    b.menu = "C1";
    b.analysis("N103", "单种货品【入库数量+日期】曲线分析", 1);
    b.analysis("N104", "单种货品【进货价格+日期】曲线分析", 2);
    b.analysis("N105", "进  货  单【货品金额+日期】曲线分析", 3);
    // The last number is the analysis number that the window gets, and it does not follow the menu
    // order: 8 and 9 stand among 1 to 7. These two rows also set the chart title.
    b.analysis("N106", "进  货  单【货品金额+渠道】曲线分析", 8, true);
    b.analysis("N108", "批发【数量+日期】曲线分析", 4);
    b.analysis("N109", "批发【批价+日期】曲线分析", 5);
    b.analysis("N110", "批发【金额+日期】曲线分析", 6);
    b.analysis("N111", "批发【金额+客户】曲线分析", 9, true);
    b.analysis("N113", "内耗品使用情况分析", 7);
    // analysis has set Action::Analysis, and this overwrites it. The rows are kept because the
    // page pp_data has buttons that name them.
    b.analysis("N141", "库存【入--出】综合对比分析", 0).action = Action::Nothing;
    b.analysis("N143", "预期进货分析", 0).action = Action::Nothing;
    // These two do nothing, so they stay out of the menu.
    for (Command* c : {&b.rows[b.rows.size() - 2], &b.rows.last()}) {
        // Without a window and with Action::Nothing the row needs no registered class and counts
        // as on. A click still goes through the administrator test and the key gate, and then
        // nothing happens.
        c->window.clear();
        c->hidden = true;
    }

    b.menu = "Z1";
    b.setting("N94", "期初数据", "TFrmfirstdo");
    b.setting("E3", "货品信息", "TFrmgoods");
    // Suppliers and customers share the window Tfrm_gys; guestflag "1" opens it for suppliers and
    // "0" for customers.
    b.setting("N99", "供 应 商", "Tfrm_gys").guestflag = "1";
    b.setting("N100", "客户信息", "Tfrm_gys").guestflag = "0";
    {
        Command& c = b.setting("N43", "库存种类", "TFrmkindbrand");
        // The three lists share TFrmkindbrand. The page name chooses both the data set that
        // execute opens and the page property the window is given, so it must be spelled as
        // execute compares it.
        c.action = Action::KindBrand;
        c.page = "kind";
    }
    {
        Command& c = b.setting("N44", "货品品牌", "TFrmkindbrand");
        c.action = Action::KindBrand;
        c.page = "brand";
    }
    b.setting("N115", "仓库信息", "TFrmhouse").action = Action::House;
    {
        Command& c = b.setting("N117", "单据编号", "TFrmkindbrand");
        c.action = Action::KindBrand;
        c.page = "voucher";
    }
    b.setting("N145", "用户管理", "TFrmuse");
    // Hidden and without an action: the name can be found, but running it changes nothing.
    b.add("N127", "清除数据", Gate::None, "", true).action = Action::Nothing;

    b.menu = "mMan";
    b.add("N114", "退出系统", Gate::None, "").action = Action::Exit;
    b.add("N119", "注销用户", Gate::None, "").action = Action::Relogin;
    {
        // The same window as 库存种类, but added without adminOnly, so an operator who is no
        // administrator can change his password too.
        Command& c = b.add("N118", "修改密码", Gate::None, "TFrmkindbrand");
        c.action = Action::KindBrand;
        c.page = "password";
    }
    b.menu = "mRes";
    for (auto [name, caption, w, h] : {std::tuple{"N10247681", "1024*768", 1024, 768},
                                       std::tuple{"N8006001", "800*600", 800, 600}}) {
        // Here arg and arg2 are width and height, 1024 and 768 in the first row, not a number and
        // a flag as for the analyses. The menu mRes is hidden, so these rows are not reached from
        // the menu bar.
        Command& c = b.add(name, caption, Gate::None, "");
        c.action = Action::Resolution;
        c.arg = w;
        c.arg2 = h;
    }
    // Back to mMan, so that 关于主题 becomes the last item of 系统管理.
    b.menu = "mMan";
    b.add("N98", "关于主题", Gate::None, "TFrmabout");
    return b.rows;
}

} // namespace

const QList<MenuDef>& menuDefs() {
    // Each row holds the name, the title, the parent menu and whether it is hidden. An empty
    // parent puts the menu on the bar, in the order given here; mAdj and mRes name a parent
    // instead.
    static const QList<MenuDef> menus = {
        {"mPur", "采购管理[&P]", "", false},    {"mIns", "进货管理[&I]", "", false},
        {"mStr", "库存管理[&H]", "", false},    {"mAdj", "货品调价管理[&C]", "mStr", false},
        {"mPd", "库存盘点管理[&E]", "", false}, {"mInto", "库存调拨管理[&B]", "", false},
        {"mSre", "返商管理[&F]", "", false},    {"mDam", "报损管理[&D]", "", false},
        {"mWho", "批发管理[&S]", "", false},    {"mPer", "预售管理[&Y]", "", false},
        {"mGet", "请领管理[&G]", "", false},    {"C1", "数据分析", "", false},
        {"Z1", "系统设置", "", false},          {"mMan", "系统管理", "", false},
        {"mRes", "分 辨 率", "mMan", true},
    };
    return menus;
}

const QList<Command>& commands() {
    // Built once and never changed, so the pointers that findCommand and findWindowCommand return
    // stay good as long as the program runs.
    static const QList<Command> rows = buildCommands();
    return rows;
}

const Command* findCommand(const QString& name) {
    // Made at the first search, the index maps a name to its row, N4 to 0 and N6 to 1. Names must
    // be unique and are compared with their case: of two equal ones the later row would hide the
    // earlier.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < commands().size(); ++i)
            h.insert(commands()[i].name, i);
        return h;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : &commands()[*it];
}

const Command* findWindowCommand(const QString& window, int kind) {
    // The first match wins, so the order of the rows counts: TQ_dategoods with kind 1 gives F4,
    // the first of six reports, and TFrmztcg with -1 gives N14, not N101. Rows that do nothing are
    // passed over.
    for (const Command& c : commands())
        if (c.window == window && c.action != Action::Nothing && (kind < 0 || c.kind == kind))
            return &c;
    return nullptr;
}

const QList<PageDef>& pageDefs() {
    using L = PageDef::Look;
    // A row holds the number, the panel's name, its caption, the page's name, the look and the
    // buttons. The numbers must differ but may leave gaps, as 8 does, and the main window relies
    // on 10, 11 and 12. A button has a label, a command and, if wanted, true for hidden; its
    // command must be spelled as in commands(), or the click finds nothing.
    static const QList<PageDef> pages = {
        {1,
         "p_pur",
         "采购管理",
         "pp_pur",
         L::ZeroHeight,
         {{"建立采购单", "N4"},
          {"采购单审批", "N6"},
          {"采购单管理", "C2"},
          {"采购单查询", "S1"},
          {"采购明细查询", "E1"},
          {"采购退货", "J1"},
          {"退货单管理", "K1"},
          {"退货单查询", "L1"},
          {"退货明细查询", "M2"},
          {"在途采购单", "N14"},
          {"退货综合单", "N138"}}},
        {2,
         "p_ins",
         "进货管理",
         "pp_ins",
         L::Shown,
         {{"零散入库", "C3"},
          {"入库单管理", "B1"},
          {"入库单查询", "D2"},
          {"入库明细查询", "N20"},
          {"预计到货日期", "N101", true},
          {"采购入库", "A1", true}}},
        {3,
         "p_str",
         "库存管理",
         "pp_str",
         L::Shown,
         {{"货品浏览", "N22"},
          {"货品调价", "N32"},
          {"货品调拨", "N27"},
          {"库存盘点", "N40"},
          {"库存调整", ""},
          {"赠货管理", "N123", true}}},
        {4,
         "p_sre",
         "货品返商",
         "pp_sre",
         L::Shown,
         {{"货品返商", "N45"},
          {"返商单管理", "N89"},
          {"返商单查询", "N91"},
          {"返商单明细查询", "N92"}}},
        {5,
         "p_dam",
         "报损管理",
         "pp_dam",
         L::Hidden,
         {{"建立报损单", "N47"},
          {"货品报损", "B2"},
          {"报损单管理", "C5"},
          {"报损单查询", "D5"},
          {"报损明细查询", "E4"}}},
        {6,
         "p_who",
         "批发管理",
         "pp_who",
         L::Hidden,
         {{"货品批发", "N51"},
          {"批发单管理", "B3"},
          {"批发单查询", "C6"},
          {"批发明细查询", "D6"},
          {"退货单管理", "N59"},
          {"批发综合单", "N139"},
          {"批发退货", "N57", true},
          {"退货单查询", "C7", true},
          {"退货明细查询", "D7", true}}},
        {7,
         "p_per",
         "预售管理",
         "pp_per",
         L::Shown,
         {{"货品预售", "N70"},
          {"预售单管理", "N72"},
          {"预售单查询", "N74"},
          {"预售明细查询", "N75"},
          {"返库单管理", "N82"},
          {"预售返库", "N80", true},
          {"返库单查询", "N84", true},
          {"返库明细查询", "N85", true}}},
        {9,
         "p_get",
         "请领管理",
         "pp_get",
         L::Hidden,
         {{"内耗品请领", "N63"},
          {"请领单管理", "N65"},
          {"请领单查询", "N67"},
          {"请领明细查询", "N68"}}},
        {10,
         "p_data",
         "数据分析",
         "pp_data",
         L::ZeroHeight,
         {{"【入库数量+日期】分析", "N103"},
          {"【进货价格+日期】分析", "N104"},
          {"【货品金额+日期】分析", "N105"},
          {"【货品金额+渠道】分析", "N106"},
          {"【批发数量+日期】分析", "N108"},
          {"【批发价格+日期】分析", "N109"},
          {"【批发金额+日期】分析", "N110"},
          {"【批发金额+客户】分析", "N111"},
          {"内耗品使用情况分析", "N113"},
          {"库存【入--出】综合对比分析", "N141"},
          {"预期进货分析", "N143"}}},
        {11,
         "p_set",
         "系统设置",
         "pp_set",
         L::Shown,
         {{"期初数据", "N94"},
          {"货品信息", "E3"},
          {"供 应 商", "N99"},
          {"客户信息", "N100"},
          {"库存种类", "N43"},
          {"仓库信息", "N115"},
          {"单据编号", "N117"},
          {"用户设置", "N145"},
          {"货品品牌", "N44", true}}},
        {12,
         "p_man",
         "系统管理",
         "pp_man",
         L::Shown,
         {{"退出系统", "N114"}, {"注销用户", "N119"}, {"修改密码", "N118"}, {"关于主题", "N98"}}},
    };
    return pages;
}

} // namespace stockroom
