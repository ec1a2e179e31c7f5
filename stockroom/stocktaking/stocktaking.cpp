// Stocktaking rules: the snapshot of stock, the counted quantities, the marks, the save and the
// stock base.
#include "stockroom/stocktaking/stocktaking.h"
#include "common/db/dataset.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {
namespace {

// Shared by the entry grid's query and the list's items query, so both hand over the same fields.
// Every field in stocktakingPrintColumns is in here, so a column dropped from this list would also
// leave the printout without its value.
const QString kLineColumns = QStringLiteral(
    "id, stalk_id, stalk_gid, stalk_name, stalk_num1, stalk_num2, stalk_warehouse, stalk_kind, "
    "stalk_brand, stalk_stand, stalk_code, stalk_unit, stalk_price, stalk_sale, stalk_ky, "
    "stalk_date, stalk_yxdate, stalk_place, stalk_kyc, price1, sale1, price2, sale2, sale3");

// A row in new_stalking is what makes a stocktaking count as saved. The number is compared as
// given, so callers pass it trimmed or as it was read from the line.
bool headerExists(db::Db& db, const QString& number) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_stalking WHERE stalk_id = :n"),
                     {{"n", number}});
}

// The stocktaking of a line, refused when it is saved already: a saved
// count never changes.
QString lineProblem(db::Db& db, qint64 lineId) {
    // Read within the caller's unit of work, so the check and the update that follows it belong
    // together.
    const QVariant sid = db.scalar(QStringLiteral("SELECT stalk_id FROM new_stalk WHERE id = :id"),
                                   {{"id", lineId}});
    if (!sid.isValid())
        return db::rowGoneText();
    if (headerExists(db, sid.toString()))
        return QStringLiteral("盘点单已经保存，不能再修改！");
    return {};
}

} // namespace

// Takes a sum of money as well as a single difference. Gains and losses may cancel out: +2 pieces
// at 5 and -1 piece at 10 add up to 0, which gives "平" although neither line is even.
QString stocktakingMark(const Money& difference) {
    if (difference.units() > 0)
        return QStringLiteral("盈");
    if (difference.units() < 0)
        return QStringLiteral("亏");
    return QStringLiteral("平");
}

// The summed stock goes into both stalk_num1 and stalk_num2, so a line nobody touches counts as no
// difference. Goods held at two prices, in two warehouses or with two dates get a line for each,
// because all of these are in the GROUP BY.
QString startStocktaking(db::Db& db, const QDate& today) {
    return db::unitOfWork(db, [&]() -> QString {
        // takevouid answers "0" when there is no counter row. Leaving here, before the mark and
        // the copy, means no line is written under a number that was never given out.
        const QString number = takevouid(db, 99);
        if (number == QStringLiteral("0"))
            return {};
        // The balance is held while the stock is copied: the snapshot's mark
        // tells the movements it holds from those saved after it.
        const qint64 mark = stock::markSnapshot(db, number);
        // One statement copies the stock as the view shows it now.
        db.exec(
            QStringLiteral(
                "INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_code, stalk_name, stalk_kind, "
                "stalk_brand, stalk_stand, stalk_unit, stalk_num1, stalk_num2, stalk_price, "
                "stalk_sale, stalk_date, stalk_yxdate, stalk_warehouse, stalk_place, stalk_mark, "
                "stalk_snapday) "
                "SELECT :sid, store_id, store_code, store_name, store_kind, store_brand, "
                "store_stand, store_unit, SUM(store_num), SUM(store_num), store_price, "
                "store_sale, store_date, store_yxdate, store_warehouse, store_place, :mark, :day "
                "FROM store "
                "GROUP BY store_id, store_code, store_name, store_kind, store_brand, store_stand, "
                "store_unit, store_price, store_sale, store_date, store_yxdate, store_warehouse, "
                "store_place ORDER BY store_kind, store_id"),
            {{"sid", number}, {"mark", mark}, {"day", dateValue(today)}});
        // The number is the key that ties the lines together until saveStocktaking writes the
        // header under it.
        return number;
    });
}

// The day comes from the lines, since no header exists yet. Lines without a snapshot day, or no
// lines at all, give an empty text, and then every date is accepted.
QString stocktakingDateProblem(db::Db& db, const QString& number, const QDate& date) {
    const QString day =
        db.scalar(QStringLiteral("SELECT MIN(stalk_snapday) FROM new_stalk WHERE stalk_id = :n"),
                  {{"n", number.trimmed()}})
            .toString();
    // The count holds the stock of its snapshot, and its date is where the
    // movements on top of it start (on that day, those saved after the
    // snapshot): an earlier date would count the movements between twice, a
    // later one would leave them out.
    if (!day.isEmpty() && dateValue(date).toString() != day)
        return QStringLiteral("对不起，盘点日期只能是生成盘点单的日期（%1）！").arg(day);
    return {};
}

// The caller's params are emptied first, so nothing from an earlier search remains. Each filter
// adds its clause and its value together, which keeps the placeholders and the bound values in
// step.
QString stocktakingLinesSql(const QString& warehouse, const QString& goodsId,
                            const QString& goodsCode, db::Params* params, const QString& number) {
    QString sql = "SELECT " + kLineColumns + " FROM stalk WHERE stalk_id = :sid";
    params->clear();
    params->insert("sid", number.trimmed());
    if (!warehouse.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND stalk_warehouse = :wh");
        params->insert("wh", warehouse.trimmed());
    }
    if (!goodsId.trimmed().isEmpty()) {
        // The pattern from likePrefix and the escape clause go together: a LIKE built from one
        // needs the other behind it.
        sql += QStringLiteral(" AND stalk_gid LIKE :gid") + db::kLikeEscape;
        params->insert("gid", db::likePrefix(goodsId.trimmed()));
    }
    if (!goodsCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND stalk_code LIKE :code") + db::kLikeEscape;
        params->insert("code", db::likePrefix(goodsCode.trimmed()));
    }
    // The line id gives a fixed order, so rows keep their relative places when a filter is set or
    // cleared.
    return sql + QStringLiteral(" ORDER BY id");
}

QString countedProblem(const QString& text) {
    // A count carries no sign: "+5" or "-0" is a slip, not a count.
    const std::optional<Money> m = unsignedFigure(text);
    // Blank text, text that is no number and a number below 0 share one message. "0" passes, as
    // goods may be missing altogether.
    if (text.trimmed().isEmpty() || !m || m->units() < 0)
        return QStringLiteral("盘点数量必须是0或大于0的数字！");
    return {};
}

// The text is checked before the unit of work opens, the saved state inside it. Only stalk_num2
// changes here: the line's mark stays as it was until computeStocktaking sets it again.
QString setCounted(db::Db& db, qint64 lineId, const QString& text) {
    if (QString p = countedProblem(text); !p.isEmpty())
        return p;
    return db::unitOfWork(db, [&]() -> QString {
        if (QString p = lineProblem(db, lineId); !p.isEmpty())
            return p;
        db.execAffected(QStringLiteral("UPDATE new_stalk SET stalk_num2 = :n WHERE id = :id"),
                        {{"n", Money::fromString(text).toVariant()}, {"id", lineId}});
        return QString();
    });
}

QString markProblem(const QString& mark) {
    const QString m = mark.trimmed();
    if (m != QStringLiteral("盈") && m != QStringLiteral("亏") && m != QStringLiteral("平"))
        return QStringLiteral("盈亏只能是“盈”、“亏”或“平”！");
    return {};
}

// A mark typed here is not held against the quantities, and the next computeStocktaking replaces
// it with the one they give.
QString setMark(db::Db& db, qint64 lineId, const QString& mark) {
    if (QString p = markProblem(mark); !p.isEmpty())
        return p;
    const QString m = mark.trimmed();
    return db::unitOfWork(db, [&]() -> QString {
        if (QString p = lineProblem(db, lineId); !p.isEmpty())
            return p;
        db.execAffected(QStringLiteral("UPDATE new_stalk SET stalk_ky = :m WHERE id = :id"),
                        {{"m", m}, {"id", lineId}});
        return QString();
    });
}

// Works in two passes: the loop checks and sums all lines, then one statement marks them. A
// refusal therefore leaves before the first write. The number is matched as given, so pass it
// trimmed.
CountResult computeStocktaking(db::Db& db, const QString& number) {
    return db::unitOfWork(db, [&] {
        CountResult r;
        const QList<QVariantMap> lines =
            db.select(QStringLiteral("SELECT stalk_num1, stalk_num2, stalk_sale FROM new_stalk "
                                     "WHERE stalk_id = :sid"),
                      {{"sid", number}});
        for (const QVariantMap& l : lines) {
            if (l.value("stalk_num2").isNull() ||
                l.value("stalk_num2").toString().trimmed().isEmpty()) {
                // The amount may already hold part of the sum at this point, so it counts only
                // when done is true.
                r.problem = QStringLiteral("对不起，盘点数量必须填写！");
                return r;
            }
            const Money d = Money::fromVariant(l.value("stalk_num2")) -
                            Money::fromVariant(l.value("stalk_num1"));
            // A book quantity of 10, a count of 8 and a sale price of 5 add -10 to the amount.
            r.amount += Money::fromVariant(l.value("stalk_sale")).times(d.toDouble());
        }
        // A line without a book quantity is compared with 0, so a count of 3 gives "盈". The
        // counted side needs no such default, because the loop above has refused empty counts.
        db.exec(
            QStringLiteral("UPDATE new_stalk SET stalk_ky = CASE WHEN stalk_num2 > "
                           "COALESCE(stalk_num1, 0) THEN '盈' WHEN stalk_num2 < "
                           "COALESCE(stalk_num1, 0) THEN '亏' ELSE '平' END WHERE stalk_id = :sid"),
            {{"sid", number}});
        r.done = true;
        return r;
    });
}

// The amount is taken from the caller and not worked out again, so computeStocktaking has to run
// first, after the last change to a count. Only its sign is kept, as the header's mark.
void saveStocktaking(db::Db& db, const QString& number, const QDate& date, const QString& per,
                     const QString& examper, const QString& operatorName, const Money& amount) {
    db::unitOfWork(db, [&] {
        // Thrown rather than returned, so a wrong date ends the unit of work and reaches the
        // caller the same way as a refusal by the database.
        if (const QString p = stocktakingDateProblem(db, number, date); !p.isEmpty())
            throw db::DbError(p);
        const QString person = personid(db, per, examper, QString(), operatorName);
        // The header keeps the snapshot's mark from its lines.
        const QVariant mark =
            db.scalar(QStringLiteral("SELECT MAX(stalk_mark) FROM new_stalk WHERE stalk_id = :n"),
                      {{"n", number.trimmed()}});
        // From this row on, setCounted, setMark and discardStocktaking leave the lines alone.
        // Lines without a snapshot mark give the header a typed null, which
        // adoptionCountsItsWholeDay later looks for.
        db.insert(QStringLiteral("new_stalking"),
                  {{"stalk_id", number.trimmed()},
                   {"stalk_date", dateValue(date)},
                   {"stalk_ky", stocktakingMark(amount)},
                   {"stalk_per", person},
                   {"stalk_mark", mark.isNull() ? QVariant(QMetaType::fromType<qlonglong>())
                                                : QVariant(mark.toLongLong())}});
    });
}

// A blank number and a saved stocktaking both answer false, so true means there are lines that
// discardStocktaking would delete.
bool hasUnsavedLines(db::Db& db, const QString& number) {
    if (number.trimmed().isEmpty() || headerExists(db, number.trimmed()))
        return false;
    return db.exists(QStringLiteral("SELECT 1 FROM new_stalk WHERE stalk_id = :n"),
                     {{"n", number.trimmed()}});
}

void discardStocktaking(db::Db& db, const QString& number) {
    db::unitOfWork(db, [&] {
        // Checked inside the unit of work: a stocktaking that has been saved keeps its lines, and
        // the call ends without a message.
        if (headerExists(db, number.trimmed()))
            return;
        db.exec(QStringLiteral("DELETE FROM new_stalk WHERE stalk_id = :n"),
                {{"n", number.trimmed()}});
    });
}

// ---- the stocktaking list ----

QString stocktakingListSql() {
    return QStringLiteral("SELECT * FROM stalking ORDER BY stalk_id");
}

QString stocktakingQuerySql(const QString& number, const QDate& from, const QDate& to,
                            db::Params* params) {
    QString sql =
        QStringLiteral("SELECT * FROM stalking WHERE stalk_date >= :d1 AND stalk_date <= :d2");
    params->clear();
    // Both ends are bound as year-month-day text, which sorts in the order of the days.
    params->insert("d1", from.toString(QStringLiteral("yyyy-MM-dd")));
    params->insert("d2", to.toString(QStringLiteral("yyyy-MM-dd")));
    if (!number.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND stalk_id = :sid");
        params->insert("sid", number.trimmed());
    }
    return sql + QStringLiteral(" ORDER BY stalk_id");
}

QString stocktakingItemsSql() {
    // The id settles the order of lines with the same goods number, such as one item in two
    // warehouses. The caller binds :sid.
    return "SELECT " + kLineColumns + " FROM stalk WHERE stalk_id = :sid ORDER BY stalk_gid, id";
}

// The list is built once and handed out by reference. Its order is the order of the printed
// columns.
const QList<PrintColumn>& stocktakingPrintColumns() {
    static const QList<PrintColumn> c = {
        {"货品编号", "stalk_gid"},  {"货品名称", "stalk_name"}, {"种类", "stalk_kind"},
        {"品牌", "stalk_brand"},    {"规格", "stalk_stand"},    {"单位", "stalk_unit"},
        {"帐面数量", "stalk_num1"}, {"盘点数量", "stalk_num2"}, {"盈亏", "stalk_ky"},
        {"盈亏数量", "stalk_kyc"},  {"盈亏金额", "sale3"},      {"仓库", "stalk_warehouse"}};
    return c;
}

print::Grid stocktakingPrintout(const QList<QVariantMap>& lines) {
    print::Grid g;
    g.titleLines = {kStocktakingPrintTitle};
    g.landscape = true;
    g.titleFamily = g.bodyFamily = QStringLiteral("宋体");
    // Points of the printout in the grid's pixels of 96 to the inch.
    g.titlePixels = 14 * print::kPagePixelDpi / 72.0;
    // At 96 pixels to the inch, 12 points come to 16 pixels and the title's 14 points to about
    // 18.67.
    g.bodyPixels = 12 * print::kPagePixelDpi / 72.0;
    for (const PrintColumn& c : stocktakingPrintColumns())
        g.headers << c.heading;
    // Quantities and amounts print in their shortest form, whatever text
    // the engine gives them.
    static const QStringList numbers = {"stalk_num1", "stalk_num2", "stalk_kyc", "sale3"};
    for (const QVariantMap& line : lines) {
        QStringList row;
        // Rows walk the same column list as the headings, so each cell stands under its own
        // heading.
        for (const PrintColumn& c : stocktakingPrintColumns()) {
            const QVariant v = line.value(c.field);
            bool ok = false;
            const Money m = Money::fromVariant(v, &ok);
            // Only the listed quantity and amount fields are printed as numbers. A goods number
            // such as "007" also reads as one, but keeps its zeros because its field is not in the
            // list.
            row << (numbers.contains(c.field) && ok && !v.isNull() ? shortestText(m)
                                                                   : db::displayText(v).trimmed());
        }
        g.rows << row;
    }
    return g;
}

// `keep` must be the number exactly as stored, or its own mark is cleared too. The stock is not
// rebuilt here: that is left to the caller, in the same unit of work.
void clearOtherBases(db::Db& db, const QString& keep) {
    db.exec(
        QStringLiteral("UPDATE new_stalking SET cg = '' WHERE TRIM(cg) = '*' AND stalk_id <> :n"),
        {{"n", keep}});
}

bool adoptionCountsItsWholeDay(db::Db& db, const QString& number) {
    const QList<QVariantMap> h =
        db.select(QStringLiteral("SELECT stalk_id, stalk_date, stalk_mark FROM new_stalking WHERE "
                                 "TRIM(stalk_id) = :n"),
                  {{"n", number.trimmed()}});
    // A header with a snapshot mark can tell earlier movements from later ones on its day, so the
    // question does not arise. An unknown number also answers false.
    if (h.isEmpty() || !h.first().value("stalk_mark").isNull() ||
        h.first().value("stalk_id").toString().trimmed() == kOpening)
        return false;
    // Cuts off a time of day if the stored date has one.
    const QString day = h.first().value("stalk_date").toString().left(10);
    if (day.isEmpty())
        return false;
    // The documents that move stock, dated on that day (a bill by its date
    // and time, the others by the day).
    static const char* const dated[][2] = {{"new_instore", "instore_date"},
                                           {"new_sreject", "sreject_date"},
                                           {"new_wholesale", "wholesale_date"},
                                           {"new_preject", "preject_date"},
                                           {"new_damage", "damage_date"},
                                           {"new_prepare", "prepare_date"},
                                           {"new_yreject", "yreject_date"},
                                           {"new_allcate", "allcate_date"},
                                           {"new_get", "get_date"},
                                           {"new_give", "goods_date"},
                                           {"tbl_salevou", "saledate"},
                                           {"tbl_consume", "saledate"}};
    // One EXISTS per table, joined with OR, so a single movement in one of them is enough. The
    // range runs from the day up to, but not including, the next one, which takes in both a bare
    // date and a bill at 23:59.
    QStringList any;
    for (const auto& d : dated)
        any << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 >= :d AND %2 < :next)")
                   .arg(QLatin1String(d[0]), QLatin1String(d[1]));
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    return db.exists(
        QStringLiteral("SELECT 1 WHERE ") + any.join(QStringLiteral(" OR ")),
        {{"d", day}, {"next", date.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}});
}

bool adoptStocktaking(db::Db& db, const QString& number) {
    return db::unitOfWork(db, [&] {
        const QString n = number.trimmed();
        // Found by its trimmed number but used below as stored, because the update and
        // clearOtherBases compare it exactly.
        const QVariant id =
            db.scalar(QStringLiteral("SELECT stalk_id FROM new_stalking WHERE TRIM(stalk_id) = :n"),
                      {{"n", n}});
        if (!id.isValid())
            return false;
        db.exec(QStringLiteral("UPDATE new_stalking SET cg = '*' WHERE stalk_id = :n"),
                {{"n", id.toString()}});
        // Until this has run, two headers may carry "*". The unit of work keeps that state from
        // being left behind, and the rebuild comes last so that it finds one base.
        clearOtherBases(db, id.toString());
        stock::rebuild(db);
        return true;
    });
}

StocktakingDelete deleteStocktaking(db::Db& db, const QString& number) {
    const QString n = number.trimmed();
    // Refused before the database is asked, so the answer is the same whether or not an opening
    // header exists.
    if (n == kOpening)
        return StocktakingDelete::Opening;
    return db::unitOfWork(db, [&] {
        const QList<QVariantMap> h = db.select(
            QStringLiteral("SELECT cg FROM new_stalking WHERE stalk_id = :n"), {{"n", n}});
        // Lines that have no header yet are not touched here: discardStocktaking removes those.
        if (h.isEmpty())
            return StocktakingDelete::Missing;
        // Read before the delete, since the header that tells it is gone afterwards.
        const bool base = h.first().value("cg").toString().trimmed() == QStringLiteral("*");
        db.execAffected(QStringLiteral("DELETE FROM new_stalking WHERE stalk_id = :n"), {{"n", n}});
        db.exec(QStringLiteral("DELETE FROM new_stalk WHERE stalk_id = :n"), {{"n", n}});
        // Runs after both deletes, so the stock is made again without this stocktaking. Deleting
        // one that is not the base leaves the stock as it is.
        if (base)
            stock::rebuild(db);
        return StocktakingDelete::Deleted;
    });
}

} // namespace stockroom
