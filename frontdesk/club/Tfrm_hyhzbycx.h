// Windows "会员体验查询" and "会员获知本院查询": members who joined in a period by how they learned
// of the salon, printed.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}
namespace print {
struct Grid;
}

namespace ui {
class ReportResult;
}

// The two source queries share their window; `trial` picks the bill items
// (会员体验查询) or the members themselves (会员获知本院查询).
class SourceQueryWindow : public QDialog {
    Q_OBJECT
protected:
    frontdesk::Session& session_;

public:
    SourceQueryWindow(frontdesk::Session& session, bool trial, QWidget* parent);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QComboBox* ComboBox1;     // 如何获知本院：
    QLineEdit *Edit1, *Edit2; // 人数, 总人数
    club_ui::RowList* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 查询, 关闭, 打印

    // The printout of the list as shown: the heading, the period and the
    // count over the columns, "第 n 页" on each page.
    print::Grid report() const;

public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool trial_;
    QString heading_;
    ui::ReportResult* reportResult_ = nullptr;
};

class Tfrm_hyhzbycx : public SourceQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_hyhzbycx(frontdesk::Session& session, QWidget* parent = nullptr)
        : SourceQueryWindow(session, true, parent) {}
};

class Tfrm_hyhzbycxkind : public SourceQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_hyhzbycxkind(frontdesk::Session& session, QWidget* parent = nullptr)
        : SourceQueryWindow(session, false, parent) {}
};
