// The daily cash income: what the till should hold for a date range and a business line.
#pragma once
#include <QDate>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

namespace frontdesk::reports {

// The business line chosen: 美容, 美发 or all of them.
enum class BusinessLine { Beauty, Hair, All };

// The sixteen figures as the window shows them, in the order they are
// computed; a failing query leaves the later ones empty.
struct CashIncome {
    QString gz;     // 挂帐金额
    QString dj;     // 定金金额
    QString xz;     // 消帐金额
    QString djzf;   // 定金作废
    QString fwxj;   // 服 务 现 金
    QString cpxj;   // 产 品 现 金
    QString tk;     // 退卡金额
    QString pjzs;   // 票据张数
    QString zfzs;   // 作废张数
    QString hpxjze; // 金额卡现金
    QString fyzc;   // 费用支出
    QString cz;     // 充值金额
    QString tdze;   // 退单总额
    QString fakxj;  // 会员卡减额
    QString xjze;   // 现金应收总额
    QString ssje;   // 现金实收总额
    QString zxze;   // 执行总额
};

// Computes the figures into out, which starts empty; a failing query throws
// db::DbError with the figures before it filled. operatorNo counts the
// operator's own bills.
void computeCashIncome(db::Db& db, QDate d1, QDate d2, BusinessLine line, const QString& operatorNo,
                       CashIncome& out);

// The voucher cover of the cash lines voided within the range (of the bills
// of one business line when `billFilter` narrows the header v, as
// " AND v.mrormf = :l" with :l among the params): a void in cash hands back
// the worth less that cover, while the returned lines' figure takes the
// whole worth off.
Money voidedLineCover(db::Db& db, const QString& billFilter, const db::Params& params);

// The detail lists behind six of the figures (not narrowed by business line).
enum class CashDetail { OnAccount, Settled, Deposits, VoidedDeposits, Refunds, Recharges };
QString cashDetailSql(CashDetail d);

} // namespace frontdesk::reports
