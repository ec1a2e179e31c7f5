// The number service: front-desk counters reserved by UPDATE ... RETURNING,
// back-store counters stepped by compare-and-swap.
#include "db/numbering.h"

#include "common/db/unit_of_work.h"

namespace numbering {

namespace {
// Attempts of the compare-and-swap before it gives up; each failed attempt
// means another workstation stepped the counter in between.
constexpr int kSwapAttempts = 20;
} // namespace

Reserved reserve(db::Db& db, const QString& shopcode, const QString& prefix, const QDateTime& now) {
    const QString today = now.toString("yyyy-MM-dd");
    // basenum holds the counter of the next number: the statement hands out
    // the old value and stores the one after it. SET reads the row as it was,
    // so both columns see the same day test. The row count guard leaves a
    // doubled prefix untouched; on the server engine a waiting update re-reads
    // the row another workstation just stepped, so the day test and the step
    // apply to the latest counter.
    static const QString kStep = QStringLiteral(
        "UPDATE tbl_frontid SET "
        "basenum = CASE WHEN substr(COALESCE(hdate, ''), 1, 10) = :d "
        "THEN COALESCE(basenum, 0) + 1 ELSE 2 END, "
        "hdate = CASE WHEN substr(COALESCE(hdate, ''), 1, 10) = :d2 THEN hdate ELSE :h END "
        "WHERE flag = :f AND (SELECT COUNT(*) FROM tbl_frontid WHERE flag = :f2) = 1 ");
    static const QString kReserve = kStep + QStringLiteral("RETURNING basenum - 1 AS taken");
    // A number taken on its own on the server engine: the same step, but its
    // commit does not wait for the log to reach the disk. Every till steps
    // the one counter row, and a durable commit held the row for a log flush
    // each, so the tills queued behind it. A number counts once a row saved
    // with it commits, and that durable commit flushes the log past this step
    // too; only a server crash in between can lose the step, and then its
    // counter goes out again. The number does not: it carries the second it
    // was taken, so the one handed out after the restart differs from the
    // one a window may still hold, and both save; only the trailing counter
    // repeats. The setting lasts for this statement's own transaction only
    // (set_config's third argument), so the connection's later commits, the
    // bills' among them, stay durable.
    static const QString kReserveAlone =
        QStringLiteral(
            "WITH quick AS (SELECT set_config('synchronous_commit', 'off', true) AS v) ") +
        kStep + QStringLiteral("AND (SELECT v FROM quick) = 'off' RETURNING basenum - 1 AS taken");
    const bool alone = !db.inTransaction() && db.engine() == db::Engine::PostgreSQL;
    auto step = [&] {
        Reserved r;
        // Through the connection's kept statement: one round trip a number,
        // finished once read (an open statement would keep SQLite from
        // committing).
        const QList<QVariantMap> rows =
            db.select(alone ? kReserveAlone : kReserve, {{"d", today},
                                                         {"d2", today},
                                                         {"h", now.toString("yyyy-MM-dd hh:mm:ss")},
                                                         {"f", prefix},
                                                         {"f2", prefix}});
        const bool got = !rows.isEmpty();
        if (got)
            r.counter = rows.constLast().value(QStringLiteral("taken")).toInt();
        if (!got) {
            const int found =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_frontid WHERE flag = :f"),
                          {{"f", prefix}})
                    .toInt();
            r.error = found == 0 ? Error::Missing : Error::Doubled;
            return r;
        }
        r.number = shopcode + prefix + now.toString("yyyyMMddhhmmss") + QString::number(r.counter);
        return r;
    };
    if (db.inTransaction())
        return step(); // part of the open unit
    // On its own the step is one statement that commits by itself: the
    // counter row, which every till steps, is held only while the server
    // runs it and flushes its commit, not across the round trips of a BEGIN
    // and COMMIT around it. Busy and deadlock are retried as a unit retries.
    db::RetryBudget budget(db, true);
    for (int attempt = 1;; ++attempt) {
        try {
            return step();
        } catch (const db::DbError& e) {
            if (!budget.tryAgain(attempt, e))
                throw;
            db::pauseBeforeRetry(attempt, e);
        }
    }
}

QString followingVoucher(const QString& current) {
    const QString t = current.trimmed();
    const QString rest = t.mid(6);
    bool ok = false;
    const qlonglong n = rest.toLongLong(&ok);
    if (!ok || rest.isEmpty() || n < 0)
        return {};
    return t.left(6) + QString::number(n + 1);
}

std::optional<VoucherStep> stepVoucher(db::Db& db, const QString& voucherKind) {
    return db::unitOfWork(db, [&]() -> std::optional<VoucherStep> {
        for (int attempt = 0; attempt < kSwapAttempts; ++attempt) {
            // Read under the row lock (SQLite: the write lock of the unit),
            // so the swap below wins at once instead of racing the other
            // workstation's next step; the check stays for a writer that
            // does not lock.
            const QVariant v = db.scalar(
                QStringLiteral("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k") +
                    db.dialect().forUpdate(),
                {{"k", voucherKind}});
            if (!v.isValid() || v.isNull())
                return std::nullopt;
            const QString next = followingVoucher(v.toString());
            if (next.isEmpty())
                return std::nullopt;
            // Compared with the number exactly as read, blanks included.
            if (db.execAffected(QStringLiteral("UPDATE new_voucher SET voucher_id = :to WHERE "
                                               "voucher_kind = :k AND voucher_id = :from"),
                                {{"to", next}, {"k", voucherKind}, {"from", v}}) == 1)
                return VoucherStep{v.toString().trimmed(), next};
        }
        throw db::DbError(QStringLiteral("单据编号正被其他工作站使用，请重试！"));
    });
}

} // namespace numbering
