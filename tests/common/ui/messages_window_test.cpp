// Tests of the message boxes as shown: the whole title fits beside the frame's buttons.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "common/ui/messages.h"

namespace {

struct TitleCase {
    const char* name;
    const char* title;
    const char* text;
};

class BoxTitle : public ::testing::TestWithParam<TitleCase> {
protected:
    // The front desk's name, which the frame shows after each title.
    void SetUp() override {
        before_ = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(
            QStringLiteral("Velatra美容美发信息综合管理系统前台[标准版]"));
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(before_); }
    QString before_;
};

// The frame draws the title and the program's name in a bold font beside
// its icon and three buttons, each about a line high and as wide.
TEST_P(BoxTitle, IsWideEnoughForTheWholeTitle) {
    const TitleCase& c = GetParam();
    const std::unique_ptr<QMessageBox> box = ui::messageBox(
        ui::MsgKind::Info, QString::fromUtf8(c.title), QString::fromUtf8(c.text), ui::Buttons::Ok);
    box->show();
    QFont bold(box->font());
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const QString shown =
        box->windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    EXPECT_GE(box->width(), fm.horizontalAdvance(shown) + 4 * fm.height());
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
    box->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTitle,
    ::testing::Values(
        TitleCase{"product_title_short_text", "Velatra美容院信息综合管理系统", "保存成功!"},
        TitleCase{"management_title", "Velatra美容院信息管理系统", "信息为空,无法继续进行!"},
        TitleCase{"prompt_title", "系统提示", "是"},
        TitleCase{"back_store_title", "系统提示：", "对不起，【货品名称】不能为空！"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text wider than the title keeps the box Qt makes for it.
TEST(BoxWidth, ALongTextKeepsItsWidth) {
    const QString text(60, QChar(0x4E2D)); // sixty CJK characters on a line
    const std::unique_ptr<QMessageBox> box =
        ui::messageBox(ui::MsgKind::Error, QStringLiteral("系统提示"), text, ui::Buttons::YesNo);
    box->show();
    QMessageBox plain(QMessageBox::Critical, QStringLiteral("系统提示"), text,
                      QMessageBox::Yes | QMessageBox::No);
    plain.show();
    EXPECT_EQ(box->width(), plain.width());
}

} // namespace
