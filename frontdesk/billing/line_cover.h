// What stands against a bill's cash lines besides cash: on-account items and voucher cover.
#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/base/money.h"
#include "common/db/db.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/typed_total.h"
#include "frontdesk/billing/vouchers.h"

// Each non-cash part of a bill (an on-account item, a voucher use) belongs to
// one cash line: the save, withdraw, void, reissue and cash report count it
// with that line and only once.
namespace billing {

// What a line leaves to be paid in cash: a cash line's worth less its
// on-account items and its voucher cover, never below zero; a card-paid line
// leaves none (the card pays it whole).
Money lineCashPaid(const Money& worth, bool cardPaid, const Money& items, const Money& cover);

// The on-account items raised from a bill for the line (sx "开单", bhno the
// line's number); openOnly: only those not settled or voided.
Money lineOnAccount(db::Db& db, const QString& lsid, bool openOnly);
// What the vouchers drawn for the line covered.
Money lineVoucherCover(db::Db& db, const QString& lsid);

// The non-cash parts of the bill being entered, kept per committed line.
class BillCover {
public:
    void addLine(const QString& lsid, const Money& worth, bool cardPaid);
    // The line is withdrawn: its items and uses go with it.
    void removeLine(const QString& lsid);
    void clear();

    // The line 挂帐 and 代金卷 act for: the highlighted line when it is a
    // committed cash line with cash still to pay, else the latest such line;
    // empty when no line has cash to pay.
    QString targetLine(const QString& highlighted) const;
    // The line's cash still to pay: its worth less its items and cover.
    Money due(const QString& lsid) const;
    // Some committed cash line still has cash to pay.
    bool anyDue() const { return !targetLine({}).isEmpty(); }

    // An on-account item raised for the line its bhno names, held until the
    // bill's save writes it (a withdrawn line, a bill never saved leave none).
    void addItem(const Entry& item);
    void addUse(const VoucherDraw& use); // use.lsid names its line
    // A failed save drops the noted uses: they were never drawn.
    void dropUses();
    // The member the bill is for changed (typed over, another one picked,
    // the card given up): the uses of any other member's vouchers go, their
    // cover off the lines. Returns what they covered.
    Money dropUsesNotOf(const QString& memno);

    // The committed cash lines in their order, each with its cash still to
    // pay, and the worth of the card-paid lines: what a typed 实收金额 is
    // split over.
    QList<CashLineDue> cashLines() const;
    Money cardPaid() const;

    Money onAccount() const; // 挂帐金额 of the bill
    Money covered() const;   // what the noted uses cover
    const QList<VoucherDraw>& uses() const { return uses_; }
    const QList<Entry>& items() const { return items_; }

private:
    struct Line {
        Money worth;
        bool cardPaid = false;
        Money items;
    };
    Money coverOf(const QString& lsid) const;
    QMap<QString, Line> lines_;
    QStringList order_; // committed order, for the latest cash line
    QList<VoucherDraw> uses_;
    QList<Entry> items_;
};

} // namespace billing
