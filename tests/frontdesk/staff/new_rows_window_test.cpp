// After 新增 the list windows show the new row at once, current, without 刷新.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_employee.h"
#include "frontdesk/staff/Tfrm_section.h"
#include "frontdesk/staff/Tfrm_servername.h"
#include "frontdesk/staff/Tfrm_unit.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Opens the window, adds one row through its panel and returns its grid.
using AddThrough = std::function<QTableView*(frontdesk::Session&, Tfrm_main*,
                                             std::unique_ptr<QWidget>&)>;

struct NewRowCase {
    const char* name;
    AddThrough add;
    const char* shown; // a value of the new row the grid must show
};

class NewRowShown : public FrontdeskTest, public testing::WithParamInterface<NewRowCase> {};

TEST_P(NewRowShown, InTheGridAndCurrent) {
    std::unique_ptr<QWidget> window;
    QTableView* grid = GetParam().add(frm_main->session(), frm_main, window);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), 1);
    const int row = grid->currentIndex().row();
    ASSERT_EQ(row, 0);
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(row, c).data().toString();
    EXPECT_TRUE(cells.contains(QString::fromUtf8(GetParam().shown)))
        << cells.join('|').toStdString();
}

template <class W>
W* opened(frontdesk::Session& s, Tfrm_main* main, std::unique_ptr<QWidget>& keep) {
    auto* w = new W(s, main);
    keep.reset(w);
    w->show();
    return w;
}

const NewRowCase kNewRows[] = {
    {"Employee",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_employee>(s, m, keep);
         w->empid->setText("E02");
         w->empname->setText(QStringLiteral("王芳"));
         w->basewages->setText("2500");
         w->sb_xz->click();
         return w->db_employee;
     },
     "王芳"},
    {"Department",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_section>(s, m, keep);
         w->secid->setText("01");
         w->name->setText(QStringLiteral("美容部"));
         w->secper->setText(QStringLiteral("张三"));
         w->SpeedButton5->click();
         return w->db_section;
     },
     "美容部"},
    {"Unit",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = opened<Tfrm_unit>(s, m, keep);
         w->unitname->setText(QStringLiteral("瓶"));
         w->SpeedButton1->click();
         return w->db_unit;
     },
     "瓶"},
    {"Service",
     [](frontdesk::Session& s, Tfrm_main* m, std::unique_ptr<QWidget>& keep) {
         auto* w = new Tfrm_servername(s, m);
         keep.reset(w);
         m->newserialno("fw", w->serverid);
         w->show();
         w->servername->setText(QStringLiteral("面部护理"));
         w->servercode->setText("mbhl");
         w->servershow->setCurrentText(QStringLiteral("美容"));
         w->servermoney->setText("128");
         w->SpeedButton5->click();
         return w->db_servername;
     },
     "面部护理"},
};

INSTANTIATE_TEST_SUITE_P(Windows, NewRowShown, testing::ValuesIn(kNewRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
