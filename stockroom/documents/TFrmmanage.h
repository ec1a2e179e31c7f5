// Document management (no caption): the headers of the current kind's documents, to add, delete and
// find by party.
#pragma once
#include <QDialog>
#include <QString>

class TDataFrm;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class DataSet;
}

// One window for every document kind (DataFrm->curkind as the command set
// it): the header list (刷新), the entry window of the kind (添加), the
// delete of a document with the refusals of documents others rely on
// (删除), and the navigation tree of parties and their documents (导航).
class TFrmmanage : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmmanage(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* manage_ado = nullptr; // the list
    QToolButton* tb_add = nullptr;     // 添    加
    QToolButton* tb_modify = nullptr;  // 修    改 (neither visible nor enabled)
    QToolButton* tb_delete = nullptr;  //   删    除
    QToolButton* tb_refresh = nullptr; // 刷    新
    QToolButton* tb_nav = nullptr;     // 导    航
    QToolButton* tb_exit = nullptr;    // 退    出
    QWidget* Panel1 = nullptr;         // the navigation panel
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QString listsql, curkey, navtable, navpartycol, navidcol;
    // The image a tree node shows: 20 a party, 30 a document.
    static constexpr int kImageParty = 20;
    static constexpr int kImageDocument = 30;
    static constexpr int kImageRole = Qt::UserRole + 1;
    // The entry window 添加 opens for a kind.
    static QString entryWindow(int kind);
    // The progress bar of the running 刷新 (nullptr otherwise).
    QProgressBar* progress() const { return progress_; }

public Q_SLOTS:
    void tb_addClick();
    void tb_deleteClick();
    void tb_refreshClick();
    void tb_navClick();
    void tb_exitClick();
    void TreeView1Change(QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool openList(const QString& where, const QString& value);
    void setColumnWidths();
    QProgressBar* progress_ = nullptr;
};
