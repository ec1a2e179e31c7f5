// Tests of the exchange rules: wire format, names, settings, progress, workbooks and the card
// merge.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "common/base/gbk.h"
#include "common/db/db.h"
#include "common/security/password.h"
#include "common/xlsx/workbook.h"
#include "frontdesk/exchange/card_exchange.h"
#include "frontdesk/exchange/exchange_times.h"
#include "frontdesk/exchange/transfer_progress.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::exchange;

namespace {

// ---- wire

// A list entry for "ab.txt", 10000 bytes, 2005-03-01 18:30:10, made by hand.
QByteArray handMadeEntry() {
    // Zero filling covers what a sender leaves unset: bytes 1 to 3, the unused tail of the name
    // field and the last three bytes. The flag is byte 0, size and time are four bytes each from 4
    // and 8, lowest byte first, the name's length is byte 12, and up to 100 name bytes start at
    // 13: 13 + 100 + 3 = 116.
    QByteArray b(116, '\0');
    b[0] = 1;
    b[4] = char(0x10); // 10000 = 0x2710
    b[5] = char(0x27);
    // date: (25 << 9) | (3 << 5) | 1 = 0x3261; time: (18 << 11) | (30 << 5) | 5 = 0x93C5
    b[8] = char(0xC5);
    b[9] = char(0x93);
    b[10] = char(0x61);
    b[11] = char(0x32);
    // The name has no terminator that counts; its length in bytes stands before it.
    b[12] = 6;
    b.replace(13, 6, "ab.txt");
    return b;
}

// Encoding and decoding are each held against the hand-made bytes, not only against each other, so
// the same mistake made in both directions cannot cancel out.
TEST(TransferWire, ListEntryByteForByte) {
    TransferMsg m;
    m.flag = ListEntry;
    m.size = 10000;
    // DOS times count seconds in steps of two: 11 s is stored as 5 and comes back as 10 s, which
    // is why the expected time below differs from this one.
    m.time = toDosDateTime(QDateTime(QDate(2005, 3, 1), QTime(18, 30, 11)));
    m.setName("ab.txt");
    EXPECT_EQ(encodeMsg(m), handMadeEntry());
    const auto back = decodeMsg(handMadeEntry());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->flag, ListEntry);
    EXPECT_EQ(back->size, 10000);
    EXPECT_EQ(back->nameText(), "ab.txt");
    EXPECT_EQ(fromDosDateTime(back->time), QDateTime(QDate(2005, 3, 1), QTime(18, 30, 10)));
}

// The same layout must hold for flags other than ListEntry, with values at the edges of the number
// fields and a name that is not ASCII.
TEST(TransferWire, RequestReplyAndBusyKeepTheirFields) {
    for (quint8 flag : {quint8(Download), quint8(Busy)}) {
        TransferMsg m;
        m.flag = flag;
        m.size = -2; // offsets and echoes travel signed
        m.time = 65535;
        m.setName("账单.xlsx");
        const QByteArray b = encodeMsg(m);
        ASSERT_EQ(b.size(), 116);
        EXPECT_EQ(quint8(b[0]), flag);
        EXPECT_EQ(b.mid(1, 3), QByteArray(3, '\0'));
        // -2 as a signed 32-bit number is 0xFFFFFFFE, sent lowest byte first. An unsigned reading
        // would come back as 4294967294.
        EXPECT_EQ(b.mid(4, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
        // 65535 fills only the low two bytes, and the upper two stay zero. A decoder that took the
        // field as a signed 16-bit number would return -1.
        EXPECT_EQ(b.mid(8, 4), QByteArray("\xFF\xFF\x00\x00", 4));
        // The length counts GBK bytes, not characters: two Chinese characters at 2 bytes each and
        // the 5 of ".xlsx" make 9, while the QString holds 7 characters.
        EXPECT_EQ(quint8(b[12]), text::toGbk("账单.xlsx").size());
        EXPECT_EQ(b.mid(113), QByteArray(3, '\0'));
        const auto back = decodeMsg(b);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size, -2);
        EXPECT_EQ(back->time, 65535);
        EXPECT_EQ(back->nameText(), "账单.xlsx");
    }
}

// The name field holds 100 bytes. A name that just fits must survive whole, and a longer one
// arrives cut to the first 100 bytes instead of running into the padding.
TEST(TransferWire, NamesOf100And101Bytes) {
    TransferMsg m;
    m.setName(QString(50, QChar(0x6587))); // 50 Chinese characters: 100 GBK bytes
    EXPECT_EQ(m.name.size(), 100);
    EXPECT_EQ(decodeMsg(encodeMsg(m))->nameText(), QString(50, QChar(0x6587)));
    m.setName(QString(101, 'x'));
    EXPECT_EQ(decodeMsg(encodeMsg(m))->nameText(), QString(100, 'x'));
    QByteArray bad = encodeMsg(m);
    // A length of 101 claims more than the field can hold, so decodeMsg gives no message at all
    // rather than a name that takes in a padding byte.
    bad[12] = char(101);
    EXPECT_FALSE(decodeMsg(bad));
    EXPECT_FALSE(decodeMsg(bad.left(115)));
}

// ---- names

struct NameCase {
    const char* name;
    // True when the name can stand for a file directly inside a folder: no separators, drive
    // prefix, leading dot or control characters, and not empty.
    bool bare;
};
class BareNames : public ::testing::TestWithParam<NameCase> {};
TEST_P(BareNames, Case) {
    EXPECT_EQ(isBareName(QString::fromUtf8(GetParam().name)), GetParam().bare) << GetParam().name;
}
// The literal "a\x01" is kept apart from "b" because a hex escape takes in every hex digit after
// it: written together, \x01b would be the single character 0x1B and the case would test another
// name.
INSTANTIATE_TEST_SUITE_P(Table, BareNames,
                         ::testing::Values(NameCase{"report.xlsx", true},
                                           NameCase{"会员 资料.txt", true}, NameCase{"../x", false},
                                           NameCase{"/etc/passwd", false}, NameCase{"a\\b", false},
                                           NameCase{"C:x", false}, NameCase{".", false},
                                           NameCase{"..", false}, NameCase{".hidden", false},
                                           NameCase{"a\x01"
                                                    "b",
                                                    false},
                                           NameCase{"a\tb", false}, NameCase{"", false}));

TEST(BareNames, NulAndLengthAndJoin) {
    // Built from a QChar since the table's const char* names end at the first NUL, so this case
    // could not be written there.
    EXPECT_FALSE(isBareName(QString("a") + QChar(0) + "b"));
    // 255 characters is the longest name accepted; 256 is refused.
    EXPECT_TRUE(isBareName(QString(255, 'x')));
    EXPECT_FALSE(isBareName(QString(256, 'x')));
    // The folder may come with or without its closing slash; exactly one ends up between folder
    // and name.
    EXPECT_EQ(pathInFolder("/srv/share/", "a.txt"), "/srv/share/a.txt");
    EXPECT_EQ(pathInFolder("/srv/share", "a.txt"), "/srv/share/a.txt");
    // A name that is not bare, or an empty folder, gives an empty path. Callers have to test for
    // it before they open anything.
    EXPECT_EQ(pathInFolder("/srv/share/", "../a.txt"), "");
    EXPECT_EQ(pathInFolder("", "a.txt"), "");
}

// ---- settings

TEST(TransferSettingsTest, ReadsettingIntegerOrTextAnewEachCall) {
    QTemporaryDir dir;
    // One object serves the whole test, so each read after a write shows that values come from the
    // file again and are not kept from an earlier call.
    TransferSettings s(dir.path());
    EXPECT_FALSE(s.exists());
    // With no file yet, a key reads as empty text.
    EXPECT_EQ(s.readsetting("客户端", "连接端口"), QVariant(QString()));
    // Text made up of digits comes back as an integer, so leading zeros are lost: "0012" reads as
    // 12.
    ASSERT_TRUE(s.write("客户端", "连接端口", "0012"));
    EXPECT_EQ(s.readsetting("客户端", "连接端口"), QVariant(12));
    ASSERT_TRUE(s.write("客户端", "下载路径", "C:\\data"));
    EXPECT_EQ(s.readsetting("客户端", "下载路径"), QVariant(QString("C:\\data")));
    // One character that is no digit makes the whole value text again; "80a" is not cut to 80.
    ASSERT_TRUE(s.write("客户端", "连接端口", "80a"));
    EXPECT_EQ(s.readsetting("客户端", "连接端口"), QVariant(QString("80a")));
    // The file is GBK, as the other shop's program writes it.
    QFile f(s.iniPath());
    // The raw bytes are searched, not read through TransferSettings, since a wrong encoding used
    // for both writing and reading would go unnoticed.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(text::toGbk("连接端口")));
}

// serverConfig checks port, shared folder and thread limit in that order and names the first one
// it cannot use. Each write below repairs one key, so the next one is named.
TEST(TransferSettingsTest, ServerKeysNameWhatIsMissing) {
    QTemporaryDir dir;
    TransferSettings s(dir.path());
    EXPECT_EQ(serverConfig(s).missing, "服务端口");
    // A port that is not a number counts as missing, just like an absent one.
    s.write("服务器", "服务端口", "x1");
    EXPECT_EQ(serverConfig(s).missing, "服务端口");
    // 0 is accepted as a port; the check moves on to the folder.
    s.write("服务器", "服务端口", "0");
    EXPECT_EQ(serverConfig(s).missing, "共享路径");
    s.write("服务器", "共享路径", "/srv/share");
    EXPECT_EQ(serverConfig(s).missing, "最大线程");
    s.write("服务器", "最大线程", "3");
    const ServerConfig c = serverConfig(s);
    EXPECT_EQ(c.missing, "");
    // The folder was written without a closing slash and comes back with one.
    EXPECT_EQ(c.sharedFolder, "/srv/share/");
    EXPECT_EQ(c.maxThreads, 3);
}

struct RuleCase {
    // Sizes in bytes; a local size of -1 stands for no local file.
    qint64 local, remote;
    // The setting read for the key: 0 skips, 1 overwrites, and the other values in the table, 2
    // and 7, resume.
    int value;
    // The settings key that the comparison of the two sizes selects: local smaller, equal or
    // larger than remote.
    const char* key;
    Rule rule;
    // Where the transfer starts. It is the local size when resuming and 0 otherwise.
    qint64 offset;
};
class DownloadRules : public ::testing::TestWithParam<RuleCase> {};
TEST_P(DownloadRules, Case) {
    const RuleCase& c = GetParam();
    const RuleChoice r = chooseRule(c.local, c.remote, c.value);
    EXPECT_EQ(r.key, QString::fromUtf8(c.key));
    EXPECT_EQ(r.rule, c.rule);
    EXPECT_EQ(r.offset, c.offset);
}
// For example, local 40 and remote 100 select 文件较小; with value 2 the download resumes at byte 40.
// No local file also selects 文件较小, but its -1 must become offset 0 and not be passed on as a
// position.
INSTANTIATE_TEST_SUITE_P(Table, DownloadRules,
                         ::testing::Values(RuleCase{-1, 100, 2, "文件较小", Rule::Resume, 0},
                                           RuleCase{40, 100, 2, "文件较小", Rule::Resume, 40},
                                           RuleCase{40, 100, 0, "文件较小", Rule::Skip, 0},
                                           RuleCase{40, 100, 1, "文件较小", Rule::Overwrite, 0},
                                           RuleCase{100, 100, 0, "大小相同", Rule::Skip, 0},
                                           RuleCase{100, 100, 1, "大小相同", Rule::Overwrite, 0},
                                           RuleCase{150, 100, 0, "文件较大", Rule::Skip, 0},
                                           RuleCase{150, 100, 7, "文件较大", Rule::Resume, 150}));

// ---- progress

TEST(TransferProgress, Sizetext) {
    // Sizes are whole KB rounded down, except that a file of 1 byte shows 1 KB so that it does not
    // look empty: 2047 / 1024 gives 1, 2048 gives 2.
    EXPECT_EQ(sizetext(0), "0 KB");
    EXPECT_EQ(sizetext(1), "1 KB");
    EXPECT_EQ(sizetext(2047), "1 KB");
    EXPECT_EQ(sizetext(2048), "2 KB");
    // 3 GiB is beyond a signed 32-bit number, so the size has to stay 64-bit all the way to the
    // text.
    EXPECT_EQ(sizetext(qint64(3) << 30), "3145728 KB");
}

TEST(TransferProgress, PercentForSmallMultiplesAndResumed) {
    // An empty file is complete at once; this case must not reach a division by the size.
    EXPECT_EQ(percentText(0, 0), "100%");
    // Rounded down: 49 * 100 / 99 is 49.49, shown as 49%.
    EXPECT_EQ(percentText(49, 99), "49%");
    EXPECT_EQ(percentText(99, 99), "100%");
    EXPECT_EQ(percentText(10000, 10000), "100%");
    EXPECT_EQ(percentText(4000, 10000), "40%");
    // More bytes than the stated size still show as 100%.
    EXPECT_EQ(percentText(12000, 10000), "100%");
    // 2000000000 * 100 overflows 32 bits, so the product needs 64: 200000000000 / 2147483000 is
    // 93.1.
    EXPECT_EQ(percentText(qint64(2000000000), qint64(2147483000)), "93%");
}

// progressTexts takes the position in the file, the file's size, the bytes moved by this transfer
// and the milliseconds it took. The speed comes from the last two alone; the resumed part counts
// only for the amount done and the percentage.
TEST(TransferProgress, SpeedCountsThisTransferOnly) {
    double speed = 0;
    // 40 % of 10 MiB resumed, 1 MiB moved in 2 s.
    const qint64 size = 10 << 20, pos = 4 << 20;
    // 1024 KB in 2 s is 512 KB/s. The position is 5 of 10 MiB, so 5120 KB are left, and 5120 / 512
    // gives the 10 s expected below.
    const ProgressTexts t = progressTexts(pos + (1 << 20), size, 1 << 20, 2000, &speed);
    EXPECT_DOUBLE_EQ(speed, 512.0);
    EXPECT_EQ(t.speed, "512.00 KB");
    EXPECT_EQ(t.done, "5120 KB");
    EXPECT_EQ(t.percent, "50%");
    EXPECT_EQ(t.remaining, " 0: 0:10");
    // No time yet: the speed keeps its value, 0 at first, and no remaining time.
    double fresh = 0;
    EXPECT_EQ(progressTexts(0, size, 0, 0, &fresh).remaining, "");
    // Long transfers: the elapsed time is not cut to 16 bits.
    double slow = 0;
    // 1 MiB in 100000 s is 0.01024 KB/s. The 2096128 KB left need 204700000 s, or 56861 full
    // hours; the hours are not folded into days.
    const ProgressTexts l =
        progressTexts(1 << 20, qint64(2) << 30, 1 << 20, 100000LL * 1000, &slow);
    EXPECT_EQ(l.remaining.section(':', 0, 0).trimmed(), "56861");
}

// ---- workbook

TEST(Workbook, ColumnLetter) {
    // Letters count without a zero digit, so 26 is Z and 27 starts again at AA; 53 is 2 * 26 + 1,
    // hence BA.
    EXPECT_EQ(xlsx::columnLetter(1), "A");
    EXPECT_EQ(xlsx::columnLetter(26), "Z");
    EXPECT_EQ(xlsx::columnLetter(27), "AA");
    EXPECT_EQ(xlsx::columnLetter(52), "AZ");
    EXPECT_EQ(xlsx::columnLetter(53), "BA");
    EXPECT_EQ(xlsx::columnLetter(702), "ZZ");
    // Numbers outside 1 to 702 are held at the nearest end, ZZ or A, instead of giving a third
    // letter or none.
    EXPECT_EQ(xlsx::columnLetter(703), "ZZ");
    EXPECT_EQ(xlsx::columnLetter(0), "A");
}

TEST(Workbook, TextCellsComeBackUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Sheet1.xlsx");
    // "0012" and "100.00" would lose their zeros if the cells were stored as numbers; they must
    // come back as the same text.
    xlsx::SheetData s{
        "当天数据", 10, {{"卡编号", 25}, {"金额", 30}}, {{"0012", "100.00"}, {"A2", ""}}};
    QList<int> progress;
    ASSERT_TRUE(xlsx::writeSheet(path, s, nullptr, [&](int n) { progress << n; }));
    // The callback counts data rows from 1; the title row is not reported.
    EXPECT_EQ(progress, QList<int>({1, 2}));
    QString error;
    const auto rows = xlsx::readSheet(path, "当天数据", &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ((*rows)[0], QStringList({"卡编号", "金额"}));
    EXPECT_EQ((*rows)[1], QStringList({"0012", "100.00"}));
    // This row ends in an empty cell, and only its first cell is checked, so the test does not fix
    // how long such a row comes back.
    EXPECT_EQ((*rows)[2].value(0), "A2");
    // Sheets are found by their own name. The file is called Sheet1.xlsx, but the sheet in it is
    // 当天数据.
    EXPECT_FALSE(xlsx::readSheet(path, "Sheet1", &error));
    EXPECT_FALSE(xlsx::readSheet(dir.filePath("none.xlsx"), "当天数据", &error));
}

// ---- cards

class CardExchange : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        security::setFastHashing(true);
    }
    // Puts a card straight into a table, past the checks of an import. Its password is the hash of
    // "1". The table name is spliced into the statement because SQL parameters can only stand for
    // values.
    void addCard(const QString& id, const QString& money, const QString& table = "tbl_cardgrant") {
        db().exec(QStringLiteral("INSERT INTO %1 (cardid, memno, cardname, surmoney, password, "
                                 "limdown) VALUES (:id, :m, '金卡', :s, :p, :l)")
                      .arg(table),
                  db::Params{{"id", id},
                             {"m", QString("M" + id)},
                             {"s", money},
                             {"p", security::hashPassword("1")},
                             {"l", "0"}});
    }
    // A sheet as the workbook gives it: titles, then (cardid, balance) rows.
    static QList<QStringList> sheet(const QList<QPair<QString, QString>>& cards) {
        QList<QStringList> rows{cardTitles()};
        for (const auto& [id, money] : cards) {
            QStringList r;
            // Cells are chosen by column name, so the rows follow whatever order cardColumns()
            // has. The member number and the card kind are filled in because an import stops at an
            // empty member number and refuses an empty kind.
            for (const QString& c : cardColumns())
                r << (c == "cardid"     ? id
                      : c == "surmoney" ? money
                      : c == "memno"    ? QString("M" + id)
                      : c == "cardname" ? QString("金卡")
                                        : QString());
            rows << r;
        }
        return rows;
    }
    // Runs the analysis and gives the rows it flags as "card=balance". The sorting frees the
    // expectations from the order of the result. This is no mere query: analyseCards also merges
    // the two stages.
    QStringList flagged() {
        QStringList out;
        for (const QStringList& r : analyseCards(db()))
            out << r[3] + '=' + r[6];
        out.sort();
        return out;
    }
};

TEST_F(CardExchange, ExportReadsBackAsTwentyTwoTextColumns) {
    prepareCardExchange(db());
    addCard("C001", "1234.5");
    db().exec("UPDATE tbl_cardgrant SET grantdate = '2026-12-01', limdown = NULL");
    prepareCardExchange(db()); // the start sets a null limdown to 0
    QTemporaryDir dir;
    const QString path = dir.filePath("Sheet1.xlsx");
    xlsx::SheetData s{kCardSheet, 10, {}, cardRows(db())};
    // The titles have to be those of cardTitles(), in that order, or the import further down would
    // refuse the sheet.
    for (const QString& t : cardTitles())
        s.columns << xlsx::Column{t, 25};
    ASSERT_TRUE(xlsx::writeSheet(path, s));
    const auto rows = xlsx::readSheet(path, kCardSheet);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0], cardTitles());
    EXPECT_EQ((*rows)[0].size(), 22);
    const QStringList& r = (*rows)[1];
    EXPECT_EQ(r[3], "C001");
    // Balances are exported with two decimals, whatever form they were stored in.
    EXPECT_EQ(r[6], "1234.50");
    EXPECT_EQ(r[9], "2026-12-01");
    EXPECT_EQ(r[20], "0.00");
    EXPECT_TRUE(security::isPasswordHash(r[5]));
    // Read back and imported, the card keeps its password.
    EXPECT_EQ(importCards(db(), Stage::A, *rows), 1);
    // The refill replaces the shop's table with stage A, so the password read next is the imported
    // one, not the one addCard wrote. The import must recognise a hash and leave it alone; hashed
    // a second time, it would no longer match "1".
    refillCards(db());
    const QString stored = db().scalar("SELECT password FROM tbl_cardgrant").toString();
    EXPECT_TRUE(security::verifyPassword("1", stored));
}

TEST_F(CardExchange, ImportReplacesItsTableAndHashesClearPasswords) {
    auto rows = sheet({{"C1", "10"}, {"C2", "20"}});
    // Row 0 holds the titles, so this is C1's password, given in clear text as column 5 of the
    // sheet.
    rows[1][5] = "654321";
    EXPECT_EQ(importCards(db(), Stage::A, rows), 2);
    // An import empties its stage first; added to the earlier rows, the same cards would clash
    // with themselves.
    EXPECT_EQ(importCards(db(), Stage::A, rows), 2); // twice: still each card once
    EXPECT_EQ(stageCount(db(), Stage::A), 2);
    const QString pw =
        db().scalar("SELECT password FROM tmp_cardgrant1 WHERE cardid = 'C1'").toString();
    EXPECT_TRUE(security::verifyPassword("654321", pw));
    // Row 2 with an empty column A: nothing read.
    auto empty = sheet({{"C3", "1"}});
    // Reading ends at the first row whose first cell is empty, though the card number and balance
    // are filled in. That is an ordinary end, not an error: the result is 0 cards.
    empty[1][0] = "";
    EXPECT_EQ(importCards(db(), Stage::B, empty), 0);
}

TEST_F(CardExchange, BadImportKeepsNothing) {
    importCards(db(), Stage::A, sheet({{"C1", "10"}}));
    // A card number twice, a balance that is no amount and a card number of 13 characters. In each
    // sheet the first card is fine by itself, so the fault only shows at the second.
    for (auto bad : {sheet({{"C2", "1"}, {"C2", "2"}}), sheet({{"C3", "1"}, {"C4", "x"}}),
                     sheet({{"C3", "1"}, {QString(13, '9'), "2"}})}) {
        EXPECT_ANY_THROW(importCards(db(), Stage::A, bad));
        EXPECT_EQ(stageCount(db(), Stage::A), 1);
    }
}

TEST_F(CardExchange, ASheetOfOtherTitlesIsRefusedWhole) {
    importCards(db(), Stage::A, sheet({{"C1", "10"}}));
    auto shifted = sheet({{"C2", "1"}});
    // All 22 titles are still there, so comparing their number or their set would not notice; the
    // position of each one has to match.
    shifted[0].move(0, 21); // the same titles, in another order
    auto fewer = sheet({{"C2", "1"}});
    fewer[0].removeLast();
    auto renamed = sheet({{"C2", "1"}});
    // Column 6 is the balance.
    renamed[0][6] = "余额";
    for (const auto& bad : {shifted, fewer, renamed, QList<QStringList>{}}) {
        EXPECT_FALSE(titleRefusal(bad).isEmpty());
        // Wrong titles throw std::invalid_argument, unlike the db::DbError that reports a lost
        // stage or an incomplete card.
        EXPECT_THROW(importCards(db(), Stage::A, bad), std::invalid_argument);
        // The card imported earlier is still staged, so the titles are checked before the stage is
        // emptied for good.
        EXPECT_EQ(cardRows(db(), stageTable(Stage::A)).value(0).value(3), "C1");
        EXPECT_EQ(stageCount(db(), Stage::A), 1);
    }
    // Correct titles with no cards below them are not refused.
    EXPECT_TRUE(titleRefusal(sheet({})).isEmpty());
}

TEST_F(CardExchange, AnalysisCases) {
    // L: the shop's own; A and B the two workbooks.
    addCard("S", "80");  // same in A and B, differs from L: step 2
    addCard("E", "50");  // the same everywhere: never flagged
    addCard("U", "100"); // A above B, so B's rows above L (step 3)
    addCard("D", "100"); // A below B, so A's rows above L (step 4)
    // With the shop's balances above, U is 130 in A, 120 in B and 100 in the shop; D is 110, 140
    // and 100. Both versions of U and D are flagged, so the operator sees the two workbooks'
    // values side by side. S, equal in A and B, is flagged once.
    importCards(db(), Stage::A, sheet({{"S", "100"}, {"E", "50"}, {"U", "130"}, {"D", "110"}}));
    importCards(db(), Stage::B,
                sheet({{"S", "100"}, {"E", "50"}, {"U", "120"}, {"D", "140"}, {"N", "5"}}));
    const QStringList r = flagged();
    EXPECT_EQ(r, QStringList({"D=110.00", "D=140.00", "S=100.00", "U=120.00", "U=130.00"}));
    // The card only in B is in both after the merge, so the refill keeps it.
    EXPECT_EQ(stageCount(db(), Stage::A), 5);
    EXPECT_EQ(stageCount(db(), Stage::B), 5);
    // Running it again shows the same rows once each.
    EXPECT_EQ(flagged(), r);
}

TEST_F(CardExchange, AnalysisStep2Only) {
    addCard("S", "80");
    importCards(db(), Stage::A, sheet({{"S", "100"}}));
    importCards(db(), Stage::B, sheet({{"S", "100"}}));
    EXPECT_EQ(flagged(), QStringList({"S=100.00"}));
}

TEST_F(CardExchange, RefillRefusalsAndWholeReplacement) {
    addCard("OLD", "1");
    EXPECT_EQ(refillRefusal(db(), "管理员"), "A数据为空，请先导入数据！");
    importCards(db(), Stage::A, sheet({{"N1", "10"}, {"N2", "20"}}));
    EXPECT_NE(refillRefusal(db(), "张三"), "");
    EXPECT_EQ(refillRefusal(db(), "管理员"), "");
    // A failure halfway leaves the shop's cards as they were.
    db().failAfterStatements(2);
    EXPECT_ANY_THROW(refillCards(db()));
    db().failAfterStatements(0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'OLD'").toInt(), 1);
    refillCards(db());
    EXPECT_EQ(cardCount(db()), 2);
    EXPECT_EQ(
        db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = 'N2'").toString().toDouble(),
        20.0);
}

TEST_F(CardExchange, TwoConnectionsHaveTheirOwnStagingTables) {
    auto second = secondConnection();
    importCards(db(), Stage::A, sheet({{"C1", "10"}}));
    EXPECT_EQ(stageCount(*second, Stage::A), 0);
    importCards(*second, Stage::A, sheet({{"C1", "11"}, {"C2", "2"}}));
    EXPECT_EQ(stageCount(db(), Stage::A), 1);
    EXPECT_EQ(stageCount(*second, Stage::A), 2);
}

// The connection closed and opened again between the steps of an exchange (a restore closes it,
// the server may end it): a stage imported before lived on the connection that went, so the
// analysis and the refill refuse, naming what to import again, and the shop's cards stay as they
// were; a stage imported again on the new connection counts again.
struct StageLoss {
    const char* name;
    QList<Stage> before; // imported before the connection went
    QList<Stage> after;  // imported on the new one
    const char* lost;    // what the refusal names; empty: nothing lost
};
class StagesAfterAReopen : public CardExchange, public ::testing::WithParamInterface<StageLoss> {};
TEST_P(StagesAfterAReopen, ALostStageIsRefusedUntilImportedAgain) {
    const StageLoss& c = GetParam();
    addCard("C001", "100");
    addCard("C002", "200");
    auto sheetOf = [](Stage s) {
        return s == Stage::A ? sheet({{"C001", "100"}, {"C002", "200"}, {"C003", "30"}})
                             : sheet({{"C001", "100"}, {"C004", "40"}});
    };
    for (Stage s : c.before)
        importCards(db(), s, sheetOf(s));
    db().close();
    for (Stage s : c.after)
        importCards(db(), s, sheetOf(s));
    auto cards = [&] {
        QStringList out;
        for (const QStringList& r : cardRows(db()))
            out << r[3] + '=' + r[6];
        return out.join(' ');
    };
    const QString lost = QString::fromUtf8(c.lost);
    if (lost.isEmpty()) {
        EXPECT_EQ(lostStageRefusal(db()), "");
        analyseCards(db());
        EXPECT_EQ(refillRefusal(db(), "管理员"), "");
        refillCards(db());
        EXPECT_EQ(cards(), "C001=100.00 C002=200.00 C003=30.00 C004=40.00");
        return;
    }
    const QString refusal =
        QStringLiteral("与数据库的连接已重新建立，之前导入的%1已不存在，请重新导入%1！").arg(lost);
    EXPECT_EQ(lostStageRefusal(db()), refusal);
    EXPECT_EQ(refillRefusal(db(), "管理员"), refusal);
    for (const auto& step : std::vector<std::function<void()>>{[&] { analyseCards(db()); },
                                                               [&] { refillCards(db()); }}) {
        try {
            step();
            ADD_FAILURE() << "a lost stage went through";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), refusal);
        }
    }
    EXPECT_EQ(cards(), "C001=100.00 C002=200.00");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, StagesAfterAReopen,
    ::testing::Values(StageLoss{"AImportedBeforeBAfter", {Stage::A}, {Stage::B}, "A数据"},
                      StageLoss{"BImportedBeforeAAfter", {Stage::B}, {Stage::A}, "B数据"},
                      StageLoss{"BothImportedBefore", {Stage::A, Stage::B}, {}, "A数据和B数据"},
                      StageLoss{"OnlyAImportedAgain", {Stage::A, Stage::B}, {Stage::A}, "B数据"},
                      StageLoss{
                          "BothImportedAgain", {Stage::A, Stage::B}, {Stage::A, Stage::B}, ""},
                      StageLoss{"BothImportedAfterOnly", {}, {Stage::A, Stage::B}, ""}),
    [](const auto& i) { return std::string(i.param.name); });

// Whatever put a card without its balance, number or kind into stage A, the refill writes none
// of it: refused before the question and in the refill itself, the shop's cards as they were.
TEST_F(CardExchange, TheRefillNeverWritesACardWithoutWhatACardMustHave) {
    addCard("80000004", "20960");
    addCard("C2", "100");
    const QString before = "80000004=20960.00 C2=100.00";
    auto cards = [&] {
        QStringList out;
        for (const QStringList& r : cardRows(db()))
            out << r[3] + '=' + r[6];
        return out.join(' ');
    };
    ASSERT_EQ(cards(), before);
    const struct {
        const char* set;
        const char* refusal;
    } cases[] = {
        {"surmoney = NULL WHERE cardid = '80000004'",
         "A数据中卡编号为 80000004 的卡没有“卡剩余金额”，不能用它更新数据库，请重新导入A数据！"},
        {"cardname = '  ' WHERE cardid = 'C2'",
         "A数据中卡编号为 C2 的卡没有“卡名称”，不能用它更新数据库，请重新导入A数据！"},
        {"cardid = ' ' WHERE cardid = 'C2'",
         "A数据中有一张卡没有“卡编号”，不能用它更新数据库，请重新导入A数据！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        importCards(db(), Stage::A, sheet({{"80000004", "20960.00"}, {"C2", "100.00"}}));
        db().exec(QStringLiteral("UPDATE tmp_cardgrant1 SET ") + c.set);
        EXPECT_EQ(refillRefusal(db(), "管理员"), QString::fromUtf8(c.refusal));
        try {
            refillCards(db());
            ADD_FAILURE() << "the refill wrote an incomplete card";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(cards(), before);
    }
}

TEST_F(CardExchange, ExchangeTimes) {
    EXPECT_EQ(loadExchangeTimes(db()).out, QTime(0, 0));
    saveExchangeTimes(db(), {QTime(18, 30), QTime(7, 5, 9)});
    saveExchangeTimes(db(), {QTime(18, 30), QTime(7, 5, 9)});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_shuju").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT int_time FROM tbl_shuju").toString(), "07:05:09");
    db().exec("UPDATE tbl_shuju SET out_time = '2005-03-01 18:30:00'");
    EXPECT_EQ(loadExchangeTimes(db()).out, QTime(18, 30));
}

} // namespace
