// Purchase returns beside their orders and re-issues ("采购退货综合").
#pragma once
#include "stockroom/reports/return_composite_ui.h"

class TFrmpurzh : public stockroom::ReturnComposite {
    Q_OBJECT
public:
    explicit TFrmpurzh(TDataFrm& data, QWidget* parent = nullptr);
};
