// The stock alarm on a real screen: once its lists close, the receipt the storekeeper was typing
// is on top again with the keys.
#include <QApplication>
#include <QLabel>

#include "screen/back_store_screen.h"
#include "stockroom/app/Twarning_frm.h"
#include "stockroom/documents/TFrmvou.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

class StockAlarmOnScreen : public BackStoreOnScreen {
protected:
    void SetUp() override {
        BackStoreOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // One goods at its upper limit, one at its lower: two lists.
        for (const auto& [id, qty] : {std::pair{"UP", "10"}, std::pair{"LOW", "3"}}) {
            db().insert("tbl_goods", {{"goods_id", id},
                                      {"goods_name", QString("品%1").arg(id)},
                                      {"goods_limup", 10},
                                      {"goods_limdown", 3}});
            const QString doc = QStringLiteral("RK%1").arg(id);
            db().insert("new_instore", {{"instore_id", doc}, {"instore_date", "2026-06-01"}});
            db().insert("new_goods", {{"voucher_id", doc},
                                      {"voucher_kind", "3"},
                                      {"goods_id", id},
                                      {"goods_name", QString("品%1").arg(id)},
                                      {"goods_num", qty},
                                      {"warehouse", "01"}});
        }
        rebuildStock(db());
    }
};

template <class W> W* modal() {
    return qobject_cast<W*>(QApplication::activeModalWidget());
}

bool hasKeys(const QWidget* w) {
    return w && x11::active() == w->winId() && QApplication::activeWindow() == w;
}

// The alarm's time comes while a receipt (零散入库) is open: its lists come
// over the receipt, the first with the keys on 关闭; once both are closed the
// receipt stands above the main window again and the keys typed go into it.
TEST_F(StockAlarmOnScreen, AfterItsListsTheReceiptIsOnTopWithTheKeys) {
    Settled settled;
    QList<QString> headings;
    QWidget* receipt = nullptr;
    std::unique_ptr<KeysLand> keys;
    QWidget* lastList = nullptr;
    const auto list = [&] {
        auto* l = modal<stockroom::Twarning_frm>();
        if (l == lastList || !hasKeys(l) || l->focusWidget() != l->Button1)
            return false;
        lastList = l;
        headings << l->Label1->text();
        return true;
    };
    runSteps({{QStringLiteral("the receipt opens"), nullptr,
               [] { ASSERT_TRUE(Mainfrm->runCommand("C3")); }},
              {QStringLiteral("the receipt has the keys"),
               [&] { return hasKeys(receipt = modal<TFrmvou>()); }, [] { Mainfrm->Timer2Timer(); }},
              {QStringLiteral("the first list has the keys"), list,
               [] { x11::click(modal<stockroom::Twarning_frm>()->Button1); }},
              {QStringLiteral("the second list has the keys"), list,
               [] { x11::click(modal<stockroom::Twarning_frm>()->Button1); }},
              {QStringLiteral("the receipt is back with the keys"),
               [&] { return hasKeys(modal<TFrmvou>()) && settled(); },
               [&] {
                   keys = std::make_unique<KeysLand>();
                   x11::type("5");
               }},
              {QStringLiteral("the key typed"), [&] { return keys->arrived(1); },
               [&] {
                   EXPECT_EQ(keys->windows, QList<QWidget*>{receipt});
                   EXPECT_EQ(x11::active(), receipt->winId());
                   EXPECT_GT(x11::place(receipt), x11::place(Mainfrm));
                   receipt->hide();
               }}});
    EXPECT_EQ(headings, (QList<QString>{QStringLiteral("超过库存上限的货品有："),
                                        QStringLiteral("低于库存下限的货品有：")}));
}

} // namespace
