// Wholesale returns beside their wholesales and re-issues ("批发退货综合单").
#include "stockroom/reports/TFrmwhozh.h"

TFrmwhozh::TFrmwhozh(TDataFrm& data, QWidget* parent)
    : ReturnComposite(data, stockroom::wholesaleComposite(), QStringLiteral("客户名称"), parent) {
    setObjectName("Frmwhozh");
    setWindowTitle(QStringLiteral("批发退货综合单"));
}
