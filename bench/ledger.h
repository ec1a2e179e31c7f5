// The ledger: a seeded random sequence of the front desk's money actions through the rule
// functions, kept in the sequence's own account and checked against the books afterwards.
#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

#include "common/db/db.h"

namespace ledger {

struct Run {
    std::uint32_t seed = 0;
    int steps = 0;
    long long actions = 0;  // actions that wrote something
    int days = 0;           // the days the sequence ran over, each checked on its own
    int typed = 0;          // bills saved with a typed received total
    int exhausted = 0;      // of them, those whose discount took some line's whole due
    int cardDeposits = 0;   // cards sold with a deposit
    int depositRefunds = 0; // refunds of such cards
    int billsVoided = 0;    // bills whose every cash line was voided
    QStringList broken;     // every broken figure (empty: the books agree)
};

// Runs `steps` random actions of one till on db, a database with the schema
// and the seed rows: card sales (some with a card deposit, some with an
// on-account part), recharges and their deletes, bills of service and goods
// lines paid by card or in cash, of either business line, with on-account
// items and voucher uses, withdrawn lines and typed received totals,
// settlements, deposits and their voids, the voids of lines by card and in
// cash, refunds and their deletes with the card enabled again, and transfers
// with and without a new balance; the days move on now and then, so items
// are settled, deposits voided and lines voided days after their bill.
// Amounts have cents, as price lists do; some lines carry a factor below 1;
// goods lines sell from one of three batches of different cost prices.
//
// The sequence keeps its own account of every amount it chose: what the
// drawer took and handed back on each day and for each business line, what
// the cards paid, what each card and member's vouchers hold, what the goods
// sold cost. A rule's answer (a void's hand-back, a voucher's cover, a
// refund's amount) is checked against that account, never taken into it. A
// typed received total's split over the bill's lines has many sound forms:
// the account checks what each must hold (no line lowered by more than it
// had to pay, none raised, no card-paid line lowered, the shares adding up
// to the discount to the cent; a void handing back no more than its line's
// cash, the voids of all of a bill's cash lines handing back what it took)
// and then takes the worths the bill charged.
//
// At the end of each day the day's reports are checked against the account
// and their figures kept; at the end every day is checked again, against
// the account and against the figures first printed (unless a mistaken
// recharge or refund of the day was deleted since), and the whole range
// once: each card's balance and each member's vouchers; the lines' items and
// cover; each ordinary bill's ssje; the daily cash income's 现金实收总额,
// 会员卡减额 and 执行总额 for 美容, 美发 and 全部 (every sum exact, the shown
// figure rounded once); the gross profit's 现金收入合计, 成本合计 and 毛利; and
// the revenue report's 美发收入合计 and 美容收入合计 against the drawer by the
// relation README.md states (and row by row), and its two card blocks.
Run run(db::Db& db, std::uint32_t seed, int steps);

// "seed S, steps N: ..." for each broken figure.
QStringList report(const Run& r);

} // namespace ledger
