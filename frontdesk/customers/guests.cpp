// Consultation and trial guests (tbl_djgk).
#include "frontdesk/customers/guests.h"

#include "common/db/dataset.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"

namespace guests {

// Registers guests of two kinds in tbl_djgk and supplies the number proposal and the list select
// that go with them. The kind is stored as the text made here from the mode, and the list select
// filters on that same text. A proposed number reserves nothing; saveGuest decides within its unit
// of work whether it is free.
QString kindText(Mode m) {
    return m == Mode::Trial ? QStringLiteral("尝试顾客") : QStringLiteral("咨询顾客");
}

// Takes the last row, not the highest number, so the proposal depends on the list's order. A last
// number of 17 gives 18; one that cannot be read as a number gives 1.
QString nextGuestNumber(const db::DataSet& list) {
    if (list.isEmpty())
        return QStringLiteral("1");
    bool ok = false;
    const qlonglong last =
        list.value(list.rowCount() - 1, "bh").toString().trimmed().toLongLong(&ok);
    return QString::number(ok ? last + 1 : 1);
}

SaveResult saveGuest(db::Db& db, Mode mode, const QVariantMap& fields, const QString& takenBh,
                     const QDateTime& now) {
    auto f = [&](const char* name) {
        return fields.value(QString::fromLatin1(name)).toString().trimmed();
    };
    const QString bhText = f("bh");
    if (bhText.isEmpty() || f("gkxm").isEmpty())
        return SaveResult::Empty;
    bool ok = false;
    const qlonglong bh = bhText.toLongLong(&ok);
    // A number that is not an integer is reported just like a blank one.
    if (!ok)
        return SaveResult::Empty;

    const QString djrq = mode == Mode::Consultation ? now.toString("yyyy-MM-dd hh:mm:ss")
                                                    : now.date().toString("yyyy-MM-dd");
    // The insert is written out because of the quoted column; the texts are
    // checked against the column widths first, as every insert is.
    const QVariantMap checked{
        {"gkxm", f("gkxm")}, {"xb", f("xb")},     {"nl", f("nl")},           {"zy", f("zy")},
        {"gzdw", f("gzdw")}, {"ygid", f("ygid")}, {"mrsname", f("mrsname")}, {"bz", f("bz")},
        {"lxdh", f("lxdh")}, {"hf", f("hf")}};
    db::Params p = checked;
    p.insert("bh", bh);
    // The parameter is called byv while the column is by, so the width check gets its own map
    // keyed by column name.
    p.insert("byv", f("by"));
    p.insert("djrq", djrq);
    p.insert("kind", kindText(mode));
    QVariantMap widths = checked;
    widths.insert("by", f("by"));
    db.checkWidths(QStringLiteral("tbl_djgk"), widths);
    try {
        // Check, delete and insert form one unit, so a replaced guest is not lost when the insert
        // fails.
        return db::unitOfWork(db, [&] {
            const bool exists =
                db.exists(QStringLiteral("SELECT 1 FROM tbl_djgk WHERE bh = :bh"), {{"bh", bh}});
            if (exists) {
                // The numbers are compared as text. With 12 taken from the list, saving 12 in
                // trial mode replaces the guest, but 012 finds the same row and returns Duplicate.
                if (mode == Mode::Trial && takenBh.trimmed() == bhText)
                    db.exec(QStringLiteral("DELETE FROM tbl_djgk WHERE bh = :bh"), {{"bh", bh}});
                else
                    return SaveResult::Duplicate;
            }
            db.exec(
                QStringLiteral("INSERT INTO tbl_djgk (bh, gkxm, xb, nl, zy, gzdw, ygid, mrsname, "
                               "bz, \"by\", lxdh, hf, djrq, guestkind) VALUES (:bh, :gkxm, :xb, "
                               ":nl, :zy, :gzdw, :ygid, :mrsname, :bz, :byv, :lxdh, :hf, :djrq, "
                               ":kind)"),
                p);
            return SaveResult::Saved;
        });
    } catch (const db::DbError& e) {
        // The number was taken by another workstation after the check.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return SaveResult::Duplicate;
        throw;
    }
}

// With byKind true the caller must bind kind.
QString guestListSql(bool byKind) {
    return byKind ? QStringLiteral("SELECT * FROM tbl_djgk WHERE guestkind = :kind")
                  : QStringLiteral("SELECT * FROM tbl_djgk");
}

} // namespace guests
