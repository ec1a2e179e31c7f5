// The check that closes every stock and billing test: the kept stock balance equals its recount.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"

namespace testing_support {

// Fails the running test when a kept balance row differs from the recount,
// naming each key with both sides.
inline void expectStockBalanced(db::Db& db) {
    QList<stock::Difference> diffs;
    try {
        diffs = stock::differences(db);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << "stock balance check failed: " << e.message().toStdString();
        return;
    }
    std::string text;
    for (const stock::Difference& d : diffs)
        text += QString(d.key.text() + QStringLiteral(": kept ") + d.kept +
                        QStringLiteral(", recount ") + d.recount + '\n')
                    .toStdString();
    EXPECT_TRUE(diffs.isEmpty()) << "the kept stock balance differs from the recount:\n" << text;
}

// After stock rows were put in place directly in SQL.
inline void rebuildStock(db::Db& db) {
    db::unitOfWork(db, [&] { stock::rebuild(db); });
}

// A test fixture whose tests end with the balance check.
template <class Base> class StockChecked : public Base {
protected:
    void TearDown() override {
        if (!this->HasFatalFailure())
            expectStockBalanced(this->db());
        Base::TearDown();
    }
};

} // namespace testing_support
