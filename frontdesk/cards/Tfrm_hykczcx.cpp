// Window "会员卡充值查询": the recharge query dialog, which filters the recharge window's list.
#include "frontdesk/cards/Tfrm_hykczcx.h"

#include "frontdesk/app/Tdm.h"

Tfrm_hykczcx::Tfrm_hykczcx(frontdesk::Session& session, QWidget* parent)
    : CardQueryDialog(session, QStringLiteral("会员卡充值查询"), QStringLiteral("充值日期："),
                      parent) {
    setObjectName("frm_hykczcx");
}

void Tfrm_hykczcx::run(const cards::CardListQuery& q) {
    cards::loadRechargeQuery(session_.dm->ADOQ_fillcard, q);
}
