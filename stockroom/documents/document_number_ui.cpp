// The number of the document an entry window has in progress: shown from its kind's counter, taken
// with the document's first line.
#include "stockroom/documents/document_number_ui.h"

#include "common/ui/db_error.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

DocumentNumber::DocumentNumber(TDataFrm& data, QWidget* window, int kind,
                               std::function<void(const QString&)> shownTo)
    : data_(data), window_(window), kind_(kind), shownTo_(std::move(shownTo)) {}

db::Db& DocumentNumber::db() const {
    return data_.ADOConnection1();
}

void DocumentNumber::setShown(const QString& number) {
    shown_ = number;
    data_.curvouid = number;
    if (shownTo_)
        shownTo_(number);
}

const QString& DocumentNumber::show() {
    QString shown;
    try {
        shown = shownDocumentNumber(db(), kind_, held_);
    } catch (const db::DbError& err) {
        shown = QStringLiteral("0");
        ui::showDbError(err, window_);
    }
    if (shown != held_)
        held_.clear();
    setShown(shown);
    return shown_;
}

const QString& DocumentNumber::refresh() {
    return taken() ? shown_ : show();
}

bool DocumentNumber::take() {
    if (taken())
        return true;
    QString number;
    try {
        // Reserved when taken, so that no other workstation writes its lines
        // under it.
        number = documentNumber(db(), kind_, QString());
    } catch (const db::DbError& err) {
        ui::showDbError(err, window_);
        return false;
    }
    if (number.isEmpty() || number == QStringLiteral("0")) {
        showmsg(3, QStringLiteral("单据编号无法生成，请在【单据编号】中设置！"));
        return false;
    }
    held_ = number;
    setShown(number);
    return true;
}

bool DocumentNumber::own() {
    if (taken())
        return true;
    const QString shown = shown_;
    try {
        if (shown.isEmpty() || !documentHasLines(db(), kind_, shown))
            return false;
    } catch (const db::DbError& err) {
        ui::showDbError(err, window_);
        return false;
    }
    return take() && shown_ == shown;
}

LineNumber DocumentNumber::forLine() {
    return LineNumber([this] { return take() ? shown_ : QString(); });
}

void DocumentNumber::giveUp() {
    held_.clear();
}

} // namespace stockroom
