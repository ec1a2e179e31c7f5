// Tests of the warehouse window.
#include "master_env.h"
#include "stockroom/master/TFrmhouse.h"

using namespace testing_support;

namespace {

// Works the warehouse window behind command N115: adding by button or Enter, the refusals, and
// deleting the current row after a question. Inside the script the tests watch the shared dataset
// ado_house; after it they read tbl_houseware or check that the dataset is closed.
class HouseTest : public MasterTest {};

TEST_F(HouseTest, AddsTrimmedRefusesDuplicatesAndEmptiesAndDeletes) {
    run<TFrmhouse>("N115", [&](TFrmhouse& w) {
        EXPECT_EQ(w.focusWidget(), w.LabeledEdit1);
        // Later counts are relative to this one, so they do not depend on how many warehouses are
        // seeded.
        const int before = DataFrm->ado_house->rowCount(); // the seeded main warehouse
        w.LabeledEdit1->setText(" 02 ");
        w.LabeledEdit2->setText(" 二号库 ");
        w.LabeledEdit3->setText(" 后院 ");
        w.LabeledEdit4->setText("王五");
        w.LabeledEdit5->setText("常温");
        // Enter in 属性 adds the warehouse.
        w.LabeledEdit5->setFocus();
        QTest::keyClick(w.LabeledEdit5, Qt::Key_Return);
        EXPECT_EQ(DataFrm->ado_house->rowCount(), before + 1);
        EXPECT_EQ(w.LabeledEdit2->text(), " 二号库 "); // the fields keep their text
        // The same number again.
        w.SpeedButton1->click();
        // The field still holds the number with its blanks, yet it collides with the stored 02, so
        // it is trimmed before the comparison.
        EXPECT_EQ(messages_.texts(), QStringList{"记录已经存在，不能重复添加！"});
        // A number or name of blanks only counts as empty: nothing, silently.
        messages_.clear();
        // First only the name is blank, then only the number, so each of the two checks is met
        // alone.
        w.LabeledEdit1->setText("03");
        w.LabeledEdit2->setText("   ");
        w.SpeedButton1->click();
        w.LabeledEdit1->setText("  ");
        w.LabeledEdit2->setText("三号库");
        w.SpeedButton1->click();
        EXPECT_TRUE(messages_.shown.isEmpty());
        EXPECT_EQ(DataFrm->ado_house->rowCount(), before + 1);

        // SpeedButton2 deletes the current row, so the new warehouse is selected first and the
        // seeded one stays.
        ASSERT_TRUE(DataFrm->ado_house->locate("houseid", "02"));
        messages_.answers = {ui::Answer::Yes};
        w.SpeedButton2->click();
        EXPECT_EQ(messages_.last(), "你确实想删除【二号库】吗？");
        EXPECT_EQ(DataFrm->ado_house->rowCount(), before);
    });
    EXPECT_FALSE(DataFrm->ado_house->isOpen());
}

TEST_F(HouseTest, StoredTrimmedWithDefuEmpty) {
    run<TFrmhouse>("N115", [&](TFrmhouse& w) {
        w.LabeledEdit1->setText(" 02 ");
        w.LabeledEdit2->setText(" 二号库 ");
        w.LabeledEdit3->setText(" 后院 ");
        w.SpeedButton1->click();
    });
    // Reads the columns without cell(), which would trim them and so hide blanks that were stored.
    const auto row = db().select("SELECT * FROM tbl_houseware WHERE houseid = '02'");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first().value("name").toString(), "二号库");
    EXPECT_EQ(row.first().value("tposition").toString(), "后院");
    // A NULL also turns into an empty string here, so both count as empty.
    EXPECT_EQ(row.first().value("defu").toString(), "");
}

TEST_F(HouseTest, ShowingAgainEmptiesTheFields) {
    // Text left behind by the first showing must be gone in the second.
    run<TFrmhouse>("N115", [&](TFrmhouse& w) { w.LabeledEdit2->setText("x"); });
    run<TFrmhouse>("N115", [&](TFrmhouse& w) { EXPECT_TRUE(w.LabeledEdit2->text().isEmpty()); });
}

} // namespace
