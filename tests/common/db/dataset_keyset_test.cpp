// Tests of a data set read in batches after the last row read: every order the lists use (both
// directions, NULLs, money, positions, table prefixes, a unique tail from code) gives the rows
// of the whole read, each once, while another workstation adds and deletes rows.
#include "common/db/dataset.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

constexpr int kKeyRows = 40;

class DataSetKeyset : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db().exec("DROP TABLE IF EXISTS ds_keys");
        db().exec("CREATE TABLE ds_keys (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(10), "
                  "amount NUMERIC(19,4), rate DOUBLE PRECISION, grp VARCHAR(4))");
        for (int i = 1; i <= kKeyRows; ++i)
            addRow(i);
    }
    void TearDown() override {
        db().exec("DROP TABLE IF EXISTS ds_keys");
        DbTest::TearDown();
    }
    // Ties in every column but id, NULLs in each, an empty text beside NULL,
    // amounts with fractions and below zero.
    void addRow(int i, db::Db* on = nullptr) {
        const char* groups[] = {"a", "b", nullptr, ""};
        (on ? *on : db())
            .insert("ds_keys",
                    {{"id", i},
                     {"name", i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("n%1").arg(i % 5))},
                     {"amount", i % 6 == 0 ? QVariant()
                                           : QVariant(QString::number(i % 4 * 1.25 - 1.5, 'f', 4))},
                     {"rate", i % 3 * 0.1},
                     {"grp",
                      groups[i % 4] ? QVariant(QString::fromLatin1(groups[i % 4])) : QVariant()}});
    }
    // The ids of the whole read, and of a read in batches of three, batch after batch.
    QList<int> ids(const db::DataSet& ds) {
        QList<int> out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.value(r, "id").toInt();
        return out;
    }
    QList<int> whole(const QString& sql) {
        db::DataSet ds(db(), "whole");
        ds.reopen(sql);
        return ids(ds);
    }
    void readToEnd(db::DataSet& ds) {
        for (int guard = 0; guard < 50 && ds.canFetchMore(); ++guard)
            ds.fetchMore();
    }
};

TEST_F(DataSetKeyset, EveryOrderReadsTheRowsOfTheWholeRead) {
    struct Case {
        const char* sql;
        const char* tail; // setBatches' unique tail
    };
    const Case cases[] = {
        {"SELECT * FROM ds_keys ORDER BY name, id", ""},
        {"SELECT * FROM ds_keys ORDER BY name DESC, id DESC", ""},
        {"SELECT * FROM ds_keys ORDER BY amount DESC, name, id", ""},
        {"SELECT * FROM ds_keys ORDER BY grp, amount, id DESC", ""},
        {"SELECT * FROM ds_keys ORDER BY amount NULLS FIRST, grp DESC NULLS LAST, id", ""},
        {"SELECT id, name, rate FROM ds_keys ORDER BY 3 DESC, 1", ""},
        {"SELECT k.id, k.grp FROM ds_keys k WHERE k.id > 0 ORDER BY k.grp, k.id", ""},
        {"SELECT id, grp, name AS label FROM ds_keys ORDER BY label", "grp, id"},
        {"SELECT id, name FROM ds_keys", "name, 1"},
        // An expression is no column of the result: read by position.
        {"SELECT id, name FROM ds_keys ORDER BY COALESCE(name, 'z'), id", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString tail = QString::fromLatin1(c.tail);
        const QString sql = QString::fromLatin1(c.sql);
        QString wholeSql = sql;
        if (!tail.isEmpty())
            wholeSql +=
                (sql.contains("ORDER BY") ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) +
                tail;
        const QList<int> expected = whole(wholeSql);
        ASSERT_EQ(expected.size(), kKeyRows);
        db::DataSet ds(db(), "batches");
        ds.setBatches(3, tail);
        ds.reopen(sql);
        EXPECT_EQ(ds.rowCount(), 3);
        readToEnd(ds);
        EXPECT_EQ(ids(ds), expected);
    }
}

// Between two batches another workstation deletes rows already shown and
// adds rows all over the order: the next batches go on after the last row
// shown, gone or not, so no row comes twice and none is skipped. The rows
// added before it are left for the next refresh.
TEST_F(DataSetKeyset, RowsAddedAndDeletedBeforeTheLastRowShownMoveNothing) {
    const QString sql =
        QStringLiteral("SELECT * FROM ds_keys WHERE id < 1000 ORDER BY amount DESC");
    const QString order = sql + QStringLiteral(", id DESC");
    auto other = secondConnection();
    for (const bool fixedFields : {false, true})
        for (const bool lastGone : {false, true}) {
            SCOPED_TRACE(std::string(fixedFields ? "amount not shown" : "every column") +
                         (lastGone ? ", the last row shown deleted" : ""));
            db::DataSet ds(db(), "batches");
            if (fixedFields) // the order's columns need not be among the fields
                ds.setFields({{"id", ""}, {"name", ""}});
            ds.setBatches(3, "id DESC");
            ds.reopen(sql);
            ds.fetchMore();
            const QList<int> shown = ids(ds);
            ASSERT_EQ(shown.size(), 6);
            for (int i = 0; i < 5; ++i)
                other->exec("DELETE FROM ds_keys WHERE id = :id", {{"id", shown[i]}});
            for (int id : {101, 102, 103, 104, 105, 106})
                addRow(id, other.get());
            const QList<int> now = whole(order);
            const QList<int> expected = now.mid(now.indexOf(shown.last()) + 1);
            if (lastGone)
                other->exec("DELETE FROM ds_keys WHERE id = :id", {{"id", shown.last()}});
            readToEnd(ds);
            EXPECT_EQ(ids(ds).mid(6), expected);
            // As it was, for the next round.
            other->exec("DELETE FROM ds_keys");
            for (int i = 1; i <= kKeyRows; ++i)
                addRow(i);
        }
}

} // namespace
