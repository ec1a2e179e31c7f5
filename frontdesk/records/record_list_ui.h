// The frame of the four record lists: the list's own record set over
// view_clearskin, its grid and the commands every kind shares.
#pragma once
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <utility>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_slots.h"

class QPushButton;
class QTableView;
class QGroupBox;
class QLabel;
class QVBoxLayout;
namespace db {
class DataSet;
}

namespace records {

// A record list of one kind: on top, not modal. It keeps its rows in a data
// set of its own (the fields and writer of the record-list set), which the
// dialogs it opens read and reload, so a stop or delete here never hits a
// record another list loaded.
class RecordList : public QWidget {
    Q_OBJECT
public:
    RecordList(frontdesk::Session& s, const QString& kind, QWidget* parent);
    db::DataSet* recordSet() const { return jfda_; }
    const QString& kind() const { return kind_; }
    QTableView* DBGrid1 = nullptr;
    QPushButton* button(const char* name) const;

public Q_SLOTS:
    // The operator's own records (the main window's own-records commands):
    // the list's first load, then the operator's rows.
    void showOwnRecords(const QString& empno);
    void sb_sxClick(); // 刷新
    void sb_qyClick(); // 启用
    void sb_tyClick(); // 停用
    void sb_scClick(); // 删除
    virtual void DBGrid1DblClick() = 0;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    // The command column, in the order given: each command by its name
    // (sb_xz 新增, sb_sx 刷新, sb_qy 启用, sb_ty 停用, sb_jc 计次, sb_cx 查询,
    // sb_sc 删除, sb_xg 修改, sb_gb 关闭, sb_hq 后期, sb_gz 跟踪, sb_rq 日期修改)
    // with its action; refresh, enable, stop, delete and close need none.
    void addCommands(const QList<std::pair<const char*, std::function<void()>>>& commands);
    // True when the list has a current record.
    bool hasRecord() const;
    // Opens the record edit window on the current record with this kind's slots.
    void openRecordEdit();
    void openRecordDate();
    void openRecordQuery(const QString& title);
    void setValid(bool valid);
    // The heading above the list and the title of the frame around its grid.
    void setHeading(const QString& heading, const QString& frame);

    frontdesk::Session& session_;
    QString kind_;
    db::DataSet* jfda_ = nullptr;
    bool loaded_ = false;
    bool sized_ = false;                       // the first showing has sized the window
    static constexpr int kOpeningHeight = 600; // a page of records (the screen fits the rest)

private:
    QVBoxLayout* buttons_ = nullptr;
    QLabel* heading_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QHash<QString, QPushButton*> byName_;
};

} // namespace records
