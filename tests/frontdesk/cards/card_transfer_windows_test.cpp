// Tests of the card transfer window (转卡): the right, the pick lists, the move of a card with
// its record, and the balance as typed.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <functional>

#include "card_services_fixture.h"
#include "common/ui/dialogs.h"
#include "frontdesk/cards/TZhuanKa_F.h"
#include "frontdesk/cards/Tfrm_fillcard.h"
#include "support/geometry.h"
#include "support/typed_inputs.h"

using namespace card_windows_fixture;

namespace {

// ---- transfer

// 转卡 opened by its command (会 员 转 卡) as the cashier meets it: body fills
// it, then 确定 moves the card without a word and empties the fields.
class TransferWindow : public CardServiceWindows {
protected:
    void transferViaCommand(const std::function<void(TZhuanKa_F&)>& body) {
        bool shown = false;
        ui::pushDialogScript([&](QDialog& d) {
            auto* w = qobject_cast<TZhuanKa_F*>(&d);
            ASSERT_NE(w, nullptr);
            shown = true;
            body(*w);
            if (HasFatalFailure())
                return;
            messages_.clear();
            w->sb_qd->click();
            EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
            EXPECT_TRUE(w->cardid->text().isEmpty());
            d.reject();
        });
        frm_main->runCommand("N125");
        ASSERT_TRUE(shown);
    }
};

TEST_F(CardServiceWindows, TransferNeedsRight24) {
    QString qx1(65, '1');
    qx1[23] = '0'; // right 24: 会员卡发放
    addEmployee("C5", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
    ASSERT_TRUE(loginAs("C5", "pw"));
    messages_.clear();
    frm_main->runCommand("N125");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("对不起，你没有此权限！")});
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

// The pick lists of 转卡 and 充值 drop down over the fields: opening and
// closing one moves no field and does not resize the window (a click after a
// pick lands where the cashier aims), and each window fits a 1366 × 768 screen.
TEST_F(CardServiceWindows, PickListsDropOverTheFieldsAndMoveNothing) {
    db().insert("tbl_employee", {{"empid", "E7"},
                                 {"empname", QStringLiteral("李美")},
                                 {"email", "lm"},
                                 {"zt", QStringLiteral("在职")}});
    testing_support::SkinScope skin;
    TZhuanKa_F transfer(session(), frm_main);
    Tfrm_fillcard recharge(session(), frm_main);
    testing_support::PickListChecks checks;
    checks.close = [](const testing_support::PickListCase& c) {
        QTest::keyClick(c.field, Qt::Key_Return);
    };
    checks.clearOfField = checks.besideField = checks.closeHides = true;
    testing_support::checkPickLists(
        {
            {"转卡 card", &transfer, transfer.memcode, transfer.DBGrid1, "wf"},
            {"转卡 holder", &transfer, transfer.newmemname, transfer.DBGrid2, "ln"},
            {"充值 member", &recharge, recharge.memcode, recharge.DBGrid2, "wf"},
            {"充值 staff", &recharge, recharge.mrsname, recharge.DBGrid3, "lm"},
        },
        checks);
}

// 转卡's card list drops down showing every column whole (会员卡余额, its last,
// among them) beside its row numbers, on a 1366 × 768 screen, for a member of
// a dozen cards as for one of one.
TEST_F(CardServiceWindows, TheTransferCardListShowsItsColumnsWhole) {
    for (int i = 3; i <= 14; ++i)
        addCard(QStringLiteral("C%1").arg(i), "M1", QStringLiteral("王芳"), "wf01", "12345.60",
                "2008-01-01");
    testing_support::SkinScope skin;
    for (const char* typed : {"ln", "wf"}) {
        TZhuanKa_F w(session(), frm_main);
        w.show();
        QApplication::processEvents();
        QTest::keyClicks(w.memcode, typed);
        QApplication::processEvents();
        ASSERT_TRUE(w.DBGrid1->isVisible()) << typed;
        EXPECT_EQ(testing_support::columnsCut(w.DBGrid1), QStringList()) << typed;
        EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry())) << typed;
    }
}

TEST_F(TransferWindow, TransferMovesTheCardWholeAndKeepsARecord) {
    transferViaCommand([&](TZhuanKa_F& window) {
        TZhuanKa_F* w = &window;
        EXPECT_EQ(w->newcardname->count(), 2);
        QTest::keyClicks(w->memcode, "wf");
        EXPECT_FALSE(w->DBGrid1->isHidden());
        QTest::keyClick(w->memcode, Qt::Key_Return);
        EXPECT_EQ(w->cardid->text(), "C1");
        EXPECT_EQ(w->oldcardname->text(), kGold);
        EXPECT_EQ(w->surmoney->text(), "1000.00");
        w->newcardname->setCurrentText(QStringLiteral("包卡"));
        w->surmoney->setText("900");

        // A typed name that was not picked is refused.
        w->newmemname->setText(QStringLiteral("李娜"));
        w->sb_qd->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("现会员姓名请从会员列表中选取!"));
        w->newmemname->clear();
        QTest::keyClicks(w->newmemname, "ln");
        QTest::keyClick(w->newmemname, Qt::Key_Return);
        EXPECT_EQ(w->newmemname->text(), QStringLiteral("李娜"));
    });
    auto card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    EXPECT_EQ(card.value("cardname").toString(), QStringLiteral("包卡"));
    EXPECT_EQ(card.value("memno").toString(), "M2");
    EXPECT_EQ(card.value("memcode").toString(), "ln01");
    EXPECT_EQ(card.value("memname").toString(), QStringLiteral("李娜"));
    EXPECT_EQ(balance("C1"), "900.00");
    auto rec = db().select("SELECT * FROM tbl_cardtransfer");
    ASSERT_EQ(rec.size(), 1);
    EXPECT_EQ(rec[0].value("oldmemno").toString(), "M1");
    EXPECT_EQ(rec[0].value("newmemno").toString(), "M2");
    EXPECT_EQ(rec[0].value("operno").toString(), "9999");
}

// A refunded card (退卡 done) is a stopped card: 转卡 lists it but refuses to
// move it, with the card windows' word, the card and the records untouched.
TEST_F(CardServiceWindows, TransferRefusesARefundedCard) {
    db().insert(
        "tbl_backcard",
        {{"cardid", "C1"}, {"memno", "M1"}, {"surmoney", "1000"}, {"backdate", "2026-06-15"}});
    db().update("tbl_cardgrant", {{"ynvolid", kNo}}, "cardid = :c", {{"c", "C1"}});
    TZhuanKa_F w(session(), frm_main);
    w.show();
    QTest::keyClicks(w.memcode, "wf");
    QTest::keyClick(w.memcode, Qt::Key_Return);
    ASSERT_EQ(w.cardid->text(), "C1");
    w.newcardname->setCurrentText(QStringLiteral("包卡"));
    QTest::keyClicks(w.newmemname, "ln");
    QTest::keyClick(w.newmemname, Qt::Key_Return);
    w.sb_qd->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此卡已停用,请核对!")});
    const QVariantMap card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    EXPECT_EQ(card.value("cardname").toString(), kGold);
    EXPECT_EQ(card.value("memno").toString(), "M1");
    EXPECT_EQ(balance("C1"), "1000.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), 0);
}

// 卡中余额 typed over the picked card's balance: read exactly in cents (0 a
// card emptied on its move) or refused with the window's word, the card and
// the transfer record untouched.
TEST_F(CardServiceWindows, TransferBalanceIsReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    const QString bad = QStringLiteral("卡中余额必须是不小于0的金额,请核对!");
    const QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(bad, bad);
    TZhuanKa_F w(session(), frm_main);
    w.show();
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        w.memcode->clear();
        QTest::keyClicks(w.memcode, "wf");
        QTest::keyClick(w.memcode, Qt::Key_Return);
        w.newcardname->setCurrentText(QStringLiteral("包卡"));
        // Typed over the picked balance, as a cashier selects it and types.
        w.surmoney->selectAll();
        QTest::keyClick(w.surmoney, Qt::Key_Delete);
        for (QChar c : text) // a full-width digit comes as the key's text
            QTest::sendKeyEvent(QTest::Click, w.surmoney, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        const QVariantMap card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
        const int records = count("SELECT COUNT(*) FROM tbl_cardtransfer");
        messages_.clear();
        w.sb_qd->click();
        Verdict v;
        v.refused = messages_.shown.isEmpty() ? QString() : messages_.last();
        if (!v.refused.isEmpty()) {
            EXPECT_EQ(db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0], card);
            EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), records);
        } else {
            v.stored = balance("C1");
            EXPECT_EQ(Money::fromVariant(
                          db().scalar("SELECT newsurmoney FROM tbl_cardtransfer ORDER BY id "
                                      "DESC"))
                          .toString(2),
                      v.stored);
        }
        return v;
    });
}

// A balance of four decimals shows as it is stored and, left as shown, stays
// the card's own; typed over, it is read in cents as any other.
TEST_F(CardServiceWindows, TransferKeepsAFourDecimalBalanceLeftAsShown) {
    db().exec("UPDATE tbl_cardgrant SET surmoney = 1000.1234 WHERE cardid = 'C1'");
    TZhuanKa_F w(session(), frm_main);
    w.show();
    for (const char* typed : {"", "1000.1234", "1000.123"}) {
        SCOPED_TRACE(typed);
        w.memcode->clear();
        QTest::keyClicks(w.memcode, "wf");
        QTest::keyClick(w.memcode, Qt::Key_Return);
        ASSERT_EQ(w.surmoney->text(), "1000.1234");
        if (*typed) {
            w.surmoney->selectAll();
            QTest::keyClicks(w.surmoney, typed);
        }
        w.newcardname->setCurrentText(QStringLiteral("包卡"));
        messages_.clear();
        w.sb_qd->click();
        if (QByteArray(typed) == "1000.123")
            EXPECT_EQ(messages_.last(), QStringLiteral("卡中余额必须是不小于0的金额,请核对!"));
        else
            EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        EXPECT_EQ(Money::fromVariant(
                      db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = 'C1'")),
                  Money::fromUnits(10001234));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), 2);
}

// A card moved to another kind takes that kind's card kind: a stored-value
// card moved to a fitness kind is a fitness card, and back.
TEST_F(CardServiceWindows, TransferGivesTheCardTheKindsCardKind) {
    db().insert("tbl_card", {{"cardkind", QStringLiteral("健身")},
                             {"cardname", QStringLiteral("月卡")},
                             {"ynvolid", kYes}});
    TZhuanKa_F w(session(), frm_main);
    w.show();
    for (const auto& [kind, cardkind] : {std::pair{"月卡", "健身"}, std::pair{"金卡", "金额卡"}}) {
        w.memcode->clear();
        QTest::keyClicks(w.memcode, "wf");
        QTest::keyClick(w.memcode, Qt::Key_Return);
        ASSERT_EQ(w.cardid->text(), "C1");
        w.newcardname->setCurrentText(QString::fromUtf8(kind));
        messages_.clear();
        w.sb_qd->click();
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        const QVariantMap card =
            db().select("SELECT cardname, cardkind FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
        EXPECT_EQ(card.value("cardname").toString(), QString::fromUtf8(kind));
        EXPECT_EQ(card.value("cardkind").toString(), QString::fromUtf8(cardkind));
    }
}

TEST_F(CardServiceWindows, TransferOfABalanceSpentMeanwhileIsRefused) {
    TZhuanKa_F w(session(), frm_main);
    w.show();
    QTest::keyClicks(w.memcode, "wf");
    QTest::keyClick(w.memcode, Qt::Key_Return);
    w.newcardname->setCurrentText(QStringLiteral("包卡"));
    db().exec("UPDATE tbl_cardgrant SET surmoney = 940 WHERE cardid = 'C1'"); // another till
    w.sb_qd->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡的余额已变动,请核对后再转卡!"));
    EXPECT_EQ(balance("C1"), "940.00");
    EXPECT_EQ(w.surmoney->text(), "940.00");
    // A typed code without a pick finds no card and changes nothing.
    messages_.clear();
    w.memcode->clear();
    QTest::keyClicks(w.memcode, "wf01");
    w.sb_qd->click();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), 0);
    EXPECT_EQ(db().scalar("SELECT cardname FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              kGold);
}

// What till A did to C1 (王芳's 金卡 of 1000.00) while till B's 转卡 showed it.
struct TillATransfer {
    const char* name;
    const char* kind;   // 现卡名称 at till A
    bool toAnother;     // till A gave the card to 李娜
    const char* word;   // till B's refusal
    const char* holder; // the card's holder afterwards, as till B's window then shows it
    friend void PrintTo(const TillATransfer& t, std::ostream* os) { *os << t.name; }
};

class TransferAtTwoTills : public TransferWindow,
                           public ::testing::WithParamInterface<TillATransfer> {};

// Till B gives the card to 王五 after till A moved it: refused with the word
// of what moved, nothing written over till A's move; the window shows the
// card as it stands, keeps the new kind and holder chosen, and 确定 then moves
// that card, its record naming what the cashier was shown.
TEST_P(TransferAtTwoTills, TillBMovesTheCardOnlyAsItStands) {
    const TillATransfer& a = GetParam();
    addMember("M3", QStringLiteral("王五"), "ww01");
    transferViaCommand([&](TZhuanKa_F& window) {
        TZhuanKa_F* w = &window;
        QTest::keyClicks(w->memcode, "wf");
        QTest::keyClick(w->memcode, Qt::Key_Return);
        ASSERT_EQ(w->memname->text(), QStringLiteral("王芳"));
        ASSERT_EQ(w->oldcardname->text(), kGold);
        ASSERT_EQ(w->surmoney->text(), "1000.00");
        w->newcardname->setCurrentText(kGold);
        QTest::keyClicks(w->newmemname, "ww");
        QTest::keyClick(w->newmemname, Qt::Key_Return);

        auto tillA = secondConnection("tillA");
        cards::TransferRequest r;
        r.memcode = "wf01";
        r.cardid = "C1";
        r.newCardname = QString::fromUtf8(a.kind);
        r.shownHolder = {"M1", "wf01", QStringLiteral("王芳")};
        r.shownCardname = kGold;
        r.pickedBalance = Money::fromString("1000");
        r.balanceText = "1000.00";
        if (a.toAnother) {
            r.typedHolder = QStringLiteral("李娜");
            r.pickedHolder = cards::TransferHolder{"M2", "ln01", QStringLiteral("李娜")};
        }
        r.operno = "1001";
        r.opername = QStringLiteral("收银员甲");
        r.now = session().now();
        ASSERT_EQ(cards::transferCard(*tillA, r), cards::TransferVerdict::Transferred);
        const QVariantMap afterA =
            db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];

        messages_.clear();
        w->sb_qd->click();
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(a.word)});
        EXPECT_EQ(db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0], afterA);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), 1);
        EXPECT_EQ(w->memname->text(), QString::fromUtf8(a.holder));
        EXPECT_EQ(w->memcode->text(), afterA.value("memcode").toString());
        EXPECT_EQ(w->oldcardname->text(), QString::fromUtf8(a.kind));
        EXPECT_EQ(w->surmoney->text(), "1000.00");
        EXPECT_EQ(w->cardid->text(), "C1");
        EXPECT_EQ(w->newmemname->text(), QStringLiteral("王五"));
        EXPECT_EQ(w->newcardname->currentText(), kGold);
    });
    const QVariantMap card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    EXPECT_EQ(card.value("memno").toString(), "M3");
    EXPECT_EQ(card.value("cardname").toString(), kGold);
    EXPECT_EQ(balance("C1"), "1000.00");
    const auto rec =
        db().select("SELECT oldmemname, oldcardname, newmemname FROM tbl_cardtransfer ORDER BY id");
    ASSERT_EQ(rec.size(), 2);
    EXPECT_EQ(rec[1].value("oldmemname").toString(), QString::fromUtf8(a.holder));
    EXPECT_EQ(rec[1].value("oldcardname").toString(), QString::fromUtf8(a.kind));
    EXPECT_EQ(rec[1].value("newmemname").toString(), QStringLiteral("王五"));
}

INSTANTIATE_TEST_SUITE_P(
    TillA, TransferAtTwoTills,
    ::testing::Values(TillATransfer{"GaveItToAnother", "金卡", true,
                                    "此卡的会员已变动,请核对后再转卡!", "李娜"},
                      TillATransfer{"MadeItAnotherKind", "包卡", false,
                                    "此卡的卡名称已变动,请核对后再转卡!", "王芳"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
