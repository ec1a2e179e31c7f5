// Tests of the recording device: what lands on which page.
#include <gtest/gtest.h>

#include "common/print/canvas.h"
#include "common/print/recording_device.h"

namespace {

TEST(RecordingDevice, KeepsThePageOfEveryTextAndLine) {
    print::RecordingDevice dev;
    {
        print::Canvas c(dev, print::ticketLayout(0));
        c.setFont(QStringLiteral("宋体"), 10);
        c.text(10, 10, QStringLiteral("第一页"));
        c.line(0, 40, 100, 40);
        ASSERT_TRUE(c.newPage());
        // The same place on the next page is a text of its own, not the
        // continuation of the one above.
        c.text(10, 10, QStringLiteral("第二页"));
        c.line(0, 40, 100, 40);
        c.end();
    }
    EXPECT_EQ(dev.pages, 2);
    ASSERT_EQ(dev.texts.size(), 2);
    EXPECT_EQ(dev.texts[0].page, 0);
    EXPECT_EQ(dev.texts[1].page, 1);
    ASSERT_EQ(dev.pageTexts(1).size(), 1);
    EXPECT_EQ(dev.pageTexts(1).first().text, QStringLiteral("第二页"));
    EXPECT_EQ(dev.linePages, (QList<int>{0, 1}));
}

} // namespace
