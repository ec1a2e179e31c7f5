// Tests of the card-kind and issued-card windows.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/db/dataset.h"
#include "common/security/password.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/cards/Tfrm_card.h"
#include "frontdesk/cards/Tfrm_cardgrant.h"
#include "frontdesk/cards/card_kinds.h"
#include "frontdesk/cards/card_rules.h"
#include "support/frontdesk_env.h"
#include "support/typed_inputs.h"

using testing_support::FrontdeskTest;

namespace {

// The title expected on messages from the number-field key filter. It orders its words differently
// from the title checked for a refused double name, so the two texts can't be swapped.
const QString kInfoSystem = QStringLiteral("Velatra美容院信息综合管理系统");

// Drives the card-kind window through its widgets as a logged-in administrator. Tests fill the
// panel, click a button, then check three places: the texts recorded in messages_, the rows in
// db() and the list in dm->ADOQ_card.
class CardKindWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the login would run on a half-built environment.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // Drops whatever start-up and login have shown, so a test can take an empty list to mean
        // its own clicks raised no message.
        messages_.clear();
        // The window has two owners, this pointer and its Qt parent frm_main. It must be released
        // through the pointer while the main window still lives, or it would be deleted twice.
        w = std::make_unique<Tfrm_card>(frm_main->session(), frm_main);
    }
    // Fills the whole panel with values that pass, leaving the caller to vary the kind, name,
    // price and the two commissions. setText sends no key events, so text set here bypasses the
    // key filter and is first judged when the add button is clicked.
    void fill(const QString& kind, const QString& name, const QString& money, const QString& sale,
              const QString& fill) {
        w->cardkind->setCurrentText(kind);
        w->cardname->setText(name);
        w->cardmoney->setText(money);
        w->limup->setText("5000");
        w->limdown->setText("100");
        w->discount->setCurrentText("0.9");
        w->mrzk->setCurrentText("0.8");
        w->salecard->setText(sale);
        w->fillcard->setText(fill);
    }
    void TearDown() override {
        w.reset(); // before the main window that parents it goes
        FrontdeskTest::TearDown();
    }
    std::unique_ptr<Tfrm_card> w;
};

TEST_F(CardKindWindow, AddWritesTheKindAndBothCommissionRows) {
    fill(QStringLiteral("金额卡"), QStringLiteral("金卡"), "1000", "2", "0.1");
    w->sb_xz->click();
    // The streamed text is evaluated only when the expectation fails, so last() is not called on
    // an empty list.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();

    auto kind = db().select("SELECT * FROM tbl_card");
    // ASSERT rather than EXPECT, because the lines below index row 0.
    ASSERT_EQ(kind.size(), 1);
    EXPECT_EQ(kind[0].value("cardkind").toString(), QStringLiteral("金额卡"));
    // Compared as money text with two decimals, so the check doesn't depend on how the database
    // driver returns the number.
    EXPECT_EQ(Money::fromVariant(kind[0].value("cardmoney")).toString(2), "1000.00");
    EXPECT_DOUBLE_EQ(kind[0].value("discount").toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(kind[0].value("mrzk").toDouble(), 0.8);
    EXPECT_EQ(kind[0].value("ynvolid").toString(), QStringLiteral("是"));

    auto sale = db().select("SELECT * FROM tbl_selldraw");
    ASSERT_EQ(sale.size(), 1);
    EXPECT_DOUBLE_EQ(sale[0].value("tnum").toDouble(), 2);
    // The flag follows from the size of the commission: 2 is stored as a fixed amount, while the
    // recharge commission 0.1 below becomes a rate.
    EXPECT_EQ(sale[0].value("flag").toString(), QStringLiteral("金额"));
    auto fill =
        db().select("SELECT * FROM tbl_brand WHERE cardname = :n", {{"n", QStringLiteral("金卡")}});
    ASSERT_EQ(fill.size(), 1);
    EXPECT_DOUBLE_EQ(fill[0].value("tnum").toDouble(), 0.1);
    EXPECT_EQ(fill[0].value("flag").toString(), QStringLiteral("提成率"));
    EXPECT_EQ(fill[0].value("prokind").toString(), QStringLiteral("是"));
    // Recharge rules get a generated name with a running number; with tbl_brand empty the first
    // one ends in 0.
    EXPECT_EQ(fill[0].value("brandname").toString(), QStringLiteral("充卡提成0"));

    // The list shows the kind with its two commissions; the panel is empty.
    ASSERT_EQ(dm->ADOQ_card->rowCount(), 1);
    // The two commissions live in tbl_selldraw and tbl_brand, so these values show that the list
    // brings both together with the kind.
    EXPECT_DOUBLE_EQ(dm->ADOQ_card->value("saletnum").toDouble(), 2);
    EXPECT_DOUBLE_EQ(dm->ADOQ_card->value("filltnum").toDouble(), 0.1);
    EXPECT_TRUE(w->cardname->text().isEmpty());
    EXPECT_TRUE(w->discount->currentText().isEmpty());

    // A second add right away lacks the goods discount.
    w->cardkind->setCurrentText(QStringLiteral("包卡"));
    w->cardname->setText(QStringLiteral("护理包"));
    w->cardmoney->setText("3000");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    // The count is still 1, so the refused add left no kind behind.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card").toInt(), 1);
}

// Works through the rule that turns a commission into an amount or a rate, and the naming of
// recharge rules when a number is already taken.
TEST_F(CardKindWindow, CommissionFlagsAndRuleNames) {
    const struct {
        const char* name;
        const char* sale;
        const char* fill;
        const char* saleFlag;
        const char* fillFlag;
    } cases[] = {{"A", "5", "0.05", "金额", "提成率"},
                 {"B", "1", "1", "提成率", "提成率"},
                 {"C", "", "", "提成率", "提成率"}, // empty counts as 0
                 {"D", "0.5", "30", "提成率", "金额"}};
    // A back-store brand already carries the first free name.
    db().insert("tbl_brand", {{"brandname", QStringLiteral("充卡提成1")}});
    for (const auto& c : cases) {
        fill(QStringLiteral("金额卡"), c.name, "100", c.sale, c.fill);
        w->sb_xz->click();
        // Each case reads back the row by its own card name, since rows of the earlier cases stay
        // in the table.
        EXPECT_EQ(db().scalar("SELECT flag FROM tbl_selldraw WHERE cardname = :n", {{"n", c.name}})
                      .toString(),
                  QString::fromUtf8(c.saleFlag))
            << c.name;
        EXPECT_EQ(db().scalar("SELECT flag FROM tbl_brand WHERE cardname = :n", {{"n", c.name}})
                      .toString(),
                  QString::fromUtf8(c.fillFlag))
            << c.name;
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // Every rule row has a name of its own.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT brandname) FROM tbl_brand").toInt(), 5);
}

TEST_F(CardKindWindow, RefusesADoubleNameAndABadNumber) {
    fill(QStringLiteral("金额卡"), QStringLiteral("金卡"), "1000", "2", "0.1");
    w->sb_xz->click();
    // The spaces around the name are deliberate: the duplicate check has to see through them. The
    // price differs from the first kind, so only the name can clash.
    fill(QStringLiteral("金额卡"), QStringLiteral(" 金卡 "), "2000", "2", "0.1");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡名称已经存在"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院综合信息管理系统"));
    // 1.0.0 consists of permitted characters yet is no number, so it must be caught when the whole
    // text is read at the add, not by a check of single characters.
    fill(QStringLiteral("金额卡"), QStringLiteral("银卡"), "1.0.0", "2", "0.1");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    // One kind and one sale rule remain from the first add, so neither refusal wrote to these
    // tables.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_selldraw").toInt(), 1);
}

TEST_F(CardKindWindow, NumberFieldsTakeDigitsAndPointOnly) {
    // keyClicks sends real key events, so the filter runs for each character: 1 and 2 go in, a is
    // dropped with a message, then the point and 5 go in, giving 12.5.
    QTest::keyClicks(w->cardmoney, "12a.5");
    EXPECT_EQ(w->cardmoney->text(), "12.5");
    // Comparing the whole list proves that exactly one message came, for the letter, and none for
    // the digits or the point.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("键入信息非法,请核对！")});
    EXPECT_EQ(messages_.shown.last().title, kInfoSystem);
    // Backspace is a key event too and has to pass the filter, or a typing error could not be
    // corrected.
    QTest::keyClick(w->cardmoney, Qt::Key_Backspace);
    EXPECT_EQ(w->cardmoney->text(), "12.");
    QTest::keyClicks(w->cardname, QStringLiteral("abc"));
    EXPECT_EQ(w->cardname->text(), "abc"); // not a number field
}

// 面值, 充值上限 and 充值下限 pasted past the key filter: each read exactly
// to four decimals, as the catalogue's prices (the limits may stay blank), or
// refused with the window's word, no kind written.
TEST_F(CardKindWindow, AmountsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    const QString bad = QStringLiteral("键入信息非法,请核对！");
    const QString empty = QStringLiteral("信息为空,无法继续进行!");
    // Starts from the shared table of named inputs and their expected verdicts, then replaces the
    // entries where this window differs. A verdict with an empty first part means accepted, and
    // its second part is the stored value.
    QMap<QString, Verdict> money = typed_inputs::amountVerdicts(bad, empty);
    money["zero"] = {{}, "0"};
    money["eleven_nines"] = {{}, "99999999999"};
    money["three_decimals"] = {{}, "12.345"};
    // Copied after the three changes above, so the limits accept the same values as the price.
    // Only the blank entries differ: a limit left blank is stored as null, while a blank price is
    // refused.
    QMap<QString, Verdict> limit = money;
    limit["empty"] = limit["blanks"] = {{}, "null"};
    const struct {
        const char* column;
        // A pointer to member lets one loop body set whichever field is under test.
        QLineEdit* Tfrm_card::*field;
        QMap<QString, Verdict> verdicts;
    } fields[] = {{"cardmoney", &Tfrm_card::cardmoney, money},
                  {"limup", &Tfrm_card::limup, limit},
                  {"limdown", &Tfrm_card::limdown, limit}};
    // Counts across all three fields, not per field, so no card name repeats. A repeated name
    // would be refused for being a duplicate and hide the verdict on the amount.
    int n = 0;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.column);
        typed_inputs::walk(f.verdicts, [&](const QString& text, const Verdict&) {
            const QString name = QStringLiteral("卡%1").arg(++n);
            fill(QStringLiteral("金额卡"), name, "1000", "2", "0.1");
            // Blanks the limits that fill has just set to 5000 and 100, so the value under test
            // stands beside a plain price of 1000 and no other limit.
            w->limup->clear();
            w->limdown->clear();
            (w.get()->*f.field)->setText(text);
            // Accepted kinds pile up during the walk, so a refusal is checked against the count
            // just before the click, not against a fixed number.
            const int kinds = db().scalar("SELECT COUNT(*) FROM tbl_card").toInt();
            messages_.clear();
            w->sb_xz->click();
            Verdict v;
            // The callback reports what happened and ignores the expected verdict it is handed.
            // Messages were cleared before the click, so an empty list means the add was accepted.
            v.refused = messages_.shown.isEmpty() ? QString() : messages_.last();
            if (!v.refused.isEmpty()) {
                EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card").toInt(), kinds);
                return v;
            }
            // A column name can't be a bound parameter, so it is put into the statement text from
            // the fixed table above; the card name is bound.
            const QVariant stored =
                db().scalar(QStringLiteral("SELECT %1 FROM tbl_card WHERE cardname = :n")
                                .arg(QString::fromLatin1(f.column)),
                            {{"n", name}});
            // Null gets a word of its own, so a blank limit can't be mistaken for a stored 0.
            v.stored =
                stored.isNull() ? QStringLiteral("null") : shortestText(Money::fromVariant(stored));
            return v;
        });
    }
}

// Choosing the kind alone switches the fields, without saving. The return to 金额卡 is checked too,
// because a lock left behind would block the next entry.
TEST_F(CardKindWindow, PackageCardLocksTheRechargeFields) {
    w->cardkind->setCurrentText(QStringLiteral("包卡"));
    EXPECT_TRUE(w->limup->isReadOnly());
    EXPECT_TRUE(w->limdown->isReadOnly());
    EXPECT_TRUE(w->fillcard->isReadOnly());
    EXPECT_FALSE(w->discount->isEnabled());
    EXPECT_TRUE(w->mrzk->isEnabled());
    w->cardkind->setCurrentText(QStringLiteral("金额卡"));
    EXPECT_FALSE(w->limup->isReadOnly());
    EXPECT_TRUE(w->discount->isEnabled());
}

TEST_F(CardKindWindow, StopEnableAndDelete) {
    // With no kind in the list there is no row to act on, so stop and delete must refuse, each in
    // its own words.
    w->sb_ty->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    w->sb_sc->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无需删除!"));

    fill(QStringLiteral("金额卡"), QStringLiteral("金卡"), "1000", "2", "0.1");
    w->sb_xz->click();
    fill(QStringLiteral("金额卡"), QStringLiteral("银卡"), "500", "2", "0.1");
    w->sb_xz->click();
    // A second recharge rule of the gold card, as the commission settings make.
    db().insert("tbl_brand", {{"brandname", QStringLiteral("充卡提成9")},
                              {"cardname", QStringLiteral("金卡")},
                              {"tnum", 0.2},
                              {"flag", QStringLiteral("提成率")},
                              {"prokind", QStringLiteral("否")}});
    w->sb_sx->click();
    // The list has a row per recharge rule, not per kind: two for 金卡 and one for 银卡.
    EXPECT_EQ(dm->ADOQ_card->rowCount(), 3); // the gold card listed twice
    messages_.clear();

    // The buttons act on the list's current row, so locate decides which kind the following clicks
    // change.
    ASSERT_TRUE(dm->ADOQ_card->locate("cardname", QStringLiteral("银卡")));
    // Scripts one reply. The first stop click uses it up and changes nothing; the second finds no
    // reply waiting and goes through as confirmed.
    messages_.answers = {ui::Answer::No};
    w->sb_ty->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要停用此卡吗?"));
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_card WHERE cardname = :n",
                          {{"n", QStringLiteral("银卡")}})
                  .toString(),
              QStringLiteral("是"));
    w->sb_ty->click();
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_card WHERE cardname = :n",
                          {{"n", QStringLiteral("银卡")}})
                  .toString(),
              QStringLiteral("否"));
    // No new locate is needed: the list keeps 银卡 as its current row after the stop, so enable
    // reaches the same kind.
    w->sb_qy->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要启用此卡吗?"));
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_card WHERE cardname = :n",
                          {{"n", QStringLiteral("银卡")}})
                  .toString(),
              QStringLiteral("是"));

    // A kind an issued card uses stays.
    db().insert("tbl_cardgrant", {{"cardid", "C1"}, {"cardname", QStringLiteral("银卡")}});
    messages_.clear();
    w->sb_sc->click();
    // The order matters: the question comes first, and only after it is confirmed does the check
    // for issued cards refuse the delete.
    EXPECT_EQ(messages_.texts(),
              (QStringList{QStringLiteral("您确实要删除此卡吗?"),
                           QStringLiteral("对不起,此卡已被会员使用,无需删除,停用即可!")}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card").toInt(), 2);

    // The gold card goes with every commission row of its name.
    ASSERT_TRUE(dm->ADOQ_card->locate("cardname", QStringLiteral("金卡")));
    w->sb_sc->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_selldraw WHERE cardname = :n",
                          {{"n", QStringLiteral("金卡")}})
                  .toInt(),
              0);
    // Covers both recharge rules, the one the add wrote and the one inserted by hand, so the
    // delete goes by card name and not by a single rule.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_brand WHERE cardname = :n",
                          {{"n", QStringLiteral("金卡")}})
                  .toInt(),
              0);
    EXPECT_EQ(dm->ADOQ_card->rowCount(), 1);
}

TEST_F(CardKindWindow, DeleteOfAKindGoneElsewhereSaysSo) {
    fill(QStringLiteral("金额卡"), QStringLiteral("金卡"), "1000", "2", "0.1");
    w->sb_xz->click();
    ASSERT_TRUE(dm->ADOQ_card->locate("cardname", QStringLiteral("金卡")));
    // Another workstation deletes the kind (its rules stay) after the list was read.
    db().exec("DELETE FROM tbl_card");
    messages_.clear();
    w->sb_sc->click();
    // The kind is still in the list when the button is clicked, so the question is asked as usual;
    // the missing row only comes to light in the delete itself.
    EXPECT_EQ(messages_.texts(),
              (QStringList{QStringLiteral("您确实要删除此卡吗?"), db::rowGoneText()}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_brand WHERE cardname = :n",
                          {{"n", QStringLiteral("金卡")}})
                  .toInt(),
              1);                            // nothing was deleted
    EXPECT_EQ(dm->ADOQ_card->rowCount(), 0); // the list read again
}

// ---- issued cards

class IssuedCardWindow : public FrontdeskTest {
protected:
    // Puts three issued cards in the table before the window is built. As in the card-kind tests,
    // messages are cleared last so that only the test's own clicks count.
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // The rows overlap on purpose: M1 holds C1 and C3, C2 and C3 are 银卡, and only C3 dates
        // from 2009. Each filter therefore leaves a different set of cards.
        addCard("C1", "M1", QStringLiteral("王芳"), "wf01", QStringLiteral("金卡"), "2007-03-01",
                "E1");
        addCard("C2", "M2", QStringLiteral("李娜"), "ln01", QStringLiteral("银卡"), "2007-05-01",
                "E2");
        addCard("C3", "M1", QStringLiteral("王芳"), "wf01", QStringLiteral("银卡"), "2009-01-01",
                "E1");
        messages_.clear();
        w = std::make_unique<Tfrm_cardgrant>(frm_main->session(), frm_main);
    }
    // Writes the card straight to the table, enabled, valid to 2030 and with the hash of 123 as
    // its password, so it passes the card checks until a test changes something. No member row is
    // made; a test that looks up members adds its own.
    void addCard(const QString& id, const QString& memno, const QString& name, const QString& code,
                 const QString& kind, const QString& date, const QString& seller) {
        db().insert("tbl_cardgrant", {{"cardid", id},
                                      {"memno", memno},
                                      {"memname", name},
                                      {"memcode", code},
                                      {"cardname", kind},
                                      {"password", security::hashPassword("123")},
                                      {"surmoney", "100"},
                                      {"limdown", "0"},
                                      {"grantdate", date},
                                      {"voldate", "2030-01-01"},
                                      {"sellnameno", seller},
                                      {"ynvolid", QStringLiteral("是")}});
    }
    void TearDown() override {
        w.reset(); // before the main window that parents it goes
        FrontdeskTest::TearDown();
    }
    std::unique_ptr<Tfrm_cardgrant> w;
};

TEST_F(IssuedCardWindow, QueryByFilters) {
    db().insert("tbl_card", {{"cardname", QStringLiteral("金卡")}});
    db().insert("tbl_card", {{"cardname", QStringLiteral("银卡")}});
    // A second window is needed because the fixture's one was built while tbl_card was empty, and
    // the kinds are loaded into the box on construction.
    Tfrm_cardgrant w2(frm_main->session(), frm_main);
    EXPECT_EQ(w2.cardname->count(), 2);
    // The preset range covers every card.
    EXPECT_EQ(w2.DateTimePicker1->date(), QDate(1950, 1, 1));
    EXPECT_EQ(w2.DateTimePicker2->date(), QDate(3000, 1, 1));
    w2.sb_cx->click();
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 3);
    w2.cardname->setCurrentText(QStringLiteral("银卡"));
    w2.sb_cx->click();
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 2);
    // Filters add up: 银卡 leaves C2 and C3, and an end date of 2008-01-01 then drops C3, granted
    // 2009-01-01.
    w2.DateTimePicker2->setDate(QDate(2008, 1, 1));
    w2.sb_cx->click();
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 1);
    w2.sb_qk->click();
    // The end date is set again explicitly so that C3 falls inside the range whatever the clear
    // button does to the dates.
    w2.DateTimePicker2->setDate(QDate(2010, 1, 1));
    w2.cardid->setText(" C3 ");
    w2.sb_cx->click();
    ASSERT_EQ(dm->ADOQ_cardgrant->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_cardgrant->text("cardid"), "C3");
    // Refresh lists every card although the card number is still typed in, so it doesn't apply the
    // filters.
    w2.sb_sx->click();
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 3);
}

// The password hash is in no grid and no query result a user sees.
TEST_F(IssuedCardWindow, PasswordHashIsInNoResult) {
    w->show();
    // Query and refresh each fill the list their own way, so both results are inspected.
    for (QPushButton* b : {w->sb_cx, w->sb_sx}) {
        b->click();
        // An empty result would let the cell checks below pass without looking at anything.
        ASSERT_FALSE(dm->ADOQ_cardgrant->isEmpty());
        EXPECT_FALSE(dm->ADOQ_cardgrant->columnNames().contains("password", Qt::CaseInsensitive));
        QAbstractItemModel* m = w->DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            EXPECT_NE(m->headerData(c, Qt::Horizontal).toString(), QStringLiteral("密    码"));
            // Looks at the cell contents as well as the headings, taking a leading $ as the mark
            // of a hash, so one shown under another title is also caught.
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_FALSE(m->index(r, c).data().toString().startsWith("$")) << r << "," << c;
        }
    }
}

TEST_F(IssuedCardWindow, MemberPickedByCode) {
    db().insert("tbl_member",
                {{"memno", "M1"}, {"memname", QStringLiteral("王芳")}, {"memcode", "wf01"}});
    db().insert("tbl_member",
                {{"memno", "M2"}, {"memname", QStringLiteral("李娜")}, {"memcode", "ln01"}});
    // Typing opens the list of matching members; w fits wf01 but not ln01, so Enter takes M1 and
    // copies number, name and code into the fields.
    QTest::keyClicks(w->memcode, "w");
    // isHidden is used because this window is never shown: isVisible would be false for any child
    // here, whatever state the grid is in.
    EXPECT_FALSE(w->DBGrid2->isHidden());
    QTest::keyClick(w->memcode, Qt::Key_Return);
    EXPECT_EQ(w->memno->text(), "M1");
    EXPECT_EQ(w->memname->text(), QStringLiteral("王芳"));
    EXPECT_EQ(w->memcode->text(), "wf01");
    EXPECT_TRUE(w->DBGrid2->isHidden());
    w->DateTimePicker2->setDate(QDate(2010, 1, 1));
    w->sb_cx->click();
    // C1 and C3 belong to M1, and C3 counts only because the range runs to 2010.
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 2);
    // Enter with the list hidden empties the field.
    QTest::keyClick(w->memcode, Qt::Key_Return);
    EXPECT_TRUE(w->memcode->text().isEmpty());
}

TEST_F(IssuedCardWindow, StopAndEnableACard) {
    // The list has not been read yet, so there is no current card to stop; the refresh below
    // supplies one.
    w->sb_ty->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    w->sb_sx->click();
    ASSERT_TRUE(dm->ADOQ_cardgrant->locate("cardid", "C2"));
    messages_.clear();
    w->sb_ty->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实要停用此卡吗?")});
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C2'").toString(),
              QStringLiteral("否"));
    // Password, member and time are right for C2 and the request is reused unchanged, so only the
    // enabled flag can turn the answer.
    const cards::CardRequest req{"C2", "123", "M2", clock_.now()};
    EXPECT_FALSE(cards::checkCard(db(), cards::CardUse::Recharge, req).accepted());
    EXPECT_FALSE(cards::checkCard(db(), cards::CardUse::Billing, req).accepted());
    w->sb_qy->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要启用此卡吗?"));
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C2'").toString(),
              QStringLiteral("是"));
    // Acceptance after enabling proves that the two refusals above came from the flag and not from
    // some other part of the request.
    EXPECT_TRUE(cards::checkCard(db(), cards::CardUse::Recharge, req).accepted());
    EXPECT_TRUE(cards::checkCard(db(), cards::CardUse::Billing, req).accepted());
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              QStringLiteral("是"));
}

TEST_F(IssuedCardWindow, OwnSalesOpeningShowsTheOperatorsCards) {
    // The other cards were sold by E1 and E2; this one carries the operator's number, so it alone
    // should be listed.
    addCard("C4", "M2", QStringLiteral("李娜"), "ln01", QStringLiteral("金卡"), "2007-06-01",
            frm_main->operatorNo());
    frm_main->runCommand("N98");
    // The fixture's own window is a child of frm_main as well and is found too; the last entry is
    // taken as the one the command has just opened.
    auto wins = frm_main->findChildren<Tfrm_cardgrant*>();
    ASSERT_FALSE(wins.isEmpty());
    Tfrm_cardgrant* own = wins.last();
    EXPECT_TRUE(own->p_mem->isHidden());
    EXPECT_TRUE(own->Panel3->isHidden());
    // No button was clicked, so opening the window this way runs the query itself, with the member
    // and filter panels hidden.
    ASSERT_EQ(dm->ADOQ_cardgrant->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_cardgrant->text("cardid"), "C4");
    own->close();
}

} // namespace
