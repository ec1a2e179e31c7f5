// The nine analyses of the analysis charts: purchases, wholesale and requisitions over dates or
// partners.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

// Analyses 1 to 7 give line points over dates (in date order), 8 and 9 pie
// slices over partners. Goods are matched by name; re-issued wholesales
// ("W新", written by a return) are left out while their source exists, as the
// source and the returns already count those goods.
namespace stockroom {

struct AnalysisPoint {
    QString label; // the date ('yyyy-mm-dd') or the partner
    Money value;
};

// True for the analyses drawn as a pie (8, 9).
bool isPieAnalysis(int analysis);
// True for the analyses of one goods (1, 2, 4, 5, 7).
bool isGoodsAnalysis(int analysis);

// The points or slices of analysis 1..9 over [from, to]; `goods` is the
// trimmed goods name (analyses that read no goods ignore it; an empty name
// in a goods analysis gives nothing). A database error is thrown.
QList<AnalysisPoint> analysisPoints(db::Db& db, int analysis, const QString& goods,
                                    const QDate& from, const QDate& to);

// The goods list: every catalogue name, trimmed, in goods number order.
QStringList analysisGoodsNames(db::Db& db);

} // namespace stockroom
