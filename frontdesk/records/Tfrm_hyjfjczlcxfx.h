// Window "会员肌肤检测治疗查询分析": the skin check board with five photo frames.
#pragma once
#include <QList>
#include <QWidget>

#include "frontdesk/app/session.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 会员肌肤检测治疗查询分析: five photo frames that take pictures by right-click
// and a grid over a visit set of its own; it neither queries nor changes the
// database ("换照" has no effect).
class Tfrm_hyjfjczlcxfx : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hyjfjczlcxfx(frontdesk::Session& session, QWidget* parent = nullptr);

    QList<QLabel*> frames;     // Image1 .. Image5
    QList<QLineEdit*> serials; // edt_hlbh1 .. edt_hlbh5
    QList<QLineEdit*> paths;   // edt_zpwz1 .. edt_zpwz5
    QTableView* DBGrid1 = nullptr;
    QPushButton *bt_cx = nullptr, *bt_zp = nullptr, *bt_hz = nullptr, *bt_gb = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    db::DataSet* visits_ = nullptr;
};
