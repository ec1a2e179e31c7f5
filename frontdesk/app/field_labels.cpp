// The front desk's names of the columns its windows fill, for a refusal to name the field.
#include "frontdesk/app/field_labels.h"

#include <QHash>
#include <QString>

#include "common/db/refused_value.h"

namespace frontdesk {

// Hands the database layer one table of labels. A plain key such as "memno" serves that column in
// whatever table it occurs, while a dotted key such as "tbl_employee.email" serves one table only.
// Go by the window's label, not by the column's name: email in tbl_employee is labelled 员工代码, an
// employee code. Columns spelled differently but shown alike each need an entry, as goods_id and
// goodsid do for 货品编号. salemeno, bespeak and email have dotted entries only, so this list gives
// them no label in other tables. A window that fills a new column needs its entry here, worded as
// on that window.
void installFieldLabels() {
    // By column wherever the windows give it one name; "table.column" where a window of that
    // table names it otherwise.
    db::setFieldLabels({
        {"memno", QStringLiteral("会员编号")},
        {"memname", QStringLiteral("会员姓名")},
        {"memcode", QStringLiteral("会员代号")},
        {"cardid", QStringLiteral("卡编号")},
        {"cardname", QStringLiteral("卡名称")},
        {"cardkind", QStringLiteral("卡类别")},
        {"password", QStringLiteral("密码")},
        {"empid", QStringLiteral("员工编号")},
        {"empname", QStringLiteral("员工姓名")},
        {"mrsname", QStringLiteral("员工姓名")},
        {"zlname", QStringLiteral("助理")},
        {"operno", QStringLiteral("操作员编号")},
        {"opername", QStringLiteral("操作员姓名")},
        {"contel", QStringLiteral("联系电话")},
        {"address", QStringLiteral("地址")},
        {"birthday", QStringLiteral("出生日期")},
        {"peopleid", QStringLiteral("身份证号")},
        {"bz", QStringLiteral("备注")},
        {"saleid", QStringLiteral("开单号")},
        {"lsid", QStringLiteral("流水号")},
        {"proid", QStringLiteral("项目编号")},
        {"procode", QStringLiteral("项目代号")},
        {"proname", QStringLiteral("项目名称")},
        {"prokind", QStringLiteral("项目类别")},
        {"d_no", QStringLiteral("代金券代号")},
        {"d_name", QStringLiteral("代金券名称")},
        {"d_kind", QStringLiteral("代金券类型")},
        {"gkxm", QStringLiteral("顾客姓名")},
        {"goods_id", QStringLiteral("货品编号")},
        {"goods_code", QStringLiteral("货品代号")},
        {"goods_name", QStringLiteral("货品名称")},
        {"goodsid", QStringLiteral("货品编号")},
        {"goodsname", QStringLiteral("货品名称")},
        {"goodscode", QStringLiteral("货品代号")},
        {"cwgbh", QStringLiteral("储物柜编号")},
        {"cwgmc", QStringLiteral("储物柜名称")},
        {"tbl_salevou.salemeno", QStringLiteral("备注")},
        {"tbl_fillcard.mrsname", QStringLiteral("员工姓名")},
        {"tbl_bespeak.bespeak", QStringLiteral("预约时间")},
        {"tbl_employee.email", QStringLiteral("员工代码")},
    });
}

} // namespace frontdesk
