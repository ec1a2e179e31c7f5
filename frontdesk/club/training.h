// Training items and members' training plans: add, list, look up and delete.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

// The item's columns besides its number, in the order of tbl_xlxm.
const QStringList& trainingLoadColumns(); // lxts .. cs
enum class TrainingVerdict {
    Saved,
    Empty,     // emptyinfo: "信息为空,无法继续进行!"
    Duplicate, // "信息重复,系统将自动清除此记录,请重新输入!"
};
// An item: bh, mc, xldm and the nine load values, as typed (trimmed).
TrainingVerdict addTrainingItem(db::Db& db, const QVariantMap& item);
bool deleteTrainingItem(db::Db& db, const QString& bh);
// Items whose bh (or, with byCode, xldm) begins with the text; empty: all.
QList<QVariantMap> trainingItems(db::Db& db, const QString& prefix = {}, bool byCode = false);

// A plan row: the card's memcode, cardid, memno, memname, the item's mc and
// nine load values, and the three dates.
struct TrainingPlan {
    QVariantMap values; // the text columns
    QDate made, start, end;
};
TrainingVerdict addTrainingPlan(db::Db& db, const TrainingPlan& p);
bool deleteTrainingPlan(db::Db& db, qint64 id);
// Plans whose memcode begins with the code (all with an empty one).
QList<QVariantMap> trainingPlans(db::Db& db, const QString& memcode);

} // namespace frontdesk::club
