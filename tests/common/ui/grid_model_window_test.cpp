// A grid's model over a data set belongs to the grid: windows opened and closed over a shared set
// leave no models behind on it, and a set that goes first leaves its grid empty.
#include <QTableView>

#include "common/db/dataset.h"
#include "common/ui/grid.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

class GridModel : public UiTest {};

TEST_F(GridModel, AWindowsModelLivesAndDiesWithItsGrid) {
    db().exec(QStringLiteral("INSERT INTO tbl_unit (unitname) VALUES ('盒')"));
    db::DataSet shared(db(), QStringLiteral("shared"));
    shared.reopen(QStringLiteral("SELECT unitname FROM tbl_unit"));
    struct Case {
        const char* name;
        QList<db::Field> columns;
    };
    for (const Case& c :
         {Case{"its fields", {}}, Case{"own columns", ui::columns({{"unitname", "单位"}})}}) {
        for (int i = 0; i < 3; ++i) {
            QTableView window;
            ui::bindGrid(&window, &shared, c.columns);
            EXPECT_EQ(window.model()->rowCount(), 1) << c.name;
        }
        EXPECT_TRUE(shared.findChildren<db::DataSetModel*>().isEmpty()) << c.name;
    }
    // A grid bound again keeps one model; the grid still follows the set.
    QTableView grid;
    ui::bindGrid(&grid, &shared);
    ui::bindGrid(&grid, &shared, ui::columns({{"unitname", "单位"}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.findChildren<db::DataSetModel*>().size(), 1);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单位"));
    shared.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(GridModel, ASetThatGoesFirstLeavesItsGridEmpty) {
    QTableView grid;
    {
        db::DataSet gone(db(), QStringLiteral("gone"));
        gone.reopen(QStringLiteral("SELECT unitname FROM tbl_unit"));
        ui::bindGrid(&grid, &gone);
    }
    ASSERT_TRUE(grid.model());
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

} // namespace
