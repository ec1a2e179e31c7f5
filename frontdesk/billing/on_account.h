// Deposits and on-account items (tbl_gzqk): the entry with its copy, the lists, settling and
// voiding.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

// Deposits (flag "0", sx "定金") and on-account items (flag "1", sx "开单")
// in tbl_gzqk, each copied once into tbl_dingji. An entry is open while hkrq
// is empty; settling ("消帐") and voiding ("作废") close it for good.
namespace billing {

// The amount of an entry as typed: money above zero.
enum class AmountVerdict { Accepted, Empty, NotANumber, Zero };
struct EntryAmount {
    AmountVerdict verdict = AmountVerdict::Empty;
    Money value;
};
EntryAmount readEntryAmount(const QString& text);
// "金额不能为零" / "键入信息非法,请核对！" (empty for Accepted and Empty)
QString amountMessage(AmountVerdict v);

struct Entry {
    QString bhno;
    bool gzNumber = false; // bhno is a "GZ" number of the counter
    Money qkmoney;
    QString flag, proname, bz, memname, sx;
    QDate fsrq;
    QString mrormf, prokind;
};

struct EntrySaved {
    QString bhno; // the number written (a fresh "GZ" number when the one shown was taken)
    QString next; // the next "GZ" number, reserved for the following entry
};

// Writes the entry and its tbl_dingji copy and reserves the next "GZ"
// number, as one unit of work. A "GZ" number that an entry already carries
// is replaced by a fresh one inside the unit. Throws db::DbError (nothing
// written), also when the "GZ" counter row is missing or doubled.
EntrySaved saveEntry(db::Db& db, const Entry& e, const QString& shopcode, const QDateTime& now);
// Writes the entry under its own number and its tbl_dingji copy, no counter
// stepped, inside the caller's unit of work (the card sale's).
void writeEntry(db::Db& db, const Entry& e);

// Open entries (hkrq empty) raised from ... to; type "挂帐" flag "1",
// "定金" flag "0", anything else all. Neither list shows an item on a bill
// line that was never saved.
void loadOpenEntries(db::DataSet* ds, const QDate& from, const QDate& to, const QString& type);
// Closed entries raised from ... to; choice 0 all, 1 voided ("作废"),
// 2 settled ("消帐"). Both lists carry sxshown, the 属性 they show: "退单"
// for an item closed by the void of its line (closedby), sx otherwise.
void loadClosedEntries(db::DataSet* ds, const QDate& from, const QDate& to, const QString& type,
                       int choice);

enum class CloseVerdict { Closed, WrongKind, NotOpen };
// 销帐: settles the on-account entry `id` when it is still open.
CloseVerdict settleEntry(db::Db& db, qint64 id, const QDate& today);
// 作废: voids the deposit `id` when it is still open.
CloseVerdict voidDeposit(db::Db& db, qint64 id, const QDate& today);
// "请选择挂帐项目" / "请选择定金项目" / the row-gone text.
QString closeMessage(CloseVerdict v, bool settle);

// An item closed by the void of its line has no settle ticket: it was
// cancelled, not paid.
bool closedByVoid(const QVariant& closedby);
// "此挂帐已随退单取消,无销帐票据!"
QString noSettleTicketMessage();

} // namespace billing
