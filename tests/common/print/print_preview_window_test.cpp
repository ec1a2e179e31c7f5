// Tests of the print preview's window: its print button in sight at the size it opens with.
#include <QApplication>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <functional>

#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "common/ui/skin.h"
#include "common/ui/translations.h"
#include "support/geometry.h"
#include "support/pdf_text.h"
#include "support/ui_env.h"

namespace {

// As the programs show it: Qt's own texts in Chinese, and the skin, whose
// padded tool buttons make the bar wider than Qt's default window.
class Preview : public testing_support::UiTest {
protected:
    void SetUp() override {
        testing_support::UiTest::SetUp();
        font_ = qApp->font();
        ui::installQtChinese(*qApp);
        ui::applySkin(*qApp);
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        qApp->setFont(font_);
        testing_support::UiTest::TearDown();
    }
    QFont font_;
};

// Opened as the printouts open it, from a window: a list printout with its
// window as parent, a receipt with no printer set up in the preview over the
// active window. The print button is shown, inside the window, and is the
// first thing on the tool bar; on a screen with the room (1366 × 768) the
// whole tool bar shows; the window fits the screen and is tall enough to
// show a page.
TEST_F(Preview, ThePrintButtonIsInSightAtTheOpeningSize) {
    print::Grid g;
    g.titleLines = {QStringLiteral("会员信息")};
    g.headers = {QStringLiteral("会员编号"), QStringLiteral("会员姓名")};
    g.rows = {{"M1", QStringLiteral("张三")}};
    QMainWindow owner;
    owner.resize(1000, 650);
    owner.show();
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"list printout", [&] { print::previewGrid(g, &owner); }},
        {"receipt without a printer",
         [&] {
             print::DefaultPrinter none([] { return false; });
             none.print(
                 QStringLiteral("消费单"), [&](QPaintDevice& d) { print::drawGrid(d, g); },
                 nullptr);
         }},
    };
    for (const Case& c : cases) {
        QApplication::processEvents();
        QApplication::setActiveWindow(&owner);
        ASSERT_EQ(QApplication::activeWindow(), &owner) << c.what;
        bool reached = false;
        ui::pushDialogScript([&](QDialog& d) {
            reached = true;
            EXPECT_EQ(d.parentWidget(), &owner) << c.what;
            EXPECT_EQ(testing_support::previewHindrances(&d), QStringList()) << c.what;
            d.reject();
        });
        c.open();
        EXPECT_TRUE(reached) << c.what;
    }
}

// A list opens upright when its columns fit A4 so, on its side when they do
// not, and on its side whenever its window asks for it.
TEST_F(Preview, AListOpensInTheOrientationThatHoldsItsColumns) {
    print::Grid narrow;
    narrow.headers = {QStringLiteral("会员编号"), QStringLiteral("会员姓名")};
    narrow.rows = {{"M1", QStringLiteral("张三")}};
    print::Grid wide = narrow;
    wide.headers << QStringLiteral("地址") << QStringLiteral("备注");
    wide.rows[0] << QString(30, QChar(0x8def)) << QString(30, QChar(0x6ce8));
    print::Grid asked = narrow;
    asked.landscape = true;
    const struct {
        const char* what;
        const print::Grid& grid;
        bool landscape;
    } cases[] = {{"fits upright", narrow, false}, {"too wide", wide, true}, {"asked", asked, true}};
    for (const auto& c : cases) {
        bool landscape = !c.landscape;
        ui::pushDialogScript([&](QDialog& d) {
            auto* p = dynamic_cast<print::PreviewDialog*>(&d);
            ASSERT_TRUE(p) << c.what;
            landscape = p->landscape();
            EXPECT_EQ(p->printer()->pageLayout().orientation() == QPageLayout::Landscape,
                      c.landscape)
                << c.what;
            d.reject();
        });
        print::previewGrid(c.grid, nullptr);
        EXPECT_EQ(landscape, c.landscape) << c.what;
    }
}

// Printed from the preview to a PDF file (the print dialog's choice of a
// file), the file's text is what the page shows: the codes with their digits,
// the names with the characters drawn, not the radicals sharing their glyphs.
TEST_F(Preview, APdfFileCarriesTheTextThePageShows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    print::Grid g;
    g.titleLines = {QStringLiteral("库存货品浏览")};
    g.headers = {QStringLiteral("货品编号"), QStringLiteral("货品名称")};
    g.rows = {{QStringLiteral("G00009"), QStringLiteral("面部护理")},
              {QStringLiteral("C001"), QStringLiteral("金卡 首页")}};
    bool printed = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        auto* preview = p->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(preview);
        // What the print dialog leaves when a file is chosen: the preview prints on.
        p->printer()->setOutputFormat(QPrinter::PdfFormat);
        p->printer()->setOutputFileName(file);
        preview->print();
        printed = true;
        d.reject();
    });
    print::previewGrid(g, nullptr);
    ASSERT_TRUE(printed);
    QString error;
    const QString text = testing_support::pdfTextWithoutSpaces(file, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char* s : {"库存货品浏览", "G00009", "面部护理", "C001", "金卡首页", "第1页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
}

} // namespace
