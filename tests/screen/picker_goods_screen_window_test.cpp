// The line picker's 货品信息 on a real screen: the goods window it opens
// through the main window's command stands above the picker, which stays on
// top of the entry window.
#include <QApplication>
#include <QPushButton>

#include "screen/back_store_screen.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/master/TFrmgoods.h"

using namespace testing_support;

namespace {

using PickerGoodsOnScreen = BackStoreOnScreen;

// Goes from a purchase order to its picker and on to the goods window, then back out, comparing
// heights in the stacking the X server reports. The steps share settled, vou and picker: a ready()
// fills the pointer that its own act() and later steps use, so their order cannot change. Each
// wait ends only when the expected window is up and the screen is quiet.
TEST_F(PickerGoodsOnScreen, TheGoodsWindowStandsAboveThePicker) {
    Settled settled;
    TFrmvou* vou = nullptr;
    TFrmStoreInf* picker = nullptr;
    runSteps({{QStringLiteral("the purchase order opens"), nullptr,
               [] { ASSERT_TRUE(Mainfrm->runCommand("N4")); }},
              {QStringLiteral("the order is up"),
               [&] {
                   vou = qobject_cast<TFrmvou*>(QApplication::activeModalWidget());
                   return vou && settled();
               },
               [&] { x11::click(vou->findChild<QPushButton*>("B_add")); }},
              {QStringLiteral("the picker is up"),
               [&] {
                   picker = vou->picker();
                   return picker->isVisible() && x11::place(picker) >= 0 && settled();
               },
               [&] { x11::click(picker->findChild<QPushButton*>("SpeedButton3")); }},
              {QStringLiteral("the goods window is up"),
               [&] {
                   auto* goods = qobject_cast<TFrmgoods*>(QApplication::activeModalWidget());
                   return goods && x11::place(goods) >= 0 && settled();
               },
               [&] {
                   auto* goods = qobject_cast<TFrmgoods*>(QApplication::activeModalWidget());
                   // stacking() lists the bottom window first, so the greater place is the upper
                   // window: with order, picker and goods at 0, 1 and 2, this compares 2 with 1.
                   EXPECT_GT(x11::place(goods), x11::place(picker));
                   EXPECT_EQ(x11::active(), goods->winId());
                   goods->reject();
               }},
              {QStringLiteral("the picker is back over the order"),
               [&] { return !QApplication::activeModalWidget()->inherits("TFrmgoods"); },
               [&] {
                   EXPECT_GT(x11::place(picker), x11::place(vou));
                   // The order goes last: while its modal loop runs inside the first step's act(),
                   // runSteps() cannot return.
                   vou->reject();
               }}});
}

} // namespace
