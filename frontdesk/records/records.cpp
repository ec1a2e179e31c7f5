// The treatment record core: registering a record's two rows and writing the rows of
// view_clearskin.
#include "frontdesk/records/records.h"

#include <QStringList>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/records/typed_commission.h"

namespace records {
namespace {

// The columns each table owns in the view; expr1 is the course's zs.
const QStringList& courseColumns() {
    // The names are in lower case because editViewRow lowers a column name before looking it up
    // here. The key lsid is left out on purpose: a column in neither list is refused, so an edit
    // through the view can't renumber a record.
    static const QStringList c = {"drawdate",  "prokind",    "memno",      "memname", "memcode",
                                  "serverid",  "servername", "servercode", "empno",   "empname",
                                  "drawmoney", "servertime", "exectime",   "ynvolid", "zs",
                                  "empno1",    "empname1",   "zlnametc",   "mrormf",  "warn",
                                  "ynci",      "jinshu"};
    return c;
}
const QStringList& fileColumns() {
    // registerRecord checks its slots against this list as well, but without lowering the case
    // first, so the names in Registration::file must match these exactly. The key cardid is
    // absent; both writers add it themselves after the check.
    static const QStringList c = {
        "skinkind", "llitem",  "comdiag", "tjgoods", "checkplace", "symptom", "reason",
        "showitem", "withway", "usestep", "aaa",     "bbb",        "ccc",     "ddd",
        "eee",      "fff",     "ggg",     "hhh",     "ssje",       "iii",     "jjj",
        "kkk",      "lll",     "mmm",     "nnn",     "ooo",        "ppp",     "qqq",
        "rrr",      "sss",     "ttt",     "uuu",     "cd_flag",    "app_host"};
    return c;
}

QString keyOf(const QVariantMap& row) {
    // A row without an lsid gives an empty key rather than an error here.
    return row.value("lsid").toString().trimmed();
}

// Thrown inside registerRecord's unit of work to undo the course row already inserted there, and
// caught just outside it. An ordinary return from the lambda would end the unit normally and leave
// that row in place.
struct Referenced {};
} // namespace

bool numberReferenced(db::Db& db, const QString& lsid) {
    // The record number goes by a different column name in these tables: cardid, lsid or lcid. The
    // search stops at the first hit. The number is bound as given, so the caller trims it first.
    static const char* checks[] = {
        "SELECT 1 FROM tbl_resultchange WHERE cardid = :k", "SELECT 1 FROM tbl_mfz WHERE lsid = :k",
        "SELECT 1 FROM tbl_follow WHERE cardid = :k", "SELECT 1 FROM tbl_salevoumx WHERE lcid = :k",
        "SELECT 1 FROM tbl_jfhq WHERE cardid = :k"};
    for (const char* sql : checks)
        if (db.exists(QString::fromLatin1(sql) + QStringLiteral(" LIMIT 1"), {{"k", lsid}}))
            return true;
    return false;
}

void holdRecord(db::Db& db, const QString& lsid) {
    // Outside a transaction the row lock taken below would not outlast its own statement, so the
    // caller must already have one open.
    db.requireTransaction();
    if (!db.exists(QStringLiteral("SELECT lsid FROM tbl_empdraw WHERE lsid = :k") +
                       db.dialect().forUpdate(),
                   {{"k", lsid.trimmed()}}))
        throw db::DbError(recordGoneText());
}

QString recordGoneText() {
    return QStringLiteral("此档案已被删除或修改了档案编号,请刷新后重试!");
}

QString registerMessage(RegisterVerdict v) {
    switch (v) {
    case RegisterVerdict::NumberUsed:
        return QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    case RegisterVerdict::BadCount:
        return QStringLiteral("包含次数和执行次数必须是不小于0的整数,请核对!");
    case RegisterVerdict::ExecutedAboveIncluded:
        return QStringLiteral("执行次数不能大于包含次数,请核对!");
    case RegisterVerdict::BadMoney:
        return QStringLiteral("键入信息非法,请核对！");
    case RegisterVerdict::NumberReferenced:
        return QStringLiteral("此档案编号已有计次、跟踪或开单记录,请重新输入!");
    // Saved ends up here and has no message.
    default:
        return {};
    }
}

RegisterVerdict registerRecord(db::Db& db, const Registration& r) {
    // Both counts must be typed: blank text gives -1 and so BadCount. The test for -1 comes before
    // the comparison, because included 5 with executed -1 would pass the latter. Included 10 with
    // executed 3 goes on; included 3 with executed 5 is refused.
    const int included = visitCountOf(r.servertime);
    const int executed = visitCountOf(r.exectime);
    if (included < 0 || executed < 0)
        return RegisterVerdict::BadCount;
    // Such a course could never be counted.
    if (executed > included)
        return RegisterVerdict::ExecutedAboveIncluded;
    Money commission;
    // Only a non-blank amount is parsed and can give BadMoney. A blank one leaves commission at
    // its default value.
    const bool credited = !r.drawmoney.trimmed().isEmpty();
    if (credited) {
        const std::optional<Money> typed = typedCommission(r.drawmoney);
        if (!typed)
            return RegisterVerdict::BadMoney;
        commission = *typed;
    }
    const QString lsid = r.lsid.trimmed();
    QVariantMap file;
    for (auto it = r.file.begin(); it != r.file.end(); ++it) {
        // An unknown slot is a programming error, not a typing error, so it throws instead of
        // returning a verdict. This happens before the transaction opens.
        if (!fileColumns().contains(it.key()))
            throw db::DbError("tbl_clearskin has no slot " + it.key());
        file.insert(it.key(), it.value().toString().trimmed());
    }
    // Added after the loop, since the slot check above would refuse the key column.
    file.insert("cardid", lsid);
    try {
        db::unitOfWork(db, [&] {
            QVariantMap course = {{"lsid", lsid},
                                  {"drawdate", r.drawdate.toString("yyyy-MM-dd")},
                                  {"prokind", r.prokind},
                                  {"memno", r.memno.trimmed()},
                                  {"memname", r.memname.trimmed()},
                                  {"memcode", r.memcode.trimmed()},
                                  {"serverid", r.serverid.trimmed()},
                                  {"servername", r.servername.trimmed()},
                                  {"servercode", r.servercode.trimmed()},
                                  {"servertime", included},
                                  {"exectime", executed},
                                  {"ynvolid", kYes},
                                  {"zs", r.zs},
                                  {"mrormf", r.mrormf},
                                  {"warn", r.warn}};
            // The three employee columns go in together when either an employee number or an
            // amount was given; with a number alone, drawmoney gets the default commission. When
            // both are blank the columns are left out of the insert and take the table's own
            // defaults.
            if (!r.empno.trimmed().isEmpty() || credited) {
                course.insert("empno", r.empno.trimmed());
                course.insert("empname", r.empname.trimmed());
                course.insert("drawmoney", commission.toVariant());
            }
            // A number an existing record holds fails here as a duplicate.
            db.insert(QStringLiteral("tbl_empdraw"), course);
            // A deleted record's history keeps its number from a new record.
            if (numberReferenced(db, lsid))
                throw Referenced{};
            db.insert(QStringLiteral("tbl_clearskin"), file);
        });
    } catch (const Referenced&) {
        // By now the exception has left the unit of work, so the course row inserted before the
        // check is gone again.
        return RegisterVerdict::NumberReferenced;
    } catch (const db::DbError& e) {
        // A duplicate reported by either insert counts as a used number. Other database errors go
        // on to the caller unchanged.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return RegisterVerdict::NumberUsed;
        throw;
    }
    return RegisterVerdict::Saved;
}

void editViewRow(db::Db& db, const QVariantMap& row, const QVariantMap& values) {
    const QString lsid = keyOf(row);
    // The values are sorted by owning table before the transaction opens, so a refused column
    // stops the edit before a statement runs. For example, expr1 and reason in one edit become zs
    // in course and reason in file.
    QVariantMap course, file;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString col = it.key().toLower();
        if (col == QLatin1String("expr1"))
            course.insert("zs", it.value());
        else if (courseColumns().contains(col))
            course.insert(col, it.value());
        else if (fileColumns().contains(col))
            file.insert(col, it.value());
        else // the key columns and unknown names are not written through the view
            throw db::DbError("view_clearskin cannot write column " + it.key());
    }
    db::unitOfWork(db, [&] {
        // The course row must still be there, also when only slots change.
        if (!course.isEmpty()) {
            // Zero rows updated is taken to mean that the record was deleted or renumbered since
            // the list was read. The throw also keeps the slots below from being written.
            if (db.update(QStringLiteral("tbl_empdraw"), course, "lsid = :k", {{"k", lsid}}) == 0)
                throw db::DbError(db::rowGoneText());
        } else if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_empdraw WHERE lsid = :k"),
                              {{"k", lsid}})) {
            throw db::DbError(db::rowGoneText());
        }
        // This leaves only the lambda; the course update above is still committed.
        if (file.isEmpty())
            return;
        // Update first, insert if no row was hit: that is how a record without a file row gets
        // one. The key joins the values only after the update, which must not set it.
        if (db.update(QStringLiteral("tbl_clearskin"), file, "cardid = :k", {{"k", lsid}}) == 0) {
            file.insert("cardid", lsid);
            db.insert(QStringLiteral("tbl_clearskin"), file);
        }
    });
}

void removeViewRow(db::Db& db, const QVariantMap& row) {
    const QString lsid = keyOf(row);
    db::unitOfWork(db, [&] {
        // The course row goes first because its count decides whether the record still exists. The
        // two deletes below may well find nothing, so their counts are not looked at. Rows in the
        // other tables that numberReferenced checks stay, and they go on blocking the number for
        // new records.
        if (db.execAffected(QStringLiteral("DELETE FROM tbl_empdraw WHERE lsid = :k"),
                            {{"k", lsid}}) == 0)
            throw db::DbError(db::rowGoneText());
        db.exec(QStringLiteral("DELETE FROM tbl_clearskin WHERE cardid = :k"), {{"k", lsid}});
        db.exec(QStringLiteral("DELETE FROM tbl_jfhq WHERE cardid = :k"), {{"k", lsid}});
    });
}

void installViewWriter(db::DataSet& ds) {
    // The order matters: the edit function comes first, then the remove function.
    ds.setWriter({&editViewRow, &removeViewRow});
}

int visitCountOf(const QString& text) {
    bool ok = false;
    // toInt clears ok for blank text, for "3.5" and for a number too large for an int. "-2" parses
    // but fails the n >= 0 test, so all of these give -1, while " 12 " gives 12.
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace records
