// Tests of the card-sale page's lookup list (members, card kinds, sellers): it drops under the
// field it serves, over the page, and Escape closes the list only, the keys back in that field.
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

#include "billing_window_fixture.h"

using namespace billing_fixture;

namespace {

// How the cashier opens the list, and the field it serves then.
struct LookupRoad {
    // Becomes the test's name suffix, so it must be unique and hold nothing but letters and
    // digits.
    const char* name;
    std::function<void(Tfrm_salevou&)> open;
    // A member pointer, because the table is built before a window exists; the test resolves it
    // with w->*c.field.
    QLineEdit* Tfrm_salevou::*field;
    int mode;
};

class CardSaleLookup : public BillingWindowTest, public ::testing::WithParamInterface<LookupRoad> {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the rows below would be written to a fixture that is not ready.
        if (HasFatalFailure())
            return;
        addMember(db(), "M002", QStringLiteral("李四"), "LS");
        addCardKindOnSale(db(), QStringLiteral("银卡"), "300");
        addEmployee("E7", QStringLiteral("许青"), "x");
        // The seller road types XQ, which is this email value, so the list has a match.
        db().exec("UPDATE tbl_employee SET email = 'XQ' WHERE empid = 'E7'");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        w->PageControl1->setCurrentIndex(3);
        ASSERT_EQ(w->focusWidget(), w->Edit6);
    }
    Tfrm_salevou* w = nullptr;
};

TEST_P(CardSaleLookup, DropsUnderItsFieldAndEscapeClosesTheListOnly) {
    const LookupRoad& c = GetParam();
    QLineEdit* field = w->*c.field;
    // Taken before the list opens, since the later comparison must show whether opening it moved
    // the card grid.
    const QRect grid(w->DBGrid2->mapTo(w, QPoint(0, 0)), w->DBGrid2->size());
    c.open(*w);
    ASSERT_TRUE(w->DBGrid_lookup->isVisible());
    EXPECT_EQ(w->lookupmode, c.mode);
    EXPECT_EQ(w->focusWidget(), field);
    // Under the field, over the page: the card grid below it stays where it was.
    const QRect list(w->DBGrid_lookup->mapTo(w, QPoint(0, 0)), w->DBGrid_lookup->size());
    const QRect at(field->mapTo(w, QPoint(0, 0)), field->size());
    // QRect::bottom() is top + height - 1, so a field at top 100 with height 20 ends at 119 and
    // the list must begin at 120.
    EXPECT_EQ(list.top(), at.bottom() + 1);
    EXPECT_EQ(QRect(w->DBGrid2->mapTo(w, QPoint(0, 0)), w->DBGrid2->size()), grid);
    // Read after the opening, so it holds the keys typed there, such as L on the first road.
    // Escape must not take them away.
    const QString typed = field->text();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(w->DBGrid_lookup->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->focusWidget(), field);
    EXPECT_EQ(field->text(), typed);
    QTest::keyClick(field, Qt::Key_Escape); // no list open: the window's own
    EXPECT_FALSE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Roads, CardSaleLookup,
                         ::testing::Values(LookupRoad{"MembersAsTheCodeIsTyped",
                                                      [](Tfrm_salevou& w) {
                                                          QTest::keyClicks(w.Edit6, "L");
                                                      },
                                                      &Tfrm_salevou::Edit6, 1},
                                           LookupRoad{"CardKindsAfterTheMemberIsTakenByEnter",
                                                      [](Tfrm_salevou& w) {
                                                          QTest::keyClicks(w.Edit6, "L");
                                                          // Return takes the listed member, and the focus is
                                                          // then expected in Edit3 with the card kinds already
                                                          // dropped, without a further key.
                                                          QTest::keyClick(w.Edit6, Qt::Key_Return);
                                                      },
                                                      &Tfrm_salevou::Edit3, 2},
                                           LookupRoad{"SellersAsTheirCodeIsTyped",
                                                      [](Tfrm_salevou& w) {
                                                          // The page starts in Edit6, and key events sent to a
                                                          // widget do not move the focus, so it is set here
                                                          // for the later focus checks to hold.
                                                          w.sellname->setFocus();
                                                          QTest::keyClicks(w.sellname, "XQ");
                                                      },
                                                      &Tfrm_salevou::sellname, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
