// Tests of the GBK texts and the number texts.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/base/ini_file.h"
#include "common/security/password.h"
#include "common/base/gbk.h"
#include "common/base/numbers.h"

namespace {

// Checks the helpers that turn text and numbers into what is stored or shown: GBK conversion,
// number formats, ini files and password hashes. The ini tests put raw bytes into a temporary
// folder, change them through IniFile and then look at the result on disk. The number formats are
// compared with fixed expected texts.
TEST(Gbk, RoundTripAndByteLength) {
    QString s = QStringLiteral("设置 ini 服务端口");
    QByteArray g = text::toGbk(s);
    // Six Chinese characters take two bytes each, and the three letters with their two spaces take
    // one each, 17 in all.
    EXPECT_EQ(g.size(), 2 * 6 + 5);
    EXPECT_EQ(text::fromGbk(g), s);
    EXPECT_EQ(text::gbkLength(s), 17);
    // Five bytes would end in the middle of the third character, so only the two whole ones, four
    // bytes, are kept.
    EXPECT_EQ(text::gbkLeft(QStringLiteral("一二三"), 5), QStringLiteral("一二"));
}

struct FormatCase {
    const char* pattern;
    double value;
    const char* out;
};
class FormatFloat : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatFloat, MatchesPattern) {
    EXPECT_EQ(text::formatFloat(GetParam().pattern, GetParam().value), GetParam().out);
}
// Halves round away from zero on the decimal value: 2.675 gives 2.68 although its double lies just
// below the half. A negative value that rounds to zero loses its sign, as -0.001 shows.
INSTANTIATE_TEST_SUITE_P(Cases, FormatFloat,
                         ::testing::Values(FormatCase{"0.00", 2.675, "2.68"}, FormatCase{"0.00", 0, "0.00"},
                                           FormatCase{"0.0", 66.65, "66.7"}, FormatCase{"0", 2.5, "3"},
                                           FormatCase{"0.00", -0.001, "0.00"},
                                           FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"},
                                           FormatCase{"0.00", -12.345, "-12.35"}));

TEST(FloatToStr, GeneralFormat) {
    EXPECT_EQ(text::floatToStr(1.5), "1.5");
    EXPECT_EQ(text::floatToStr(2.0), "2");
    EXPECT_EQ(text::floatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(text::floatToStr(0.05), "0.05");
    EXPECT_EQ(text::floatToStr(-100), "-100");
}

TEST(IniFile, ReadsGbkTrimsAndWritesBack) {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("设置.ini"));
    {
        // The inner scope closes the file, so its bytes are on disk before IniFile reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text::toGbk(QStringLiteral("[connect]\r\nCOMID=  X1  \r\nUser ID=\r\n[服务器]\r\n服务端口=8666\r\n")));
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString("connect", "COMID"), "X1");
    // A key that is present but empty yields the empty text, not the default; only the missing key
    // below falls back to it.
    EXPECT_EQ(ini.readString("connect", "User ID", "sa"), "");
    EXPECT_EQ(ini.readString("connect", "password", "none"), "none");
    EXPECT_EQ(ini.readInteger(QStringLiteral("服务器"), QStringLiteral("服务端口"), 0), 8666);
    ini.writeString(QStringLiteral("客户端"), QStringLiteral("连接地址"), "127.0.0.1");
    ASSERT_TRUE(ini.save());
    // A second object reads the saved file, so the values come from disk and not from the memory
    // of the first.
    IniFile again(path);
    EXPECT_EQ(again.readString(QStringLiteral("客户端"), QStringLiteral("连接地址")), "127.0.0.1");
    EXPECT_EQ(again.readString("connect", "COMID"), "X1");
}

// The connection settings hold the database password: owner-only, also when
// the file was readable by everybody before.
TEST(IniFile, SavedOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("connect.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[connect]\r\npassword=x\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The first name is the file made readable by everybody above, the second does not exist yet;
    // saving must end with the same permissions for both.
    for (const char* name : {"connect.ini", "new.ini"}) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        IniFile ini(p);
        ini.writeString("connect", "password", "secret");
        ASSERT_TRUE(ini.save()) << name;
        // Qt reports the current user's access in separate flags beside the owner's. They are
        // masked out so that the comparison covers owner, group and others only.
        EXPECT_EQ(QFile::permissions(p) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name;
    }
}

TEST(Password, HashOfTrimmedTextCaseSensitive) {
    security::setFastHashing(true);
    QString h = security::hashPassword(" Abc1 ");
    EXPECT_NE(h, "Abc1");
    EXPECT_TRUE(security::verifyPassword("Abc1", h));
    EXPECT_TRUE(security::verifyPassword("Abc1  ", h));
    EXPECT_FALSE(security::verifyPassword("abc1", h));
    // An empty password does not match a missing hash.
    EXPECT_FALSE(security::verifyPassword("", QString()));
    EXPECT_FALSE(security::verifyPassword("Abc1", "Abc1")); // a clear value is no hash
    // Equal passwords give different hashes, so a stored one can be checked only through
    // verifyPassword, not by hashing again and comparing.
    EXPECT_NE(security::hashPassword("x"), security::hashPassword("x")); // salted
}

} // namespace
