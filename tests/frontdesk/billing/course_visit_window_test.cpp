// Tests of the course visits driven through the billing window's course pages, the visit window and
// the bill's goods-used and detail dialogs.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "frontdesk/billing/TFrmchange.h"
#include "frontdesk/billing/TFrmsrmm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/Tfrm_usegoods.h"
#include "frontdesk/billing/Tfrm_xfmx.h"
#include "frontdesk/billing/course_page_ui.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"
#include "support/typed_inputs.h"
#include "support/window_sweep.h"

using namespace billing_fixture;
using testing_support::FrontdeskTest;

namespace {

// Gives member M001 two running courses, opens the billing window and makes the visit window. The
// tests queue scripts for the dialogs first and then press Enter in a course page, which opens
// those dialogs and runs the scripts in the order they were queued.
class CourseVisitWindows : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // T1 is an ordinary beauty course and T2 a slimming course given as a gift. Both belong to
        // M001 and have 3 of 10 visits done, so a saved visit brings either to 4.
        course("T1", QStringLiteral("美容"), kNo);
        course("T2", QStringLiteral("纤体"), kYes);
        // The course was paid for: 300 over 10 visits.
        db().insert("tbl_salevou", {{"saleid", "K0"}, {"memno", "M001"}, {"ynback", kNo}});
        // Tied to T1 through lcid. T2 gets no such line, and the price of a visit is checked for
        // T1.
        db().insert("tbl_salevoumx", {{"saleid", "K0"},
                                      {"lsid", "L0"},
                                      {"lcid", "T1"},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", "300"},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynback", kNo},
                                      {"ynsave", kYes}});
        // Drops what was shown during the setup, so that tests can check for an empty list or for
        // the last message.
        messages_.clear();
        frm_main->runCommand("N34");
        w = frm_main->findChild<Tfrm_salevou*>();
        ASSERT_NE(w, nullptr);
        // Made before a test begins, and so older than the second login in
        // ListsRunOnTheConnectionOfTheLatestLogin, which depends on that order.
        visit = qobject_cast<TFrmchange*>(frontdesk::startWindow("TFrmchange"));
        ASSERT_NE(visit, nullptr);
    }
    void course(const QString& lsid, const QString& kind, const QString& gift) {
        db().insert("tbl_empdraw", {{"lsid", lsid},
                                    {"prokind", kind},
                                    {"memno", "M001"},
                                    {"memname", QStringLiteral("张三")},
                                    {"memcode", "zs"},
                                    {"serverid", "S1"},
                                    {"servername", QStringLiteral("面部护理")},
                                    {"servercode", "mbhl"},
                                    {"servertime", 10},
                                    {"exectime", 3},
                                    {"ynvolid", kYes},
                                    {"zs", gift}});
        // The course id is stored under cardid here, and the beauty page's symptom field is
        // expected to show this text.
        db().insert("tbl_clearskin", {{"cardid", lsid}, {"symptom", QStringLiteral("缺水")}});
    }
    // A goods of the service S1.
    void serviceGoods(const QString& goodsid, const QString& name) {
        db().insert("tbl_servergoods", {{"serverid", "S1"},
                                        {"servername", QStringLiteral("面部护理")},
                                        {"goodsid", goodsid},
                                        {"goodsname", name}});
    }
    // 面膜 (G1), a goods of S1, presold as Y1.
    void presoldMask() {
        serviceGoods("G1", QStringLiteral("面膜"));
        db().insert("tbl_goodsys", {{"ysid", "Y1"},
                                    {"goodsid", "G1"},
                                    {"goodsname", QStringLiteral("面膜")},
                                    {"ynvolid", kYes}});
    }
    // Brings the page to the front as well as returning it, so a call changes the current tab.
    // Callers pass 1 for the beauty page or 2 for the slimming page.
    CourseVisitPage* page(int index) {
        w->PageControl1->setCurrentIndex(index);
        return index == 1 ? w->coursePage1 : w->coursePage2;
    }
    void password(const QString& pw) {
        // Must be queued before the Enter that asks for the password. A right password hides the
        // dialog at Button1; after a wrong one it is still up, and Button2 leaves it so that the
        // test can go on.
        ui::pushDialogScript([pw](QDialog& d) {
            auto& p = static_cast<TFrmsrmm&>(d);
            p.Edit1->setText(pw);
            p.Button1->click();
            if (p.isVisible())
                p.Button2->click();
        });
    }
    // The visit window's part: what the test saw, then the user's actions.
    void inVisit(std::function<void(TFrmchange&)> f) {
        // Runs when the dialog opens, not here, so it has to be queued before the Enter that opens
        // it, and variables captured by reference must live until then. The cast is unchecked: a
        // script queued out of order would be handed the wrong kind of dialog.
        ui::pushDialogScript([f](QDialog& d) { f(static_cast<TFrmchange&>(d)); });
    }
    // Typing fills the staff list and Enter takes the entry from it. Both steps count, as
    // VisitStaff shows: a name typed but not taken is refused on save. The tests expect E1 to be
    // stored for this pick.
    void pickBeautician(TFrmchange& v) {
        type(v.edt_mrsname, "lm");
        enter(v.edt_mrsname);
    }
    // Searches everything shown since the last clear, for messages that others may have followed;
    // messages_.last() sees just the final one.
    bool wasShown(const QString& text) {
        for (const auto& m : messages_.shown)
            if (m.text == text)
                return true;
        return false;
    }
    int exectime(const QString& lsid) {
        return count(db(), "SELECT exectime FROM tbl_empdraw WHERE lsid = :l", {{"l", lsid}});
    }

    Tfrm_salevou* w = nullptr;
    TFrmchange* visit = nullptr;
};

TEST_F(CourseVisitWindows, BeautyVisitByCardAndPassword) {
    CourseVisitPage* p = page(1);
    // The card road asks for the password first and opens the visit window after it, so the
    // scripts are queued in that order.
    password("123");
    QString label, lctime, price, mrstc;
    // Starts as the wrong answer, so the check fails if the visit script never runs.
    bool measuresShown = true;
    inVisit([&](TFrmchange& v) {
        label = v.Label_lsid->text();
        lctime = v.edt_lctime->text();
        // Read before a beautician is picked, so the 5 expected below is what the window opens
        // with.
        mrstc = v.edt_mrstc->text();
        measuresShown = v.p_reduceweight->isVisibleTo(&v);
        pickBeautician(v);
        v.bt_print->click();
        v.bt_save->click();
    });
    type(p->edt_skcard, "C001");
    enter(p->edt_skcard);
    EXPECT_EQ(label, "T1");
    // The number of the visit about to be made: 3 done plus this one.
    EXPECT_EQ(lctime, "4");
    EXPECT_EQ(mrstc, "5");
    EXPECT_FALSE(measuresShown);
    EXPECT_EQ(messages_.last(), QStringLiteral("操作成功！"));
    EXPECT_EQ(exectime("T1"), 4);
    // The paid line and the visit's line share lcid T1, so the kind picks out the visit. Its
    // amount is the course price over its visits: 300 / 10 = 30.
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT salemoney FROM tbl_salevoumx WHERE lcid = 'T1' "
                                       "AND prokind = :k",
                                       {{"k", QStringLiteral("手工疗程")}})),
        Money::fromString("30"));
    EXPECT_EQ(db().scalar("SELECT mrsno FROM tbl_resultchange").toString(), "E1");
    // The page's figures follow the commit.
    EXPECT_EQ(p->visits()->rowCount(), 1);
    EXPECT_EQ(p->details.value("symptom")->text(), QStringLiteral("缺水"));
    ASSERT_EQ(printer_.jobs.size(), 1); // no goods taken: no materials receipt
    EXPECT_NE(printer_.last()->find(QStringLiteral("《丽人坊会员开单票据》")), nullptr);
}

// 疗程计次 shows the visit's date as the system writes dates, whatever the
// desktop's language.
TEST_F(CourseVisitWindows, VisitDateReadsYearMonthDay) {
    CourseVisitPage* p = page(1);
    password("123");
    QString shown;
    inVisit([&](TFrmchange& v) {
        // text() gives what the editor displays, which is the point here; comparing date() would
        // pass with any display format.
        shown = v.DateTimePicker1->text();
        v.bt_close->click();
    });
    type(p->edt_skcard, "C001");
    enter(p->edt_skcard);
    EXPECT_EQ(shown, "2026-12-15");
}

TEST_F(CourseVisitWindows, RefusedPasswordShowsNoCourseEvenAfterAnAcceptedOne) {
    CourseVisitPage* p = page(1);
    password("123");
    inVisit([](TFrmchange& v) { v.bt_close->click(); });
    type(p->edt_skcard, "C001");
    enter(p->edt_skcard);
    // An empty queue proves that the password dialog and the visit window both opened, so no
    // leftover script can be run by the next attempt.
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    // No visit script is queued this time, because a refused password must not get as far as the
    // visit window.
    password("999");
    // Enter alone is enough, as the card number from the first attempt still stands in the field.
    enter(p->edt_skcard);
    // The first attempt left the course list open, so the refusal has to close it as well as hide
    // its grid.
    EXPECT_FALSE(p->courses()->isOpen());
    EXPECT_FALSE(p->grid_courses->isVisibleTo(p));
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，密码不正确！"));
    // The first visit was closed without saving and the second never opened, so the count stays
    // where the setup put it.
    EXPECT_EQ(exectime("T1"), 3);
}

TEST_F(CourseVisitWindows, SlimmingVisitByMemberCodeKeepsTheMeasures) {
    CourseVisitPage* p = page(2);
    const QString picture = programDir() + "/visit4.jpg";
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::gray);
    // A real picture is written to disk, because the window loads the chosen file and refuses one
    // it cannot read.
    ASSERT_TRUE(img.save(picture));
    bool measuresShown = false, giftShown = false;
    inVisit([&](TFrmchange& v) {
        measuresShown = v.p_reduceweight->isVisibleTo(&v);
        giftShown = v.Label_zs->isVisibleTo(&v);
        v.measures.value("yw")->setText("70");
        // The answer is queued before the click, since the click asks for the file and waits for a
        // reply.
        ui::pushFileAnswer(picture);
        QTest::mouseClick(v.Image1, Qt::LeftButton);
        v.edt_remark->setText(QStringLiteral("良好"));
        pickBeautician(v);
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs"); // no password on this path
    enter(p->edt_gkcode);
    EXPECT_TRUE(measuresShown);
    EXPECT_TRUE(giftShown);
    // T2 was set up as a gift, and showing its visit raises this session flag. It outlives the
    // visit window, which is why the T1 visit below has to put it back to 0.
    EXPECT_EQ(frm_main->session().handover.giftcourse, 1);
    EXPECT_EQ(exectime("T2"), 4);
    EXPECT_EQ(db().scalar("SELECT yw FROM tbl_resultchange").toString(), "70");
    EXPECT_EQ(db().scalar("SELECT syxm FROM tbl_resultchange").toString(), QStringLiteral("良好"));
    // The database keeps the path of the picture as it was chosen.
    EXPECT_EQ(db().scalar("SELECT photoplace FROM tbl_resultchange").toString(), picture);
    // The next, non-gift course puts the flag back.
    CourseVisitPage* p1 = page(1);
    inVisit([](TFrmchange& v) { v.bt_close->click(); });
    type(p1->edt_gkcode, "zs");
    enter(p1->edt_gkcode);
    // Closing without saving is enough: the flag follows the course shown, not a saved visit.
    EXPECT_EQ(frm_main->session().handover.giftcourse, 0);
}

// A present file that is no picture is refused: 照片位置 keeps what it held.
TEST_F(CourseVisitWindows, AFileThatIsNoPictureIsNotTakenAsThePhoto) {
    const QString notAPicture = programDir() + "/broken.jpg";
    QFile f(notAPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and carries a picture's extension, so the refusal can come from nothing but
    // its content.
    f.write("not a picture");
    f.close();
    CourseVisitPage* p = page(2);
    QString kept;
    inVisit([&](TFrmchange& v) {
        ui::pushFileAnswer(notAPicture);
        QTest::mouseClick(v.Image1, Qt::LeftButton);
        // Read straight after the refused choice and before the window closes, while the field
        // still shows its result.
        kept = v.edt_photoplace->text();
        v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_TRUE(wasShown(QStringLiteral("照片无法加载,请核对!")));
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_resultchange"), 0);
}

// The caption beside a detail field of a course page.
QString captionOf(CourseVisitPage* p, const char* column) {
    // A label is matched through its buddy, whose object name is the column name. A column without
    // such a label gives an empty string, which fails the comparison in the callers.
    for (QLabel* l : p->findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->objectName() == QLatin1String(column))
            return l->text();
    return {};
}

TEST_F(CourseVisitWindows, SlimmingPanelNamesItsBodyMeasures) {
    // The slimming page reuses the beauty page's columns under other captions: reason is headed 备注
    // here and 原    因 there. The blanks inside the captions are part of the compared text.
    const std::pair<const char*, const char*> cases[] = {
        {"skinkind", "身    高"}, {"llitem", "体    重"},     {"comdiag", "乳 间 距"},
        {"tjgoods", "腰    围"},  {"checkplace", "腹    围"}, {"symptom", "臀    围"},
        {"showitem", "臀    高"}, {"withway", "背   宽"},     {"aaa", "健康状况"},
        {"bbb", "方法类型"},      {"usestep", "内衣选择"},    {"reason", "备注"},
        {"nnn", "上 胸 围"}};
    for (const auto& [column, caption] : cases)
        EXPECT_EQ(captionOf(page(2), column), QString::fromUtf8(caption)) << column;
    // The beauty page keeps its own captions.
    EXPECT_EQ(captionOf(page(1), "skinkind"), QStringLiteral("肌肤种类"));
    EXPECT_EQ(captionOf(page(1), "reason"), QStringLiteral("原    因"));
}

TEST_F(CourseVisitWindows, ListsRunOnTheConnectionOfTheLatestLogin) {
    // The program logs in through a second login window, which opens the
    // connection again after the visit window was made; the billing window
    // opens after that login.
    delete w;
    // The old billing window is deleted first, so that the findChild below can find none but the
    // one opened after this login.
    frontdesk::createSecondLogin();
    ASSERT_TRUE(loginAdmin());
    messages_.clear();
    frm_main->runCommand("N34");
    w = frm_main->findChild<Tfrm_salevou*>();
    ASSERT_NE(w, nullptr);
    CourseVisitPage* p = page(1);
    // A count no list can have, so a script that never ran is not taken for an empty list.
    int listed = -1;
    inVisit([&](TFrmchange& v) {
        type(v.edt_mrsname, "l");
        // A lookup still bound to the earlier connection would fail or stay empty; one row and no
        // message show that it runs on the new one.
        listed = v.grid_emp->model()->rowCount();
        v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    EXPECT_EQ(listed, 1);
}

TEST_F(CourseVisitWindows, NoBeauticianWritesNothing) {
    CourseVisitPage* p = page(1);
    inVisit([](TFrmchange& v) {
        // The refused save leaves the window up, so the script closes it itself to let the test go
        // on.
        v.bt_save->click();
        v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_TRUE(wasShown(QStringLiteral("美容师不能为空，请选择！")));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_resultchange"), 0);
    EXPECT_EQ(exectime("T1"), 3);
}

TEST_F(CourseVisitWindows, GoodsTakenGoWithAnUnsavedVisitAndStayWithASavedOne) {
    presoldMask();
    // G2 belongs to the service but gets no pre-sale row, which gives the take-all button one item
    // it can take and one it must stop at.
    serviceGoods("G2", QStringLiteral("精华"));
    CourseVisitPage* p = page(1);
    int usedShown = 0;
    inVisit([&](TFrmchange& v) {
        v.sb_all->click(); // stops at G2, which has no pre-sale
        // Goods taken before the stop are kept in the list: G1 is in, G2 is not, hence 1. Closing
        // without saving then removes the G1 row again.
        usedShown = v.grid_used->model()->rowCount();
        v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_EQ(usedShown, 1);
    EXPECT_EQ(messages_.last(), QStringLiteral("[G2]、[精华] 没有预售"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);

    // The second showing is saved. It is opened by Enter alone, the member code still being in the
    // field.
    inVisit([&](TFrmchange& v) {
        v.grid_presold->selectRow(0);
        v.sb_one->click();
        pickBeautician(v);
        v.bt_print->click();
        v.bt_save->click();
    });
    enter(p->edt_gkcode);
    // The join counts goods whose line id is that of a stored sale line, so goods left under a
    // number that was never saved would not be counted.
    EXPECT_EQ(
        count(db(), "SELECT COUNT(*) FROM tbl_usegoods u JOIN tbl_salevoumx l ON l.lsid = u.lsid"),
        1);
    // The ticket and, because goods were taken, a materials receipt after it. A visit without
    // goods prints one job, as the card and password test shows.
    ASSERT_EQ(printer_.jobs.size(), 2);
    EXPECT_NE(printer_.last()->find(QStringLiteral("面膜")), nullptr);
}

TEST_F(CourseVisitWindows, UsedNumberIsRefusedAndTheGoodsFollowTheNewLine) {
    presoldMask();
    CourseVisitPage* p = page(1);
    QString firstLine, secondLine;
    inVisit([&](TFrmchange& v) {
        // Kept before the clash, because the window changes its number on the refused save and the
        // old one is needed for the last check.
        firstLine = v.lsidText();
        // Another till took this bill number meanwhile.
        db().insert("tbl_salevou",
                    {{"saleid", v.saleidText()}, {"memno", "M009"}, {"ynback", kNo}});
        // The goods are taken while the old number stands, so their row is first written under
        // firstLine and has to be moved when the number changes.
        v.grid_presold->selectRow(0);
        v.sb_one->click();
        pickBeautician(v);
        v.bt_save->click();
        // The first save has found the number in use and drawn a new one without saving the visit.
        // The next click saves under the new number, which is why exectime rises once, from 3 to
        // 4.
        secondLine = v.lsidText();
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_TRUE(wasShown(QStringLiteral("此单号已被使用,系统已重新编号,请再保存一次!")));
    EXPECT_NE(firstLine, secondLine);
    EXPECT_EQ(messages_.last(), QStringLiteral("操作成功！"));
    EXPECT_EQ(exectime("T1"), 4);
    // One row under the new line and none under the old: the goods were moved, neither copied nor
    // left behind.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods WHERE lsid = :l", {{"l", secondLine}}),
              1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods WHERE lsid = :l", {{"l", firstLine}}),
              0);
}

// The headers of a window's lists that show a column's name, not its caption.
QStringList rawHeaders(QWidget* window) {
    // Matches a whole header in lower-case Latin letters, digits and underscores, as goods_id
    // would be. A Chinese caption does not match, nor does one that starts with a capital.
    static const QRegularExpression raw(QStringLiteral("^[a-z][a-z0-9_]*$"));
    QStringList out;
    for (const QTableView* g : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* m = g->model();
        // A view without a model passes through as having nothing to report, so lists must be
        // filled before this is called for their headers to be checked.
        for (int c = 0; m && c < m->columnCount(); ++c) {
            const QString h = m->headerData(c, Qt::Horizontal).toString();
            if (raw.match(h).hasMatch())
                out << g->objectName() + u':' + h;
        }
    }
    return out;
}

// The visit window's lists, the goods entry's among them, and the billing
// window's head their columns with captions.
TEST_F(CourseVisitWindows, EveryListHeadsItsColumnsWithCaptions) {
    addStock(db(), "G9", QStringLiteral("洗发水"), "xfs", 10);
    // The stock is added first and the balances are rebuilt from it afterwards, inside one unit of
    // work.
    db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    CourseVisitPage* p = page(1);
    // A placeholder that fails the final check if the visit script never runs and replaces it.
    QStringList raw = {QStringLiteral("not opened")};
    inVisit([&](TFrmchange& v) {
        // The goods and staff lookups are filled before the headers are read, so that those lists
        // have columns to check.
        v.edt_goodscode->setText("xfs");
        v.goodscodeChange();
        type(v.edt_mrsname, "l");
        raw = rawHeaders(&v);
        v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(' ').toStdString();
    EXPECT_TRUE(rawHeaders(w).isEmpty()) << rawHeaders(w).join(' ').toStdString();
}

TEST_F(CourseVisitWindows, BeautyGoodsGridStillWritesItsStockRows) {
    addStock(db(), "G9", QStringLiteral("洗发水"), "xfs", 10);
    db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    CourseVisitPage* p = page(1);
    inVisit([&](TFrmchange& v) {
        EXPECT_FALSE(v.grid_goods->isVisibleTo(&v)); // hidden as laid out
        // The handlers are called directly, without key events: first the change that looks the
        // code up, then the entry that takes the goods.
        v.edt_goodscode->setText("xfs");
        v.goodscodeChange();
        v.goodscodeEnter();
        pickBeautician(v);
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_EQ(
        count(db(), "SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24' AND goods_id = 'G9'"),
        1);
    // One piece was used by the visit, so the 10 in stock become 9.
    EXPECT_EQ(storeNum(db(), "G9"), Money::fromString("9"));
}

TEST_F(CourseVisitWindows, GoodsDialogTakesPresoldGoodsAndPrintsTheTicket) {
    presoldMask();
    serviceGoods("G2", QStringLiteral("精华"));
    // The dialog works from these fields of the billing window, so they are filled by hand here
    // and no bill is entered.
    w->lsid->setText("BLS1");
    w->procode->setText(QStringLiteral("面部护理"));
    w->memcode->setText(QStringLiteral("张三"));
    w->billmemno = "M001";
    ui::pushDialogScript([this](QDialog& d) {
        auto& g = static_cast<Tfrm_usegoods&>(d);
        EXPECT_EQ(g.lsid->text(), "BLS1");
        // The order matters: this click must come before SpeedButton1 lists the service's goods,
        // to get the message about an empty choice. SpeedButton4 then goes through the list,
        // taking G1 and reporting G2 as not presold.
        g.SpeedButton3->click(); // not listed yet
        g.SpeedButton1->click();
        g.SpeedButton4->click();
        // The print button asks a question, so the answer has to be waiting before the click.
        messages_.answers = {ui::Answer::Yes};
        g.SpeedButton7->click();
        g.SpeedButton2->click();
    });
    w->SpeedButton10->click();
    EXPECT_TRUE(wasShown(QStringLiteral("空信息,无需选择!")));
    EXPECT_TRUE(wasShown(QStringLiteral("此货品目前没有预售!")));
    // G1 was taken and G2 refused, which leaves one row under the line id the window handed over.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods WHERE lsid = 'BLS1'"), 1);
    ASSERT_NE(printer_.last(), nullptr);
    EXPECT_NE(printer_.last()->find("M001"), nullptr); // after 会员编号：
}

TEST_F(CourseVisitWindows, DetailShowsTheTotalsAndTheCardBalance) {
    CourseVisitPage* p = page(1);
    inVisit([&](TFrmchange& v) {
        // Saves a visit first, so that the detail has a visit line beside the paid course and the
        // totals must tell them apart.
        pickBeautician(v);
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    w->PageControl1->setCurrentIndex(0);
    w->memcode->setText(QStringLiteral("张三"));
    w->billmemno = "M001";
    w->cardid->setText("C001");
    QString goods, service, balance;
    ui::pushDialogScript([&](QDialog& d) {
        auto& x = static_cast<Tfrm_xfmx&>(d);
        goods = x.hpze->text();
        service = x.fwze->text();
        balance = x.knye->text();
    });
    w->SpeedButton12->click();
    // The 300 is the sale of the course. The visit made from it must not be counted as a further
    // sale, or the service would show more than was paid.
    EXPECT_EQ(service, "300.00");
    EXPECT_EQ(goods, "0.00"); // the visit's line is worth nothing
    EXPECT_EQ(balance, "100");
}

TEST_F(CourseVisitWindows, DetailOfALongHistoryShowsItsFirstLinesAndTotalsEveryLine) {
    // 260 more lines than one batch holds, alternately a service and goods at 0.10.
    constexpr int kLines = 260;
    db::unitOfWork(db(), [&] {
        db().insert("tbl_salevou", {{"saleid", "K9"}, {"memno", "M001"}, {"ynback", kNo}});
        // Odd numbers are services and even ones goods, 130 of each. The ids are padded to three
        // digits so that their text order is their number order: X002 comes before X010, and X260
        // is last.
        for (int i = 1; i <= kLines; ++i)
            db().insert("tbl_salevoumx",
                        {{"saleid", "K9"},
                         {"lsid", QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'))},
                         {"prokind", i % 2 ? QStringLiteral("服务") : QStringLiteral("货品")},
                         {"salemoney", "0.1"},
                         {"salenum", 1},
                         {"kwdiscount", 1.0},
                         {"ynback", kNo},
                         {"ynsave", kYes}});
    });
    w->memcode->setText(QStringLiteral("张三"));
    w->billmemno = "M001";
    int firstScreen = -1, scrolled = -1;
    QString first, last, goods, service;
    ui::pushDialogScript([&](QDialog& d) {
        auto& x = static_cast<Tfrm_xfmx&>(d);
        auto* m = qobject_cast<db::DataSetModel*>(x.DBGrid1->model());
        // Leaves the script alone when it fails, not the test; the values preset to -1 and the
        // empty texts then fail the checks further down.
        ASSERT_TRUE(m && m->dataSet());
        firstScreen = m->rowCount();
        first = m->dataSet()->value(0, "lsid").toString();
        // The totals are read before any scrolling, while part of the lines is still unloaded, so
        // they cannot be sums over the rows in the grid.
        goods = x.hpze->text();
        service = x.fwze->text();
        // Ctrl+End goes to the last row loaded so far, which makes the view fetch the next batch.
        // The limit of 10 rounds ends the loop even if the model goes on offering more.
        for (int i = 0; i < 10 && m->canFetchMore({}); ++i) {
            QTest::keyClick(x.DBGrid1, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        scrolled = m->rowCount();
        last = m->dataSet()->value(scrolled - 1, "lsid").toString();
    });
    w->SpeedButton12->click();
    // Proves that the first screen was a partial load; without it the test would say nothing about
    // totals over unloaded lines.
    EXPECT_LT(firstScreen, kLines);
    EXPECT_EQ(first, "L0");
    // The course paid for (300) and 130 services at 0.10; 130 goods at 0.10.
    EXPECT_EQ(service, "313.00");
    EXPECT_EQ(goods, "13.00");
    // The 260 lines of K9 and the course sale L0 make 261.
    EXPECT_EQ(scrolled, kLines + 1);
    EXPECT_EQ(last, "X260");
}

// ---------------------------------------------------------------- staff and numbers

class VisitStaff;
// One way of filling in the staff, and whether a visit entered that way may be saved.
struct StaffCase {
    const char* name;
    // Takes the fixture as well as the window, because the typing helpers are its members and the
    // cases are lambdas outside the class.
    std::function<void(VisitStaff&, TFrmchange&)> staff;
    bool saved;
};
// The using declarations make inherited protected helpers public, without which the lambdas in the
// case table could not call them.
class VisitStaff : public CourseVisitWindows, public ::testing::WithParamInterface<StaffCase> {
public:
    using CourseVisitWindows::enter;
    using CourseVisitWindows::pickBeautician;
    using CourseVisitWindows::type;
};

TEST_P(VisitStaff, CountsOnlyWithPickedStaff) {
    CourseVisitPage* p = page(1);
    inVisit([&](TFrmchange& v) {
        GetParam().staff(*this, v);
        v.bt_save->click();
        // A saved visit hides the window by itself. A refused one stays up and has to be closed
        // here for the test to go on.
        if (v.isVisible())
            v.bt_close->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    EXPECT_EQ(exectime("T1"), GetParam().saved ? 4 : 3);
    // Shared by the two queries below. The kind is needed because the paid line also carries lcid
    // T1 and would be counted as a visit.
    const QString visits =
        QStringLiteral("FROM tbl_salevoumx WHERE lcid = 'T1' AND prokind = '手工疗程'");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) " + visits), GetParam().saved ? 1 : 0);
    if (GetParam().saved)
        EXPECT_EQ(db().scalar("SELECT mrsno " + visits).toString(), "E1");
    else
        EXPECT_TRUE(wasShown(QStringLiteral("信息为空,无法继续进行!")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisitStaff,
    testing::Values(
        StaffCase{"Picked", [](VisitStaff& t, TFrmchange& v) { t.pickBeautician(v); }, true},
        StaffCase{"TypedWithoutPick",
                  [](VisitStaff& t, TFrmchange& v) { t.type(v.edt_mrsname, "lm"); }, false},
        StaffCase{"PickedThenEdited",
                  [](VisitStaff& t, TFrmchange& v) {
                      // The pick is valid at first; one more character in the name must undo it,
                      // or the visit would be booked to someone the field no longer names.
                      t.pickBeautician(v);
                      v.edt_mrsname->setFocus();
                      QTest::keyClicks(v.edt_mrsname, "x");
                  },
                  false},
        StaffCase{"AssistantTypedWithoutPick",
                  [](VisitStaff& t, TFrmchange& v) {
                      // The beautician is properly picked, so the refusal can come from the
                      // assistant alone. In the Picked case the assistant stays empty and the
                      // visit is saved, so the field is optional but not free text.
                      t.pickBeautician(v);
                      t.type(v.edt_zlname, "wz");
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseVisitWindows, FailedNumbersKeepASavedVisitsGoods) {
    presoldMask();
    CourseVisitPage* p = page(1);
    inVisit([&](TFrmchange& v) {
        v.grid_presold->selectRow(0);
        v.sb_one->click();
        pickBeautician(v);
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    // Without a saved visit's goods in the table, the later check that they survive would mean
    // nothing.
    ASSERT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 1);
    // The counter rows broken: the next showing makes no numbers.
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'ls'");
    // Preset to the failing value, so the script has to run and find the list empty.
    bool listed = true;
    inVisit([&](TFrmchange& v) {
        listed = v.grid_used->model()->rowCount() > 0;
        // The user carries on as if nothing were wrong: takes goods, picks staff, saves and
        // closes. None of it may reach the database, nor may the cleanup on closing touch goods of
        // the visit saved before.
        v.grid_presold->selectRow(0);
        v.sb_one->click();
        pickBeautician(v);
        v.bt_save->click();
        v.bt_close->click();
    });
    enter(p->edt_gkcode);
    EXPECT_TRUE(wasShown(QStringLiteral("此编号不存在,请立即维护!")));
    EXPECT_FALSE(listed);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 1); // the saved visit's stay
    // The first visit brought the count from 3 to 4; a 5 would mean that the visit without numbers
    // was saved.
    EXPECT_EQ(exectime("T1"), 4);
}

// Every showing of 疗程计次 lists the course's pre-sold goods and the goods
// taken, as the first does: after a visit saved, and after one closed.
TEST_F(CourseVisitWindows, EveryShowingListsBothGoods) {
    presoldMask();
    CourseVisitPage* p = page(1);
    QList<bool> listsShown;
    QList<int> presold;
    QList<QSize> sizes;
    // Called inside the scripts, while the window is on screen, since visibility, row counts and
    // size are worth comparing only then.
    auto look = [&](TFrmchange& v) {
        listsShown << (v.grid_presold->isVisible() && v.grid_used->isVisible());
        presold << v.grid_presold->model()->rowCount();
        sizes << v.size();
    };
    inVisit([&](TFrmchange& v) {
        // Looks before saving, so that the first showing is recorded in its opening state and
        // serves as the measure for the others.
        look(v);
        pickBeautician(v);
        v.bt_save->click();
    });
    type(p->edt_gkcode, "zs");
    enter(p->edt_gkcode);
    ASSERT_EQ(exectime("T1"), 4);
    // The second showing follows a saved visit and the third follows one closed without saving,
    // which covers both ways of leaving the window.
    for (int showing = 2; showing <= 3; ++showing) {
        inVisit([&](TFrmchange& v) {
            look(v);
            v.bt_close->click();
        });
        enter(p->edt_gkcode);
    }
    EXPECT_EQ(listsShown, QList<bool>({true, true, true}));
    // No goods are taken in this test, so the one pre-sale is still open and has to be listed at
    // each of the three showings.
    EXPECT_EQ(presold, QList<int>({1, 1, 1}));
    // value() returns an invalid size for a missing entry where an index would run out of the
    // list, so a showing that never came fails the comparison.
    EXPECT_EQ(sizes.value(1), sizes.value(0));
    EXPECT_EQ(sizes.value(2), sizes.value(0));
}

// The two 提成金额 read as the bill page reads its commissions: digits and
// one point, nothing as 0, four decimals kept. A sign or a slip is refused
// with the number fields' word, nothing written, and the field handed back
// with its text selected; a sign typed is refused at its key.
TEST_F(CourseVisitWindows, CommissionsAreReadAsTheBillPageReadsThem) {
    using typed_inputs::Verdict;
    const QString illegal = QStringLiteral("键入信息非法,请核对！");
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(illegal, illegal);
    // A verdict is a refusal text and a stored value. These entries differ from the common amount
    // rules: empty, blank and zero input is accepted and stored as 0, and the next two keep eleven
    // digits and three decimals.
    verdicts["empty"] = verdicts["blanks"] = verdicts["zero"] = {{}, "0"};
    verdicts["eleven_nines"] = {{}, "99999999999"};
    verdicts["three_decimals"] = {{}, "12.345"};
    // Accepted inputs save a real visit each, for two columns in turn, so the course needs more
    // than its 10 visits to last through the table.
    db().exec("UPDATE tbl_empdraw SET servertime = 100");
    CourseVisitPage* p = page(1);
    type(p->edt_gkcode, "zs");
    // Adds up the rows of three tables a saved visit writes to, so an unchanged sum after a
    // refusal shows that nothing was stored in them.
    const auto rows = [this] {
        return count(db(), "SELECT COUNT(*) FROM tbl_saleemployee") +
               count(db(), "SELECT COUNT(*) FROM tbl_salevoumx") +
               count(db(), "SELECT COUNT(*) FROM tbl_resultchange");
    };
    // These are the column names of tbl_saleemployee as well; they choose the field to fill and,
    // further down, the column to read back.
    for (const char* column : {"mrstc", "zltc"}) {
        SCOPED_TRACE(column);
        typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
            Verdict got;
            QString line;
            inVisit([&](TFrmchange& v) {
                QLineEdit* field = qstrcmp(column, "mrstc") == 0 ? v.edt_mrstc : v.edt_zltc;
                v.activateWindow();
                // QApplication::focusWidget() is null while no window of the program is active, so
                // the focus check below needs this wait.
                EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
                pickBeautician(v);
                field->setFocus();
                field->selectAll();
                field->del();
                // The text goes in as a whole after the preset amount is deleted. Typed key by
                // key, a sign would be refused at once and never be judged by the save.
                field->insert(text);
                // The focus is moved away first, so finding it back in the field after a refusal
                // proves that the window returned it.
                v.bt_print->setFocus();
                const int before = rows();
                messages_.clear();
                // Read before the save, as the stored commission is looked up by this line id once
                // the window has closed.
                line = v.lsidText();
                v.bt_save->click();
                // An accepted amount ends the script here with refused left empty, which is the
                // sign for the code after Enter to read the stored value.
                if (v.saved())
                    return;
                got.refused = messages_.last();
                EXPECT_EQ(messages_.shown.size(), 1);
                EXPECT_EQ(rows(), before);
                EXPECT_EQ(QApplication::focusWidget(), field);
                EXPECT_EQ(field->selectedText(), text);
                v.bt_close->click();
            });
            enter(p->edt_gkcode);
            if (got.refused.isEmpty())
                got.stored = shortestText(Money::fromVariant(db().scalar(
                    QStringLiteral("SELECT %1 FROM tbl_saleemployee WHERE lsid = :l").arg(column),
                    {{"l", line}})));
            return got;
        });
    }
    inVisit([&](TFrmchange& v) {
        v.edt_mrstc->clear();
        v.edt_mrstc->setFocus();
        messages_.clear();
        // The sign brings one message and does not enter the field, while the digit after it is
        // taken as usual, leaving 5.
        QTest::keyClicks(v.edt_mrstc, "-5");
        EXPECT_EQ(messages_.texts(), QStringList{illegal});
        EXPECT_EQ(v.edt_mrstc->text(), "5");
        v.bt_close->click();
    });
    enter(p->edt_gkcode);
}

// Goods taken for the line being entered go when it is cleared: its item
// was never sold.
TEST_F(CourseVisitWindows, GoodsOfTheLineBeingEnteredGoWithItsClearing) {
    presoldMask();
    // The line has its id before it is committed, and goods taken early are stored under that id.
    const QString line = w->lsid->text();
    ASSERT_FALSE(line.isEmpty());
    w->procode->setText(QStringLiteral("面部护理"));
    const auto take = [this](bool thenRemoveGone) {
        ui::pushDialogScript([this, thenRemoveGone](QDialog& d) {
            auto& g = static_cast<Tfrm_usegoods&>(d);
            g.SpeedButton1->click();
            g.SpeedButton3->click();
            // With true, the row is deleted behind the dialog's back, to see that removing it
            // again is reported and that goods can still be taken and removed afterwards. Such a
            // run ends with no goods, and one with false ends with one row.
            if (thenRemoveGone) {
                // Removed meanwhile: "－" says so and the list empties.
                db().exec("DELETE FROM tbl_usegoods");
                g.DBGrid2->selectRow(0);
                g.SpeedButton6->click();
                EXPECT_TRUE(wasShown(QStringLiteral("注意,下次请不要重复选取!")));
                g.SpeedButton3->click();
                g.DBGrid2->selectRow(0);
                g.SpeedButton6->click(); // a row taken and removed again
            }
            g.SpeedButton2->click();
        });
        w->SpeedButton10->click();
    };
    take(true);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);
    take(false);
    // The row left by the second run must exist under this line, or the clearing below would have
    // nothing to remove.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods WHERE lsid = :l", {{"l", line}}), 1);
    w->SpeedButton6->click(); // 信息清空
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);
    // The line committed next carries none of them.
    messages_.clear();
    w->prokind->setCurrentText(QStringLiteral("服务")); // the clearing emptied the kind
    // Commits a line for the same service. If the clearing had left the goods behind, they would
    // now be attached to it and written to the stock as used.
    billLine(w, "50", true);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    ASSERT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE saleid = :s",
                    {{"s", w->saleid->text()}}),
              1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);
    // No goods went with the line, so no stock movement may be written either.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM new_goods"), 0);
}

using Road = testing_support::CloseRoad;
// The main window is passed along because one of the roads closes the whole program through it.
void leave(Tfrm_salevou* w, Road road) {
    testing_support::takeCloseRoad(w, road, frm_main);
}

// Every way of giving up the line being entered takes the goods taken for
// it along: its item was never sold.
struct GiveUpCase {
    // Used as the test's name suffix, so it must stay unique and free of blanks and dashes.
    const char* name;
    std::function<void(Tfrm_salevou*)> giveUp;
};
class GoodsOfAnAbandonedLine : public CourseVisitWindows,
                               public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GoodsOfAnAbandonedLine, GoWithIt) {
    presoldMask();
    // A second service with a price for the member's card kind, there for the another_item case,
    // which types the start of its code, tb.
    addService(db(), "S2", QStringLiteral("头部按摩"), "tbam");
    addPrice(db(), QStringLiteral("金卡"), "S2", "40");
    enterItem(w, true);
    // The pre-sale belongs to the service S1, so the entered line has to be that one for the
    // dialog to have goods to offer.
    ASSERT_EQ(w->procode->text(), QStringLiteral("面部护理"));
    const QString line = w->lsid->text();
    ui::pushDialogScript([](QDialog& d) {
        auto& g = static_cast<Tfrm_usegoods&>(d);
        g.SpeedButton1->click();
        g.SpeedButton3->click();
        g.SpeedButton2->click();
    });
    w->SpeedButton10->click();
    // Makes sure that goods are there to lose; otherwise the zero at the end would prove nothing.
    ASSERT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods WHERE lsid = :l", {{"l", line}}), 1);
    // Several of the ways close the window, so w is not used after this call and the result is
    // read from the database.
    GetParam().giveUp(w);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GoodsOfAnAbandonedLine,
    ::testing::Values(
        GiveUpCase{"kind_changed",
                   [](Tfrm_salevou* w) { w->prokind->setCurrentText(QStringLiteral("货品")); }},
        GiveUpCase{"tab_changed", [](Tfrm_salevou* w) { w->PageControl1->setCurrentIndex(3); }},
        GiveUpCase{"cleared", [](Tfrm_salevou* w) { w->SpeedButton6->click(); }},
        GiveUpCase{"another_item",
                   [](Tfrm_salevou* w) {
                       w->procode->setFocus();
                       w->procode->clear();
                       QTest::keyClicks(w->procode, "tb");
                       QTest::keyClick(w->procode, Qt::Key_Return);
                       // Confirms that the other item was really taken. A failure leaves the
                       // lambda alone, but it is still recorded and fails the test.
                       ASSERT_EQ(w->procode->text(), QStringLiteral("头部按摩"));
                   }},
        GiveUpCase{"window_closed", [](Tfrm_salevou* w) { w->SpeedButton9->click(); }},
        GiveUpCase{"window_left_by_Escape", [](Tfrm_salevou* w) { leave(w, Road::Escape); }},
        GiveUpCase{"window_closed_by_its_frame", [](Tfrm_salevou* w) { leave(w, Road::Frame); }},
        GiveUpCase{"program_closed", [](Tfrm_salevou* w) { leave(w, Road::MainWindow); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Goods taken in the visit window go with a visit not saved, whatever the
// road out.
class VisitGoodsByEveryRoad : public CourseVisitWindows,
                              public ::testing::WithParamInterface<Road> {};

TEST_P(VisitGoodsByEveryRoad, GoWithTheUnsavedVisit) {
    presoldMask();
    int taken = 0;
    bool closed = false;
    inVisit([&](TFrmchange& v) {
        v.grid_presold->selectRow(0);
        v.sb_one->click();
        // Counted inside the script, before leaving, because the row should be gone by the time
        // Enter returns.
        taken = count(db(), "SELECT COUNT(*) FROM tbl_usegoods");
        testing_support::takeCloseRoad(&v, GetParam(), frm_main);
        // Tells a road that closed the window from one that was ignored; the goods must go by way
        // of the closing.
        closed = !v.isVisible();
    });
    type(page(1)->edt_gkcode, "zs");
    enter(page(1)->edt_gkcode);
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_usegoods"), 0);
}

// Closing the main window is not among the roads here, unlike in the tests of the bill line above.
INSTANTIATE_TEST_SUITE_P(Roads, VisitGoodsByEveryRoad,
                         ::testing::Values(Road::Escape, Road::CloseButton, Road::Frame),
                         [](const auto& info) { return testing_support::roadTag(info.param); });

} // namespace
