// Tests of the card price list window.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/base/money.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_cardsergoodsbegin.h"
#include "frontdesk/staff/Tfrm_djcx.h"
#include "support/cell_typing.h"
#include "support/frontdesk_env.h"
#include "support/price_list_rows.h"

using testing_support::FrontdeskTest;

namespace {

class CommissionWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        testing_support::addPriceListSources(db());
        w = new Tfrm_cardsergoodsbegin(frm_main->session(), frm_main);
        w->show();
        messages_.clear();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    void settings(const QStringList& v) {
        QList<QLineEdit*> e = {w->mrfw, w->mrsg, w->mfdg, w->mfxg, w->mrhp, w->mfhp};
        for (int i = 0; i < e.size(); ++i)
            e[i]->setText(v.value(i));
    }
    int rows() { return db().scalar("SELECT COUNT(*) FROM tbl_cardsergood").toInt(); }
    Tfrm_cardsergoodsbegin* w = nullptr;
};

TEST_F(CommissionWindow, GenerateFillsTheListAndEndsTheBarAtZero) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(dm->ADOQ_cardsergood->rowCount(), 2);
    EXPECT_EQ(w->pb_jd->value(), 0);
    auto* m = w->DBGrid1->model();
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("卡 名 称"), QStringLiteral("项目种类"),
                                    QStringLiteral("项目编号"), QStringLiteral("项目名称"),
                                    QStringLiteral("项目代号"), QStringLiteral("价 格"),
                                    QStringLiteral("提成一"), QStringLiteral("提成二")}));
}

TEST_F(CommissionWindow, SettingMessages) {
    settings({"0.1", "5", "", "0.5", "0.2", "3"});
    w->sb_xz->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("提成百分比不能为空！")});
    db().exec("DELETE FROM tbl_goods");
    messages_.clear();
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    // A first run without goods reports the service rows it made.
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("已生成1条服务价格信息;无货品信息,货品价格未生成。")});
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Info);
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容院信息综合管理系统"));
    EXPECT_EQ(rows(), 1);
    // Run again: nothing could be made, and it says why.
    messages_.clear();
    w->sb_xz->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("无货品信息,请维护!")});
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(rows(), 1);
}

TEST_F(CommissionWindow, ClearAsksFirst) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    messages_.answers = {ui::Answer::No};
    w->sb_sc->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请注意:如果选择是,所有信息即将全部删除,您确信吗?"));
    EXPECT_EQ(rows(), 2);
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(dm->ADOQ_cardsergood->isEmpty());
}

TEST_F(CommissionWindow, CorrectionIsSavedWhenTheCursorLeavesTheRow) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    auto* m = w->DBGrid1->model();
    // Rows are ordered by card, kind, id: S1 (美容服务) after G1 (美容货品).
    const int g1 = dm->ADOQ_cardsergood->value(0, "id").toString() == "G1" ? 0 : 1;
    EXPECT_FALSE(m->flags(m->index(g1, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->flags(m->index(g1, 5)) & Qt::ItemIsEditable);
    w->DBGrid1->setCurrentIndex(m->index(g1, 5));
    EXPECT_FALSE(m->setData(m->index(g1, 5), "abc", Qt::EditRole));
    QApplication::processEvents(); // the word waits for the cell's editor to close
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    ASSERT_TRUE(m->setData(m->index(g1, 5), "88.5", Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(g1, 3), QStringLiteral(" 晚霜 "), Qt::EditRole));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT price FROM tbl_cardsergood WHERE id = 'G1'"))
                  .toString(2),
              "90.00");
    w->DBGrid1->setCurrentIndex(m->index(1 - g1, 5));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT price FROM tbl_cardsergood WHERE id = 'G1'"))
                  .toString(2),
              "88.50");
    EXPECT_EQ(db().scalar("SELECT nname FROM tbl_cardsergood WHERE id = 'G1'").toString(),
              QStringLiteral("晚霜"));
}

// The slips a clerk types into the list's cells: an amount that is none, or
// that carries a sign (a price below 0 pays the customer, a commission below
// 0 takes from the beautician), is refused with the front desk's word and the
// row keeps its values; a name or a code takes any text. Nothing is written
// before the row is left.
TEST_F(CommissionWindow, ASlipTypedIntoTheListIsRefused) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    testing_support::ModalMessages modal(messages_);
    ui::Messages::setService(&modal);
    // The row as the list shows it: what is stored, and what waits for the
    // cursor to leave the row (as Tab from the last cell does).
    const auto stored = [this] {
        QStringList out;
        const QAbstractItemModel* m = w->DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // An amount as a value, however many decimals it shows.
            bool ok = false;
            const QString t = m->index(0, c).data().toString();
            const Money v = Money::fromString(t, &ok);
            out << (ok ? v.toString(4) : t);
        }
        return out.join(',');
    };
    const QStringList titles = testing_support::editableTitles(w->DBGrid1, 0);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("项目名称"), QStringLiteral("项目代号"),
                                   QStringLiteral("价 格"), QStringLiteral("提成一"),
                                   QStringLiteral("提成二")}));
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        const bool amount =
            title.startsWith(QStringLiteral("价")) || title.startsWith(QStringLiteral("提成"));
        QMap<QString, typed_inputs::Verdict> want = typed_inputs::cellVerdicts(
            amount ? QStringLiteral("键入信息非法,请核对！") : QString());
        if (amount) {
            want["empty"] = {{}, QString()};
            want["eleven_nines"] = {{}, QStringLiteral("99999999999")};
        }
        const auto asAmount = [amount](const QString& t) {
            bool ok = false;
            const Money m = Money::fromString(t, &ok);
            return amount && ok ? m.toString(0) : t;
        };
        testing_support::walkCellSlips({w, w->DBGrid1, title, want, stored,
                                        amount ? QStringLiteral("12") : QStringLiteral("晚霜"),
                                        QStringLiteral("Velatra美容院信息综合管理系统"), true,
                                        asAmount},
                                       messages_);
    }
    ui::Messages::setService(&messages_);
}

// The row the till reads for a 金卡 holder's 面部护理 (160, 16 and 5 after
// the worked example's settings) keeps its figures when a signed one is
// typed over them and the cursor goes on to the next row: a price below 0
// would pay the customer, a commission below 0 take from the beautician.
TEST_F(CommissionWindow, TheTillsRowTakesNoSignedFigure) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    testing_support::ModalMessages modal(messages_);
    ui::Messages::setService(&modal);
    const auto row = [this] {
        const auto r = db().select(
            "SELECT price, mrstc, zltc FROM tbl_cardsergood WHERE id = 'S1' AND cardname = :c",
            {{"c", QStringLiteral("金卡")}});
        return r.isEmpty() ? QString()
                           : QStringList{Money::fromVariant(r[0]["price"]).toString(2),
                                         Money::fromVariant(r[0]["mrstc"]).toString(2),
                                         Money::fromVariant(r[0]["zltc"]).toString(2)}
                                 .join(',');
    };
    ASSERT_EQ(row(), "160.00,16.00,5.00");
    const int s1 = dm->ADOQ_cardsergood->value(0, "id").toString() == "S1" ? 0 : 1;
    struct Case {
        const char* title;
        const char* typed;
    };
    const Case cases[] = {{"价 格", "-160"}, {"价 格", "+160"}, {"提成一", "-5"},
                          {"提成一", "+5"},  {"提成二", "-5"},  {"提成二", "+5"}};
    auto* m = w->DBGrid1->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.typed);
        messages_.clear();
        const int col = testing_support::columnTitled(w->DBGrid1, QString::fromUtf8(c.title));
        ASSERT_GE(col, 0);
        EXPECT_TRUE(testing_support::typeIntoCell(w->DBGrid1, m->index(s1, col),
                                                  QString::fromLatin1(c.typed)));
        w->DBGrid1->setCurrentIndex(m->index(1 - s1, col)); // the next row
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("键入信息非法,请核对！")});
        EXPECT_EQ(row(), "160.00,16.00,5.00");
    }
    ui::Messages::setService(&messages_);
}

// A price the list generated with more decimals than a clerk types (a
// discount of a price with cents), or a commission computed from a rate:
// their cells opened and left as they are, by Enter or by Tab passing
// through, change nothing and say nothing.
TEST_F(CommissionWindow, ACellLeftAsItOpenedChangesNothing) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    db().execAffected("UPDATE tbl_cardsergood SET price = :p, mrstc = :c WHERE id = 'G1'",
                      {{"p", "85.425"}, {"c", 17.0850000001}});
    w->SpeedButton2->click();
    const auto stored = [this]() -> QString {
        const auto r = db().select("SELECT price, mrstc FROM tbl_cardsergood WHERE id = 'G1'");
        return Money::fromVariant(r[0]["price"]).toString(4) + "," + r[0]["mrstc"].toString();
    };
    const QString before = stored();
    const int g1 = dm->ADOQ_cardsergood->value(0, "id").toString() == "G1" ? 0 : 1;
    auto* m = w->DBGrid1->model();
    for (const char* title : {"价 格", "提成一"})
        for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(title) + (leave == Qt::Key_Tab ? " Tab" : " Enter"));
            messages_.clear();
            w->DBGrid1->setFocus();
            w->DBGrid1->setCurrentIndex(
                m->index(g1, testing_support::columnTitled(w->DBGrid1, QString::fromUtf8(title))));
            QTest::keyClick(w->DBGrid1, Qt::Key_F2);
            ASSERT_NE(w->focusWidget(), w->DBGrid1);
            QTest::keyClick(w->focusWidget(), leave);
            QApplication::processEvents();
            w->DBGrid1->setCurrentIndex(m->index(1 - g1, 0)); // the next row
            EXPECT_EQ(messages_.texts(), QStringList());
            EXPECT_EQ(stored(), before);
        }
}

// A correction typed into the list is kept however the window goes away,
// its cell left with Enter or still open in its editor.
TEST_F(CommissionWindow, ACorrectionIsKeptHoweverTheWindowGoesAway) {
    struct Case {
        const char* how;
        bool enter; // the cell left with Enter before the window goes
        std::function<void(Tfrm_cardsergoodsbegin&)> leave;
    };
    const QList<Case> cases = {
        {"Escape", true,
         [](Tfrm_cardsergoodsbegin& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
        {"关闭, the cell open", false,
         [](Tfrm_cardsergoodsbegin& d) { QTest::mouseClick(d.sb_gb, Qt::LeftButton); }},
        {"the frame's close, the cell open", false, [](Tfrm_cardsergoodsbegin& d) { d.close(); }},
        {"hidden", true, [](Tfrm_cardsergoodsbegin& d) { d.hide(); }},
        {"hidden, the cell open", false, [](Tfrm_cardsergoodsbegin& d) { d.hide(); }},
    };
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    const QString price = QStringLiteral("SELECT price FROM tbl_cardsergood WHERE id = 'G1'");
    int n = 0;
    for (const Case& c : cases) {
        const QString typed = QString::number(40 + ++n) + ".5";
        if (!w->isVisible())
            w->show();
        QApplication::setActiveWindow(w);
        auto* m = w->DBGrid1->model();
        const int g1 = dm->ADOQ_cardsergood->value(0, "id").toString() == "G1" ? 0 : 1;
        w->DBGrid1->setFocus();
        w->DBGrid1->setCurrentIndex(m->index(g1, 5));
        // The first key opens the cell's editor, the rest go into it.
        QTest::keyClick(w->DBGrid1, typed[0].toLatin1());
        ASSERT_NE(w->focusWidget(), w->DBGrid1) << c.how;
        QTest::keyClicks(w->focusWidget(), typed.mid(1));
        if (c.enter) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            QApplication::processEvents(); // the editor closes from the event loop
            ASSERT_EQ(w->focusWidget(), w->DBGrid1) << c.how;
        }
        c.leave(*w);
        EXPECT_FALSE(w->isVisible()) << c.how;
        EXPECT_EQ(Money::fromVariant(db().scalar(price)).toString(1), typed) << c.how;
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(CommissionWindow, QueryDialogFiltersByFilledFields) {
    settings({"0.1", "5", "1", "0.5", "0.2", "3"});
    w->sb_xz->click();
    struct Q {
        const char *card, *kind, *id, *code;
        int rows;
    };
    for (const Q& q : {Q{"", "", "", "", 2}, Q{"金卡", "美容货品", "", "", 1},
                       Q{"", "", " S1 ", "", 1}, Q{"", "", "", "mb", 1}, Q{"", "", "", "b", 0}}) {
        QStringList cards;
        ui::pushDialogScript([&](QDialog& d) {
            auto& f = static_cast<Tfrm_djcx&>(d);
            for (int i = 0; i < f.cb_kmc->count(); ++i)
                cards << f.cb_kmc->itemText(i);
            f.cb_kmc->setEditText(QString::fromUtf8(q.card));
            f.cb_xmlb->setEditText(QString::fromUtf8(q.kind));
            f.edt_xmbh->setText(q.id);
            f.edt_xmdh->setText(q.code);
            f.sb_qd->click();
            f.sb_gb->click();
        });
        w->sb_cx->click();
        EXPECT_EQ(cards, QStringList{QStringLiteral("金卡")});
        EXPECT_EQ(dm->ADOQ_cardsergood->rowCount(), q.rows) << q.kind << q.id << q.code;
    }
}

TEST_F(CommissionWindow, EnterWalksTheSettingsInOrder) {
    w->mrfw->setFocus();
    QList<QLineEdit*> order = {w->mrfw, w->mrsg, w->mfdg, w->mfxg, w->mrhp, w->mfhp};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QTest::keyClick(order[i], Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), order[i + 1]) << i;
    }
    QTest::keyClick(w->mfhp, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->mfhp);
    EXPECT_TRUE(w->isVisible());
}

} // namespace
