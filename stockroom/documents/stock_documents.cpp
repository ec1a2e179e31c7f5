#include "stockroom/documents/stock_documents.h"

#include "common/base/numbers.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {

bool isEntryKind(int kind) {
    switch (kind) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

bool picksFromCatalogue(int kind) {
    return kind == 1 || kind == 3 || kind == 9;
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
    const bool byShare = kind == 4 || kind == 5 || kind == 7;
    for (const QVariantMap& l : lines) {
        ++t.lines;
        const Money q = moneyOf(l.value("goods_num"));
        t.quantity += q;
        const Money price = moneyOf(l.value(byShare ? "goods_share" : "goods_price"));
        t.amount += price.times(q.toDouble());
    }
    return t;
}

QString totalText(const Money& m) {
    return text::floatToStr(m.toDouble());
}

QString quantityTitle(int kind) {
    switch (kind) {
    case 1:
    case 13:
        return QStringLiteral("采购数量");
    case 3:
        return QStringLiteral("入库数量");
    case 4:
        return QStringLiteral("返商数量");
    case 5:
        return QStringLiteral("批发数量");
    case 7:
        return QStringLiteral("报损数量");
    case 8:
        return QStringLiteral("预售数量");
    case 9:
        return QStringLiteral("返库数量");
    case 12:
        return QStringLiteral("请领数量");
    default:
        return QStringLiteral("数量");
    }
}

QStringList editableColumns(int kind) {
    switch (kind) {
    case 1:
        return {"goods_num", "warehouse"};
    case 3:
    case 9:
        return {"goods_num", "goods_date", "goods_yxdate", "warehouse"};
    case 4:
    case 5:
    case 7:
        return {"goods_num", "goods_share"};
    case 13:
        return {"goods_num", "goods_yxdate"};
    case 8:
    case 12:
        return {"goods_num"};
    default:
        return {};
    }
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
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantMap& l = lines[i];
        r.endRow = i;
        auto stop = [&](int msgkind, const QString& text) {
            r.passed = false;
            r.issues.append({i, msgkind, text});
        };
        if (!readsAsNumber(l.value("goods_num"))) {
            stop(2,
                 QStringLiteral("对不起,[") + quantityTitle(kind) + QStringLiteral("]输入非法！"));
            return r;
        }
        switch (kind) {
        case 1:
            if (textOf(l.value("warehouse")).isEmpty()) {
                stop(1, noWarehouse);
                return r;
            }
            break;
        case 3:
        case 9:
        case 13:
            if (!parseDate(textOf(l.value("goods_date"))).isValid()) {
                stop(2, QStringLiteral("对不起，[生产日期]非法！"));
                return r;
            }
            if (!parseDate(textOf(l.value("goods_yxdate"))).isValid()) {
                stop(2, QStringLiteral("对不起，[有效日期]非法！"));
                return r;
            }
            if (textOf(l.value("warehouse")).isEmpty()) {
                stop(1, noWarehouse);
                return r;
            }
            break;
        case 4:
        case 5:
        case 7:
            // A bad price is reported and the check goes on with the next line.
            if (!readsAsNumber(l.value("goods_share"))) {
                const QString title = kind == 4   ? QStringLiteral("返商价格")
                                      : kind == 5 ? QStringLiteral("批发价格")
                                                  : QStringLiteral("报损价格");
                r.passed = false;
                r.issues.append(
                    {i, 2, QStringLiteral("对不起，[") + title + QStringLiteral("]非法！")});
            }
            break;
        default:
            break;
        }
    }
    return r;
}

void updateLine(db::Db& db, int kind, const QString& number, const QString& goodsId,
                const QString& column, const QString& text) {
    if (!editableColumns(kind).contains(column))
        throw db::DbError(QStringLiteral("此列不能修改：") + column);
    QVariant value;
    const QString t = text.trimmed();
    if (column == "goods_num" || column == "goods_share") {
        if (t.isEmpty()) {
            value = QVariant(QMetaType::fromType<QString>());
        } else {
            bool ok = false;
            Money m = Money::fromString(t, &ok);
            if (!ok)
                throw db::DbError(QStringLiteral("new_goods.%1 不是有效的数字：%2").arg(column, t));
            value = m.toVariant();
        }
    } else if (column == "goods_date" || column == "goods_yxdate") {
        if (t.isEmpty()) {
            value = QVariant(QMetaType::fromType<QString>());
        } else {
            QDate d = parseDate(t);
            if (!d.isValid())
                throw db::DbError(QStringLiteral("new_goods.%1 不是有效的日期：%2").arg(column, t));
            value = dateValue(d);
        }
    } else {
        value = t;
    }
    db.update("new_goods", {{column, value}},
              "voucher_kind = :k AND voucher_id = :vid AND goods_id = :g",
              {{"k", counterKind(kind)}, {"vid", number}, {"g", goodsId}});
}

void deleteLine(db::Db& db, int kind, const QString& number, const QString& goodsId) {
    db.exec(QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid "
                           "AND goods_id = :g"),
            {{"k", counterKind(kind)}, {"vid", number}, {"g", goodsId}});
}

void clearLines(db::Db& db, int kind, const QString& number) {
    const KindTables t = kindTables(kind);
    // The lines of a document whose header exists belong to that document.
    if (!t.table.isEmpty() &&
        db.exists("SELECT 1 FROM " + t.table + " WHERE " + t.idColumn + " = :vid",
                  {{"vid", number}}))
        return;
    db.exec(QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid"),
            {{"k", counterKind(kind)}, {"vid", number}});
}

QString openOrderSupplier(db::Db& db, const QString& orderNumber) {
    QVariant v =
        db.scalar(QStringLiteral("SELECT COALESCE(purchase_gustomer, '') FROM new_purchase p "
                                 "WHERE purchase_id = :id AND NOT EXISTS (SELECT 1 FROM "
                                 "new_instore i WHERE i.purchase_id = p.purchase_id)"),
                  {{"id", orderNumber.trimmed()}});
    return v.isValid() ? v.toString().trimmed() : QString();
}

int copyPurchaseOrder(db::Db& db, const QString& orderNumber, const QString& number) {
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
        g.goods_place = l.value("goods_place").toString();
        g.warehouse = textOf(l.value("warehouse"));
        if (g.save(db) != "1")
            throw db::DbError(g.lastError());
        ++copied;
    }
    return copied;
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
        db.exec(QStringLiteral("UPDATE tbl_goodsys SET ynvolid = '否' WHERE TRIM(goodsid) = :g AND "
                               "ynvolid = '是'"),
                {{"g", goods}});
        const QString ysid = takevouid(db, 88);
        if (ysid == "0")
            throw db::DbError(
                QStringLiteral("预售记录编号（88）无法生成，请在【单据编号】中设置！"));
        db.insert("tbl_goodsys", {{"ysid", ysid},
                                  {"goodsid", l.value("goods_id")},
                                  {"goodsname", l.value("goods_name")},
                                  {"goodscode", l.value("goods_code")},
                                  {"goodsnum", l.value("goods_num")},
                                  {"ysdate", dateValue(date)},
                                  {"ynvolid", QStringLiteral("是")}});
    }
}

SaveOutcome saveDocument(db::Db& db, int kind, const QString& number, const QDate& presaleDate,
                         const std::function<QString(db::Db&, QString* error)>& writeHeader) {
    SaveOutcome out;
    try {
        db::Transaction tx(db);
        QString error;
        if (writeHeader(db, &error) != "1") {
            out.error = error;
            return out; // rolled back by the guard
        }
        if (kind == 8)
            writePresaleRecords(db, number, presaleDate);
        const QString next = takevouid(db, kind);
        if (next == "0") {
            out.error = QStringLiteral("单据编号无法生成，请在【单据编号】中设置！");
            return out;
        }
        tx.commit();
        out.saved = true;
        out.nextNumber = next;
    } catch (const db::DbError& e) {
        out.saved = false;
        out.error = e.message();
    }
    return out;
}

} // namespace stockroom
