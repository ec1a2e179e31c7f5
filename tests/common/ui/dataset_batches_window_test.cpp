// A list read in batches under a grid: the first screen at once, every row by scrolling, counts
// and totals of the whole result, another order read anew, and locate, walks and printing over
// rows not read yet.
#include <QTableView>
#include <QTest>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/print/grid_print.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

constexpr int kRows = 450;
constexpr int kBatch = 100;

QString unitName(int i) {
    return QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0'));
}

class DataSetBatches : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::installDbErrorReporter();
        db::unitOfWork(db(), [&] {
            for (int i = 1; i <= kRows; ++i)
                db().exec(QStringLiteral("INSERT INTO tbl_unit (unitname) VALUES (:n)"),
                          {{"n", unitName(i)}});
        });
        set_ = std::make_unique<db::DataSet>(db(), QStringLiteral("units"));
        ds().setTable("tbl_unit", {"unitname"});
        ds().setBatches(kBatch);
        ds().reopen(QStringLiteral("SELECT unitname, LENGTH(unitname) AS len FROM tbl_unit WHERE "
                                   "unitname <> :x ORDER BY unitname DESC"),
                    {{"x", "none"}});
        grid_.resize(400, 300);
        ui::bindGrid(&grid_, &ds());
        grid_.show();
    }
    // Goes to the grid's end (Ctrl+End) until no rows are left to read.
    void scrollToEnd() {
        for (int guard = 0; guard < 50 && grid_.model()->canFetchMore({}); ++guard) {
            QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
    }
    db::DataSet& ds() { return *set_; }
    std::unique_ptr<db::DataSet> set_;
    QTableView grid_;
};

TEST_F(DataSetBatches, FirstScreenThenEveryRowByScrolling) {
    EXPECT_EQ(grid_.model()->rowCount(), kBatch);
    EXPECT_EQ(grid_.model()->index(0, 0).data().toString(), unitName(kRows));
    // The count is the whole result's, read or not.
    EXPECT_EQ(ds().totalCount(), kRows);
    scrollToEnd();
    EXPECT_FALSE(ds().canFetchMore());
    ASSERT_EQ(grid_.model()->rowCount(), kRows);
    EXPECT_EQ(grid_.model()->index(kRows - 1, 0).data().toString(), unitName(1));
    EXPECT_EQ(ds().totalCount(), kRows);
}

TEST_F(DataSetBatches, AnotherOrderIsReadAnewFromTheWholeResult) {
    ds().reopen(QStringLiteral("SELECT unitname, LENGTH(unitname) AS len FROM tbl_unit WHERE "
                               "unitname <> :x ORDER BY unitname"),
                {{"x", "none"}});
    ASSERT_EQ(grid_.model()->rowCount(), kBatch);
    EXPECT_EQ(grid_.model()->index(0, 0).data().toString(), unitName(1));
    scrollToEnd();
    ASSERT_EQ(grid_.model()->rowCount(), kRows);
    EXPECT_EQ(grid_.model()->index(kRows - 1, 0).data().toString(), unitName(kRows));
}

// A new selection whose read fails leaves the list as it was: its rows, the
// row the user stood on, and its own selection, whose further batches follow
// the rows read before without a gap or a row twice.
TEST_F(DataSetBatches, ANewSelectionThatCannotBeReadKeepsTheListShown) {
    QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid_.model()->rowCount(), 2 * kBatch);
    ds().setCurrentRow(150);
    const QString sql = ds().sql();
    db().failAfterStatements(1, db::DbError::Kind::ConnectionLost);
    EXPECT_THROW(ds().reopenKeeping(QStringLiteral("SELECT unitname FROM tbl_unit ORDER BY "
                                                   "unitname")),
                 db::DbError);
    EXPECT_EQ(grid_.model()->rowCount(), 2 * kBatch);
    EXPECT_EQ(grid_.model()->index(0, 0).data().toString(), unitName(kRows));
    EXPECT_EQ(ds().currentRow(), 150);
    EXPECT_EQ(grid_.currentIndex().row(), 150);
    EXPECT_EQ(ds().sql(), sql);
    EXPECT_EQ(ds().totalCount(), kRows);
    scrollToEnd();
    ASSERT_EQ(grid_.model()->rowCount(), kRows);
    for (int r = 0; r < kRows; ++r)
        ASSERT_EQ(grid_.model()->index(r, 0).data().toString(), unitName(kRows - r)) << r;
    // Read, the new selection takes the list's place.
    ds().reopenKeeping(QStringLiteral("SELECT unitname FROM tbl_unit ORDER BY unitname"));
    EXPECT_EQ(grid_.model()->index(0, 0).data().toString(), unitName(1));
}

TEST_F(DataSetBatches, TotalsComeFromTheWholeResult) {
    const QVariantList t = ds().aggregate({"COUNT(*)", "SUM(len)", "MIN(unitname)"});
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].toInt(), kRows);
    EXPECT_EQ(t[1].toInt(), kRows * 5);
    EXPECT_EQ(t[2].toString(), unitName(1));
    const QList<QVariantList> byLength = ds().aggregateBy("len", {"COUNT(*)"});
    ASSERT_EQ(byLength.size(), 1);
    EXPECT_EQ(byLength[0][1].toInt(), kRows);
    EXPECT_EQ(ds().rowCount(), kBatch); // nothing more was read for them
}

TEST_F(DataSetBatches, LocateAndWalksReachRowsNotReadYet) {
    struct Case {
        const char* name;
        int expectedRow; // -1: not found
    };
    for (const Case& c :
         {Case{"u0400", kRows - 400}, Case{"u0002", kRows - 2}, Case{"u9999", -1}}) {
        ds().refresh();
        EXPECT_EQ(ds().locate("unitname", QString::fromLatin1(c.name)), c.expectedRow >= 0)
            << c.name;
        if (c.expectedRow >= 0) {
            EXPECT_EQ(ds().currentRow(), c.expectedRow) << c.name;
            EXPECT_EQ(grid_.currentIndex().row(), c.expectedRow) << c.name;
        }
    }
    ds().refresh();
    int walked = 0;
    for (ds().first(); !ds().atEnd(); ds().next())
        ++walked;
    EXPECT_EQ(walked, kRows);
}

TEST_F(DataSetBatches, PrintingTakesEveryRow) {
    const print::Grid g = print::gridFromModel(*grid_.model(), {QStringLiteral("计量单位")});
    ASSERT_EQ(g.rows.size(), kRows);
    EXPECT_EQ(g.rows.last().value(0), unitName(1));
}

TEST_F(DataSetBatches, DeletingAndAddingKeepTheBatchesWhole) {
    ds().setCurrentRow(3);
    const QString gone = ds().text("unitname");
    ds().remove();
    EXPECT_EQ(ds().totalCount(), kRows - 1);
    scrollToEnd();
    QSet<QString> seen;
    for (int r = 0; r < ds().rowCount(); ++r)
        seen.insert(ds().value(r, "unitname").toString());
    EXPECT_EQ(ds().rowCount(), kRows - 1); // no row twice, none skipped
    EXPECT_EQ(seen.size(), kRows - 1);
    EXPECT_FALSE(seen.contains(gone));

    ds().refresh();
    ds().append({{"unitname", "a0001"}});
    EXPECT_EQ(ds().rowCount(), kRows); // read whole, then the new row at the end
    EXPECT_EQ(ds().value(kRows - 1, "unitname").toString(), "a0001");
}

// Another desk deletes rows of the first screen and adds rows before it and
// among the rows not read yet: scrolling on shows every row after the last
// one shown, each once (the rows added before it come with the next refresh).
TEST_F(DataSetBatches, ScrollingOnWhileAnotherDeskWritesShowsEachRowOnce) {
    auto other = secondConnection();
    for (int i = kRows - 9; i <= kRows; ++i) // ten rows of the first screen
        other->exec(QStringLiteral("DELETE FROM tbl_unit WHERE unitname = :n"),
                    {{"n", unitName(i)}});
    for (int i = 1; i <= 20; ++i) // above everything shown
        other->exec(QStringLiteral("INSERT INTO tbl_unit (unitname) VALUES (:n)"),
                    {{"n", unitName(kRows + i)}});
    for (const char* n : {"u0300a", "u0002a"}) // among the rows not read yet
        other->exec(QStringLiteral("INSERT INTO tbl_unit (unitname) VALUES (:n)"), {{"n", n}});
    scrollToEnd();
    QStringList shown;
    for (int r = 0; r < grid_.model()->rowCount(); ++r)
        shown << grid_.model()->index(r, 0).data().toString();
    EXPECT_EQ(shown.size(), kRows + 2);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_EQ(shown.mid(kBatch, 2),
              QStringList({unitName(kRows - kBatch), unitName(kRows - kBatch - 1)}));
    EXPECT_TRUE(shown.contains("u0300a"));
    EXPECT_EQ(shown.last(), unitName(1));
}

} // namespace
