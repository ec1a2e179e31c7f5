// Window "批发退货": takes goods back against a wholesale (kind 6) and re-issues what is left as
// "…新".
#pragma once
#include "stockroom/documents/return_window_ui.h"

class QComboBox;

// The wholesale return: the wholesale is chosen by its number, its lines are
// returned with a quantity and a return price each, and the save re-issues
// the remainder as the wholesale "<wholesale>新" (which moves no stock while
// the wholesale exists) and
// writes the return, in one unit of work.
class TFrmpreject : public stockroom::ReturnWindow {
    Q_OBJECT
public:
    explicit TFrmpreject(TDataFrm& data, QWidget* parent = nullptr);

protected:
    stockroom::ReturnSource lookup(db::Db& db, const QString& number) override;
    void showSource(const QVariantMap& header) override;
    stockroom::LineOutcome addLine(db::Db& db, const stockroom::LineNumber& number,
                                   const QVariantMap& sourceLine) override;
    void showTotals(const stockroom::ReturnTotals& t) override;
    void clearTotals() override;
    stockroom::DocumentSave save(db::Db& db) override;
    void opened() override;

private:
    QLineEdit *tttt, *t_pre_vou, *t_pre_kind, *t_pre_num, *t_pre_je, *t_pre_smoney, *t_pre_zkl;
    QComboBox *t_pre_way, *t_pre_per, *t_pre_storeper;
    QLineEdit* t_pre_examper;
};
