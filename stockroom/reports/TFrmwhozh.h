// Wholesale returns beside their wholesales and re-issues ("批发退货综合单").
#pragma once
#include "stockroom/reports/return_composite_ui.h"

class TFrmwhozh : public stockroom::ReturnComposite {
    Q_OBJECT
public:
    explicit TFrmwhozh(TDataFrm& data, QWidget* parent = nullptr);
};
