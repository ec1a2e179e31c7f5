// The recharge and refund lists of the card windows, loaded by the filters of their query dialogs.
#include "frontdesk/cards/card_queries.h"

#include <QStringList>

#include "common/db/dataset.h"
#include "common/db/like.h"

namespace cards {
namespace {

const QString kRecharges = QStringLiteral("SELECT * FROM tbl_fillcard");
const QString kRefunds =
    QStringLiteral("SELECT memno, memname, cardid, cardname, surmoney, grantdate, cardyj, "
                   "sellmoney, cardmoney, sellname, backdate, operno, opername FROM tbl_backcard");

void loadFiltered(db::DataSet* ds, const QString& select, const char* dateColumn,
                  const CardListQuery& q, bool byMemcode, const char* order) {
    const QString date = QString::fromLatin1(dateColumn);
    QStringList conds{QStringLiteral("SUBSTR(COALESCE(%1, ''), 1, 10) >= :d1").arg(date),
                      QStringLiteral("SUBSTR(COALESCE(%1, ''), 1, 10) <= :d2").arg(date)};
    db::Params p{{"d1", q.from.toString("yyyy-MM-dd")}, {"d2", q.to.toString("yyyy-MM-dd")}};
    auto equal = [&](const char* column, const QString& v) {
        if (v.trimmed().isEmpty())
            return;
        conds << QString::fromLatin1(column) + QStringLiteral(" = :") + column;
        p.insert(QString::fromLatin1(column), v.trimmed());
    };
    equal("memno", q.memno);
    equal("memname", q.memname);
    equal("cardname", q.cardname);
    equal("cardid", q.cardid);
    if (byMemcode && !q.memcode.trimmed().isEmpty()) {
        conds << QStringLiteral("memcode LIKE :memcode ESCAPE '\\'");
        p.insert("memcode", db::likePrefix(q.memcode.trimmed()));
    }
    ds->reopen(select + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
                   QStringLiteral(" ORDER BY ") + QString::fromLatin1(order),
               p);
}

} // namespace

void loadRecharges(db::DataSet* ds) {
    ds->reopen(kRecharges + QStringLiteral(" ORDER BY lsid"));
}

void loadRechargeQuery(db::DataSet* ds, const CardListQuery& q) {
    loadFiltered(ds, kRecharges, "filldate", q, true, "lsid");
}

void loadRefunds(db::DataSet* ds) {
    ds->reopen(kRefunds + QStringLiteral(" ORDER BY backdate, cardid"));
}

void loadRefundQuery(db::DataSet* ds, const CardListQuery& q) {
    loadFiltered(ds, kRefunds, "backdate", q, false, "backdate, cardid");
}

} // namespace cards
