// A pick list under a field of the card windows: typing reloads it, Up and Down move, Enter or a
// click takes the row.
#pragma once
#include <QObject>

#include <functional>

class QLineEdit;
class QTableView;
namespace db {
class DataSet;
}

namespace cards {

// A pick list under a field, dropped down over the fields below it (the
// window adds the grid to no layout, so it moves no field as it opens and
// closes): each edit of the field calls reload with its
// trimmed text (an empty text hides the list; reload returns false when it
// failed) and shows the list when it holds rows. While it shows, Up and Down
// move its current row and Enter (or a click on a cell) calls take and hides
// it; Enter while it is hidden calls hiddenEnter when one is given.
class PickList : public QObject {
public:
    PickList(QLineEdit* field, QTableView* grid, db::DataSet* ds,
             std::function<bool(const QString&)> reload, std::function<void()> take,
             std::function<void()> hiddenEnter = {});
    void hide();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void edited();
    void takeCurrent();

    QLineEdit* field_;
    QTableView* grid_;
    db::DataSet* ds_;
    std::function<bool(const QString&)> reload_;
    std::function<void()> take_, hiddenEnter_;
};

} // namespace cards
