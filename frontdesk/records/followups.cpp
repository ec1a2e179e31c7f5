// The follow-ups of the records: hair-care service entries (tbl_mfz) and the
// numbered slimming follow-ups (tbl_follow).
#include "frontdesk/records/followups.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "frontdesk/records/records.h"

namespace records {

// Adds hair-care entries and slimming follow-ups to a record. Both writers run inside
// db::unitOfWork and hold the record before inserting, so no row is added for a record that is
// gone. The hair-care path checks its amount before the transaction opens, while the slimming path
// reserves its number inside it, so number and row stand or fall together.
QString badEntryText() {
    return QStringLiteral("键入信息非法,请核对！");
}

MfzVerdict addMfz(db::Db& db, const MfzEntry& e) {
    const std::optional<Money> amount = typedAmount(e.money);
    // Refused before the transaction opens, so a bad amount holds no record and touches no table.
    if (!amount)
        return MfzVerdict::BadMoney;
    db::unitOfWork(db, [&] {
        // Must come before the insert: when it throws for a missing record, the insert is never
        // reached.
        holdRecord(db, e.lsid);
        db.insert(QStringLiteral("tbl_mfz"), {{"lsid", e.lsid.trimmed()},
                                              {"comdate", e.comdate.toString("yyyy-MM-dd")},
                                              {"comtime", e.comtime.toString("hh:mm:ss")},
                                              {"servername", e.servername.trimmed()},
                                              {"name", e.name.trimmed()},
                                              {"jieguo", e.jieguo.trimmed()},
                                              {"empname", e.empname.trimmed()},
                                              {"empno", e.empno.trimmed()},
                                              {"pinp", e.pinp.trimmed()},
                                              {"money", amount->toVariant()},
                                              {"zuiz", e.zuiz.trimmed()},
                                              {"memname", e.memname.trimmed()},
                                              {"memcode", e.memcode.trimmed()}});
    });
    return MfzVerdict::Saved;
}

FollowAdded addFollow(db::Db& db, const QString& shopcode, const QDateTime& now,
                      const FollowEntry& e) {
    return db::unitOfWork(db, [&] {
        FollowAdded out;
        holdRecord(db, e.cardid);
        const numbering::Reserved r = numbering::reserve(db, shopcode, QStringLiteral("gz"), now);
        // Returning here skips the insert and leaves numbered false and lsid empty. doubled tells
        // a doubled counter row from the other errors.
        if (r.error != numbering::Error::None) {
            out.doubled = r.error == numbering::Error::Doubled;
            return out;
        }
        db.insert(QStringLiteral("tbl_follow"),
                  {{"lsid", r.number},
                   {"cardid", e.cardid.trimmed()},
                   {"beginweight", e.beginweight.trimmed()},
                   {"endweight", e.endweight.trimmed()},
                   {"followdate", e.followdate.toString("yyyy-MM-dd")},
                   {"followweight", e.followweight.trimmed()},
                   {"strongplan", e.strongplan.trimmed()},
                   {"food", e.food.trimmed()},
                   {"fat", e.fat.trimmed()},
                   {"empno", e.empno.trimmed()},
                   {"empname", e.empname.trimmed()}});
        // Set only after the insert went through; a database error leaves by exception and returns
        // no result at all.
        out.numbered = true;
        out.lsid = r.number;
        return out;
    });
}

} // namespace records
