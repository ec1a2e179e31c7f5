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

// Checks and writes the values of the record dialogs, each save in one transaction. The two course
// saves validate the counts first, then update the course row on condition that the figures read
// at opening still hold, and only then write the record file. A refusal found inside the
// transaction is thrown, so that it undoes what was already written, and is turned into a verdict
// outside. The after-slimming save and the photo replacement report trouble by exception instead.
QVariantMap trimmed(const QVariantMap& m) {
    QVariantMap out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out.insert(it.key(), it.value().toString().trimmed());
    return out;
}

// Writes the record file's slotValues, making the row when there is none.
void upsertFile(db::Db& db, const QString& key, const QString& cardid,
                const QVariantMap& slotValues) {
    // key finds the row and cardid is the number written into it, so a rename moves the file: key
    // "A1" with cardid "A2" rewrites row A1 as A2, or inserts A2 when A1 has no file. cardid is
    // inserted after the copy so that it wins over one among the slotValues.
    QVariantMap file = trimmed(slotValues);
    file.insert("cardid", cardid);
    if (db.update(QStringLiteral("tbl_clearskin"), file, "cardid = :k", {{"k", key}}) == 0)
        db.insert(QStringLiteral("tbl_clearskin"), file);
}

// A value the driver binds as NULL: an empty variant, or a null string (an
// empty field written back).
bool boundAsNull(const QVariant& v) {
    // In Qt 6 a QVariant holding a null QString is not itself null, hence the second test. An
    // empty but non-null string does not count as NULL.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
}

// "AND col = :was_col" for each figure, "AND col IS NULL" where it was read
// as NULL: the course row as the window read it.
QString unchangedSince(const QList<std::pair<const char*, QVariant>>& figures, db::Params& p) {
    // In SQL a comparison with NULL is never true, so NULL figures need IS NULL. With servertime
    // 10 and empno NULL the result is " AND servertime = :was_servertime AND empno IS NULL", and p
    // gains only was_servertime = 10. The leading AND means the caller must put a condition in
    // front.
    QString where;
    for (const auto& [column, value] : figures) {
        const QString c = QString::fromLatin1(column);
        if (boundAsNull(value)) {
            where += QStringLiteral(" AND %1 IS NULL").arg(c);
        } else {
            where += QStringLiteral(" AND %1 = :was_%1").arg(c);
            // The prefix keeps these parameters apart from the "k" the callers have already put in
            // p.
            p.insert("was_" + c, value);
        }
    }
    return where;
}

bool courseExists(db::Db& db, const QString& lsid) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_empdraw WHERE lsid = :k"), {{"k", lsid}});
}

// A first-visit date as stored: 'yyyy-mm-dd', or empty for a record without one.
QString dateText(const QDate& d) {
    return d.isValid() ? d.toString("yyyy-MM-dd") : QString();
}

QString courseChangedText() {
    return QStringLiteral("此疗程在操作过程中已被非法修改,请核对!");
}

QVariant moneyOf(const QVariant& v) {
    // NULL passes through so that unchangedSince still asks for IS NULL; other values take the
    // form Money gives them, as the stored commission does.
    return v.isNull() ? QVariant() : Money::fromVariant(v).toVariant();
}

// Thrown inside the unit of work to abandon it; a plain return would let the updated course row be
// committed.
struct Refused {
    EditVerdict v;
};
} // namespace

CourseFigures readCourseFigures(db::Db& db, const QString& lsid) {
    CourseFigures f;
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT servertime, exectime, empno, empname, drawmoney "
                                 "FROM tbl_empdraw WHERE lsid = :k"),
                  {{"k", lsid.trimmed()}});
    // No row is not an error here: found stays false and the figures stay empty.
    if (rows.isEmpty())
        return f;
    const QVariantMap& r = rows.first();
    f.found = true;
    f.servertime = r.value("servertime");
    f.exectime = r.value("exectime");
    f.empno = r.value("empno");
    f.empname = r.value("empname");
    f.drawmoney = r.value("drawmoney");
    return f;
}

CourseFigures writtenFigures(const RecordEdit& e) {
    CourseFigures f;
    // Meant for an edit that was just saved, since nothing is validated here. The conversions must
    // follow those of saveRecordEdit: " 07 " is stored as "07", and comparing the next save with
    // the untrimmed text would report a change nobody made.
    f.found = true;
    f.servertime = visitCountOf(e.servertime);
    f.exectime = visitCountOf(e.exectime);
    f.empno = e.empno.trimmed();
    f.empname = e.empname.trimmed();
    f.drawmoney = Money::fromString(e.drawmoney.trimmed()).toVariant();
    return f;
}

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
    case EditVerdict::Changed:
        return courseChangedText();
    case EditVerdict::TargetReferenced:
        return registerMessage(RegisterVerdict::NumberReferenced);
    default:
        return {};
    }
}

EditVerdict saveRecordEdit(db::Db& db, const QString& curlsid, const RecordEdit& e) {
    const int included = visitCountOf(e.servertime);
    const int executed = visitCountOf(e.exectime);
    // A negative count marks text that is no usable number. Equal counts pass the next check: 10
    // of 10 is accepted, 11 of 10 is refused.
    if (included < 0 || executed < 0)
        return EditVerdict::BadCount;
    if (executed > included)
        return EditVerdict::ExecutedAboveIncluded;
    Money commission;
    // A blank commission skips the parsing and keeps the default Money. Other text must parse and
    // must not be negative, so "-5" is refused.
    if (!e.drawmoney.trimmed().isEmpty()) {
        bool ok = false;
        // As the bill's commissions: four decimals kept, no sign.
        commission = Money::fromString(e.drawmoney.trimmed(), &ok);
        if (!ok || commission < Money())
            return EditVerdict::BadMoney;
    }
    const QString from = curlsid.trimmed();
    const QString to = e.lsid.trimmed();
    try {
        return db::unitOfWork(db, [&] {
            // The course row first: the checked update holds it, so the
            // reference checks below see every visit committed before it.
            db::Params where = {{"k", from}};
            // Besides returning the conditions, this call adds their parameters to where, so it
            // has to run before the update that binds them.
            const QString unchanged = unchangedSince({{"servertime", e.read.servertime},
                                                      {"exectime", e.read.exectime},
                                                      {"empno", e.read.empno},
                                                      {"empname", e.read.empname},
                                                      {"drawmoney", moneyOf(e.read.drawmoney)}},
                                                     where);
            const int taken = db.update(QStringLiteral("tbl_empdraw"),
                                        {{"lsid", to},
                                         {"servername", e.servername.trimmed()},
                                         {"empno", e.empno.trimmed()},
                                         {"empname", e.empname.trimmed()},
                                         {"drawmoney", commission.toVariant()},
                                         {"drawdate", dateText(e.drawdate)},
                                         {"servertime", included},
                                         {"exectime", executed},
                                         {"memname", e.memname.trimmed()},
                                         {"zs", e.zs.trimmed()},
                                         {"serverid", e.serverid.trimmed()}},
                                        "lsid = :k" + unchanged, where);
            // No row matched either because the old number is gone or because a figure differs;
            // looking the number up again tells the two apart.
            if (taken == 0)
                throw Refused{courseExists(db, from) ? EditVerdict::Changed : EditVerdict::Gone};
            // Both checks concern renames only, so a save under the same number passes them by.
            // They run after the course row was rewritten, and the throw is what takes that
            // rewrite back. Rows already carrying the new number would otherwise appear to belong
            // to this record.
            if (to != from && numberReferenced(db, from))
                throw Refused{EditVerdict::NumberReferenced};
            if (to != from && numberReferenced(db, to))
                throw Refused{EditVerdict::TargetReferenced};
            // The file is found under the old number and saved under the new one, which keeps it
            // attached to its course row.
            upsertFile(db, from, to, e.slotValues);
            return EditVerdict::Saved;
        });
    } catch (const Refused& r) {
        return r.v;
    } catch (const db::DbError& ex) {
        // A duplicate key is reported as a number in use; other database errors go on to the
        // caller.
        if (ex.kind() == db::DbError::Kind::Duplicate)
            return EditVerdict::NumberUsed;
        throw;
    }
}

QString modifyMessage(ModifyVerdict v) {
    switch (v) {
    case ModifyVerdict::ExecutedAboveIncluded:
        return registerMessage(RegisterVerdict::ExecutedAboveIncluded);
    case ModifyVerdict::Changed:
        return courseChangedText();
    case ModifyVerdict::Gone:
        return db::rowGoneText();
    default:
        return {};
    }
}

ModifyVerdict saveSlimModify(db::Db& db, const SlimModify& m) {
    const int included = visitCountOf(m.servertime);
    const int executed = visitCountOf(m.exectime);
    if (included < 0 || executed < 0)
        return ModifyVerdict::BadCount;
    if (executed > included)
        return ModifyVerdict::ExecutedAboveIncluded;
    const QString lsid = m.lsid.trimmed();
    // Plays the part Refused has in saveRecordEdit: leaving by exception abandons the transaction.
    struct Stop {
        ModifyVerdict v;
    };
    try {
        db::unitOfWork(db, [&] {
            db::Params where = {{"k", lsid}};
            // Only the two counts are compared. The credited employee and the commission are not
            // written by this save, so a change to them meanwhile neither blocks it nor gets lost.
            const QString unchanged = unchangedSince(
                {{"servertime", m.read.servertime}, {"exectime", m.read.exectime}}, where);
            // A stopped record stays stopped: ynvolid is not written.
            const QVariantMap course = {{"drawdate", dateText(m.drawdate)},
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
            if (db.update(QStringLiteral("tbl_empdraw"), course, "lsid = :k" + unchanged, where) ==
                0)
                throw Stop{courseExists(db, lsid) ? ModifyVerdict::Changed : ModifyVerdict::Gone};
            // Key and new number are the same: this save never renames a record.
            upsertFile(db, lsid, lsid, m.slotValues);
        });
    } catch (const Stop& s) {
        return s.v;
    }
    return ModifyVerdict::Saved;
}

QVariantMap loadAfterSlim(db::Db& db, const QString& cardid) {
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT * FROM tbl_jfhq WHERE cardid = :k"), {{"k", cardid.trimmed()}});
    QVariantMap out;
    if (rows.isEmpty())
        return out;
    // Only the columns named by afterSlimValues() are copied, as text. A record without a row
    // gives an empty map, while a row with NULL values gives the columns with empty texts.
    for (const Slot& s : afterSlimValues())
        out.insert(s.column, rows.first().value(s.column).toString());
    return out;
}

void saveAfterSlim(db::Db& db, const QString& cardid, const QVariantMap& values) {
    QVariantMap row;
    // Driven by the column list, not by the caller's map: a missing value is stored as empty text
    // and an unknown key is dropped.
    for (const Slot& s : afterSlimValues())
        row.insert(s.column, values.value(s.column).toString().trimmed());
    row.insert("cardid", cardid.trimmed());
    db::unitOfWork(db, [&] {
        // Held first: a record deleted or renamed since the list was read
        // takes no values that a later record under its number would show.
        holdRecord(db, cardid);
        // Deleting first leaves one row for the record whether there was none or several. Both
        // statements share the transaction, so a failed insert brings the old values back.
        db.exec(QStringLiteral("DELETE FROM tbl_jfhq WHERE cardid = :k"),
                {{"k", cardid.trimmed()}});
        db.insert(QStringLiteral("tbl_jfhq"), row);
    });
}

void replacePhotos(db::Db& db, const QList<std::pair<qint64, QString>>& photos) {
    db::unitOfWork(db, [&] {
        // The first id that matches no row throws, which also undoes the photos already set: with
        // three visits and the second one gone, the first keeps its old path.
        for (const auto& [id, path] : photos)
            if (db.execAffected(
                    QStringLiteral("UPDATE tbl_resultchange SET photoplace = :p WHERE id = :i"),
                    {{"p", path.trimmed()}, {"i", id}}) == 0)
                throw db::DbError(db::rowGoneText());
    });
}

} // namespace records
