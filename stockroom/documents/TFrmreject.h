// Window "采购退货": returns goods against an approved purchase order (kind 2) and re-issues what
// is left as "…新".
#pragma once
#include "stockroom/documents/return_window_ui.h"

class QComboBox;

// The purchase return: the order is chosen by its number, its lines are
// returned with a quantity each, and the save re-issues the remainder as the
// approved order "<order>新" and writes the return, in one unit of work.
class TFrmreject : public stockroom::ReturnWindow {
    Q_OBJECT
public:
    explicit TFrmreject(TDataFrm& data, QWidget* parent = nullptr);

protected:
    stockroom::ReturnSource lookup(db::Db& db, const QString& number) override;
    void showSource(const QVariantMap& header) override;
    stockroom::LineOutcome addLine(db::Db& db, const stockroom::LineNumber& number,
                                   const QVariantMap& sourceLine) override;
    void showTotals(const stockroom::ReturnTotals& t) override;
    void clearTotals() override;
    stockroom::DocumentSave save(db::Db& db) override;

private:
    QLineEdit *t_re_vou, *t_re_kind, *t_re_num, *t_re_je;
    QComboBox *t_re_per, *t_re_examper, *t_re_storeper;
};
