// The trainee record sheet "学生档案", drawn at fixed positions on any paint device.
#include "frontdesk/club/trainee_sheet.h"

#include "common/print/canvas.h"

namespace frontdesk::club {

// Draws the sheet from top to bottom on one canvas: the title, the ruled grid, the labels with the
// trainee's values, then the signatures. Positions are fixed numbers, so the grid loop and the
// text loop have to agree on the row height of 20 and the count of ten.
void drawTraineeSheet(QPaintDevice& dev, const QString& shopName, const Trainee& t) {
    print::Canvas c(dev, print::ticketLayout(kTraineeSheetWidth));
    c.setFont(QStringLiteral("黑体"), 15);
    c.setPenWidth(2);
    c.textCut(35, 20, shopName.trimmed() + QStringLiteral("美容美发学校"), kTraineeSheetWidth - 35);
    c.setFont(QStringLiteral("楷体"), 11);
    c.text(160, 40, QStringLiteral("学生档案"));
    c.line(160, 53, 260, 53);
    c.setFont(QStringLiteral("楷体"), 10);
    c.line(20, 60, 400, 60);
    // Pass i draws the lower rule of row i and its three upright pieces: for i = 1 from 60 to 80,
    // for i = 10 from 240 to 260.
    for (int i = 1; i <= 10; ++i) {
        c.line(20, 60 + 20 * i, 400, 60 + 20 * i);
        for (double x : {20.0, 130.0, 400.0})
            c.line(x, 40 + 20 * i, x, 60 + 20 * i);
    }
    // The order matters: the loop below treats index 3 as the entry date, and its bound of 10 must
    // match the number of entries.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("姓    名"), t.stdname},
        {QStringLiteral("性    别"), t.stdsex},
        {QStringLiteral("年    龄"), t.stdage},
        {QStringLiteral("入学日期"), t.stdtime.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("学习科目"), t.stdsubject},
        {QStringLiteral("现住地址"), t.stdaddress},
        {QStringLiteral("身份证号"), t.stdidentify},
        {QStringLiteral("电    话"), t.stdtelphone},
        {QStringLiteral("学    费"), t.stdmoney},
        {QStringLiteral("备    注"), t.stdmemotxt},
    };
    for (int k = 0; k < 10; ++k) {
        // Five units below the row's upper rule: 65 for the first row, 245 for the last.
        const double y = 65 + 20 * k;
        c.text(32, y, rows[k].first);
        // Cut at the table's right rule; the entry date is a figure.
        if (k == 3)
            c.figure(152, y, rows[k].second, 400 - 152 - 4);
        else
            c.textCut(152, y, rows[k].second.trimmed(), 400 - 152 - 4);
    }
    // Five units under the table's last rule at 260, giving a double line at the bottom.
    c.line(20, 265, 400, 265);
    // The signatures a line apart.
    c.textCut(20, 270, QStringLiteral("学校签字：") + t.stdxxqz.trimmed(), kTraineeSheetWidth - 20);
    c.textCut(20, 290, QStringLiteral("家长签字：") + t.stdjzqz.trimmed(), kTraineeSheetWidth - 20);
    c.end();
}

} // namespace frontdesk::club
