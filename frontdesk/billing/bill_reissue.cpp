// The reissue of a bill receipt: the unprinted bills, the lines a reissue prints and their totals.
#include "frontdesk/billing/bill_reissue.h"

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/line_cover.h"

namespace billing {
namespace {} // namespace

// Builds the statement and its parameters side by side, so a blank filter adds to neither. The
// date range is half open: with from and to both 2024-03-05 it runs from 2024-03-05 to below
// 2024-03-06, which keeps a sale stamped with a time on that day.
void loadUnprintedBills(db::DataSet* ds, const ReissueQuery& q) {
    QString sql = QStringLiteral(
        "SELECT saleid, memno, memname, memcode, saledate, operno, opername FROM tbl_salevou "
        "WHERE ynprint = :n AND ynback = :n AND saledate >= :f AND saledate < :t");
    db::Params p{{"n", kNo},
                 {"f", q.from.toString("yyyy-MM-dd")},
                 {"t", q.to.addDays(1).toString("yyyy-MM-dd")}}; // through the whole last day
    // The column name is put into the SQL text and doubles as the parameter name, so col must be a
    // fixed name from this code; only the value v is bound.
    const auto equal = [&](const QString& v, const char* col) {
        if (v.trimmed().isEmpty())
            return;
        const QString c = QString::fromLatin1(col);
        sql += QStringLiteral(" AND ") + c + QStringLiteral(" = :") + c;
        p.insert(c, v.trimmed());
    };
    equal(q.saleid, "saleid");
    equal(q.memno, "memno");
    equal(q.memname, "memname");
    if (!q.memcode.trimmed().isEmpty()) {
        // The escape clause belongs with likePrefix: a wildcard typed in the code is matched as a
        // plain character only when both are present.
        sql += QStringLiteral(" AND memcode LIKE :mc") + QString::fromLatin1(db::kLikeEscape);
        p.insert("mc", db::likePrefix(q.memcode.trimmed()));
    }
    ds->reopen(sql + QStringLiteral(" ORDER BY saledate, saleid"), p);
}

void loadReissueLines(db::DataSet* ds, const QString& saleid) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_salevoumx WHERE saleid = :s AND ynsave = :y "
                              "AND ynback = :n ORDER BY lsid"),
               {{"s", saleid.trimmed()}, {"y", kYes}, {"n", kNo}});
}

// Each line goes to exactly one of card and cash, so bill equals their sum. Voided or unsaved
// lines are not filtered here; the caller passes the right ones.
ReissueTotals reissueTotals(const QList<QVariantMap>& lines) {
    ReissueTotals t;
    for (const QVariantMap& l : lines) {
        const Money worth = storedLineWorth(l);
        t.bill += worth;
        if (l.value("ynsub").toString().trimmed() == kYes) {
            t.card += worth;
            // With several cards on one bill the last one named wins, and a blank or "无" never
            // replaces a card already found.
            const QString c = l.value("cardid").toString().trimmed();
            if (!c.isEmpty() && c != QStringLiteral("无"))
                t.cardid = c;
        } else {
            t.cash += worth;
        }
    }
    return t;
}

Money reissueReceived(db::Db& db, const QList<QVariantMap>& lines) {
    Money received;
    for (const QVariantMap& l : lines) {
        const QString lsid = l.value("lsid").toString();
        const bool cardPaid = l.value("ynsub").toString().trimmed() == kYes;
        // Card-paid lines bring in no cash and skip both lookups. A cash line worth 300 with 100
        // on account and 50 covered by voucher adds 150.
        if (!cardPaid)
            received += lineCashPaid(storedLineWorth(l), false, lineOnAccount(db, lsid, false),
                                     lineVoucherCover(db, lsid));
    }
    return received;
}

} // namespace billing
