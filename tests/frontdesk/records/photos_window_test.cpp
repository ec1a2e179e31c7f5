// Tests of the effect photo comparison and its preview driven by their controls:
// unreadable and empty paths, right-click replacement, "换 照" and the preview.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/records/Tfrm_mrhflcxgdbfx.h"
#include "frontdesk/records/Tfrm_photo.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Drives the window that sets photos of a course's visits side by side, and the preview that shows
// four of them. The fixture seeds course K1 with three visits and makes its own small pictures in
// a temporary directory. A test first chooses the course through the query dialog; a left click
// then loads the current visit into a frame, a right click replaces the picture from a file, and
// bt_hz writes the replacement back to the visit. The preview is built directly from a list of
// paths.
class Photos : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
        // Real files, so that loading them succeeds; b.png serves as the replacement for a.png.
        for (const char* n : {"a.png", "b.png"}) {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::red);
            ASSERT_TRUE(img.save(pics_.filePath(n)));
        }
        db().exec("INSERT INTO tbl_empdraw (lsid, drawdate, prokind, memname) VALUES "
                  "('K1', '2026-12-01', :k, 'm')",
                  {{"k", QStringLiteral("美容")}});
        // One visit for each outcome of a frame click: L1 has a readable picture, L2 an empty path
        // and L3 a path to a file that does not exist.
        db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime, rq, photoplace) VALUES "
                  "('L1', 'K1', 1, '2026-12-02', :a), ('L2', 'K1', 2, '2026-12-03', ''), "
                  "('L3', 'K1', 3, '2026-12-04', '/no/such.jpg')",
                  {{"a", pics_.filePath("a.png")}});
        w = new Tfrm_mrhflcxgdbfx(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    // The course query with the number, then the course's visits.
    void chooseCourse() {
        // Queued before the click on bt_cx, since the query dialog has to be answered while that
        // click is being handled.
        ui::pushDialogScript([](QDialog& d) {
            d.findChild<QLineEdit*>("edt_dabh")->setText("K1");
            QTest::mouseClick(d.findChild<QPushButton*>("sb_qd"), Qt::LeftButton);
        });
        QTest::mouseClick(w->bt_cx, Qt::LeftButton);
        ASSERT_EQ(w->courseSet()->rowCount(), 1);
        // Calls the grid's click handler directly, which loads the visits of the current course.
        w->DBGrid1CellClick();
        ASSERT_EQ(w->visitSet()->rowCount(), 3);
    }
    QString photoOf(const char* lsid) {
        // Reads the table itself, not the window's data set, so it shows what was really stored.
        return db()
            .scalar("SELECT photoplace FROM tbl_resultchange WHERE lsid = :l", {{"l", lsid}})
            .toString();
    }
    // Removed with its files when the fixture object ends; each test gets its own.
    QTemporaryDir pics_;
    Tfrm_mrhflcxgdbfx* w = nullptr;
};

TEST_F(Photos, AFrameBeforeACourseDoesNothing) {
    QTest::mouseClick(w->bt_zp, Qt::LeftButton);
    QTest::mouseClick(w->frames[0], Qt::LeftButton);
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_TRUE(w->serials[0]->text().isEmpty());
    // "换 照" with no frame filled changes nothing.
    QTest::mouseClick(w->bt_hz, Qt::LeftButton);
    EXPECT_EQ(photoOf("L1"), pics_.filePath("a.png"));
}

TEST_F(Photos, FramesTakeTheCurrentVisitAndReportBadPaths) {
    chooseCourse();
    QTest::mouseClick(w->bt_zp, Qt::LeftButton);
    struct Case {
        int row;
        QString message; // empty: loaded
    };
    // Row 0, the one that loads, comes last so that its serial and path are still in the frame for
    // the checks after the loop.
    const QList<Case> cases = {{1, QStringLiteral("照片没有加载,请核对!")},
                               {2, QStringLiteral("此照片位置有变,请核对!")},
                               {0, {}}};
    for (const Case& c : cases) {
        // Otherwise the message of the previous row would still be the last one when a picture
        // loads without any.
        messages_.clear();
        w->visitSet()->setCurrentRow(c.row);
        QTest::mouseClick(w->frames[0], Qt::LeftButton);
        EXPECT_EQ(messages_.last(), c.message) << c.row;
    }
    EXPECT_EQ(w->serials[0]->text(), "L1");
    EXPECT_EQ(w->paths[0]->text(), pics_.filePath("a.png"));
}

TEST_F(Photos, RightClickReplacementThenChangeStoresIt) {
    chooseCourse();
    QTest::mouseClick(w->bt_zp, Qt::LeftButton);
    w->visitSet()->setCurrentRow(0);
    QTest::mouseClick(w->frames[1], Qt::LeftButton);
    // A file that is no picture: reported, frame and path as they were.
    ui::pushFileAnswer(pics_.filePath("none.png"));
    // The queued path stands in for the user's choice of file. none.png was never written, so the
    // load fails.
    QTest::mouseClick(w->frames[1], Qt::RightButton);
    EXPECT_EQ(messages_.last(), QStringLiteral("照片无法加载,请核对!"));
    EXPECT_EQ(w->paths[1]->text(), pics_.filePath("a.png"));
    ui::pushFileAnswer(pics_.filePath("b.png"));
    QTest::mouseClick(w->frames[1], Qt::RightButton);
    EXPECT_EQ(w->paths[1]->text(), pics_.filePath("b.png"));
    // The replacement changes the path but keeps the serial, which ties the frame to visit L1 when
    // the change is stored.
    EXPECT_EQ(w->serials[1]->text(), "L1");
    // A frame given a picture without a visit is not written.
    ui::pushFileAnswer(pics_.filePath("a.png"));
    // This frame was never filled from a visit, so it has a picture but no serial to write to.
    QTest::mouseClick(w->frames[2], Qt::RightButton);
    QTest::mouseClick(w->bt_hz, Qt::LeftButton);
    EXPECT_EQ(photoOf("L1"), pics_.filePath("b.png"));
    EXPECT_EQ(photoOf("L2"), "");
    // Down from the three visits that chooseCourse() loaded.
    EXPECT_EQ(w->visitSet()->rowCount(), 1);
}

TEST_F(Photos, PreviewShowsTheFramesInOrderAndTogglesCaptions) {
    // Empty paths keep their places: the second and fourth pictures are filled, and nothing moves
    // up.
    Tfrm_photo p(frm_main->session(), {"", pics_.filePath("a.png"), "", pics_.filePath("b.png")});
    // isVisible() is true only when the window itself is shown, so the checks on toggling depend
    // on this.
    p.show();
    EXPECT_TRUE(p.pictures[0]->pixmap().isNull());
    EXPECT_FALSE(p.pictures[1]->pixmap().isNull());
    EXPECT_FALSE(p.pictures[3]->pixmap().isNull());
    EXPECT_EQ(p.findChild<QLabel*>("Label3")->text(), QStringLiteral("（照片三）"));
    // The caption tells the present state: 显示三 while the third picture is shown, 隐藏三 once it is
    // hidden. The toggle works although this picture has no path.
    EXPECT_EQ(p.toggles[2]->text(), QStringLiteral("显示三"));
    QTest::mouseClick(p.toggles[2], Qt::LeftButton);
    EXPECT_EQ(p.toggles[2]->text(), QStringLiteral("隐藏三"));
    EXPECT_FALSE(p.pictures[2]->isVisible());
    QTest::mouseClick(p.toggles[2], Qt::LeftButton);
    EXPECT_EQ(p.toggles[2]->text(), QStringLiteral("显示三"));
    EXPECT_TRUE(p.pictures[2]->isVisible());
    // A path that fails: reported, and the later pictures stay empty.
    Tfrm_photo q(frm_main->session(), {"/no/such.jpg", pics_.filePath("a.png"), "", ""});
    EXPECT_EQ(messages_.last(), QStringLiteral("照片无法加载,请核对!"));
    EXPECT_TRUE(q.pictures[1]->pixmap().isNull());
}

} // namespace
