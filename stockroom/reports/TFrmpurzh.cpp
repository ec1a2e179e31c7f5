// Purchase returns beside their orders and re-issues ("采购退货综合").
#include "stockroom/reports/TFrmpurzh.h"

TFrmpurzh::TFrmpurzh(TDataFrm& data, QWidget* parent)
    : ReturnComposite(data, stockroom::purchaseComposite(), QStringLiteral("供应商名称"), parent) {
    setObjectName("Frmpurzh");
    setWindowTitle(QStringLiteral("采购退货综合"));
}
