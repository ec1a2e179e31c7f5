// Window "退卡查询": the refund query dialog, which filters the refund window's list; 会员代号
// filters nothing.
#include "frontdesk/cards/Tfrm_tkcx.h"

#include "frontdesk/app/Tdm.h"

Tfrm_tkcx::Tfrm_tkcx(frontdesk::Session& session, QWidget* parent)
    : CardQueryDialog(session, QStringLiteral("退卡查询"), QStringLiteral("退卡日期："), parent) {
    setObjectName("frm_tkcx");
}

void Tfrm_tkcx::run(const cards::CardListQuery& q) {
    cards::loadRefundQuery(session_.dm->ADOQ_backcard, q);
}
