// Slips typed into the line cells of the entry window and the picker's cost price, as a clerk
// types them.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/master/master_env.h"
#include "support/cell_typing.h"
#include "support/typed_inputs.h"

using namespace testing_support;
using typed_inputs::Verdict;

namespace {

// An entry window's kind, its command, and the titles of the cells a line
// lets the clerk type into.
struct EntryKind {
    const char* command;
    int kind;
    QStringList editable;
};
void PrintTo(const EntryKind& k, std::ostream* os) {
    *os << k.command;
}

const EntryKind kEntryKinds[] = {
    {"N4", 1, {"采购数量", "预入仓库"}},
    {"C3", 3, {"入库数量", "生产日期", "有效期至", "仓库"}},
    {"N45", 4, {"返商数量", "返商价格"}},
    {"N51", 5, {"批发数量", "批发价格"}},
    {"N47", 7, {"报损数量", "报损价格"}},
    {"N70", 8, {"预售数量"}},
    {"N80", 9, {"返库数量", "生产日期", "有效期至", "仓库"}},
    {"N63", 12, {"请领数量"}},
    {"A1", 13, {"采购数量", "有效期至"}},
};

QString refusal(const QString& title) {
    return QStringLiteral("对不起，[") + title + QStringLiteral("]输入非法！");
}

// What a cell does with each slip: a warehouse takes any name, a date no
// slip, a number (quantity, price) eleven nines alone. Emptied, a cell is
// stored empty: the check before the save names it.
QMap<QString, Verdict> lineVerdicts(const QString& title) {
    const bool name = title.endsWith(QStringLiteral("仓库"));
    const bool date =
        title.contains(QStringLiteral("日期")) || title.contains(QStringLiteral("期至"));
    QMap<QString, Verdict> v = typed_inputs::cellVerdicts(name ? QString() : refusal(title));
    v["empty"] = {{}, QString()};
    if (!name && !date)
        v["eleven_nines"] = {{}, QStringLiteral("99999999999")};
    return v;
}

// A value each cell takes, and how the grid shows it.
QString validValue(const QString& title) {
    if (title.endsWith(QStringLiteral("仓库")))
        return QStringLiteral("副仓库");
    if (title.contains(QStringLiteral("日期")) || title.contains(QStringLiteral("期至")))
        return QStringLiteral("2027-05-06");
    return QStringLiteral("3");
}

// G1 in the catalogue and 36 of it in stock in 主仓库; the order CG1 of 2 of
// it, not received.
class TypedCells : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_goods", {{"goods_id", "G1"},
                                  {"goods_code", "CG1"},
                                  {"goods_name", QStringLiteral("货品G1")},
                                  {"goods_kind", QStringLiteral("美容")},
                                  {"goods_unit", QStringLiteral("瓶")},
                                  {"goods_price", "100"},
                                  {"goods_sale", "158"}});
        db::unitOfWork(db(), [&] {
            db().insert("new_instore", {{"instore_id", "RK1"}, {"instore_date", "2026-03-01"}});
            db().insert("new_goods", {{"voucher_id", "RK1"},
                                      {"voucher_kind", "3"},
                                      {"goods_id", "G1"},
                                      {"goods_name", QStringLiteral("货品G1")},
                                      {"goods_num", "36"},
                                      {"goods_price", "100"},
                                      {"goods_date", "2026-01-01"},
                                      {"goods_yxdate", "2028-01-01"},
                                      {"warehouse", QStringLiteral("主仓库")}});
            stock::applyDocument(db(), "3", "RK1", +1);
        });
        db().insert("new_goods", {{"voucher_id", "CG1"},
                                  {"voucher_kind", "1"},
                                  {"goods_id", "G1"},
                                  {"goods_name", QStringLiteral("货品G1")},
                                  {"goods_num", "2"},
                                  {"goods_price", "100"},
                                  {"warehouse", QStringLiteral("主仓库")}});
        db().insert("new_purchase", {{"purchase_id", "CG1"},
                                     {"purchase_gustomer", QStringLiteral("供应商甲")},
                                     {"purchase_yon", "否"}});
        modal_ = std::make_unique<ModalMessages>(messages_);
        ui::Messages::setService(modal_.get());
    }
    void TearDown() override {
        ui::Messages::setService(&messages_);
        MasterTest::TearDown();
    }
    // Every line not saved yet, as stored.
    QString storedLines() {
        QStringList out;
        for (const QVariantMap& r : db().select(
                 "SELECT voucher_kind, voucher_id, goods_num, goods_share, goods_date, "
                 "goods_yxdate, warehouse FROM new_goods WHERE voucher_id NOT IN ('RK1', 'CG1') "
                 "ORDER BY id"))
            for (auto it = r.begin(); it != r.end(); ++it)
                out << it.key() + "=" + it.value().toString();
        return out.join(',');
    }
    QString storedPrice() {
        return stockroom::totalText(Money::fromVariant(
            db().scalar("SELECT goods_price FROM tbl_goods WHERE goods_id = 'G1'")));
    }

    std::unique_ptr<ModalMessages> modal_;
    // Walks the slips over the cell titled `title` of the grid's first row.
    void walkSlips(QWidget& w, QTableView* grid, const QString& title,
                   const std::function<QString()>& stored, bool doubleClickOpens = true) {
        walkCellSlips({&w, grid, title, lineVerdicts(title), stored, validValue(title),
                       w.windowTitle(), doubleClickOpens},
                      messages_);
    }
};

class TypedLineCells : public TypedCells, public ::testing::WithParamInterface<EntryKind> {};

TEST_P(TypedLineCells, ASlipIsRefusedByTheCellsTitleAndTheLineKeepsItsValue) {
    const EntryKind& k = GetParam();
    run<TFrmvou>(k.command, [&](TFrmvou& w) {
        if (k.kind == 13) {
            w.findChild<QLineEdit*>("t_cin_cgid")->setText("CG1");
            w.findChild<QPushButton*>("ttt")->click();
        } else {
            TFrmStoreInf* p = w.picker();
            w.findChild<QPushButton*>("B_add")->click();
            auto* picks = p->findChild<QTableView*>("DBGrid1");
            picks->setCurrentIndex(picks->model()->index(0, 0));
            p->DBGrid1DblClick();
            p->close();
        }
        ASSERT_EQ(w.lines().size(), 1);
        auto* grid = w.findChild<QTableView*>("grid_ok");
        ASSERT_EQ(editableTitles(grid, 0), k.editable);
        for (const QString& title : k.editable) {
            SCOPED_TRACE(title.toStdString());
            walkSlips(w, grid, title, [this] { return storedLines(); });
        }
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypedLineCells, ::testing::ValuesIn(kEntryKinds));

// The administrator types the cost price into the picker's catalogue.
TEST_F(TypedCells, APickersCostPriceSlipIsRefusedByItsTitle) {
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        TFrmStoreInf* p = w.picker();
        w.findChild<QPushButton*>("B_add")->click();
        auto* picks = p->findChild<QTableView*>("DBGrid1");
        ASSERT_EQ(editableTitles(picks, 0).size(), 1);
        const QString title = editableTitles(picks, 0).first();
        // A double click there picks the goods.
        walkSlips(
            *p, picks, title, [this] { return storedPrice(); }, false);
        EXPECT_EQ(storedPrice(), "3");
        p->close();
        w.reject();
    });
}

} // namespace
