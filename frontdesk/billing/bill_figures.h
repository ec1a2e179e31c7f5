// The three money figures a bill's receipt and its reissue both print, from the bill's lines.
#pragma once
#include <QList>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"

// A receipt and any reissue of it print the same figures for one bill, all
// from its lines as stored: the save has already carried a typed 实收金额
// onto the cash lines, and each line's on-account items and voucher cover
// are read by its number.
namespace billing {

struct BillFigures {
    Money total;    // 开单总额: the worth of every line
    Money card;     // 减卡总额: the worth of the card-paid lines
    Money received; // 实收金额: the cash the bill took (cash lines less items and cover)
};

// The figures of the given lines (a saved bill's lines not voided). Throws
// db::DbError.
BillFigures billFigures(db::Db& db, const QList<QVariantMap>& lines);

} // namespace billing
