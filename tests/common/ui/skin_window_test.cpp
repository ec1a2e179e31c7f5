// The skin's list colours: in every kind of list the highlighted row is
// drawn in the selection colour with text that stands out from it.
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <functional>
#include <memory>

#include "common/ui/skin.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

// Draws several kinds of list under the application's skin and judges the highlighted row by its
// pixels. Each list kind opens three rows with the second highlighted and hands back its view; the
// row is then reduced to a background and a text colour, which are compared with this selection
// colour and with each other. The skin applies to the whole application, so the fixture puts the
// earlier font and palette back after each test.
const QColor kSelection(0xea, 0xb3, 0x8e);

struct RowColours {
    QColor background; // the commonest colour of the row
    QColor text;       // the colour farthest from it
};

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Relies on the background covering more pixels of the row than any single text colour does.
RowColours coloursOf(QAbstractItemView* v, const QModelIndex& idx) {
    const QImage img = v->viewport()->grab().toImage();
    const QRect r = v->visualRect(idx).intersected(img.rect());
    QHash<QRgb, int> seen;
    // QRect's bottom and right are inclusive, so these bounds leave out the outermost pixels on
    // every side, where a grid line or frame would be counted.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x)
            ++seen[img.pixel(x, y)];
    QRgb bg = 0;
    int most = -1;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            bg = it.key();
        }
    // Starting from the background means a row of one colour returns the same colour twice, a
    // distance of 0, which fails the contrast check.
    QColor text = QColor(bg);
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (distance(QColor(it.key()), QColor(bg)) > distance(text, QColor(bg)))
            text = QColor(it.key());
    return {QColor(bg), text};
}

class SkinTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Saved before the skin is applied; afterwards the skin's own font and palette could be
        // what gets restored.
        font_ = qApp->font();
        palette_ = qApp->palette();
        ui::applySkin(*qApp);
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        qApp->setFont(font_);
        qApp->setPalette(palette_);
        UiTest::TearDown();
    }
    QFont font_;
    QPalette palette_;
};

struct ListKind {
    const char* name;
    // Shows a list of three rows with the second highlighted; returns its view.
    std::function<QAbstractItemView*(std::unique_ptr<QWidget>& keep)> show;
};

QStandardItemModel* threeRows(QObject* parent) {
    auto* m = new QStandardItemModel(parent);
    for (const char* t : {"现金", "刷卡支付款", "转账"})
        m->appendRow(new QStandardItem(QString::fromUtf8(t)));
    return m;
}

// The caller's keep owns the view from the start and the view owns its model, so the returned
// pointer is valid only as long as keep holds the widget.
template <class View> QAbstractItemView* plainView(std::unique_ptr<QWidget>& keep) {
    auto* v = new View;
    keep.reset(v);
    v->setModel(threeRows(v));
    v->resize(300, 120);
    v->show();
    // Both calls are needed: the test finds the row through currentIndex(), and the selection is
    // what gets highlighted.
    v->setCurrentIndex(v->model()->index(1, 0));
    v->selectionModel()->select(v->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    return v;
}

class ListColours : public SkinTest, public testing::WithParamInterface<ListKind> {};

TEST_P(ListColours, HighlightedRowReadable) {
    std::unique_ptr<QWidget> keep;
    QAbstractItemView* v = GetParam().show(keep);
    ASSERT_NE(v, nullptr);
    const RowColours c = coloursOf(v, v->currentIndex());
    EXPECT_LE(distance(c.background, kSelection), 30) << c.background.name().toStdString();
    // The text stands out from the highlight: no white on white, no black box.
    EXPECT_GE(distance(c.text, c.background), 200)
        << c.text.name().toStdString() << " on " << c.background.name().toStdString();
    // Distance alone does not tell light text from dark: white lies 21 + 76 + 113 = 210 from the
    // selection colour and would pass the limit of 200. This check rejects it.
    EXPECT_LT(c.text.lightness(), c.background.lightness());
}

const ListKind kLists[] = {
    {"ComboBoxPopup",
     [](std::unique_ptr<QWidget>& keep) -> QAbstractItemView* {
         auto* box = new QComboBox;
         keep.reset(box);
         box->setModel(threeRows(box));
         box->resize(200, 26);
         box->show();
         box->setCurrentIndex(1);
         box->showPopup();
         box->view()->setCurrentIndex(box->model()->index(1, 0));
         // The view belongs to the combo box, so keep holds the box and not the view.
         return box->view();
     }},
    {"EditableComboBoxPopup",
     [](std::unique_ptr<QWidget>& keep) -> QAbstractItemView* {
         auto* box = new QComboBox;
         keep.reset(box);
         box->setEditable(true);
         box->setModel(threeRows(box));
         box->resize(200, 26);
         box->show();
         box->setCurrentIndex(1);
         box->showPopup();
         box->view()->setCurrentIndex(box->model()->index(1, 0));
         return box->view();
     }},
    {"ListView", plainView<QListView>},
    {"TableView",
     [](std::unique_ptr<QWidget>& keep) -> QAbstractItemView* {
         auto* v = static_cast<QTableView*>(plainView<QTableView>(keep));
         v->setSelectionBehavior(QAbstractItemView::SelectRows);
         // plainView selected a single index before row selection was switched on, so the
         // selection is made again for the whole row.
         v->selectionModel()->select(v->model()->index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
         return v;
     }},
    {"TreeView", plainView<QTreeView>},
};

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ListColours, testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
