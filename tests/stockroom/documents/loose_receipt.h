// 零散入库 of G2 (面膜) × 5 as a storekeeper enters it, for the tests of what its save meets.
#pragma once
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/master/master_env.h"
#include "support/cell_typing.h"

namespace loose_receipt {

// G2 (面膜) in the catalogue, none in stock.
inline void addMask(db::Db& db) {
    db.insert("tbl_goods", {{"goods_id", "G2"},
                            {"goods_code", "CG2"},
                            {"goods_name", QStringLiteral("面膜")},
                            {"goods_kind", QStringLiteral("美容")},
                            {"goods_unit", QStringLiteral("盒")},
                            {"goods_price", "4"},
                            {"goods_sale", "9"}});
}

// The receipt of G2 × 5 as a storekeeper enters it: G2 picked, 入库数量 and 有效期至 typed
// into their cells, the header filled in. A road that may meet a connection cut gives `sure`
// false: a line the database refused is no failure of the test then, and nothing more is typed.
inline void enterReceipt(TFrmvou& w, bool sure = true) {
    w.findChild<QPushButton*>("B_add")->click();
    TFrmStoreInf* p = w.picker();
    auto* picks = p->findChild<QTableView*>("DBGrid1");
    for (int r = 0; r < p->rows().size(); ++r)
        if (p->rows()[r].value("goods_id").toString() == "G2") {
            picks->setCurrentIndex(picks->model()->index(r, 0));
            p->DBGrid1DblClick();
        }
    auto* grid = w.findChild<QTableView*>("grid_ok");
    if (!sure && grid->model()->rowCount() != 1)
        return;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    for (const auto& [title, text] : {std::pair{"入库数量", "5"}, {"有效期至", "2028-01-01"}})
        ASSERT_TRUE(testing_support::typeIntoCell(
            grid,
            grid->model()->index(0, testing_support::columnTitled(grid, QString::fromUtf8(title))),
            QString::fromLatin1(text)))
            << title;
    testing_support::setBox(w, "t_ins_gustomer", QStringLiteral("供应商甲"));
    testing_support::setBox(w, "t_ins_way", QStringLiteral("现金"));
    testing_support::setBox(w, "t_ins_invoice", "FP9");
    testing_support::setBox(w, "t_ins_smoney", "20");
}

} // namespace loose_receipt
