// Tests of Qt's Chinese texts: the standard buttons a user meets in every box.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/ui/translations.h"

namespace {

TEST(QtChinese, StandardButtonsSpeakChinese) {
    ASSERT_TRUE(ui::installQtChinese(*qApp)) << "qtbase_zh_CN is not installed";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_NE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Yes"));
    EXPECT_NE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&No"));
}

} // namespace
