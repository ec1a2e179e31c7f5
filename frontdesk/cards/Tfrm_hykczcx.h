// Window "会员卡充值查询": the recharge query dialog, which filters the recharge window's list.
#pragma once
#include "frontdesk/cards/card_query_ui.h"

class Tfrm_hykczcx : public cards::CardQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_hykczcx(frontdesk::Session& session, QWidget* parent = nullptr);

protected:
    void run(const cards::CardListQuery& q) override;
};
