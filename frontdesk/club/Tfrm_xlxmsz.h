// Windows "训练项目设置" (training items) and "训练计划" (members' training plans).
#pragma once
#include <QDialog>

#include <memory>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
struct MemberPart;
} // namespace club_ui

class Tfrm_xlxmsz : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_xlxmsz(frontdesk::Session& session, QWidget* parent = nullptr);
    // bh, mc, xldm, lxts, cxsj, nd, sd, jl, hm, zl, zs, cs
    QList<QLineEdit*> fields;
    club_ui::RowList* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 新增, 删除, 关闭
public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void reload();

protected:
    void showEvent(QShowEvent* e) override;
};

class Tfrm_xljh : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_xljh(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_xljh() override;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // member part
    QLineEdit *bh, *xldm, *mc;
    QList<QLineEdit*> loads; // lxts .. cs, filled
    QDateEdit *zjhsj, *xlkssj, *jssj;
    club_ui::RowList *DBGrid1, *DBGrid2, *DBGrid3; // cards, items, plans
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;      // 新 增, 关 闭, 删除计划
public Q_SLOTS:
    void Edit1Change();
    void Edit2Change();
    void Edit1KeyPress();
    void itemChange();
    void itemKeyPress();
    void BitBtn1Click();
    void BitBtn3Click();

private:
    std::unique_ptr<club_ui::MemberPart> member_;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
