#include "stockroom/documents/share_class.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include "common/base/money.h"
#include "common/platform/clock.h"
#include "common/base/numbers.h"
#include "common/ui/messages.h"
#include "db/numbering.h"
#include "stockroom/app/TDataFrm.h"

namespace stockroom {

namespace {
int showKind(int kind, const QString& text) {
    switch (kind) {
    case 1:
        ui::Messages::info(kShowmsgTitle, text);
        return 0;
    case 2:
        ui::Messages::warning(kShowmsgTitle, text);
        return 0;
    case 3:
        ui::Messages::error(kShowmsgTitle, text);
        return 0;
    case 4:
        return ui::Messages::askYes(kShowmsgTitle, QStringLiteral("你确实想删除【") + text +
                                                       QStringLiteral("】吗？"))
                   ? 1
                   : 0;
    case 5:
        ui::Messages::error(kShowmsgTitle,
                            QStringLiteral("对不起，【") + text + QStringLiteral("】不能为空！"));
        return 0;
    default:
        return 0;
    }
}
} // namespace

int showmsg() {
    return DataFrm ? showKind(DataFrm->msgkind, DataFrm->msgtext) : 0;
}

int showmsg(int kind, const QString& text) {
    if (!DataFrm)
        return showKind(kind, text); // tools and rule tests without a data module
    DataFrm->msgkind = kind;
    DataFrm->msgtext = text;
    return showmsg();
}

void clearform(QWidget* form) {
    if (!form)
        return;
    // Only the controls of this window, not those of windows it owns.
    auto own = [form](QWidget* w) { return w->window() == form->window(); };
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // The edit inside a combo box is the combo's text, emptied below.
        if (!own(e) || qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QDateEdit*>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QDateEdit* d : form->findChildren<QDateEdit*>())
        if (own(d))
            d->setDate(platform::clock().today());
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        if (!own(c))
            continue;
        if (c->isEditable())
            c->setEditText(QString());
        else
            c->setCurrentIndex(-1);
    }
}

namespace {
QString msgText() {
    return DataFrm ? DataFrm->msgtext : QString();
}
} // namespace

bool isnumber(const QString& text) {
    bool ok = false;
    text::strToFloat(text, &ok);
    if (ok)
        return true;
    showmsg(2, msgText());
    return false;
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString& f :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    QDate d = QLocale().toDate(t, QLocale::ShortFormat);
    if (d.isValid() && d.year() < 100)
        d = d.addYears(2000);
    return d;
}

bool isdate(const QString& text) {
    if (parseDate(text).isValid())
        return true;
    showmsg(2, msgText());
    return false;
}

QVariant dateValue(const QDate& d) {
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- person rows ----

QString personid(db::Db& db, const QString& per, const QString& examper, const QString& storeper,
                 const QString& operatorName) {
    // A name left out is stored as empty text: the columns take no NULL, and
    // the lookup must find the row again by the same four values.
    auto name = [](const QString& s) {
        const QString t = s.trimmed();
        return t.isNull() ? QStringLiteral("") : t;
    };
    const db::Params names{
        {"a", name(per)}, {"b", name(examper)}, {"c", name(storeper)}, {"d", name(operatorName)}};
    const QString find = QStringLiteral(
        "SELECT person_id FROM new_person WHERE person_per = :a AND person_examper = :b "
        "AND person_storeper = :c AND person_operator = :d");
    // One statement takes the next id and stores the row; a row another
    // workstation stored at the same moment (same id or same names) makes it
    // store nothing, and the loop looks again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QVariant have = db.scalar(find, names);
        if (have.isValid())
            return have.toString().trimmed();
        db.exec(
            QStringLiteral(
                "INSERT INTO new_person (person_id, person_per, person_examper, person_storeper, "
                "person_operator) SELECT CAST(COALESCE(MAX(CAST(person_id AS INTEGER)), 0) + 1 "
                "AS VARCHAR(20)), :a, :b, :c, :d FROM new_person WHERE 1 = 1 ON CONFLICT DO "
                "NOTHING"),
            names);
    }
    throw db::DbError(QStringLiteral("经办人记录无法生成，请重试！"));
}

QString personid(db::Db& db, const QString& per, const QString& examper, const QString& storeper) {
    return personid(db, per, examper, storeper, DataFrm ? DataFrm->curuser : QString());
}

// ---- document numbers ----

QString counterKind(int kind) {
    return kind == 13 ? QStringLiteral("3") : QString::number(kind);
}

QString followingNumber(const QString& current) {
    const QString t = current.trimmed();
    const QString rest = t.mid(6);
    bool ok = false;
    const qlonglong n = rest.toLongLong(&ok);
    if (!ok || rest.isEmpty() || n < 0)
        return {};
    return t.left(6) + QString::number(n + 1);
}

namespace {
QVariant counterValue(db::Db& db, int kind) {
    return db.scalar(QStringLiteral("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k"),
                     {{"k", counterKind(kind)}});
}

// Moves the counter from `from` to its following number in one checked
// update; false when another workstation moved it first.
bool advanceFrom(db::Db& db, int kind, const QVariant& from, const QString& to) {
    return db.execAffected(
               QStringLiteral("UPDATE new_voucher SET voucher_id = :to WHERE voucher_kind = "
                              ":k AND voucher_id = :from"),
               {{"to", to}, {"k", counterKind(kind)}, {"from", from}}) == 1;
}
} // namespace

QString peekvouid(db::Db& db, int kind) {
    QVariant v = counterValue(db, kind);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    return v.toString().trimmed();
}

QString nextvouid(db::Db& db, int kind) {
    const std::optional<numbering::VoucherStep> s = numbering::stepVoucher(db, counterKind(kind));
    return s ? s->next : QStringLiteral("0");
}

QString takevouid(db::Db& db, int kind) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        QVariant v = counterValue(db, kind);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("0");
        const QString next = followingNumber(v.toString());
        if (next.isEmpty())
            return QStringLiteral("0");
        if (advanceFrom(db, kind, v, next))
            return v.toString().trimmed();
    }
    throw db::DbError(QStringLiteral("单据编号正被其他工作站使用，请重试！"));
}

// ---- SQL of grids and lists ----

QString vougridsql(int kind) {
    QString cols;
    switch (kind) {
    case 3:
    case 10:
    case 12:
    case 13:
        cols = "goods_date, goods_yxdate, ";
        break;
    case 4:
    case 5:
    case 7:
        cols = "goods_share, goods_num * goods_share AS je2, goods_date, goods_yxdate, ";
        break;
    case 6:
        cols = "goods_sale, goods_num * goods_sale AS je2, goods_share, goods_num * goods_share AS "
               "je3, goods_date, goods_yxdate, ";
        break;
    case 8:
    case 9:
        cols = "goods_sale, goods_num * goods_price AS je2, goods_date, goods_yxdate, ";
        break;
    case 11:
        cols = "goods_sale, goods_num * goods_sale AS je2, goods_share, goods_num * goods_share AS "
               "je3, goods_num * goods_share - goods_num * goods_sale AS je4, goods_date, "
               "goods_yxdate, ";
        break;
    default:
        break;
    }
    return "SELECT goods_id, goods_name, goods_kind, goods_brand, goods_unit, goods_stand, "
           "goods_num, "
           "goods_price, goods_num * goods_price AS je1, " +
           cols +
           "goods_place, warehouse, voucher_id, voucher_kind, goods_code FROM new_goods "
           "WHERE voucher_kind = '" +
           counterKind(kind) + "' AND voucher_id = :vid ORDER BY id";
}

QString headlistsql(int kind) {
    switch (kind) {
    case 1:
        return "SELECT purchase_id AS \"采购单号\", purchase_gustomer AS \"供应商名称\", "
               "purchase_date AS "
               "\"采购日期\", purchase_ydate AS \"预计交货日期\", purchase_kindnum AS "
               "\"货品种数\", "
               "purchase_sumnum AS \"货品数量\", purchase_money AS \"货品金额\", purchase_per AS "
               "\"经办人\", purchase_yon AS \"是否审批\", purchase_examper AS \"审批人\", "
               "purchase_examdate AS \"审批日期\", purchase_operator AS \"操作员\" FROM purchase";
    case 2:
        return "SELECT reject_id AS \"退货单号\", reject_gustomer AS \"供应商名称\", purchase_id "
               "AS "
               "\"采购单号\", reject_invoice AS \"发票号\", reject_kindnum AS \"货品种数\", "
               "reject_sumnum "
               "AS \"货品数量\", reject_money AS \"货品金额\", reject_date AS \"退货日期\", "
               "reject_per AS "
               "\"经办人\", reject_examper AS \"审批人\", reject_storeper AS \"仓管员\", "
               "reject_operator "
               "AS \"操作员\" FROM reject";
    case 3:
        return "SELECT instore_id AS \"入库单号\", instore_gustomer AS \"供应商名称\", purchase_id "
               "AS "
               "\"采购单号\", instore_invoice AS \"发票号\", instore_way AS \"付款方式\", "
               "instore_kindnum "
               "AS \"货品种数\", instore_sumnum AS \"货品数量\", instore_ymoney AS \"货品金额\", "
               "instore_smoney AS \"实付金额\", instore_discount AS \"折扣率\", instore_date AS "
               "\"入库日期\", instore_per AS \"经手人\", instore_examper AS \"审核人\", "
               "instore_storeper "
               "AS \"仓管员\", instore_kind AS \"入库性质\" FROM instore";
    case 4:
        return "SELECT sreject_id AS \"返商单号\", sreject_gustomer AS \"供应商名称\", "
               "sreject_invoice AS "
               "\"发票号\", sreject_way AS \"付款方式\", sreject_kindnum AS \"货品种数\", "
               "sreject_sumnum "
               "AS \"货品数量\", sreject_ymoney AS \"货品金额\", sreject_smoney AS \"实收金额\", "
               "sreject_discount AS \"折扣率\", sreject_date AS \"返商日期\", sreject_reason AS "
               "\"返商原因\", sreject_meno AS \"备注\", sreject_per AS \"经办人\", sreject_examper "
               "AS "
               "\"审批人\", sreject_storeper AS \"仓管员\", sreject_operator AS \"操作员\" FROM "
               "sreject";
    case 5:
        return "SELECT wholesale_id AS \"批发单号\", wholesale_gustomer AS \"客户名称\", "
               "wholesale_invoice "
               "AS \"发票号\", wholesale_way AS \"付款方式\", wholesale_kindnum AS \"货品种数\", "
               "wholesale_sumnum AS \"货品数量\", wholesale_ymoney AS \"货品金额\", "
               "wholesale_smoney AS "
               "\"实收金额\", wholesale_discount AS \"折扣率\", wholesale_date AS \"批发日期\", "
               "wholesale_per AS \"经办人\", wholesale_examper AS \"审批人\", wholesale_storeper "
               "AS "
               "\"仓管员\", wholesale_operator AS \"操作员\" FROM wholesale";
    case 6:
        return "SELECT preject_id AS \"退货单号\", preject_gustomer AS \"客户名称\", wholesale_id "
               "AS "
               "\"批发单号\", preject_invoice AS \"发票号\", preject_way AS \"付款方式\", "
               "preject_kindnum "
               "AS \"货品种数\", preject_sumnum AS \"货品数量\", preject_ymoney AS \"货品金额\", "
               "preject_smoney AS \"实退金额\", preject_discount AS \"折扣率\", preject_date AS "
               "\"退货日期\", preject_per AS \"经办人\", preject_examper AS \"审批人\", "
               "preject_storeper "
               "AS \"仓管员\", preject_operator AS \"操作员\" FROM preject";
    case 7:
        return "SELECT damage_id AS \"报损单号\", damage_part AS \"报损部门\", damage_kindnum AS "
               "\"货品种数\", damage_sumnum AS \"货品数量\", damage_money AS \"货品金额\", "
               "damage_date AS "
               "\"报损日期\", damage_reason AS \"报损原因\", damage_meno AS \"备注\", damage_per "
               "AS "
               "\"经办人\", damage_storeper AS \"仓管员\", damage_yon AS \"是否审批\", "
               "damage_examper AS "
               "\"审批人\", damage_examdate AS \"审批日期\", damage_operator AS \"操作员\" FROM "
               "damage";
    case 8:
        return "SELECT prepare_id AS \"预售单号\", prepare_part AS \"预售部门\", prepare_kindnum "
               "AS "
               "\"货品种数\", prepare_sumnum AS \"货品数量\", prepare_money AS \"货品金额\", "
               "prepare_date "
               "AS \"预售日期\", prepare_per AS \"经办人\", prepare_examper AS \"审核人\", "
               "prepare_storeper AS \"仓管员\", prepare_meno AS \"备注\", prepare_operator AS "
               "\"操作员\" "
               "FROM prepare";
    case 9:
        return "SELECT yreject_id AS \"返库单号\", yreject_part AS \"预售部门\", yreject_kindnum "
               "AS "
               "\"货品种数\", yreject_sumnum AS \"货品数量\", yreject_money AS \"货品金额\", "
               "yreject_date "
               "AS \"返库日期\", yreject_reason AS \"返库原因\", yreject_meno AS \"备注\", "
               "yreject_per AS "
               "\"经办人\", yreject_examper AS \"审核人\", yreject_storeper AS \"仓管员\", "
               "yreject_operator AS \"操作员\" FROM yreject";
    case 10:
        return "SELECT allcate_id AS \"调拨单号\", allcate_instr AS \"调入仓库\", allcate_outstr "
               "AS "
               "\"调出仓库\", allcate_date AS \"调拨日期\", allcate_kindnum AS \"货品种数\", "
               "allcate_sumnum AS \"货品数量\", allcate_money AS \"货品金额\", allcate_meno AS "
               "\"备注\", "
               "allcate_per AS \"调拨人\", allcate_examper AS \"审核人\", allcate_operator AS "
               "\"操作员\" "
               "FROM allcate";
    case 11:
        return "SELECT adjust_id AS \"调价单号\", adjust_kindnum AS \"货品种数\", adjust_sumnum AS "
               "\"货品数量\", adjust_qmoney AS \"调价前金额\", adjust_hmoney AS \"调价后金额\", "
               "adjust_cymoney AS \"调价差额\", adjust_date AS \"调价日期\", adjust_examper AS "
               "\"审核人\", "
               "adjust_operator AS \"操作员\" FROM adjust";
    case 12:
        // The department stands twice, under the same title.
        return "SELECT get_id AS \"请领单号\", get_part AS \"请领部门\", get_date AS \"请领日期\", "
               "get_part AS \"请领部门\", get_kindnum AS \"货品种数\", get_sumnum AS \"货品数量\", "
               "get_money AS \"货品金额\", get_per AS \"请领人\", get_storeper AS \"仓管员\", "
               "get_operator AS \"操作员\" FROM nget";
    default:
        return {};
    }
}

namespace {
QString itemColumns(int kind) {
    const QString dates = "goods_date AS \"生产日期\", goods_yxdate AS \"有效期至\", ";
    switch (kind) {
    case 1:
    case 2:
    case 12:
        return "goods_price AS \"进价\", goods_num * goods_price AS \"进价金额\", ";
    case 3:
    case 10:
        return dates;
    case 4:
        return "goods_share AS \"返商价格\", goods_num * goods_share AS \"返商金额\", " + dates;
    case 5:
        return "goods_share AS \"批发价格\", goods_num * goods_share AS \"批发金额\", " + dates;
    case 6:
        return "goods_sale AS \"批发价格\", goods_num * goods_sale AS \"批发总金额\", goods_share "
               "AS "
               "\"退货价格\", goods_num * goods_share AS \"退货金额\", " +
               dates;
    case 7:
        return "goods_share AS \"报损价格\", goods_num * goods_share AS \"报损金额\", " + dates;
    case 8:
    case 9:
        return "goods_sale AS \"售价\", goods_num * goods_sale AS \"售价总金额\", " + dates;
    case 11:
        return "goods_sale AS \"调后价格\", goods_num * goods_sale AS \"调后金额\", goods_share AS "
               "\"调前价格\", goods_num * goods_share AS \"调前金额\", goods_num * (goods_share - "
               "goods_sale) AS \"差额\", " +
               dates;
    default:
        return {};
    }
}

QString itemSelect(int kind, bool withNumber) {
    return QStringLiteral("SELECT ") + (withNumber ? "voucher_id AS \"单据编号\", " : "") +
           "goods_id AS \"货品编号\", goods_name AS \"货品名称\", goods_kind AS \"货品种类\", "
           "goods_brand AS \"品牌\", goods_stand AS \"规格\", goods_num AS \"数量\", goods_unit AS "
           "\"单位\", " +
           itemColumns(kind) +
           "goods_place AS \"产地\", warehouse AS \"仓库\" FROM new_goods WHERE voucher_kind = '" +
           QString::number(kind) + "'";
}
} // namespace

QString vouitemsql(int kind) {
    return itemSelect(kind, false) + " AND voucher_id = :vid";
}

QString kinditemsql(int kind) {
    return itemSelect(kind, true);
}

KindTables kindTables(int kind) {
    switch (kind) {
    case 1:
        return {"new_purchase", "purchase_id", "1"};
    case 2:
        return {"new_reject", "reject_id", "2"};
    case 3:
    case 13:
        return {"new_instore", "instore_id", "3"};
    case 4:
        return {"new_sreject", "sreject_id", "4"};
    case 5:
        return {"new_wholesale", "wholesale_id", "5"};
    case 6:
        return {"new_preject", "preject_id", "6"};
    case 7:
        return {"new_damage", "damage_id", "7"};
    case 8:
        return {"new_prepare", "prepare_id", "8"};
    case 9:
        return {"new_yreject", "yreject_id", "9"};
    case 10:
        return {"new_allcate", "allcate_id", "10"};
    case 11:
        return {"new_adjust", "adjust_id", "11"};
    case 12:
        return {"new_get", "get_id", "12"};
    default:
        return {};
    }
}

namespace {

// Appends a header after its required fields passed. Fields are
// (column, value); required are (value, name shown).
struct Required {
    QString value;
    QString name;
};

QString saveHeader(db::Db& db, QString& lastError, const QString& table,
                   const QList<Required>& required, const QVariantMap& values) {
    lastError.clear();
    for (const Required& r : required) {
        if (r.value.isEmpty()) {
            showmsg(5, r.name);
            return QStringLiteral("0");
        }
    }
    try {
        db.insert(table, values);
    } catch (const db::DbError& e) {
        lastError = e.message();
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

// The header and the lines of one document go together.
QString removeDocument(db::Db& db, QString& lastError, int kind, const QString& number) {
    lastError.clear();
    const KindTables t = kindTables(kind);
    try {
        db::Transaction tx(db);
        db.exec("DELETE FROM " + t.table + " WHERE " + t.idColumn + " = :id",
                {{"id", number.trimmed()}});
        db.exec(
            QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :id"),
            {{"k", t.lineKind}, {"id", number.trimmed()}});
        tx.commit();
    } catch (const db::DbError& e) {
        lastError = e.message();
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

QVariant money(const QString& text, const QString& name) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    bool ok = false;
    Money m = Money::fromString(t, &ok);
    if (!ok)
        throw db::DbError(QStringLiteral("【%1】不是有效的金额：%2").arg(name, t));
    return m.toVariant();
}

QString tr(const QString& s) {
    return s.trimmed();
}

} // namespace

} // namespace stockroom

using namespace stockroom;

QString tpurchase::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_purchase", {{tr(purchase_gustomer), "供应商名称"}},
                      {{"purchase_id", tr(purchase_id)},
                       {"purchase_gustomer", tr(purchase_gustomer)},
                       {"purchase_date", dateValue(purchase_date)},
                       {"purchase_ydate", dateValue(purchase_ydate)},
                       {"purchase_yon", tr(purchase_yon)},
                       {"purchase_examdate", dateValue(purchase_examdate)},
                       {"purchase_per", tr(purchase_per)}});
}
QString tpurchase::remove(db::Db& db) {
    return removeDocument(db, lastError_, 1, purchase_id);
}

QString Treject::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_reject",
                      {{tr(purchase_id), "采购单号"}, {tr(reject_invoice), "发票号"}},
                      {{"reject_id", tr(reject_id)},
                       {"purchase_id", tr(purchase_id)},
                       {"reject_invoice", tr(reject_invoice)},
                       {"reject_date", dateValue(reject_date)},
                       {"reject_per", tr(reject_per)}});
}
QString Treject::remove(db::Db& db) {
    return removeDocument(db, lastError_, 2, reject_id);
}

QString Tinstore::save(db::Db& db) {
    QVariant smoney;
    try {
        smoney = money(instore_smoney, "实付金额");
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        return "0";
    }
    return saveHeader(db, lastError_, "new_instore",
                      {{tr(instore_invoice), "发票号"},
                       {tr(instore_gustomer), "客户名称"},
                       {tr(instore_smoney), "实付金额"},
                       {tr(instore_way), "付款方式"}},
                      {{"instore_id", tr(instore_id)},
                       {"purchase_id", tr(purchase_id)},
                       {"instore_invoice", tr(instore_invoice)},
                       {"instore_way", tr(instore_way)},
                       {"instore_gustomer", tr(instore_gustomer)},
                       {"instore_smoney", smoney},
                       {"instore_date", dateValue(instore_date)},
                       {"instore_per", tr(instore_per)},
                       {"instore_kind", tr(instore_kind)}});
}
QString Tinstore::remove(db::Db& db) {
    return removeDocument(db, lastError_, 3, instore_id);
}

QString Tsreject::save(db::Db& db) {
    QVariant smoney;
    try {
        smoney = money(sreject_smoney, "应收金额");
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        return "0";
    }
    return saveHeader(db, lastError_, "new_sreject",
                      {{tr(sreject_invoice), "发票号"},
                       {tr(sreject_gustomer), "客户名称"},
                       {tr(sreject_smoney), "应收金额"}},
                      {{"sreject_id", tr(sreject_id)},
                       {"sreject_invoice", tr(sreject_invoice)},
                       {"sreject_way", tr(sreject_way)},
                       {"sreject_gustomer", tr(sreject_gustomer)},
                       {"sreject_smoney", smoney},
                       {"sreject_date", dateValue(sreject_date)},
                       {"sreject_reason", tr(sreject_reason)},
                       // The remark keeps its blanks.
                       {"sreject_meno", sreject_meno},
                       {"sreject_per", tr(sreject_per)}});
}
QString Tsreject::remove(db::Db& db) {
    return removeDocument(db, lastError_, 4, sreject_id);
}

QString Twholesale::save(db::Db& db) {
    QVariant smoney;
    try {
        smoney = money(wholesale_smoney, "实收金额");
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        return "0";
    }
    return saveHeader(db, lastError_, "new_wholesale",
                      {{tr(wholesale_invoice), "发票号"}, {tr(wholesale_smoney), "实收金额"}},
                      {{"wholesale_id", tr(wholesale_id)},
                       {"wholesale_invoice", tr(wholesale_invoice)},
                       {"wholesale_gustomer", tr(wholesale_gustomer)},
                       {"wholesale_way", tr(wholesale_way)},
                       {"wholesale_smoney", smoney},
                       {"wholesale_date", dateValue(wholesale_date)},
                       {"wholesale_per", tr(wholesale_per)}});
}
QString Twholesale::remove(db::Db& db) {
    return removeDocument(db, lastError_, 5, wholesale_id);
}

QString Tpreject::save(db::Db& db) {
    QVariant smoney;
    try {
        smoney = money(preject_smoney, "实收金额");
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        return "0";
    }
    return saveHeader(db, lastError_, "new_preject",
                      {{tr(preject_invoice), "发票号"},
                       {tr(wholesale_id), "批发单号"},
                       {tr(preject_smoney), "实收金额"}},
                      {{"preject_id", tr(preject_id)},
                       {"preject_invoice", tr(preject_invoice)},
                       {"preject_way", tr(preject_way)},
                       {"wholesale_id", tr(wholesale_id)},
                       {"preject_smoney", smoney},
                       {"preject_date", dateValue(preject_date)},
                       {"preject_per", tr(preject_per)}});
}
QString Tpreject::remove(db::Db& db) {
    return removeDocument(db, lastError_, 6, preject_id);
}

QString Tdamage::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_damage", {{tr(damage_id), "报损单号"}},
                      {{"damage_id", tr(damage_id)},
                       {"damage_part", tr(damage_part)},
                       {"damage_date", dateValue(damage_date)},
                       {"damage_reason", tr(damage_reason)},
                       {"damage_meno", tr(damage_meno)},
                       {"damage_yon", tr(damage_yon)},
                       {"damage_per", tr(damage_per)}});
}
QString Tdamage::remove(db::Db& db) {
    return removeDocument(db, lastError_, 7, damage_id);
}

QString Tprepare::save(db::Db& db) {
    // The department is tested as typed: a single blank passes.
    return saveHeader(db, lastError_, "new_prepare", {{prepare_part, "部门"}},
                      {{"prepare_id", tr(prepare_id)},
                       {"prepare_part", tr(prepare_part)},
                       {"prepare_date", dateValue(prepare_date)},
                       {"prepare_meno", tr(prepare_meno)},
                       {"prepare_per", tr(prepare_per)}});
}
QString Tprepare::remove(db::Db& db) {
    return removeDocument(db, lastError_, 8, prepare_id);
}

QString Tyreject::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_yreject", {{tr(yreject_part), "部门"}},
                      {{"yreject_id", tr(yreject_id)},
                       {"yreject_part", tr(yreject_part)},
                       {"yreject_date", dateValue(yreject_date)},
                       {"yreject_reason", tr(yreject_reason)},
                       {"yreject_meno", tr(yreject_meno)},
                       {"yreject_per", tr(yreject_per)}});
}
QString Tyreject::remove(db::Db& db) {
    return removeDocument(db, lastError_, 9, yreject_id);
}

QString Tallcate::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_allcate",
                      {{tr(allcate_instr), "调入仓库"}, {tr(allcate_outstr), "调出仓库"}},
                      {{"allcate_id", tr(allcate_id)},
                       {"allcate_instr", tr(allcate_instr)},
                       {"allcate_outstr", tr(allcate_outstr)},
                       {"allcate_date", dateValue(allcate_date)},
                       {"allcate_meno", tr(allcate_meno)},
                       {"allcate_per", tr(allcate_per)}});
}
QString Tallcate::remove(db::Db& db) {
    return removeDocument(db, lastError_, 10, allcate_id);
}

QString Tadjust::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_adjust", {},
                      {{"adjust_id", tr(adjust_id)},
                       {"adjust_date", dateValue(adjust_date)},
                       {"adjust_per", tr(adjust_per)}});
}
QString Tadjust::remove(db::Db& db) {
    return removeDocument(db, lastError_, 11, adjust_id);
}

QString Tget::save(db::Db& db) {
    return saveHeader(db, lastError_, "new_get", {{tr(get_part), "请领部门 "}},
                      {{"get_id", tr(get_id)},
                       {"get_part", tr(get_part)},
                       {"get_date", dateValue(get_date)},
                       {"get_per", tr(get_per)}});
}
QString Tget::remove(db::Db& db) {
    return removeDocument(db, lastError_, 12, get_id);
}

namespace {
// A quantity or price as stored: a number, or null when empty.
QVariant number(const QString& text, const QString& column) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    bool ok = false;
    Money m = Money::fromString(t, &ok);
    if (!ok)
        throw db::DbError(QStringLiteral("new_goods.%1 不是有效的数字：%2").arg(column, t));
    return m.toVariant();
}
} // namespace

QString Tgoods::save(db::Db& db) {
    lastError_.clear();
    try {
        QVariantMap v{{"voucher_id", voucher_id},
                      {"goods_code", goods_code},
                      {"goods_id", goods_id},
                      {"goods_name", goods_name},
                      {"goods_kind", goods_kind},
                      {"goods_brand", goods_brand},
                      {"goods_unit", goods_unit},
                      {"goods_stand", goods_stand},
                      {"goods_price", number(goods_price, "goods_price")},
                      {"goods_place", goods_place},
                      {"voucher_kind", voucher_kind}};
        if (!goods_num.isEmpty())
            v.insert("goods_num", number(goods_num, "goods_num"));
        if (!goods_sale.isEmpty())
            v.insert("goods_sale", number(goods_sale, "goods_sale"));
        if (!warehouse.isEmpty())
            v.insert("warehouse", warehouse);
        if (!goods_share.isEmpty())
            v.insert("goods_share", number(goods_share, "goods_share"));
        v.insert("goods_date", dateValue(goods_date));
        v.insert("goods_yxdate", dateValue(goods_yxdate));
        db.insert("new_goods", v);
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

namespace stockroom {

QString deletedoc(db::Db& db, int kind, const QString& number, QString* lastError) {
    QString result = QStringLiteral("0");
    QString err;
    auto run = [&](auto rec) {
        result = rec.remove(db);
        err = rec.lastError();
    };
    switch (kind) {
    case 1: {
        tpurchase r;
        r.purchase_id = number;
        run(r);
        break;
    }
    case 2: {
        Treject r;
        r.reject_id = number;
        run(r);
        break;
    }
    case 3:
    case 13: {
        Tinstore r;
        r.instore_id = number;
        run(r);
        break;
    }
    case 4: {
        Tsreject r;
        r.sreject_id = number;
        run(r);
        break;
    }
    case 5: {
        Twholesale r;
        r.wholesale_id = number;
        run(r);
        break;
    }
    case 6: {
        Tpreject r;
        r.preject_id = number;
        run(r);
        break;
    }
    case 7: {
        Tdamage r;
        r.damage_id = number;
        run(r);
        break;
    }
    case 8: {
        Tprepare r;
        r.prepare_id = number;
        run(r);
        break;
    }
    case 9: {
        Tyreject r;
        r.yreject_id = number;
        run(r);
        break;
    }
    case 10: {
        Tallcate r;
        r.allcate_id = number;
        run(r);
        break;
    }
    case 11: {
        Tadjust r;
        r.adjust_id = number;
        run(r);
        break;
    }
    case 12: {
        Tget r;
        r.get_id = number;
        run(r);
        break;
    }
    default:
        return QStringLiteral("0");
    }
    if (lastError)
        *lastError = err;
    return result;
}

} // namespace stockroom
