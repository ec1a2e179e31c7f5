// Tests of the club windows as the clerk works them: opened through the menu, the look-ups, Enter,
// double-clicks and key filters, and the rights of the settings windows.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <functional>

#include "common/base/money.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/club/TBaoJing_F.h"
#include "frontdesk/club/TF_JSXiao.h"
#include "frontdesk/club/Tearnest_frm.h"
#include "frontdesk/club/Tfrm_cwgjg.h"
#include "frontdesk/club/Tfrm_hyqj.h"
#include "frontdesk/club/Tfrm_hyzg.h"
#include "frontdesk/club/Tfrm_xlxmsz.h"
#include "frontdesk/club/Tfrm_xyxx.h"
#include "frontdesk/club/Tsportcardq_frm.h"
#include "frontdesk/club/club_widgets.h"
#include "support/cell_typing.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using testing_support::FrontdeskTest;

namespace {

// Works the club's windows with simulated keys, clicks and button presses, then checks the
// widgets, the messages shown and the rows stored. A test logs in, then usually calls inWindow,
// which queues a callback for the next modal window, starts the menu command and passes the opened
// window to that callback. Rows and texts meant for the database are mostly read once the window
// is done, so that storing on leaving or closing counts too. The fixtures derived from ClubEntry
// seed cards, members, lockers or goods in SetUp, and messages_ collects what the windows say, to
// be compared with texts such as these.
const QString kNoRight = QStringLiteral("对不起，你没有此权限！");
const QString kBadKey = QStringLiteral("键入信息非法,请核对！");
const QString kNothingToDelete = QStringLiteral("记录为空,无需删除!");

// The other fixtures here derive from this one, so a change to a helper reaches their tests as
// well. The static helpers send events or lay out a widget and need no fixture state; the rest use
// the test database or the main window.
class ClubEntry : public testing_support::StockChecked<FrontdeskTest> {
protected:
    frontdesk::Session& session() { return frm_main->session(); }
    int count(const QString& sql, const db::Params& p = {}) { return db().scalar(sql, p).toInt(); }
    QString value(const QString& sql, const db::Params& p = {}) {
        return db().scalar(sql, p).toString();
    }
    // Writes the card straight into the table, past the windows and their checks. The defaults
    // make a valid fitness card; Leave passes 金额卡 and Lockers passes 否 to get a card that differs
    // in that one respect.
    void card(const char* id, const char* memno, const QString& name, const char* code,
              const char* voldate, const QString& kind = QStringLiteral("健身"),
              const QString& valid = QStringLiteral("是")) {
        db().insert("tbl_cardgrant", {{"cardid", id},
                                      {"memno", memno},
                                      {"memname", name},
                                      {"memcode", code},
                                      {"cardkind", kind},
                                      {"grantdate", "2024-01-01"},
                                      {"voldate", voldate},
                                      {"ynvolid", valid}});
    }
    // Runs menu command `name`; its modal window is handed to `work`.
    template <class W> void inWindow(const char* name, std::function<void(W&)> work) {
        // Stays false when no window opens and when it is of another type. The assertion in the
        // script leaves just the script, not the test, so the check after the command is what
        // notices a window that never came.
        bool reached = false;
        // Queued before the command starts: a modal window holds up its caller until it closes, so
        // the work has to be waiting for it.
        ui::pushDialogScript([&](QDialog& d) {
            auto* w = qobject_cast<W*>(&d);
            ASSERT_NE(w, nullptr) << name;
            reached = true;
            work(*w);
        });
        QAction* a = frm_main->commandAction(name);
        // A command no menu shows runs as its handler.
        if (a->isVisible())
            a->trigger();
        else
            frm_main->runCommand(QString::fromLatin1(name));
        EXPECT_TRUE(reached) << name;
        // A script left in the queue would be handed to some later dialog, and the failure would
        // show up far from its cause.
        EXPECT_EQ(ui::pendingDialogScripts(), 0) << name;
    }
    void member(const char* memno, const char* code, const QString& name) {
        db().insert("tbl_member", {{"memno", memno}, {"memcode", code}, {"memname", name}});
    }
    // Types as the keyboard does; a character outside ASCII comes as the
    // key's text, as an input method hands it over.
    static void type(QWidget* w, const QString& text) {
        // The characters go to w throughout, even if the focus moves on the way. To type into a
        // grid cell, pass the window's focusWidget(), which is the open editor.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(w, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Lays out a window after a list in it was shown.
    static void settle(QWidget& w) { w.layout()->activate(); }
    // The point comes from the row's rectangle in column 1, so the list must be visible and laid
    // out: call settle first when it has just appeared. The rectangle is in viewport coordinates,
    // hence the clicks go to the viewport and not to the list.
    static void doubleClickRow(club_ui::RowList* list, int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        // The first click of the pair presses the row; QTest's double-click
        // alone gives the view no press to match.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// ---- hand tags

TEST_F(ClubEntry, HandTagsTypedRowByRowAreAllStored) {
    ASSERT_TRUE(loginAdmin());
    // Types into a cell of the grid as the clerk does: the cell's editor opens.
    auto typeCell = [](Tsp_frm& t, int row, int col, const char* text) {
        // Once editItem has opened the cell's editor, the editor holds the focus, so the text is
        // sent there and not to the grid.
        t.DBGrid1->setCurrentCell(row, col);
        t.DBGrid1->editItem(t.DBGrid1->item(row, col));
        type(t.focusWidget(), QString::fromUtf8(text));
    };
    auto clickRow = [](Tsp_frm& t, int row) {
        // A real click in the middle of the first cell, so that leaving the edited row goes
        // through the grid's own mouse handling.
        const QRect r = t.DBGrid1->visualItemRect(t.DBGrid1->item(row, 0));
        QTest::mouseClick(t.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Each way of leaving a row has its own tag: 12 goes by the next 新增, 13 by a click on another
    // row, 14 by Esc, and in later windows 15 by 关闭 and 16 by hiding. A missing tag therefore
    // tells which way failed.
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        t.BitBtn1->click();
        typeCell(t, 0, 0, "12");
        QTest::keyClick(t.focusWidget(), Qt::Key_Tab); // on to the state
        type(t.focusWidget(), QStringLiteral("空闲"));
        t.BitBtn1->click(); // the row left is stored
        typeCell(t, 1, 0, "13");
        clickRow(t, 0); // and by moving to another row
        t.BitBtn1->click();
        typeCell(t, 2, 0, "14");
        // Esc in an open Qt item editor would discard the typing. Enter commits the tag first, and
        // Esc then goes to the window itself.
        enter(t.focusWidget());
        QTest::keyClick(&t, Qt::Key_Escape); // Esc closes and stores the row
        EXPECT_FALSE(t.isVisible());
    });
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        // The three tags stored before are loaded again, so the row added next has index 3.
        EXPECT_EQ(t.DBGrid1->rowCount(), 3);
        t.BitBtn1->click();
        typeCell(t, 3, 0, "15");
        t.BitBtn3->click(); // 关闭 with the cell still open
    });
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        t.BitBtn1->click();
        typeCell(t, 4, 0, "16");
        t.hide(); // hidden by the program, the cell still open
    });
    // Five tags, five rows. A row can be left and then closed with its window, so the counts per
    // tag below must be exactly 1: storing it twice would fail as well as losing it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp"), 5);
    EXPECT_EQ(value("SELECT zt FROM tbl_sp WHERE sp = '12'"), QStringLiteral("空闲"));
    for (const char* sp : {"13", "14", "15", "16"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp WHERE sp = :s", {{"s", sp}}), 1) << sp;
    // A row without a tag number is not stored.
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        t.BitBtn1->click();
        t.BitBtn3->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp"), 5);
}

// The slips typed into a hand tag's cells: a tag and its state are texts, so
// each stays as typed, and the tag is stored when the row is left; the
// window stays.
TEST_F(ClubEntry, HandTagCellsTakeWhatIsTyped) {
    ASSERT_TRUE(loginAdmin());
    db().insert("tbl_sp", {{"sp", "12"}, {"zt", QStringLiteral("空闲")}});
    testing_support::ModalMessages modal(messages_);
    // The service now points at a local object, so it has to be put back before the test ends. An
    // assertion failing in the callback leaves the callback alone, and the line that restores the
    // service still runs.
    ui::Messages::setService(&modal);
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        // Reads the tag's cell in both passes, also while the state column is being walked.
        const auto shown = [&] { return t.DBGrid1->item(0, 0)->text(); };
        const QStringList titles = testing_support::editableTitles(t.DBGrid1, 0);
        // The tag and its state are the two editable columns; another one would stop the walk here
        // until its expected texts are settled.
        ASSERT_EQ(titles.size(), 2);
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString());
            testing_support::walkCellSlips({&t,
                                            t.DBGrid1,
                                            title,
                                            typed_inputs::cellVerdicts(),
                                            shown,
                                            QStringLiteral("13"),
                                            {}},
                                           messages_);
        }
        t.BitBtn3->click();
    });
    ui::Messages::setService(&messages_);
    // Both columns end on the text 13. The row that began as 12 and 空闲 is therefore found under
    // its new tag, with 13 as its state too.
    EXPECT_EQ(value("SELECT zt FROM tbl_sp WHERE sp = '13'"), QStringLiteral("13"));
}

// 手牌设置 opens with its spaced-out column headings whole, within a 1366 × 768 screen.
TEST_F(ClubEntry, HandTagHeadingsAreWhole) {
    ASSERT_TRUE(loginAdmin());
    // A named local, so the skin holds until the test ends and the window is both opened and
    // measured under it.
    testing_support::SkinScope skin;
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        EXPECT_EQ(testing_support::cutTexts(&t), QStringList());
        EXPECT_TRUE(t.screen()->availableGeometry().contains(t.frameGeometry()));
        const QHeaderView* h = t.DBGrid1->horizontalHeader();
        // With the headings no wider than the viewport, the last column can be read without
        // scrolling sideways.
        EXPECT_LE(h->length(), t.DBGrid1->viewport()->width());
        t.BitBtn3->click();
    });
}

// 新增 by the mouse, then the keyboard alone: the tag number goes into the
// new row at once, Tab moves on to its state; the next 新增 stores the row
// and opens the next one for typing.
TEST_F(ClubEntry, HandTagTypedRightAfterNewWithoutClickingTheCell) {
    ASSERT_TRUE(loginAdmin());
    inWindow<Tsp_frm>("N114", [&](Tsp_frm& t) {
        // No row number is given anywhere in the loop: the text must land in the new row merely
        // because 新增 put the focus there. The tag 22 has no later 新增 after it, so it must be
        // stored by the time 关闭 has closed the window.
        for (const char* tag : {"21", "22"}) {
            QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
            ASSERT_NE(t.focusWidget(), nullptr);
            EXPECT_TRUE(t.DBGrid1->isAncestorOf(t.focusWidget()))
                << "the keyboard stayed on the button";
            type(t.focusWidget(), tag);
            QTest::keyClick(t.focusWidget(), Qt::Key_Tab);
            // Tab has moved on to another cell, so the focus widget is asked for again; a pointer
            // kept from before could belong to an editor already closed.
            type(t.focusWidget(), QStringLiteral("空闲"));
            enter(t.focusWidget());
        }
        t.BitBtn3->click();
    });
    // Counting by state shows that Tab reached the state cell in both rounds.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp WHERE zt = :z", {{"z", QStringLiteral("空闲")}}),
              2);
    for (const char* sp : {"21", "22"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp WHERE sp = :s", {{"s", sp}}), 1) << sp;
}

// ---- fitness card query

class CardQuery : public ClubEntry {
protected:
    // Two members share the name 张三 under the codes zs and zsx, the first being the beginning of
    // the second, so neither name nor code beginning can tell them apart. K3 alone is given a
    // seller.
    void SetUp() override {
        ClubEntry::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is tried
        // without a login.
        ASSERT_TRUE(loginAdmin());
        member("M1", "zs", QStringLiteral("张三"));
        member("M2", "zsx", QStringLiteral("张三"));
        card("K1", "M1", QStringLiteral("张三"), "zs", "2027-01-01");
        card("K2", "M2", QStringLiteral("张三"), "zsx", "2027-01-01");
        card("K3", "M3", QStringLiteral("李四"), "ls", "2027-01-01");
        db().exec("UPDATE tbl_cardgrant SET sellname = :n WHERE cardid = 'K3'",
                  {{"n", QStringLiteral("李美")}});
        addEmployee("E1", QStringLiteral("李美"), "pw", QStringLiteral("在职"));
        addEmployee("E2", QStringLiteral("李明"), "pw", QStringLiteral("离职"));
        // Both employees get the same code, so a typed l fits both and their state decides which
        // one is offered.
        db().exec("UPDATE tbl_employee SET email = 'lm' WHERE empid IN ('E1', 'E2')");
    }
    // Keeps the order of the list, so the comparisons below hold the order as well as the cards.
    static QStringList listed(Tsportcardq_frm& w) {
        QStringList ids;
        for (const QVariantMap& r : w.DBGrid1->rows())
            ids << r.value("cardid").toString();
        return ids;
    }
};

// A pick narrows by member number. Searching by the name 张三 or by codes beginning with zs would
// list K1 and K2; the picked M1 lists K1 alone. Backspace then leaves the code z without a pick,
// and both cards come back.
TEST_F(CardQuery, PickedMemberLeavesOutTheNamesake) {
    inWindow<Tsportcardq_frm>("N128", [&](Tsportcardq_frm& w) {
        type(w.Edit1, "zs");
        ASSERT_FALSE(w.DBGrid2->isHidden());
        EXPECT_EQ(w.DBGrid2->rows().size(), 2);
        // Enter in the code box takes the first row of the list, though the list itself has not
        // been touched.
        enter(w.Edit1);
        EXPECT_TRUE(w.DBGrid2->isHidden());
        EXPECT_EQ(w.Edit2->text(), "M1");
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("张三"));
        w.BitBtn3->click();
        EXPECT_EQ(listed(w), QStringList{"K1"});
        // Editing the code drops the pick: the code narrows by its beginning.
        QTest::keyClick(w.Edit1, Qt::Key_Backspace);
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        EXPECT_TRUE(w.Edit3->text().isEmpty());
        w.BitBtn3->click();
        EXPECT_EQ(listed(w), (QStringList{"K1", "K2"}));
        // Enter with no list shown empties the code.
        w.Edit1->clear();
        // No seeded code begins with q, so no list opens and Enter has nothing to take.
        type(w.Edit1, "q");
        EXPECT_TRUE(w.DBGrid2->isHidden());
        enter(w.Edit1);
        EXPECT_TRUE(w.Edit1->text().isEmpty());
    });
}

// E2 has the same code but is 离职, so E1 alone is offered. The pick puts the name 李美 in the box,
// which is the text K3 carries in sellname.
TEST_F(CardQuery, SellerPickedFromTheEmployedNarrowsTheList) {
    inWindow<Tsportcardq_frm>("N128", [&](Tsportcardq_frm& w) {
        type(w.Edit6, "l");
        ASSERT_FALSE(w.DBGrid3->isHidden());
        // Asserted because the next line reads row 0, which an empty list does not have.
        ASSERT_EQ(w.DBGrid3->rows().size(), 1);
        EXPECT_EQ(w.DBGrid3->rows()[0]["empid"].toString(), "E1");
        enter(w.Edit6);
        EXPECT_EQ(w.Edit6->text(), QStringLiteral("李美"));
        EXPECT_TRUE(w.DBGrid3->isHidden());
        w.BitBtn3->click();
        EXPECT_EQ(listed(w), QStringList{"K3"});
    });
}

// ---- leave

class Leave : public ClubEntry {
protected:
    // K1 and V1 have the same member, code and validity and differ in kind, so a leave that went
    // by member or code would move V1 too.
    void SetUp() override {
        ClubEntry::SetUp();
        ASSERT_TRUE(loginAdmin());
        card("K1", "M1", QStringLiteral("张三"), "zs", "2024-03-10");
        card("V1", "M1", QStringLiteral("张三"), "zs", "2024-03-10", QStringLiteral("金额卡"));
    }
    QString voldate(const char* id) {
        return value("SELECT voldate FROM tbl_cardgrant WHERE cardid = :c", {{"c", id}});
    }
};

// The five days are added to the stored date, not to the one on screen. The window shows
// 2024-03-10, the table is moved to 2024-04-01, and the result is 2024-04-06; counting from the
// screen would give 2024-03-15. The leave record keeps 2024-04-01 as the validity before the
// leave.
TEST_F(Leave, MovesTheStoredValidityOfThePickedFitnessCard) {
    inWindow<Tfrm_hyqj>("n208", [&](Tfrm_hyqj& w) {
        EXPECT_EQ(w.DBGrid1->rows().size(), 1); // fitness cards only
        EXPECT_TRUE(w.DateTimePicker2->isReadOnly());
        type(w.Edit1, "zs");
        enter(w.Edit1);
        EXPECT_EQ(w.Edit2->text(), "K1");
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2024, 3, 10));
        // Another desk moved the card meanwhile: the leave counts from what is stored.
        db().exec("UPDATE tbl_cardgrant SET voldate = '2024-04-01' WHERE cardid = 'K1'");
        type(w.Edit5, QStringLiteral("王经理"));
        enter(w.Edit5);
        // The letter is refused with a message, but the digit before it must survive, since the
        // save below counts with this 5.
        type(w.Edit6, "5x");
        EXPECT_EQ(messages_.last(), kBadKey);
        EXPECT_EQ(w.Edit6->text(), "5");
        w.BitBtn1->click();
        EXPECT_EQ(w.Edit7->text(), "2024-04-06");
    });
    EXPECT_EQ(voldate("K1"), "2024-04-06");
    EXPECT_EQ(value("SELECT yyxqz FROM tbl_hyqj WHERE cardid = 'K1'"), "2024-04-01");
    EXPECT_EQ(voldate("V1"), "2024-03-10");
}

// The 9 makes the number differ from the picked K1, and the window drops the pick at that moment.
// The save then stops with a message, before a leave is written or K1's date is moved.
TEST_F(Leave, EditingTheCardNumberAfterAPickReachesNoCard) {
    inWindow<Tfrm_hyqj>("n208", [&](Tfrm_hyqj& w) {
        type(w.Edit1, "zs");
        enter(w.Edit1);
        ASSERT_EQ(w.Edit2->text(), "K1");
        type(w.Edit2, "9");
        EXPECT_TRUE(w.Edit3->text().isEmpty());
        // The other fields are filled in, so that the missing pick is the one reason left to
        // refuse.
        w.Edit5->setText(QStringLiteral("王经理"));
        w.Edit6->setText("5");
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("请先从会员卡列表中选择请假的健身卡！"));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_hyqj"), 0);
    EXPECT_EQ(voldate("K1"), "2024-03-10");
}

// ---- alarm days and the leave query

TEST_F(ClubEntry, EmptyAlarmDaysWriteNothingAndTheLeaveQueryStaysOpen) {
    ASSERT_TRUE(loginAdmin());
    inWindow<TBaoJing_F>("N124", [&](TBaoJing_F& w) {
        // One box is filled and the other empty: the save must be refused as a whole, without a
        // row for the 7.
        w.Edit1->setText("7");
        w.Edit2->clear();
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("报警天数不能为空！"));
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_baojing"), 0);
    inWindow<Tfrm_hyqj>("n208", [&](Tfrm_hyqj& w) {
        bool open = false;
        // This window opens from inside the leave window, so its script is queued here, while the
        // outer one is still running, just before the click that needs it.
        ui::pushDialogScript([&](QDialog& d) {
            auto* q = qobject_cast<Tfrm_qjxxcx*>(&d);
            ASSERT_NE(q, nullptr);
            q->BitBtn1->click();
            // Asked while the script runs, because the query window may be gone once the click
            // below has returned. The flag also stays false if no such window opens.
            open = q->isVisible();
        });
        w.BitBtn3->click();
        EXPECT_TRUE(open);
    });
}

// ---- rights

// An ordinary operator, logged in through the login window, with or without right 65.
class SettingsRights : public ClubEntry, public ::testing::WithParamInterface<bool> {};

// With the right the command opens its window and says nothing; without it the command answers
// with kNoRight. ［系统设置］ stays disabled in both cases, although the operator holds the 64 rights
// before this one.
TEST_P(SettingsRights, FitnessCardKindsAskRight65AndTheOtherSettingsStayTheAdministrators) {
    // One character stands for one right, so right 65 is the last of these 65, at index 64.
    // Setting that one to 0 takes away this right alone, and the two cases differ in nothing else.
    QString qx1(65, QChar('1'));
    if (!GetParam())
        qx1[64] = QChar('0');
    addEmployee("C1", QStringLiteral("前台"), "pw", QStringLiteral("在职"), qx1);
    ASSERT_TRUE(loginAs("C1", "pw"));
    EXPECT_FALSE(frm_main->N3->isEnabled()); // ［系统设置］
    // Drops whatever came up during the login, so that the texts compared below are the command's
    // own.
    messages_.clear();
    if (GetParam()) {
        // The empty callback is enough: inWindow fails by itself when the window does not open.
        inWindow<Tcardsetupsport_frm>("N113", [](Tcardsetupsport_frm&) {});
        EXPECT_TRUE(messages_.shown.isEmpty());
    } else {
        // Triggered directly, because inWindow would report a failure where no window is meant to
        // open.
        frm_main->commandAction("N113")->trigger();
        EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    }
    // It sits in the club's menu beside the card query.
    const QAction* setup = frm_main->commandAction("N113");
    const QAction* query = frm_main->commandAction("N128");
    ASSERT_FALSE(setup->associatedObjects().isEmpty());
    // associatedObjects names what an action was added to, so the same first entry means that both
    // commands stand in the same menu.
    EXPECT_EQ(setup->associatedObjects().first(), query->associatedObjects().first());
}

// Names the two runs given and not_given, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Right65, SettingsRights, ::testing::Bool(), [](const auto& i) {
    return std::string(i.param ? "given" : "not_given");
});

// ---- card kinds

TEST_F(ClubEntry, CardKindsStoreTheTimeWindowAndRefuseAnEmptyDelete) {
    ASSERT_TRUE(loginAdmin());
    inWindow<Tcardsetupsport_frm>("N113", [&](Tcardsetupsport_frm& w) {
        // Nothing has been saved yet, so the delete has no record to work on and must say so.
        w.BitBtn2->click();
        EXPECT_EQ(messages_.last(), kNothingToDelete);
        w.Edit1->setText("01");
        w.ComboBox1->setEditText(QStringLiteral("月卡"));
        // The beginning alone is set. The end keeps what the window offers, and the check below
        // expects 23:59:59 from it.
        w.DateTimePicker1->setTime(QTime(6, 30));
        w.Edit4->setText("300");
        w.BitBtn3->click();
        ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    });
    EXPECT_EQ(value("SELECT begindate FROM cardsportsetup"), "06:30:00");
    EXPECT_EQ(value("SELECT enddate FROM cardsportsetup"), "23:59:59");
    // The same save also enters the kind in tbl_card, under the card kind 健身.
    EXPECT_EQ(
        value("SELECT cardkind FROM tbl_card WHERE cardname = :n", {{"n", QStringLiteral("月卡")}}),
        QStringLiteral("健身"));
}

// ---- deposits

TEST_F(ClubEntry, DepositNamesComeFromTheListsByClickAndDoubleClick) {
    ASSERT_TRUE(loginAdmin());
    // One row for each list, so row 0 is sure to be the name expected after the double-click.
    db().insert("tbl_card",
                {{"cardname", QStringLiteral("月卡")}, {"cardkind", QStringLiteral("健身")}});
    db().insert("tbl_djgk", {{"bh", 1}, {"gkxm", QStringLiteral("王女士")}});
    inWindow<Tearnest_frm>("N225", [&](Tearnest_frm& w) {
        EXPECT_TRUE(w.DBGrid1->isHidden());
        QTest::mouseClick(w.Edit3, Qt::LeftButton);
        ASSERT_FALSE(w.DBGrid1->isHidden());
        // The list has just been shown. Without this pass its rows may not be in their final
        // place, and a click at the computed point could miss.
        settle(w);
        doubleClickRow(w.DBGrid1, 0);
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("月卡"));
        EXPECT_TRUE(w.DBGrid1->isHidden());
        QTest::mouseClick(w.Edit2, Qt::LeftButton);
        ASSERT_FALSE(w.DBGrid2->isHidden());
        settle(w);
        doubleClickRow(w.DBGrid2, 0);
        EXPECT_EQ(w.Edit2->text(), QStringLiteral("王女士"));
        type(w.Edit2, QStringLiteral("乙")); // typing stays possible
        EXPECT_EQ(w.Edit2->text(), QStringLiteral("王女士乙"));
    });
}

// ---- lockers

TEST_F(ClubEntry, LockerSetupEndsWithEnterInTheTypeBox) {
    ASSERT_TRUE(loginAdmin());
    inWindow<Tfrm_cwgjg>("n204", [&](Tfrm_cwgjg& w) {
        type(w.Edit1, "A1");
        enter(w.Edit1);
        // In an editable combo box the keys go to its inner line edit, so both the text and the
        // Enter that saves are sent there. No button is pressed in this test.
        type(w.ComboBox1->lineEdit(), QStringLiteral("大号"));
        enter(w.ComboBox1->lineEdit());
        ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    });
    EXPECT_EQ(value("SELECT lx FROM tbl_cwgsz WHERE cwgbh = 'A1'"), QStringLiteral("大号"));
}

class Lockers : public ClubEntry {
protected:
    // K1 is valid and K2 is not, with the same member and code, so a search by zs brings up both.
    void SetUp() override {
        ClubEntry::SetUp();
        ASSERT_TRUE(loginAdmin());
        card("K1", "M1", QStringLiteral("张三"), "zs", "2027-01-01");
        card("K2", "M1", QStringLiteral("张三"), "zs", "2027-01-01", QStringLiteral("健身"),
             QStringLiteral("否"));
        // A free locker without a type code.
        db().insert("tbl_cwgsz", {{"cwgbh", "A7"},
                                  {"cwgmc", QStringLiteral("七号柜")},
                                  {"cwgzt", QStringLiteral("空闲")},
                                  {"jg", "80"},
                                  {"ys", "2"}});
    }
};

// The locker has no type code and must still be found by its number. Its row fills in the rent of
// 80 and 2 months; the months are then changed to 3, and the rental must store the typed value.
TEST_F(Lockers, AFreeLockerFoundByNumberIsRentedForTheMonthsGiven) {
    inWindow<Tfrm_hyzg>("n202", [&](Tfrm_hyzg& w) {
        type(w.Edit1, "zs");
        ASSERT_EQ(w.DBGrid1->rows().size(), 2);
        const int valid = 9; // 是否有效 after 售卡人员
        EXPECT_EQ(w.DBGrid1->model()->headerData(valid, Qt::Horizontal).toString(),
                  QStringLiteral("是否有效"));
        // Row 1 is K2: a card that is not valid is listed too, and marked so.
        EXPECT_EQ(w.DBGrid1->model()->index(1, valid).data().toString(), QStringLiteral("否"));
        settle(w);
        doubleClickRow(w.DBGrid1, 0);
        EXPECT_EQ(w.Edit2->text(), "K1");
        type(w.Edit5, "A7");
        ASSERT_FALSE(w.DBGrid2->isHidden());
        settle(w);
        doubleClickRow(w.DBGrid2, 0);
        EXPECT_EQ(w.Edit6->text(), "A7");
        EXPECT_EQ(w.Edit8->text(), "80");
        EXPECT_EQ(w.Edit9->text(), "2");
        // Emptied for two reasons: to try the refusal of a blank count, and so that the 3 typed
        // later stands alone instead of following the 2.
        w.Edit9->clear();
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("租用月数必须是大于0的整数！"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cwgzy"), 0);
        type(w.Edit9, "3");
        // Measured from the rental date in the window, so the result does not depend on the day
        // the test runs.
        EXPECT_EQ(w.DateTimePicker2->date(), w.DateTimePicker1->date().addMonths(3));
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("添加成功"));
    });
    const QVariantMap r = db().select("SELECT zylx, zj, ys, kh FROM tbl_cwgzy").value(0);
    // The rental keeps the locker's name as its type text, not the number A7.
    EXPECT_EQ(r["zylx"].toString(), QStringLiteral("七号柜"));
    EXPECT_EQ(r["zj"].toString(), "80");
    EXPECT_EQ(r["ys"].toString(), "3");
    EXPECT_EQ(r["kh"].toString(), "K1");
}

// A card number or code edited after the pick is no picked card: the rental
// waits for a card picked again. The return date runs from the rental date
// for the months, never earlier.
TEST_F(Lockers, AnEditedCardDropsThePickAndTheReturnDateFollowsTheRentalDate) {
    inWindow<Tfrm_hyzg>("n202", [&](Tfrm_hyzg& w) {
        type(w.Edit1, "zs");
        enter(w.Edit1);
        ASSERT_EQ(w.Edit3->text(), "M1");
        type(w.Edit2, "0");
        EXPECT_EQ(w.Edit2->text(), "K10");
        EXPECT_TRUE(w.Edit3->text().isEmpty());
        EXPECT_TRUE(w.Edit4->text().isEmpty());
        type(w.Edit5, "A7");
        enter(w.Edit5);
        ASSERT_EQ(w.Edit6->text(), "A7");
        messages_.clear();
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("请先从会员卡列表中选择租柜的会员卡！"));
        // A refused rental writes nothing: there is no rental row, and the locker is still 空闲 in
        // the check below.
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cwgzy"), 0);
        EXPECT_EQ(value("SELECT cwgzt FROM tbl_cwgsz WHERE cwgbh = 'A7'"), QStringLiteral("空闲"));
        // The code edited after a pick drops it as well.
        w.Edit1->clear();
        type(w.Edit1, "zs");
        enter(w.Edit1);
        ASSERT_EQ(w.Edit2->text(), "K1");
        type(w.Edit1, "x");
        EXPECT_TRUE(w.Edit3->text().isEmpty());
        // Picked once more, because the rental at the end needs a card that still stands.
        w.Edit1->clear();
        type(w.Edit1, "zs");
        enter(w.Edit1);
        ASSERT_EQ(w.Edit3->text(), "M1");

        w.DateTimePicker1->setDate(QDate(2027, 1, 31));
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2027, 3, 31)); // the locker's 2 months
        // 1 January lies before the rental date, so the window puts back the date it had worked
        // out from the months.
        w.DateTimePicker2->setDate(QDate(2027, 1, 1));
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2027, 3, 31));
        w.Edit9->clear();
        type(w.Edit9, "1");
        // A shorter month ends the count on its last day, as QDate::addMonths does: 31 January
        // plus one month is 28 February.
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2027, 2, 28));
        w.DateTimePicker2->setDate(QDate(2027, 3, 10)); // a later one stands
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("添加成功"));
    });
    // The end stored is the later date set by hand, 2027-03-10, and not the 28 February worked out
    // from one month.
    const QVariantMap r = db().select("SELECT hybh, kh, kssj, dqsj FROM tbl_cwgzy").value(0);
    EXPECT_EQ(r["hybh"].toString(), "M1");
    EXPECT_EQ(r["kh"].toString(), "K1");
    EXPECT_EQ(r["kssj"].toString(), "2027-01-31");
    EXPECT_EQ(r["dqsj"].toString(), "2027-03-10");
}

// ---- training

TEST_F(ClubEntry, TrainingItemsByEnterAndAPlanOnATypedCardNumber) {
    ASSERT_TRUE(loginAdmin());
    card("K1", "M1", QStringLiteral("张三"), "zs", "2027-01-01");
    card("K2", "M2", QStringLiteral("李四"), "ls", "2027-01-01");
    inWindow<Tfrm_xlxmsz>("n205", [&](Tfrm_xlxmsz& w) {
        w.fields[0]->setFocus();
        // Each Enter goes to the widget that has the focus at that moment, so the presses follow
        // the chain as a clerk would. Twelve of them are enough to pass its end and come round.
        for (int i = 0; i < 12; ++i)
            enter(w.focusWidget());
        EXPECT_EQ(w.focusWidget(), w.fields[3]); // from 次数 back to 连续天数
    });
    inWindow<Tfrm_xljh>("n206", [&](Tfrm_xljh& w) {
        // The code zs belongs to 张三 with K1, but it is left without a pick. Enter on the typed
        // number K2 must go by that number and bring M2, not M1.
        type(w.Edit1, "zs");
        type(w.Edit2, "K2");
        enter(w.Edit2);
        EXPECT_EQ(w.Edit2->text(), "K2");
        EXPECT_EQ(w.Edit3->text(), "M2");
    });
}

// ---- consumption

class Consumption : public ClubEntry {
protected:
    // The code yl is the beginning of ylb, so one more letter turns the code of G1 into that of
    // G2. Both goods start with 5 pieces.
    void SetUp() override {
        ClubEntry::SetUp();
        ASSERT_TRUE(loginAdmin());
        member("M1", "zs", QStringLiteral("张三"));
        for (const char* id : {"G1", "G2"}) {
            // qstrcmp compares the characters; == between two char pointers would compare
            // addresses.
            const QString code = qstrcmp(id, "G1") == 0 ? "yl" : "ylb";
            db().insert("tbl_goods", {{"goods_id", id}, {"goods_code", code}, {"goods_sale", "8"}});
            db().insert("new_goods", {{"voucher_id", QStringLiteral("期初")},
                                      {"goods_id", id},
                                      {"goods_code", code},
                                      {"goods_name", QString::fromLatin1(id)},
                                      {"goods_num", 5},
                                      {"goods_price", "3"},
                                      {"goods_sale", "8"},
                                      {"warehouse", QStringLiteral("总仓")},
                                      {"sx", QStringLiteral("健身")}});
        }
        // Comes after the inserts, because the stock read later has to include them: G1 must show
        // 5.
        testing_support::rebuildStock(db());
    }
    // COALESCE gives 0 when no stock row matches, where SUM alone would give null. The result is a
    // whole number as text, such as "5".
    QString stock() {
        return Money::fromVariant(
                   db().scalar(
                       "SELECT COALESCE(SUM(store_num), 0) FROM store WHERE store_id = 'G1'"))
            .toString(0);
    }
};

TEST_F(Consumption, PickListsNumberKeysAndAnEditedCodeDropsThePick) {
    inWindow<TF_JSXiao>("N117", [&](TF_JSXiao& w) {
        type(w.Edit1, "z");
        ASSERT_FALSE(w.DBGrid2->isHidden());
        // Enter is sent to the list here and to the code box in the next search, so both ways of
        // picking are tried.
        enter(w.DBGrid2);
        EXPECT_EQ(w.Edit2->text(), QStringLiteral("张三"));
        type(w.Edit1, "x"); // the code is no longer the picked member's
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        w.Edit1->clear();
        type(w.Edit1, "z");
        enter(w.Edit1);
        type(w.Edit3, "yl");
        enter(w.Edit3);
        EXPECT_EQ(w.Edit4->text(), "G1");
        // Emptied first, so that the 2 does not follow what the box already holds.
        w.Edit5->clear();
        type(w.Edit5, "2a");
        EXPECT_EQ(messages_.last(), kBadKey);
        EXPECT_EQ(w.Edit5->text(), "2");
        type(w.Edit3, "b"); // now "ylb": another goods' code
        EXPECT_TRUE(w.Edit4->text().isEmpty());
        EXPECT_TRUE(w.Edit6->text().isEmpty());
        // A member and a count are still in place, so the dropped goods are the reason for the
        // refusal. Neither a consumption nor a change of stock may follow.
        w.BitBtn1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("会员名称 或 货品名称 必须 填入!!"));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_consume"), 0);
    EXPECT_EQ(stock(), "5");
}

// ---- trainees

TEST_F(ClubEntry, TraineeRecordByEnterAndAnEmptyDelete) {
    ASSERT_TRUE(loginAdmin());
    inWindow<Tfrm_xyxx>("N23", [&](Tfrm_xyxx& w) {
        // No trainee has been stored, so the delete must answer with a message.
        w.BitBtn3->click();
        EXPECT_EQ(messages_.last(), kNothingToDelete);
        // The way Enter must lead through the form. A field added to the window has to be put in
        // its place here as well.
        const QList<QWidget*> order{w.stdid,       w.stdname,    w.stdsex,     w.stdage,
                                    w.stdtime,     w.stdsubject, w.stdmoney,   w.stdidentify,
                                    w.stdtelphone, w.stdgo,      w.stdaddress, w.stdxxqz,
                                    w.stdjzqz,     w.stdmemotxt};
        order.first()->setFocus();
        // Starts at 1, because the first field got the focus by hand; each press is checked
        // against the field it should reach, and the index printed names the step that went
        // astray.
        for (int i = 1; i < order.size(); ++i) {
            enter(w.focusWidget());
            EXPECT_EQ(w.focusWidget(), order[i]) << i;
        }
        // The photo's box is not part of the order above, but Enter in it must lead back into that
        // order, at the address.
        w.stdphotoplace->setFocus();
        enter(w.stdphotoplace);
        EXPECT_EQ(w.focusWidget(), w.stdaddress);
    });
}

} // namespace
