// Windows one back-store window opens through the main window's commands,
// on a real screen: the goods window of the line picker's 货品信息 stands
// above the picker, which stays on top of the entry window; the gate's
// refusal of 添加 stands above the management window with the keys.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "screen/back_store_screen.h"
#include "stockroom/app/rights.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmmanage.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/master/TFrmgoods.h"

using namespace testing_support;

namespace {

using WindowRoadsOnScreen = BackStoreOnScreen;

TEST_F(WindowRoadsOnScreen, TheGoodsWindowStandsAboveThePicker) {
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
                   EXPECT_GT(x11::place(goods), x11::place(picker));
                   EXPECT_EQ(x11::active(), goods->winId());
                   goods->reject();
               }},
              {QStringLiteral("the picker is back over the order"),
               [&] { return !QApplication::activeModalWidget()->inherits("TFrmgoods"); },
               [&] {
                   EXPECT_GT(x11::place(picker), x11::place(vou));
                   vou->reject();
               }}});
}

// 采购单管理 without 建立采购单: 添加 is refused with the gate's box over the
// management window, which keeps its place above the main window while the
// box stands and after 确定, when it has the keys again.
TEST_F(WindowRoadsOnScreen, TheRefusalOfAddStandsAboveTheManagementWindow) {
    QString qx(stockroom::kRightCount, '1');
    qx[0] = '0';
    ASSERT_TRUE(loginOperator("7001", QStringLiteral("店员"), qx));
    Settled settled;
    TFrmmanage* manage = nullptr;
    const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    runSteps({{QStringLiteral("采购单管理 opens"), nullptr,
               [] { ASSERT_TRUE(Mainfrm->runCommand("C2")); }},
              {QStringLiteral("the management window is up"),
               [&] {
                   manage = qobject_cast<TFrmmanage*>(QApplication::activeModalWidget());
                   return manage && settled();
               },
               [&] { x11::click(manage->tb_add); }},
              {QStringLiteral("the refusal is up"), [&] { return box() && settled(); },
               [&] {
                   EXPECT_EQ(box()->text(), QStringLiteral("对不起，你没有此权限！"));
                   EXPECT_GT(x11::place(box()), x11::place(manage));
                   EXPECT_GT(x11::place(manage), x11::place(Mainfrm));
                   EXPECT_EQ(x11::active(), box()->winId());
                   x11::key("Return");
               }},
              {QStringLiteral("the management window has the keys"),
               [&] {
                   return QApplication::activeModalWidget() == manage &&
                          x11::active() == manage->winId() && settled();
               },
               [&] {
                   EXPECT_GT(x11::place(manage), x11::place(Mainfrm));
                   manage->reject();
               }}});
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
