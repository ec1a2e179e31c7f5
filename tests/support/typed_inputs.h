// The slips a cashier makes in a money or number field: one table of inputs every window's test
// walks.
#pragma once
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <iterator>

namespace typed_inputs {

struct Input {
    const char* name;
    const char* text; // UTF-8
};

// Each window's test gives its verdict for every one of these.
inline const Input kAll[] = {
    {"two_points", "1.2.3"},
    {"comma", "1,5"},
    {"full_width", "\xef\xbc\x91\xef\xbc\x92"}, // "１２"
    {"negative", "-5"},
    {"empty", ""},
    {"blanks", "  "},
    {"zero", "0"},
    {"eleven_nines", "99999999999"},
    {"three_decimals", "12.345"},
};

// The slips a clerk makes in a grid's cell: a doubled point, the full-width
// digit a Chinese input method gives, letters, a bare sign, nothing, an
// exponent, eleven nines, and a figure with a sign in front (a price below
// 0 pays the customer, a commission below 0 takes from the employee).
inline const Input kCellSlips[] = {
    {"two_points", "1..2"},
    {"full_width", "\xef\xbc\x94"}, // "４"
    {"letters", "abc"},
    {"sign", "-"},
    {"empty", ""},
    {"exponent", "1e3"},
    {"eleven_nines", "99999999999"},
    {"minus_price", "-160"},
    {"minus", "-5"},
    {"plus", "+5"},
};

// A window's verdict on one input: the message it refuses it with, or
// `read` (nothing refused) with what it stores.
struct Verdict {
    QString refused; // the message shown, exactly; empty: read
    QString stored;  // when read: the amount or count written, as its test reads it back
};

// The verdicts of a money field as most read it: a slip (two points, a
// comma, full-width digits, a sign, a third decimal) refused with `slip`,
// nothing or blanks with `empty`, 0 with `zero` (read as 0.00 when `zero` is
// empty), eleven nines read exactly. A window sets the ones it decides
// otherwise.
inline QMap<QString, Verdict> amountVerdicts(const QString& slip, const QString& empty,
                                             const QString& zero = {}) {
    QMap<QString, Verdict> v;
    for (const Input& in : kAll)
        v.insert(QString::fromLatin1(in.name), {slip});
    v["empty"] = v["blanks"] = {empty};
    v["zero"] = zero.isEmpty() ? Verdict{{}, QStringLiteral("0.00")} : Verdict{zero};
    v["eleven_nines"] = {{}, QStringLiteral("99999999999.00")};
    return v;
}

// The verdicts of a count: nothing or blanks refused with `empty`, every
// other input of the table (none is a count of items) with `slip`.
inline QMap<QString, Verdict> countVerdicts(const QString& slip, const QString& empty) {
    QMap<QString, Verdict> v;
    for (const Input& in : kAll)
        v.insert(QString::fromLatin1(in.name), {slip});
    v["empty"] = v["blanks"] = {empty};
    return v;
}

// The verdicts of a grid cell on kCellSlips: each slip refused with
// `refused`, or, without a word, read and shown as typed. A window sets the
// ones it decides otherwise.
inline QMap<QString, Verdict> cellVerdicts(const QString& refused = {}) {
    QMap<QString, Verdict> v;
    for (const Input& in : kCellSlips)
        v.insert(QString::fromLatin1(in.name),
                 refused.isEmpty() ? Verdict{{}, QString::fromUtf8(in.text)} : Verdict{refused});
    return v;
}

// Runs `attempt` for every input in the table (kAll unless given). The
// window's verdicts must name every input (a new input added to the table
// needs a verdict in each window); `attempt` returns what the window did,
// compared with the verdict.
template <class Attempt, std::size_t N = std::size(kAll)>
void walk(const QMap<QString, Verdict>& verdicts, Attempt attempt, const Input (&table)[N] = kAll) {
    for (const Input& in : table) {
        SCOPED_TRACE(in.name);
        ASSERT_TRUE(verdicts.contains(QString::fromLatin1(in.name)))
            << "no verdict for " << in.name;
        const Verdict want = verdicts.value(QString::fromLatin1(in.name));
        const Verdict got = attempt(QString::fromUtf8(in.text), want);
        EXPECT_EQ(got.refused, want.refused) << "input " << in.name;
        if (want.refused.isEmpty())
            EXPECT_EQ(got.stored, want.stored) << "input " << in.name;
    }
}

} // namespace typed_inputs
