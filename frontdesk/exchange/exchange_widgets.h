// A read-only table model over rows of text, for the exchange windows' grids.
#pragma once
#include <QAbstractTableModel>
#include <QStringList>

namespace exchange_ui {

// Rows of text under fixed titles; large lists stay cheap (no item per cell).
class RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(QStringList titles, QObject* parent = nullptr)
        : QAbstractTableModel(parent), titles_(std::move(titles)) {}
    void setRows(QList<QStringList> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<QStringList>& rows() const { return rows_; }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(titles_.size());
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return rows_[i.row()].value(i.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return o == Qt::Horizontal ? QVariant(titles_.value(s)) : QVariant(s + 1);
    }

private:
    QStringList titles_;
    QList<QStringList> rows_;
};

} // namespace exchange_ui
