// Window "美容护肤疗程效果对比分析": compares up to four visit photos of chosen courses.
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

// 美容护肤疗程效果对比分析: courses chosen through the course query go into
// the window's own course set; a course's visits into its own visit set. A
// frame takes the current visit of that grid; right-click puts another
// picture into a frame; "换 照" stores the frames' pictures as their visits'
// photos in one transaction.
class Tfrm_mrhflcxgdbfx : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_mrhflcxgdbfx(frontdesk::Session& session, QWidget* parent = nullptr);
    db::DataSet* courseSet() const { return courses_; }
    db::DataSet* visitSet() const { return visits_; }

    QList<QLabel*> frames;     // Image1 .. Image4
    QList<QLineEdit*> serials; // edt_lsh1 .. edt_lsh4
    QList<QLineEdit*> paths;   // edt_zpwz1 .. edt_zpwz4
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    QPushButton *bt_cx = nullptr, *bt_zp = nullptr, *bt_yl = nullptr, *bt_hz = nullptr,
                *bt_gb = nullptr;

public Q_SLOTS:
    void bt_cxClick(); // 查 询
    void bt_zpClick(); // 照 片
    void bt_ylClick(); // 预 览
    void bt_hzClick(); // 换 照
    void DBGrid1CellClick();
    void frameClick(int n);
    void frameRightClick(int n);
    void pathClick(int n);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    db::DataSet *courses_ = nullptr, *visits_ = nullptr;
    QList<qint64> visitIds_; // the visit each frame was filled from (0: none)
    QList<bool> loaded_;     // the frame holds a picture that loaded
};
