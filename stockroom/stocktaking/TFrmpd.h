// Window "库存盘点": takes a stock count, marks its lines and saves it.
#pragma once
#include "common/ui/close_rule.h"

#include "stockroom/documents/opening_guard.h"

#include "common/base/money.h"

class TDataFrm;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
namespace db {
class DataSet;
class DataSetModel;
} // namespace db

// The stocktaking entry "库存盘点": 新增盘点单 copies the stock into the lines
// of a new stocktaking, the counted quantities are corrected in the grid,
// 生成盘点单 marks and sums every line, 保存盘点单 writes the header. Closing
// an unsaved stocktaking asks before its lines are deleted.
class TFrmpd : public ui::RuledDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmpd(TDataFrm& data, QWidget* parent = nullptr);

    QToolButton* f = nullptr;        // 新增盘点单
    QToolButton* a = nullptr;        // 生成盘点单
    QToolButton* s = nullptr;        // 保存盘点单
    QToolButton* d = nullptr;        // 打印盘点单 (no action)
    QToolButton* tb_exit = nullptr;  // 退出
    QLineEdit* l_id = nullptr;       // 盘点编号, read-only
    QDateEdit* l_date = nullptr;     // 盘点日期
    QLineEdit* l_per = nullptr;      // 盘 点 人
    QLineEdit* l_examper = nullptr;  // 审 核 人
    QComboBox* ComboBox1 = nullptr;  // 选择仓库
    QPushButton* Button2 = nullptr;  // 确定 (warehouse filter)
    QLineEdit* goods_id = nullptr;   // 货品编号 filter
    QLineEdit* goods_code = nullptr; // 货品代号 filter
    QPushButton* Button1 = nullptr;  // 刷新
    QTableView* DBGrid1 = nullptr;

    enum class State { Idle, Counting, Computed };
    State state() const { return state_; }
    db::DataSet* lines() const { return lines_; }
    QString curkey() const { return curkey_; }

public Q_SLOTS:
    void FormShow();
    void fClick();
    void aClick();
    void sClick();
    void dClick();
    void Button2Click();
    void Button1Click();
    void goods_idChange();
    void goods_codeChange();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Unsaved counts: asked, and dropped on Yes.
    bool mayClose() override;

private:
    // The lines of the open stocktaking: the result grid, or the entry grid
    // with the filters given.
    void openLines(bool result, const QString& warehouse = {}, const QString& gid = {},
                   const QString& code = {});
    void setButtons();
    bool editable() const { return state_ == State::Counting; }
    bool storeCell(const QModelIndex& index, const QString& text);

    db::DataSet* lines_ = nullptr;
    db::DataSetModel* model_ = nullptr;
    State state_ = State::Idle;
    QString number_; // the open stocktaking (from 新增 until its save)
    Money amount_;   // the overall gain or loss of 生成
    QString curkey_;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
