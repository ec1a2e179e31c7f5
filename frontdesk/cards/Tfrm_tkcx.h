// Window "退卡查询": the refund query dialog, which filters the refund window's list; 会员代号
// filters nothing.
#pragma once
#include "frontdesk/cards/card_query_ui.h"

class Tfrm_tkcx : public cards::CardQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_tkcx(frontdesk::Session& session, QWidget* parent = nullptr);

protected:
    void run(const cards::CardListQuery& q) override;
};
