// Tests of the billing windows' money and number fields against one table of slips: each input is
// read exactly or refused with the window's message, and a refusal writes nothing.
#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TDaiJin_F.h"
#include "frontdesk/billing/TFDaiJin_F.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/vouchers.h"
#include "support/typed_inputs.h"

using namespace billing_fixture;
using typed_inputs::Verdict;

namespace {

const QString kIllegal = QStringLiteral("键入信息非法,请核对！");
const QString kEmptyInfo = QStringLiteral("信息为空,无法继续进行!");

// The text put into a field as a paste puts it: the key filter of number
// fields never sees it, the field's edit signals do.
void paste(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    e->del();
    e->insert(text);
}

class TypedSlips : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("370");
        b = openBilling();
        ASSERT_NE(b, nullptr);
        messages_.clear();
    }
    // Every row a slip could have written.
    int rows() {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevoumx") +
               count(db(), "SELECT COUNT(*) FROM tbl_saleemployee") +
               count(db(), "SELECT COUNT(*) FROM tbl_salevou") +
               count(db(), "SELECT COUNT(*) FROM tbl_cardgrant") +
               count(db(), "SELECT COUNT(*) FROM tbl_gzqk") +
               count(db(), "SELECT COUNT(*) FROM tbl_daijin") +
               count(db(), "SELECT COUNT(*) FROM tbl_daijinf") +
               count(db(), "SELECT COUNT(*) FROM tbl_daijinm");
    }
    // The message shown since the last clear, or none; a refusal must show
    // exactly one and write nothing.
    Verdict outcome(int before, QWidget* focusOnRefusal) {
        Verdict v;
        if (!messages_.shown.isEmpty()) {
            v.refused = messages_.last();
            EXPECT_EQ(messages_.shown.size(), 1) << messages_.texts().join('|').toStdString();
            EXPECT_EQ(rows(), before);
            if (focusOnRefusal)
                EXPECT_EQ(focusOnRefusal->window()->focusWidget(), focusOnRefusal);
        }
        return v;
    }
    // A walk-in's cash line of one 370 service, up to its 实收金额.
    void lineUpToItsAmount() {
        enterItem(b, false);
        b->ynsub->setCurrentText(kNo);
        enter(b->ynsub);
        enter(b->ynpoint);
        type(b->salenum, "1");
        enter(b->salenum);
    }
    template <class W> W* start(const char* cls) {
        return qobject_cast<W*>(frontdesk::startWindow(QString::fromLatin1(cls)));
    }
    Tfrm_salevou* b = nullptr;
};

// The line's 实收金额, committed by Enter over a walk-in's 370 line: a slip
// is refused and focused, never a line worth 0 with its commission; 0 is a
// free line, as the cashier typed it; an amount some ten million times the
// line's price is no factor the line can hold.
TEST_F(TypedSlips, LineChargedAmount) {
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(kIllegal, kEmptyInfo);
    verdicts["eleven_nines"] = {kIllegal};
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        lineUpToItsAmount();
        const int before = rows();
        const QString line = b->lsid->text();
        messages_.clear();
        paste(b->edt_kwje, text);
        enter(b->edt_kwje);
        Verdict v = outcome(before, b->edt_kwje);
        if (v.refused.isEmpty())
            v.stored = billing::storedLineWorth(
                           db().select("SELECT * FROM tbl_salevoumx WHERE lsid = :l", {{"l", line}})
                               .value(0))
                           .toString(2);
        return v;
    });
}

// 提成一 typed over the pick's before the commit: an amount of 0 or more,
// read exactly (nothing is the commission 0); a slip or a sign is refused.
TEST_F(TypedSlips, LineCommission) {
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(kIllegal, kIllegal);
    verdicts["empty"] = verdicts["blanks"] = verdicts["zero"] = {{}, "0"};
    verdicts["eleven_nines"] = {{}, "99999999999"};
    verdicts["three_decimals"] = {{}, "12.345"};
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        lineUpToItsAmount();
        const QString line = b->lsid->text();
        paste(b->mrstc, text);
        b->edt_kwje->setText("370");
        const int before = rows();
        messages_.clear();
        enter(b->edt_kwje);
        Verdict v = outcome(before, b->mrstc);
        if (v.refused.isEmpty())
            v.stored = shortestText(Money::fromVariant(
                db().scalar("SELECT mrstc FROM tbl_saleemployee WHERE lsid = :l", {{"l", line}})));
        return v;
    });
}

// 数量 of the line: a whole number of items or the line is not committed.
TEST_F(TypedSlips, LineQuantity) {
    const QMap<QString, Verdict> verdicts =
        typed_inputs::countVerdicts(QStringLiteral("请填入数量"), kEmptyInfo);
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        lineUpToItsAmount();
        paste(b->salenum, text);
        b->edt_kwje->setText("370");
        const int before = rows();
        messages_.clear();
        enter(b->edt_kwje);
        return outcome(before, nullptr);
    });
}

// The bill's 实收金额 typed over a 370 line and saved: read exactly (0 is a
// bill the cashier let go), above the due refused by the save's own word.
TEST_F(TypedSlips, BillReceivedTotal) {
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(kIllegal, kIllegal);
    verdicts["eleven_nines"] = {
        QStringLiteral("实收金额99999999999.00大于本单应收金额370.00,请重新输入实收金额!")};
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        if (b->committedLsids.isEmpty())
            billLine(b, "370", false);
        paste(b->edt_ssje, text);
        const int before = rows();
        messages_.clear();
        messages_.answers = {ui::Answer::Yes}; // save now, print later
        b->savenowprintlater();
        messages_.shown.removeIf([](const ui::RecordingMessages::Shown& m) {
            return m.text == QStringLiteral("您确实想先保存以后再打印单据吗?");
        });
        Verdict v = outcome(before, b->edt_ssje);
        if (v.refused.isEmpty())
            v.stored = Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2);
        db().exec("DELETE FROM tbl_salevou");
        return v;
    });
}

// A 实收金额 no save can take is refused before either save asks its
// question: the refusal is the one box shown, nothing is written.
TEST_F(TypedSlips, BillReceivedTotalIsRefusedBeforeTheQuestion) {
    const struct {
        const char* name;
        std::function<void()> save;
    } saves[] = {
        {"save_and_print", [&] { QTest::mouseClick(b->SpeedButton7, Qt::LeftButton); }},
        {"save_print_later", [&] { b->savenowprintlater(); }},
    };
    billLine(b, "370", false);
    for (const auto& s : saves) {
        SCOPED_TRACE(s.name);
        type(b->edt_ssje, "12.345");
        const int before = rows();
        messages_.clear();
        messages_.answers = {ui::Answer::Yes};
        s.save();
        EXPECT_EQ(messages_.texts(), QStringList{kIllegal});
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(b->focusWidget(), b->edt_ssje);
    }
}

// 售卡金额, 剩余金额 and 卡押金 of the card sale: each read exactly (a card
// sold free, starting empty or without deposit) or the sale says which.
TEST_F(TypedSlips, CardSaleAmounts) {
    db().insert("tbl_card", {{"cardname", QStringLiteral("银卡")},
                             {"cardmoney", "300"},
                             {"limdown", "0"},
                             {"ynvolid", kYes}});
    const QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(kIllegal, kEmptyInfo);
    b->PageControl1->setCurrentIndex(3);
    int sold = 0;
    for (QLineEdit* field : {b->sellmoney, b->surmoney, b->cardyj}) {
        SCOPED_TRACE(field->objectName().toStdString());
        typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
            const QString card = QStringLiteral("C9%1").arg(sold);
            b->Edit6->setText(QStringLiteral("李四"));
            b->Edit3->setText(QStringLiteral("银卡"));
            b->Edit4->setText(card);
            b->Edit5->setText("1");
            b->mmqr->setText("1");
            for (QLineEdit* e : {b->sellmoney, b->surmoney, b->cardyj})
                e->setText("300");
            b->sellname->setText(QStringLiteral("李美"));
            paste(field, text);
            const int before = rows();
            messages_.clear();
            b->sb_xz->click();
            Verdict v = outcome(before, field);
            if (v.refused.isEmpty()) {
                ++sold;
                v.stored = Money::fromVariant(
                               db().scalar(QStringLiteral("SELECT %1 FROM tbl_cardgrant WHERE "
                                                          "cardid = :c")
                                               .arg(field->objectName()),
                                           {{"c", card}}))
                               .toString(2);
            }
            return v;
        });
    }
}

// The deposit's amount (定金, the entry window of 挂帐 too): the window's
// own words for nothing and for 0, the number fields' word for a slip.
TEST_F(TypedSlips, EntryAmount) {
    const QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(
        kIllegal, QStringLiteral("信息不能为空！"), QStringLiteral("金额不能为零"));
    auto* gz = start<TFrmgz>("TFrmgz");
    ASSERT_NE(gz, nullptr);
    ui::pushDialogScript([&](QDialog&) {
        typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
            gz->LabeledEdit5->setText(QStringLiteral("王五"));
            gz->LabeledEdit3->setText(QStringLiteral("烫发"));
            paste(gz->LabeledEdit2, text);
            const int before = rows();
            messages_.clear();
            gz->SpeedButton1->click();
            Verdict v = outcome(before, nullptr);
            if (v.refused.isEmpty())
                v.stored =
                    Money::fromVariant(db().scalar("SELECT qkmoney FROM tbl_gzqk ORDER BY id DESC"))
                        .toString(2);
            return v;
        });
        gz->reject();
    });
    frm_main->runCommand("N100");
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

// A voucher kind's 代金券金额.
TEST_F(TypedSlips, VoucherKindValue) {
    const QMap<QString, Verdict> verdicts =
        typed_inputs::amountVerdicts(kIllegal, QStringLiteral("信息为空！不能添加，请核对！"),
                                     QStringLiteral("代金券金额必须大于零，请核对！"));
    auto* k = start<TDaiJin_F>("TDaiJin_F");
    ASSERT_NE(k, nullptr);
    k->show();
    int n = 0;
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        const QString code = QStringLiteral("K%1").arg(++n);
        k->Edit1->setText(code);
        k->Edit2->setText(QStringLiteral("新年券"));
        k->ComboBox1->setCurrentText(billing::kOneTime);
        paste(k->Edit3, text);
        const int before = rows();
        messages_.clear();
        k->SpeedButton2->click();
        Verdict v = outcome(before, nullptr);
        if (v.refused.isEmpty())
            v.stored = Money::fromVariant(db().scalar("SELECT d_money FROM tbl_daijin WHERE d_no "
                                                      "= :d",
                                                      {{"d", code}}))
                           .toString(2);
        return v;
    });
    k->close();
}

// 代金券数量 of the issue: a whole number of vouchers.
TEST_F(TypedSlips, VoucherIssueCount) {
    db().insert("tbl_daijin", {{"d_no", "D1"},
                               {"d_name", QStringLiteral("十元券")},
                               {"d_kind", billing::kOneTime},
                               {"d_money", "10"},
                               {"d_date", "2027-12-31"}});
    const QMap<QString, Verdict> verdicts =
        typed_inputs::countVerdicts(QStringLiteral("代金券数量必须是大于零的整数，请核对！"),
                                    QStringLiteral("信息为空！不能新增记录！"));
    auto* f = start<TFDaiJin_F>("TFDaiJin_F");
    ASSERT_NE(f, nullptr);
    f->show();
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        f->Edit1->clear();
        f->Edit1->setText("zs");
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(f->Edit3->text(), "M001");
        f->Edit4->setText("D1");
        paste(f->Edit8, text);
        const int before = rows();
        messages_.clear();
        f->SpeedButton3->click();
        return outcome(before, nullptr);
    });
    f->close();
}

// 代金券数量 of a use on the bill: a whole number of the vouchers held, or
// nothing is noted and 实收金额 stays.
TEST_F(TypedSlips, VoucherUseCount) {
    addHeldVouchers(db(), "D1", billing::kOneTime, "10", 5);
    const QMap<QString, Verdict> verdicts =
        typed_inputs::countVerdicts(kIllegal, QStringLiteral("请输入代金券数量！"));
    billLine(b, "370", false);
    ASSERT_EQ(b->edt_ssje->text(), "370.00");
    auto* dj = start<Tdj_frm>("Tdj_frm");
    ASSERT_NE(dj, nullptr);
    ui::pushDialogScript([&](QDialog&) {
        typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
            dj->Edit6->setText("D");
            QTest::keyClick(dj->Edit6, Qt::Key_Return);
            messages_.clear();
            paste(dj->Edit7, text);
            messages_.clear(); // a count is checked as it is typed; the use decides
            const int before = rows();
            dj->SpeedButton1->click();
            Verdict v = outcome(before, nullptr);
            EXPECT_TRUE(b->cover.uses().isEmpty());
            return v;
        });
        dj->reject();
    });
    b->SpeedButton8->click();
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    EXPECT_EQ(b->edt_ssje->text(), "370.00");
}

} // namespace
