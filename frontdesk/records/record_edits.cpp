// The writes of the record dialogs: the edit window's save with its rename
// check, the slimming modify upsert, the after-slimming values and the
// replacement of visit photos.
#include "frontdesk/records/record_edits.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/records/record_slots.h"
#include "frontdesk/records/records.h"

namespace records {
namespace {
const QString kYes = QStringLiteral("是");

int countOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QVariantMap trimmed(const QVariantMap& m) {
    QVariantMap out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out.insert(it.key(), it.value().toString().trimmed());
    return out;
}

// Writes the record file's slotValues, making the row when there is none.
void upsertFile(db::Db& db, const QString& key, const QString& cardid,
                const QVariantMap& slotValues) {
    QVariantMap file = trimmed(slotValues);
    file.insert("cardid", cardid);
    if (db.update(QStringLiteral("tbl_clearskin"), file, "cardid = :k", {{"k", key}}) == 0)
        db.insert(QStringLiteral("tbl_clearskin"), file);
}

// True while something keeps the record number: a visit, a follow-up or a bill line.
bool numberReferenced(db::Db& db, const QString& lsid) {
    static const char* checks[] = {"SELECT 1 FROM tbl_resultchange WHERE cardid = :k",
                                   "SELECT 1 FROM tbl_mfz WHERE lsid = :k",
                                   "SELECT 1 FROM tbl_follow WHERE cardid = :k",
                                   "SELECT 1 FROM tbl_salevoumx WHERE lcid = :k"};
    for (const char* sql : checks)
        if (db.exists(QString::fromLatin1(sql) + QStringLiteral(" LIMIT 1"), {{"k", lsid}}))
            return true;
    return false;
}

struct Refused {
    EditVerdict v;
};
} // namespace

QString editMessage(EditVerdict v) {
    switch (v) {
    case EditVerdict::NumberUsed:
        return QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    case EditVerdict::NumberReferenced:
        return QStringLiteral("此档案已有计次、跟踪或开单记录,不能修改档案编号!");
    case EditVerdict::BadCount:
        return registerMessage(RegisterVerdict::BadCount);
    case EditVerdict::ExecutedAboveIncluded:
        return registerMessage(RegisterVerdict::ExecutedAboveIncluded);
    case EditVerdict::BadMoney:
        return QStringLiteral("键入信息非法,请核对！");
    case EditVerdict::Gone:
        return db::rowGoneText();
    default:
        return {};
    }
}

EditVerdict saveRecordEdit(db::Db& db, const QString& curlsid, const RecordEdit& e) {
    const int included = countOf(e.servertime);
    const int executed = countOf(e.exectime);
    if (included < 0 || executed < 0)
        return EditVerdict::BadCount;
    if (executed > included)
        return EditVerdict::ExecutedAboveIncluded;
    Money commission;
    if (!e.drawmoney.trimmed().isEmpty()) {
        bool ok = false;
        commission = Money::fromString(e.drawmoney.trimmed(), &ok);
        if (!ok)
            return EditVerdict::BadMoney;
    }
    const QString from = curlsid.trimmed();
    const QString to = e.lsid.trimmed();
    try {
        return db::unitOfWork(db, [&] {
            if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_empdraw WHERE lsid = :k"),
                           {{"k", from}}))
                throw Refused{EditVerdict::Gone};
            if (to != from && numberReferenced(db, from))
                throw Refused{EditVerdict::NumberReferenced};
            db.update(QStringLiteral("tbl_empdraw"),
                      {{"lsid", to},
                       {"servername", e.servername.trimmed()},
                       {"empno", e.empno.trimmed()},
                       {"empname", e.empname.trimmed()},
                       {"drawmoney", commission.toVariant()},
                       {"drawdate", e.drawdate.toString("yyyy-MM-dd")},
                       {"servertime", included},
                       {"exectime", executed},
                       {"memname", e.memname.trimmed()},
                       {"zs", e.zs.trimmed()},
                       {"serverid", e.serverid.trimmed()}},
                      "lsid = :k", {{"k", from}});
            upsertFile(db, from, to, e.slotValues);
            if (to != from)
                db.exec(QStringLiteral("UPDATE tbl_jfhq SET cardid = :t WHERE cardid = :k"),
                        {{"t", to}, {"k", from}});
            return EditVerdict::Saved;
        });
    } catch (const Refused& r) {
        return r.v;
    } catch (const db::DbError& ex) {
        if (ex.kind() == db::DbError::Kind::Duplicate)
            return EditVerdict::NumberUsed;
        throw;
    }
}

ModifyVerdict saveSlimModify(db::Db& db, const SlimModify& m) {
    const int included = countOf(m.servertime);
    const int executed = countOf(m.exectime);
    if (included < 0 || executed < 0)
        return ModifyVerdict::BadCount;
    const QString lsid = m.lsid.trimmed();
    db::unitOfWork(db, [&] {
        upsertFile(db, lsid, lsid, m.slotValues);
        QVariantMap course = {{"drawdate", m.drawdate.toString("yyyy-MM-dd")},
                              {"prokind", kSlim},
                              {"memname", m.memname.trimmed()},
                              {"memno", m.memno.trimmed()},
                              {"serverid", m.serverid.trimmed()},
                              {"servername", m.servername.trimmed()},
                              {"servercode", m.servercode.trimmed()},
                              {"servertime", included},
                              {"exectime", executed},
                              {"zs", m.zs.trimmed()},
                              {"mrormf", kSlim},
                              {"warn", m.warn.trimmed()}};
        // A stopped record stays stopped; only a course row made here starts in use.
        if (db.update(QStringLiteral("tbl_empdraw"), course, "lsid = :k", {{"k", lsid}}) == 0) {
            course.insert("lsid", lsid);
            course.insert("ynvolid", kYes);
            db.insert(QStringLiteral("tbl_empdraw"), course);
        }
    });
    return ModifyVerdict::Saved;
}

QVariantMap loadAfterSlim(db::Db& db, const QString& cardid) {
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT * FROM tbl_jfhq WHERE cardid = :k"), {{"k", cardid.trimmed()}});
    QVariantMap out;
    if (rows.isEmpty())
        return out;
    for (const Slot& s : afterSlimValues())
        out.insert(s.column, rows.first().value(s.column).toString());
    return out;
}

void saveAfterSlim(db::Db& db, const QString& cardid, const QVariantMap& values) {
    QVariantMap row;
    for (const Slot& s : afterSlimValues())
        row.insert(s.column, values.value(s.column).toString().trimmed());
    row.insert("cardid", cardid.trimmed());
    db::unitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbl_jfhq WHERE cardid = :k"),
                {{"k", cardid.trimmed()}});
        db.insert(QStringLiteral("tbl_jfhq"), row);
    });
}

void replacePhotos(db::Db& db, const QList<std::pair<qint64, QString>>& photos) {
    db::unitOfWork(db, [&] {
        for (const auto& [id, path] : photos)
            if (db.execAffected(
                    QStringLiteral("UPDATE tbl_resultchange SET photoplace = :p WHERE id = :i"),
                    {{"p", path.trimmed()}, {"i", id}}) == 0)
                throw db::DbError(db::rowGoneText());
    });
}

} // namespace records
