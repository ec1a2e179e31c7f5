// The club's rights: the fitness consumption, card query and card setup keys and their boxes.
#include <gtest/gtest.h>

#include "frontdesk/app/rights.h"

namespace {

TEST(ClubRights, EachKeyRefusedWithoutItsRightAllowedWithIt) {
    struct Case {
        const char* key;
        int right;
    };
    for (const Case& c : {Case{"n117", 63}, Case{"n128", 64}, Case{"n113", 65}}) {
        EXPECT_EQ(frontdesk::rightForKey(c.key), c.right) << c.key;
        QString qx1(65, QChar('1'));
        qx1[c.right - 1] = QChar('0');
        EXPECT_FALSE(frontdesk::keyAllowed(frontdesk::parseRights(qx1, false), c.key)) << c.key;
        // The others' rights stay theirs.
        for (const char* other : {"n117", "n128", "n113"})
            if (QString::fromLatin1(other) != QString::fromLatin1(c.key))
                EXPECT_TRUE(frontdesk::keyAllowed(frontdesk::parseRights(qx1, false), other));
        qx1[c.right - 1] = QChar('1');
        EXPECT_TRUE(frontdesk::keyAllowed(frontdesk::parseRights(qx1, false), c.key)) << c.key;
        EXPECT_TRUE(frontdesk::keyAllowed(frontdesk::parseRights("", true), c.key)) << c.key;
    }
}

} // namespace
