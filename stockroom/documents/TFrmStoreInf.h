// Window "库存信息" / "货品信息": the line picker of the stock document window.
#pragma once
#include <functional>

#include "common/ui/close_rule.h"
#include "stockroom/documents/opening_guard.h"
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

class TDataFrm;
class QAbstractItemModel;
namespace db {
class DataSet;
class DataSetModel;
} // namespace db
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The line picker: a strip along the bottom of the screen listing the goods
// catalogue (kinds 1, 3, 9) or the current stock (the other kinds), with a
// tree of kinds and names and three search fields. A double click writes the
// row as a new line of the document being entered (DataFrm->curvouid).
class TFrmStoreInf : public ui::RuledDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmStoreInf(TDataFrm& data, QWidget* parent = nullptr);

    bool catalogueMode() const { return catalogue_; }
    // Asked before a picked line is written; false keeps the line unwritten
    // (the entry window reserves the document's number there).
    void setBeforePick(std::function<bool()> f) { beforePick_ = std::move(f); }
    // The rows of the list read so far (column names in lower case).
    const QList<QVariantMap>& rows() const;

Q_SIGNALS:
    // A line was stored: the entry window re-reads its lines.
    void linePicked();

public Q_SLOTS:
    void SpeedButton1Click(); // 关闭
    void SpeedButton2Click(); // 刷新
    void SpeedButton3Click(); // 货品信息
    void DBGrid1DblClick();
    void TreeView1Click(QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Every road out: a cost price still open in its cell goes to its row,
    // then the rows go.
    bool mayClose() override;

private:
    void build();
    // Lists the rows of the source under the given condition and order.
    void list(const QString& where, const db::Params& params, const QString& orderBy);
    // The stock mode's list: the statement read in batches.
    void listStock(const QString& sql, const db::Params& params);
    void showModel(QAbstractItemModel* m);
    // The names under a kind's node, read when it is first opened.
    void fillKind(QTreeWidgetItem* top);
    void filterBy(const QString& column, const QString& text);
    void onItemChanged(QStandardItem* item);
    QString col(const QString& name) const; // store_x or goods_x by mode

    bool catalogue_ = false;
    bool filling_ = false;
    std::function<bool()> beforePick_;
    QLineEdit* T_id = nullptr;
    QLineEdit* T_code = nullptr;
    QLineEdit* t_name = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
    QList<QVariantMap> rows_; // catalogue mode
    db::DataSet* store_ = nullptr;
    mutable QList<QVariantMap> storeRows_; // the stock rows read, as rows() gives them
    mutable bool storeRowsStale_ = true;
    db::DataSetModel* storeModel_ = nullptr;
    QStringList columns_;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
