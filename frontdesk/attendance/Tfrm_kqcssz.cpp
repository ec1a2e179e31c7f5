// Window "考勤参数设置": the shift times, tolerances and fines of attendance.
#include "frontdesk/attendance/Tfrm_kqcssz.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_params.h"

using namespace frontdesk::attendance;

// The attendance settings are edited as eight shift times and seven whole numbers. Each show loads
// the stored row into the controls through loadParams; 确定 gathers them again, has parseNumbers
// check the numbers, and hands the result to saveParams. Loading and saving both rely on position,
// so the order of the time pickers and of Edit1 to Edit7 must stay the same in FormShow and
// SpeedButton1Click, or values would land in the wrong setting.
Tfrm_kqcssz::Tfrm_kqcssz(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_kqcssz");
    setWindowTitle(QStringLiteral("考勤参数设置"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* v = new QVBoxLayout(this);
    auto* shifts = new QGridLayout;
    // Builds one shift's box and stores the two new pickers in the members passed by reference.
    // The index also gives the place in a grid two wide: index 2 goes to row 1, column 0.
    auto shift = [&](int i, const QString& caption, const char* start, const char* end,
                     QTimeEdit*& s, QTimeEdit*& e) {
        auto* box = new QGroupBox(caption, this);
        auto* f = new QFormLayout(box);
        s = attendance_ui::timePicker(box, start);
        e = attendance_ui::timePicker(box, end);
        f->addRow(QStringLiteral("上班时间："), s);
        f->addRow(QStringLiteral("下班时间："), e);
        shifts->addWidget(box, i / 2, i % 2);
    };
    shift(0, QStringLiteral("一班"), "dtp_zsbsj", "dtp_zxbsj", dtp_zsbsj, dtp_zxbsj);
    shift(1, QStringLiteral("二班"), "DateTimePicker1", "DateTimePicker2", DateTimePicker1,
          DateTimePicker2);
    shift(2, QStringLiteral("三班"), "dtp_wsbsj", "dtp_wxbsj", dtp_wsbsj, dtp_wxbsj);
    shift(3, QStringLiteral("四班"), "DateTimePicker3", "DateTimePicker4", DateTimePicker3,
          DateTimePicker4);
    v->addLayout(shifts);
    auto* rules = new QGridLayout;
    // Builds one rule's box: a tolerance line above a fine line. With a null name there is no
    // tolerance, tol is left alone, and the text in before labels the fine instead.
    auto box = [&](int row, const QString& caption, const QString& before, const QString& unit,
                   const char* name, const char* fineName, const QString& fineUnit, QLineEdit*& tol,
                   QLineEdit*& fine) {
        auto* b = new QGroupBox(caption, this);
        auto* g = new QGridLayout(b);
        if (name) {
            tol = attendance_ui::edit(b, name);
            g->addWidget(new QLabel(before, b), 0, 0);
            g->addWidget(tol, 0, 1);
            g->addWidget(new QLabel(unit, b), 0, 2);
        }
        fine = attendance_ui::edit(b, fineName);
        g->addWidget(new QLabel(name ? QStringLiteral("罚款金额：") : before, b), 1, 0);
        g->addWidget(fine, 1, 1);
        g->addWidget(new QLabel(fineUnit, b), 1, 2);
        rules->addWidget(b, row, 0);
    };
    // Leave has no tolerance box, but the reference parameter still needs a pointer to bind to;
    // this one stays null.
    QLineEdit* none = nullptr;
    box(0, QStringLiteral("迟到"), QStringLiteral("比上班时间迟"), QStringLiteral("分钟"), "Edit1",
        "Edit4", QStringLiteral("元/次"), Edit1, Edit4);
    box(1, QStringLiteral("早退"), QStringLiteral("比下班时间早"), QStringLiteral("分钟"), "Edit2",
        "Edit5", QStringLiteral("元/次"), Edit2, Edit5);
    box(2, QStringLiteral("旷工"), QStringLiteral("离岗时间超过"), QStringLiteral("小时"), "Edit3",
        "Edit6", QStringLiteral("元/天"), Edit3, Edit6);
    box(3, QStringLiteral("请假"), QStringLiteral("罚 款  金 额"), {}, nullptr, "Edit7",
        QStringLiteral("元/天"), none, Edit7);
    v->addLayout(rules);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    v->addLayout(bar);
    // Each tolerance is followed by its fine.
    const QList<QLineEdit*> order{Edit1, Edit4, Edit2, Edit5, Edit3, Edit6, Edit7};
    // Enter moves the focus along the list, Edit1 to Edit4 to Edit2 and so on. The loop stops one
    // short because Edit7 has no successor.
    for (int i = 0; i + 1 < order.size(); ++i)
        connect(order[i], &QLineEdit::returnPressed, order[i + 1], qOverload<>(&QWidget::setFocus));
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_kqcssz::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_kqcssz::SpeedButton2Click);
}

void Tfrm_kqcssz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Every show loads the stored values again, replacing anything typed but not saved.
    FormShow();
}

void Tfrm_kqcssz::FormShow() {
    // This is the numbering order, which differs from the order Enter follows; the array n below
    // must match it.
    const QList<QLineEdit*> boxes{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    try {
        const std::optional<KqParams> p = loadParams(session_.db());
        if (!p) {
            // With no stored row the numbers start at 0 and the time pickers keep the times they
            // have.
            for (QLineEdit* b : boxes)
                b->setText(QStringLiteral("0"));
        } else {
            const QList<QTimeEdit*> t{dtp_zsbsj, dtp_zxbsj, DateTimePicker1, DateTimePicker2,
                                      dtp_wsbsj, dtp_wxbsj, DateTimePicker3, DateTimePicker4};
            // Start and end alternate in t, so shift s uses places 2s and 2s + 1: for s = 2 these
            // are 4 and 5, dtp_wsbsj and dtp_wxbsj.
            for (int s = 0; s < 4; ++s) {
                t[2 * s]->setTime(p->shifts[s].start);
                t[2 * s + 1]->setTime(p->shifts[s].end);
            }
            // The three tolerances come first, then the fines: cd at place 0 fills Edit1, and its
            // fine cdkq at place 3 fills Edit4.
            const int n[7] = {p->cd, p->zt, p->qq, p->cdkq, p->ztkq, p->qqkq, p->qj};
            for (int i = 0; i < 7; ++i)
                boxes[i]->setText(QString::number(n[i]));
        }
    } catch (const std::exception& e) {
        // A failed read leaves the controls as they were.
        ui::showDbError(e, this);
    }
    Edit1->setFocus();
}

void Tfrm_kqcssz::SpeedButton1Click() {
    std::array<Shift, 4> shifts;
    shifts[0] = {dtp_zsbsj->time(), dtp_zxbsj->time()};
    shifts[1] = {DateTimePicker1->time(), DateTimePicker2->time()};
    shifts[2] = {dtp_wsbsj->time(), dtp_wxbsj->time()};
    shifts[3] = {DateTimePicker3->time(), DateTimePicker4->time()};
    // One unusable number refuses the whole set: nothing is saved and the entries stay for
    // correction.
    const std::optional<KqParams> p =
        parseNumbers({Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text(),
                      Edit6->text(), Edit7->text()},
                     shifts);
    if (!p) {
        ui::Messages::info(QString(), QStringLiteral("对不起，有非法的输入！"), this);
        return;
    }
    try {
        // A failed save is told by the fixed text alone, and the return keeps the success box from
        // following it. The window stays open either way, so the operator can press 确定 again.
        saveParams(session_.db(), *p);
    } catch (const std::exception&) {
        ui::Messages::info(QString(), QStringLiteral("设置失败！"), this);
        return;
    }
    ui::Messages::info(QString(), QStringLiteral("设置成功！"), this);
}

void Tfrm_kqcssz::SpeedButton2Click() {
    // Closing also deletes the window, and unsaved entries go with it without a question.
    close();
}
