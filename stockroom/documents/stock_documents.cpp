// The rules of stock document entry, on the table of document kinds.
#include "stockroom/documents/stock_documents.h"

#include <algorithm>

#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/copied_source.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/held_numbers.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {

bool isEntryKind(int kind) {
    const DocumentKind* k = documentKind(kind);
    return k && k->entry();
}

bool picksFromCatalogue(int kind) {
    const DocumentKind* k = documentKind(kind);
    return k && k->picksFromCatalogue;
}

QList<QVariantMap> documentLines(db::Db& db, int kind, const QString& number) {
    return db.select(vougridsql(kind), {{"vid", number}});
}

bool documentHasLines(db::Db& db, int kind, const QString& number) {
    return db.exists(
        QStringLiteral("SELECT 1 FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid"),
        {{"k", counterKind(kind)}, {"vid", number}});
}

namespace {
Money moneyOf(const QVariant& v) {
    return v.isNull() ? Money() : Money::fromVariant(v);
}
} // namespace

Totals documentTotals(int kind, const QList<QVariantMap>& lines) {
    Totals t;
    const DocumentKind* k = documentKind(kind);
    const QString priceColumn = k ? k->amountPrice : QStringLiteral("goods_price");
    for (const QVariantMap& l : lines) {
        ++t.lines;
        const Money q = moneyOf(l.value("goods_num"));
        t.quantity += q;
        const Money price = moneyOf(l.value(priceColumn));
        t.amount += price.times(q.toDouble());
    }
    return t;
}

QString totalText(const Money& m) {
    return text::floatToStr(m.toDouble());
}

QString quantityTitle(int kind) {
    const DocumentKind* k = documentKind(kind);
    return k ? k->quantityTitle : QStringLiteral("数量");
}

QStringList editableColumns(int kind) {
    const DocumentKind* k = documentKind(kind);
    return k ? k->editable : QStringList();
}

QString cellRefusal(const QString& title) {
    return QStringLiteral("对不起，[") + title + QStringLiteral("]输入非法！");
}

QString lineColumnTitle(int kind, const QString& column) {
    static const QHash<QString, QString> common{
        {"goods_id", "货品编号"},    {"goods_name", "货品名称"}, {"goods_kind", "货品类别"},
        {"goods_brand", "货品品牌"}, {"goods_unit", "单位"},     {"goods_stand", "规格"}};
    const DocumentKind* k = documentKind(kind);
    if (k && k->entry()) {
        if (column == "goods_num")
            return k->quantityTitle;
        if (k->gridTitles.contains(column))
            return k->gridTitles.value(column);
    }
    return common.value(column, column);
}

QString lineValueProblem(int kind, const QString& column, const QString& text) {
    // A cell emptied is stored empty: the check before the save names it.
    const QString t = text.trimmed();
    bool ok = true;
    if (t.isEmpty())
        return {};
    if (column == "goods_num" || column == "goods_share")
        ok = unsignedFigure(t).has_value();
    else if (column == "goods_date" || column == "goods_yxdate")
        ok = parseDate(t).isValid();
    if (ok)
        return {};
    return cellRefusal(lineColumnTitle(kind, column));
}

namespace {
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}
bool readsAsNumber(const QVariant& v) {
    bool ok = false;
    text::strToFloat(textOf(v), &ok);
    return ok;
}
} // namespace

CheckResult checkLines(int kind, const QList<QVariantMap>& lines) {
    CheckResult r;
    if (lines.isEmpty()) {
        r.passed = false;
        r.issues.append({-1, 2, QStringLiteral("没有明细数据，不能保存！")});
        return r;
    }
    const QString noWarehouse = QStringLiteral("对不起，[仓库名称]不能为空！");
    const DocumentKind* k = documentKind(kind);
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantMap& l = lines[i];
        r.endRow = i;
        auto stop = [&](int msgkind, const QString& text, const QString& column) {
            r.passed = false;
            r.issues.append({i, msgkind, text, column});
        };
        if (!readsAsNumber(l.value("goods_num"))) {
            stop(2,
                 QStringLiteral("对不起,[") + quantityTitle(kind) + QStringLiteral("]输入非法！"),
                 QStringLiteral("goods_num"));
            return r;
        }
        if (!k)
            continue;
        if (k->lineDates) {
            if (!parseDate(textOf(l.value("goods_date"))).isValid()) {
                stop(2, QStringLiteral("对不起，[生产日期]非法！"), QStringLiteral("goods_date"));
                return r;
            }
            if (!parseDate(textOf(l.value("goods_yxdate"))).isValid()) {
                stop(2, QStringLiteral("对不起，[有效日期]非法！"), QStringLiteral("goods_yxdate"));
                return r;
            }
        }
        if (k->lineWarehouse && textOf(l.value("warehouse")).isEmpty()) {
            stop(1, noWarehouse, QStringLiteral("warehouse"));
            return r;
        }
        // A bad price is reported and the check goes on with the next line.
        if (!k->sharePriceTitle.isEmpty() && !readsAsNumber(l.value("goods_share")))
            stop(2, QStringLiteral("对不起，[") + k->sharePriceTitle + QStringLiteral("]非法！"),
                 QStringLiteral("goods_share"));
    }
    return r;
}

namespace {

// The lines of a saved document count in the stock as they stand: changing
// one behind its header would leave the kept balance saying otherwise. So an
// edit or delete of a line takes only lines whose document has no header
// (the terms, in one statement with the write, over the lines' own columns).
QString unsavedDocument(int kind) {
    const DocumentKind* k = documentKind(kind);
    if (!k || k->table.isEmpty())
        return {};
    return " AND NOT EXISTS (SELECT 1 FROM " + k->table + " h WHERE h." + k->idColumn + " = :vid)";
}

// Why a line's edit or delete touched nothing.
QString lineRefused(db::Db& db, int kind, const QString& number, const QString& what) {
    if (documentExists(db, kind, number))
        return QStringLiteral("单据【%1】已保存，明细不能再%2！").arg(number.trimmed(), what);
    return QStringLiteral("此明细已不存在，请刷新！");
}

} // namespace

void updateLine(db::Db& db, int kind, const QString& number, const QString& goodsId,
                const QString& column, const QString& text) {
    if (!editableColumns(kind).contains(column))
        throw db::DbError(QStringLiteral("此列不能修改：") + column);
    if (const QString problem = lineValueProblem(kind, column, text); !problem.isEmpty())
        throw db::DbError(problem);
    const QString t = text.trimmed();
    const bool isNumber = column == "goods_num" || column == "goods_share";
    const bool isDate = column == "goods_date" || column == "goods_yxdate";
    QVariant value = t;
    if ((isNumber || isDate) && t.isEmpty())
        value = QVariant(QMetaType::fromType<QString>());
    else if (isNumber)
        value = Money::fromString(t).toVariant();
    else if (isDate)
        value = dateValue(parseDate(t));
    // A line another window deleted meanwhile is said, not silently passed over.
    if (db.update("new_goods", {{column, value}},
                  "voucher_kind = :k AND voucher_id = :vid AND goods_id = :g" +
                      unsavedDocument(kind),
                  {{"k", counterKind(kind)}, {"vid", number}, {"g", goodsId}}) != 1)
        throw db::DbError(lineRefused(db, kind, number, QStringLiteral("修改")));
}

void deleteLine(db::Db& db, int kind, const QString& number, const QString& goodsId) {
    if (db.execAffected(
            QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid "
                           "AND goods_id = :g") +
                unsavedDocument(kind),
            {{"k", counterKind(kind)}, {"vid", number}, {"g", goodsId}}) != 1)
        throw db::DbError(lineRefused(db, kind, number, QStringLiteral("删除")));
    forgetSourceOfEmptyNumber(db, kind, number);
}

void clearLines(db::Db& db, int kind, const QString& number) {
    // The lines of a document whose header exists belong to that document.
    if (documentExists(db, kind, number))
        return;
    db.exec(QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid"),
            {{"k", counterKind(kind)}, {"vid", number}});
    forgetSourceOfEmptyNumber(db, kind, number);
}

QString openOrderSupplier(db::Db& db, const QString& orderNumber) {
    QVariant v =
        db.scalar(QStringLiteral("SELECT COALESCE(purchase_gustomer, '') FROM new_purchase p "
                                 "WHERE purchase_id = :id AND NOT EXISTS (SELECT 1 FROM "
                                 "new_instore i WHERE i.purchase_id = p.purchase_id) AND NOT "
                                 "EXISTS (SELECT 1 FROM new_reject r WHERE r.purchase_id = "
                                 "p.purchase_id)"),
                  {{"id", orderNumber.trimmed()}});
    return v.isValid() ? v.toString().trimmed() : QString();
}

QString orderReceipt(db::Db& db, const QString& orderNumber) {
    const QVariant v = db.scalar(
        QStringLiteral("SELECT instore_id FROM new_instore WHERE purchase_id = :id ORDER BY "
                       "instore_id LIMIT 1"),
        {{"id", orderNumber.trimmed()}});
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

QString orderReceivedMessage(const QString& orderNumber, const QString& receipt) {
    return QStringLiteral("采购单【%1】已由入库单【%2】入库，不能再次入库！")
        .arg(orderNumber.trimmed(), receipt);
}

bool isOpenOrder(db::Db& db, const QString& orderNumber) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_purchase p WHERE purchase_id = :id AND NOT "
                                    "EXISTS (SELECT 1 FROM new_instore i WHERE i.purchase_id = "
                                    "p.purchase_id) AND NOT EXISTS (SELECT 1 FROM new_reject r "
                                    "WHERE r.purchase_id = p.purchase_id)"),
                     {{"id", orderNumber.trimmed()}});
}

QString openOrdersSql(bool due) {
    // An order a return closed is carried on by its re-issue ("…新").
    // A re-issue without lines (everything returned) has nothing to arrive.
    QString sql = QStringLiteral(
        "select * from purchase p where not exists (select 1 from new_instore i where "
        "i.purchase_id = p.purchase_id) and not exists (select 1 from new_reject r where "
        "r.purchase_id = p.purchase_id) and exists (select 1 from new_goods g where "
        "g.voucher_kind = '1' and g.voucher_id = p.purchase_id)");
    if (due)
        sql += QStringLiteral(" and purchase_yon = '是' and purchase_ydate >= :today");
    return sql + QStringLiteral(" order by purchase_id");
}

namespace {

// The order's lines not in the receipt yet, copied under the receipt's
// number, with the order line's dates. As on a receipt typed by hand, a line
// without a production date is made today and one without an expiry keeps it
// empty until the user gives the batch's own (the save asks for it): an
// order says nothing of when the goods that come in will expire.
int copyOrderLines(db::Db& db, const QString& orderNumber, const QString& number,
                   const QDate& today) {
    // Only an open order is copied: a received one is received, a returned
    // one is carried on by its re-issue.
    if (!isOpenOrder(db, orderNumber))
        return 0;
    requireOrderLinesOnly(db, orderNumber, number);
    const auto lines = db.select(
        QStringLiteral(
            "SELECT goods_id, goods_code, goods_name, goods_kind, goods_brand, goods_unit, "
            "goods_stand, goods_num, goods_price, goods_date, goods_yxdate, goods_place, "
            "warehouse FROM new_goods o WHERE voucher_kind = '1' AND voucher_id = :id "
            "AND NOT EXISTS (SELECT 1 FROM new_goods r WHERE r.voucher_kind = '3' AND "
            "r.voucher_id = :vid AND r.goods_id = o.goods_id) ORDER BY id"),
        {{"id", orderNumber.trimmed()}, {"vid", number}});
    int copied = 0;
    for (const QVariantMap& l : lines) {
        Tgoods g;
        g.voucher_id = number;
        g.voucher_kind = QStringLiteral("3");
        g.goods_id = l.value("goods_id").toString();
        g.goods_code = l.value("goods_code").toString();
        g.goods_name = l.value("goods_name").toString();
        g.goods_kind = l.value("goods_kind").toString();
        g.goods_brand = l.value("goods_brand").toString();
        g.goods_unit = l.value("goods_unit").toString();
        g.goods_stand = l.value("goods_stand").toString();
        g.goods_num = textOf(l.value("goods_num"));
        g.goods_price = textOf(l.value("goods_price"));
        g.goods_date = parseDate(textOf(l.value("goods_date")));
        g.goods_yxdate = parseDate(textOf(l.value("goods_yxdate")));
        if (!g.goods_date.isValid())
            g.goods_date = today;
        g.goods_place = l.value("goods_place").toString();
        g.warehouse = textOf(l.value("warehouse"));
        if (g.save(db) != "1")
            throw g.lastFailure();
        ++copied;
    }
    return copied;
}

} // namespace

int copyPurchaseOrder(db::Db& db, const QString& orderNumber, const QString& number,
                      const QDate& today) {
    return db::unitOfWork(db, [&] { return copyOrderLines(db, orderNumber, number, today); });
}

void requireOrderLinesOnly(db::Db& db, const QString& orderNumber, const QString& number) {
    QStringList goods;
    for (const QVariantMap& r : db.select(
             QStringLiteral("SELECT goods_id FROM new_goods r WHERE voucher_kind = '3' AND "
                            "voucher_id = :vid AND NOT EXISTS (SELECT 1 FROM new_goods o WHERE "
                            "o.voucher_kind = '1' AND o.voucher_id = :id AND o.goods_id = "
                            "r.goods_id) ORDER BY id"),
             {{"vid", number.trimmed()}, {"id", orderNumber.trimmed()}}))
        goods << r.value("goods_id").toString().trimmed();
    if (!goods.isEmpty())
        throw db::DbError(
            QStringLiteral("入库单【%1】中的货品【%2】不是采购单【%3】的货品，"
                           "不能随此采购单入库！")
                .arg(number.trimmed(), goods.join(QStringLiteral("、")), orderNumber.trimmed()));
}

void writePresaleRecords(db::Db& db, const QString& number, const QDate& date) {
    db.requireTransaction();
    const auto lines =
        db.select(QStringLiteral("SELECT goods_id, goods_name, goods_code, goods_num FROM "
                                 "new_goods WHERE voucher_kind = '8' AND voucher_id = :vid "
                                 "ORDER BY id"),
                  {{"vid", number}});
    for (const QVariantMap& l : lines) {
        const QString goods = l.value("goods_id").toString().trimmed();
        const QVariant closed =
            db.scalar(QStringLiteral("SELECT ysid FROM tbl_goodsys WHERE TRIM(goodsid) = :g AND "
                                     "ynvolid = '是'"),
                      {{"g", goods}});
        db.exec(QStringLiteral("UPDATE tbl_goodsys SET ynvolid = '否' WHERE TRIM(goodsid) = :g AND "
                               "ynvolid = '是'"),
                {{"g", goods}});
        const QString ysid = takevouid(db, 88);
        if (ysid == "0")
            throw db::DbError(
                QStringLiteral("预售记录编号（88）无法生成，请在【单据编号】中设置！"));
        db.insert("tbl_goodsys",
                  {{"ysid", ysid},
                   {"goodsid", l.value("goods_id")},
                   {"goodsname", l.value("goods_name")},
                   {"goodscode", l.value("goods_code")},
                   {"goodsnum", l.value("goods_num")},
                   {"ysdate", dateValue(date)},
                   {"ynvolid", QStringLiteral("是")},
                   {"prepare_id", number},
                   {"closed_ysid",
                    closed.isValid() ? closed : QVariant(QMetaType::fromType<QString>())}});
    }
}

bool presaleRecordsUsed(db::Db& db, const QString& number) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_goodsys y JOIN tbl_usegoods u ON u.ysid = "
                                    "y.ysid WHERE y.prepare_id = :n"),
                     {{"n", number.trimmed()}});
}

void removePresaleRecords(db::Db& db, const QString& number) {
    db.requireTransaction();
    const auto records = db.select(
        QStringLiteral("SELECT ysid, closed_ysid, ynvolid FROM tbl_goodsys WHERE prepare_id = :n "
                       "ORDER BY ysid DESC"),
        {{"n", number.trimmed()}});
    for (const QVariantMap& r : records) {
        const QString ysid = r.value("ysid").toString();
        const QVariant closed = r.value("closed_ysid");
        db.execAffected(QStringLiteral("DELETE FROM tbl_goodsys WHERE ysid = :y"), {{"y", ysid}});
        // A later record that closed this one now stands on the one before it.
        db.exec(QStringLiteral("UPDATE tbl_goodsys SET closed_ysid = :c WHERE closed_ysid = :y"),
                {{"c", closed.isNull() ? QVariant(QMetaType::fromType<QString>()) : closed},
                 {"y", ysid}});
        // The record this one closed is current again, as it was before the pre-sale.
        if (r.value("ynvolid").toString() == QStringLiteral("是") && !closed.isNull())
            db.exec(QStringLiteral("UPDATE tbl_goodsys SET ynvolid = '是' WHERE ysid = :c"),
                    {{"c", closed}});
    }
}

namespace {

// The value of a field as the caller gave it, as text (a date as 'yyyy-mm-dd').
QString rawText(const DocumentHeader& h, const HeaderField& f) {
    if (f.value == Value::Number)
        return h.number;
    const QVariant v = h.values.value(f.column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return v.isNull() ? QString() : v.toString();
}

QDate dateOf(const DocumentHeader& h, const QString& column) {
    const QVariant v = h.values.value(column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return parseDate(v.toString());
}

QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// The header row of a checked header: every stored field of the kind, the
// number and the person reference (made here, inside the caller's unit).
QVariantMap headerRow(db::Db& db, const DocumentKind& k, const DocumentHeader& h) {
    QVariantMap row;
    QString names[3];
    for (const HeaderField& f : k.fields) {
        const QString text = rawText(h, f);
        switch (f.value) {
        case Value::Number:
        case Value::Text:
            row.insert(f.column, text.trimmed());
            break;
        case Value::AsTyped:
            row.insert(f.column, text);
            break;
        case Value::Date:
            row.insert(f.column, dateValue(dateOf(h, f.column)));
            break;
        case Value::Money:
            row.insert(f.column, text.trimmed().isEmpty()
                                     ? nullText()
                                     : Money::fromString(text.trimmed()).toVariant());
            break;
        case Value::Handler:
            names[0] = text;
            break;
        case Value::Approver:
            names[1] = text;
            break;
        case Value::Storekeeper:
            names[2] = text;
            break;
        case Value::Fixed:
            row.insert(f.column, f.fixed);
            break;
        case Value::Shown:
            break;
        }
    }
    row.insert(k.personColumn, personid(db, names[0], names[1], names[2], h.operatorName));
    return row;
}

} // namespace

QString headerFieldName(const HeaderField& f) {
    if (!f.required.isEmpty())
        return f.required;
    QString c = f.caption;
    c.remove(QLatin1Char(' ')).remove(QStringLiteral("："));
    return c.isEmpty() ? f.column : c;
}

namespace {
// How the entry window names a receipt of an order.
CopiedSourceNames receiptSourceNames(const DocumentKind& k) {
    return {QStringLiteral("入库单"), QStringLiteral("采购单"),
            headerFieldName(*k.field("purchase_id")), QStringLiteral("...")};
}
} // namespace

QString validateHeader(const DocumentHeader& header) {
    const DocumentKind* k = documentKind(header.kind);
    if (!k)
        return QStringLiteral("没有此单据种类：") + QString::number(header.kind);
    QList<const HeaderField*> required;
    for (const HeaderField& f : k->fields)
        if (!f.required.isEmpty())
            required << &f;
    std::stable_sort(
        required.begin(), required.end(),
        [](const HeaderField* a, const HeaderField* b) { return a->check < b->check; });
    for (const HeaderField* f : required) {
        const QString t = rawText(header, *f);
        if (f->requiredAsTyped ? t.isEmpty() : t.trimmed().isEmpty())
            return QStringLiteral("对不起，【") + f->required + QStringLiteral("】不能为空！");
    }
    // A receipt books the order its header names: the lines it holds are that order's.
    if (k->fromOrder && header.linesFrom)
        if (const QString p = copiedSourceProblem(receiptSourceNames(*k), *header.linesFrom,
                                                  rawText(header, *k->field("purchase_id")));
            !p.isEmpty())
            return p;
    for (const HeaderField& f : k->fields) {
        const QString t = rawText(header, f).trimmed();
        if (t.isEmpty())
            continue;
        if (f.value == Value::Money) {
            bool ok = false;
            Money::fromString(t, &ok);
            if (!ok)
                return QStringLiteral("【%1】不是有效的金额：%2").arg(headerFieldName(f), t);
        } else if (f.value == Value::Date && !parseDate(t).isValid()) {
            return QStringLiteral("【%1】不是有效的日期：%2").arg(headerFieldName(f), t);
        }
    }
    const QString number = header.number.trimmed();
    if (number.isEmpty() || number == QStringLiteral("0"))
        return QStringLiteral("单据编号无法生成，请在【单据编号】中设置！");
    return {};
}

QString notSavedMessage(const SaveOutcome& out) {
    // A save that may have gone through is never told as not saved.
    if (out.errorKind == db::DbError::Kind::OutcomeUnknown)
        return out.error;
    return QStringLiteral("单据没有保存：") + out.error;
}

SaveOutcome saveDocument(db::Db& db, const DocumentHeader& header,
                         const std::function<void()>& alongside) {
    SaveOutcome out;
    out.error = validateHeader(header);
    if (!out.error.isEmpty())
        return out;
    const DocumentKind& k = *documentKind(header.kind);
    const QString number = header.number.trimmed();
    try {
        // The number's header stands while the workstation holds it no more: the save before
        // went through, its answer lost on the way. It is not saved twice.
        if (!header.workstation.isEmpty() && documentExists(db, header.kind, number) &&
            !numberHeld(db, header.kind, header.workstation, number)) {
            out.saved = out.savedBefore = true;
            return out;
        }
        db::unitOfWork(db, [&] {
            if (k.fromOrder) {
                // The order's row is held until the commit, so that two
                // workstations cannot both receive it.
                const QString order = rawText(header, *k.field("purchase_id")).trimmed();
                // An order deleted meanwhile is gone once its row is ours.
                if (db.select("SELECT purchase_id FROM new_purchase WHERE purchase_id = :id" +
                                  db.dialect().forUpdate(),
                              {{"id", order}})
                        .isEmpty())
                    throw db::DbError(QStringLiteral("没有此采购单号 或者 此采购单已经入库！"));
                const QString receipt = orderReceipt(db, order);
                if (!receipt.isEmpty())
                    throw db::DbError(orderReceivedMessage(order, receipt));
                if (db.exists(QStringLiteral("SELECT 1 FROM new_reject WHERE purchase_id = :id"),
                              {{"id", order}}))
                    throw db::DbError(
                        QStringLiteral("此采购单已退过货，请对【%1新】入库！").arg(order));
            }
            if (alongside)
                alongside();
            db.insert(k.table, headerRow(db, k, header));
            releaseSavedNumber(db, header.kind, header.number);
            // The header makes the lines written as they were picked count.
            stock::applyDocument(db, k.lineKind, header.number.trimmed(), 1);
            if (!k.presaleDateColumn.isEmpty())
                writePresaleRecords(db, header.number.trimmed(),
                                    dateOf(header, k.presaleDateColumn));
        });
        out.saved = true;
    } catch (const db::DbError& e) {
        out.error = e.kind() == db::DbError::Kind::OutcomeUnknown
                        ? db::outcomeUnknownText(QStringLiteral("单据 %1").arg(number),
                                                 QStringLiteral("保存"))
                        : e.message();
        out.errorKind = e.kind();
    }
    return out;
}

namespace {

// After wholesale `number` is deleted: the first re-issue after it in its
// chain ("…新", "…新新", ...) that exists, when no number before `number` in
// the chain exists either (so that re-issue starts to count); else empty.
QString nextReissueStanding(db::Db& db, const QString& number) {
    const QString chain =
        QStringLiteral("RTRIM(wholesale_id, '新') = RTRIM(CAST(:n AS VARCHAR(40)), '新')");
    if (db.exists(
            QStringLiteral("SELECT 1 FROM new_wholesale WHERE wholesale_id >= "
                           "RTRIM(CAST(:n AS VARCHAR(40)), '新') AND wholesale_id < :n AND ") +
                chain,
            {{"n", number}}))
        return {};
    const QVariant next = db.scalar(
        QStringLiteral("SELECT wholesale_id FROM new_wholesale WHERE wholesale_id > :n AND "
                       "wholesale_id LIKE '%新' AND ") +
            chain + QStringLiteral(" ORDER BY LENGTH(wholesale_id) LIMIT 1"),
        {{"n", number}});
    return next.isValid() && !next.isNull() ? next.toString() : QString();
}

} // namespace

void removeDocument(db::Db& db, int kind, const QString& number) {
    const DocumentKind* k = documentKind(kind);
    if (!k)
        throw db::DbError(QStringLiteral("没有此单据种类：") + QString::number(kind));
    const QString n = number.trimmed();
    // The header and the lines of one document go together.
    db::unitOfWork(db, [&] {
        // The lines stop counting while header and lines still exist.
        stock::applyDocument(db, k->lineKind, n, -1);
        if (db.execAffected("DELETE FROM " + k->table + " WHERE " + k->idColumn + " = :id",
                            {{"id", n}}) != 1)
            throw db::DbError(QStringLiteral("单据【%1】不存在，没有删除！").arg(n));
        db.exec(
            QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :id"),
            {{"k", k->lineKind}, {"id", n}});
        // A wholesale's re-issue ("…新", written by a return against it) is
        // paper while the wholesale exists, its return deleted or not: the
        // goods went out once, with the wholesale; "…新新" is paper while
        // either of those exists, and so on down the chain. Once the last
        // number before it is gone the next re-issue stands for the goods it
        // kept, as saved when the deleted one was, so that under a count
        // taken since it moves nothing the count does not already hold.
        if (k->lineKind == QStringLiteral("5")) {
            const QString next = nextReissueStanding(db, n);
            if (!next.isEmpty()) {
                stock::markAsSavedWith(db, QStringLiteral("5"), next, QStringLiteral("5"), n);
                stock::applyDocument(db, QStringLiteral("5"), next, +1, stock::Saved::Before);
            }
        }
    });
}

bool documentExists(db::Db& db, int kind, const QString& number) {
    const DocumentKind* k = documentKind(kind);
    return k && db.exists("SELECT 1 FROM " + k->table + " WHERE " + k->idColumn + " = :vid",
                          {{"vid", number.trimmed()}});
}

QString documentNumber(db::Db& db, int kind, const QString& held) {
    // A number stays the window's until a header carries it: opening and
    // closing the window spends none.
    if (!held.isEmpty() && held != QStringLiteral("0") && !documentExists(db, kind, held))
        return held;
    return takevouid(db, kind);
}

} // namespace stockroom
