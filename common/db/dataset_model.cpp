// The table model a grid shows a data set through: its columns and labels, its rows fetched in
// batches as the grid scrolls, each value as its column's display shows it.
#include "common/db/dataset.h"

namespace db {

// Serves a data set to Qt views without copying its rows: data() asks the set for a value at each
// call, and the model itself holds just the column list and the display functions. The set's
// paired signals become the begin and end calls Qt requires around a change, so the first of a
// pair must come before the rows change and the second after. Columns are rebuilt on each reset
// until setColumns() supplies a list.
DataSetModel::DataSetModel(DataSet* ds, QObject* parent)
    : QAbstractTableModel(parent ? parent : ds), ds_(ds) {
    rebuild();
    connect(ds, &DataSet::reset, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
    connect(ds, &DataSet::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(ds, &DataSet::rowInserted, this, [this] { endInsertRows(); });
    connect(ds, &DataSet::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(ds, &DataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(ds, &DataSet::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(ds, &DataSet::rowsAppended, this, [this] { endInsertRows(); });
    // A set that goes first leaves its grid empty.
    connect(ds, &QObject::destroyed, this, [this] {
        // QObject emits destroyed from its own destructor, when the DataSet part is already gone,
        // so this clears the columns without calling the set.
        beginResetModel();
        cols_.clear();
        endResetModel();
    });
    connect(ds, &DataSet::rowChanged, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

void DataSetModel::rebuild() {
    // Columns given through setColumns() survive a reset of the set.
    if (own_ || !ds_)
        return;
    cols_.clear();
    QStringList names = ds_->hasFixedFields() ? QStringList() : ds_->columnNames();
    if (ds_->hasFixedFields())
        for (const Field& f : ds_->fields())
            names << f.name;
    for (const QString& n : names) {
        if (ds_->hiddenFields().contains(n, Qt::CaseInsensitive))
            continue;
        cols_.append({n, ds_->label(n)});
    }
}

void DataSetModel::setColumns(const QList<Field>& columns) {
    beginResetModel();
    own_ = true;
    cols_ = columns;
    endResetModel();
}

// The key is lowercased here and again in data(), so "Qty" and "QTY" share one function and a
// later call replaces the earlier.
void DataSetModel::setDisplay(const QString& column, std::function<QString(const QVariant&)> f) {
    display_.insert(column.toLower(), std::move(f));
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !ds_ ? 0 : ds_->rowCount();
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && ds_ && ds_->canFetchMore();
}

// No insert is announced here: the constructor's connections to rowsAboutToBeAppended and
// rowsAppended do that.
void DataSetModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid() && ds_)
        ds_->tryFetchMore();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !ds_ ? 0 : int(cols_.size());
}

QString DataSetModel::columnName(int section) const {
    return section >= 0 && section < cols_.size() ? cols_[section].name : QString();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!ds_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QString& name = cols_[index.column()].name;
    QVariant v = ds_->value(index.row(), name);
    auto it = display_.find(name.toLower());
    // A display function gets the raw value, null included, and its result bypasses displayText().
    if (it != display_.end())
        return (*it)(v);
    return displayText(v);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Sections count from 0, so the first row is headed 1.
    if (o == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= cols_.size())
        return {};
    return cols_[section].label.isEmpty() ? cols_[section].name : cols_[section].label;
}

} // namespace db
