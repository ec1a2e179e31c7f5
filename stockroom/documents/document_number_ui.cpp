// The number of the document an entry window has in progress: shown from its kind's counter, taken
// with the document's first line.
#include "stockroom/documents/document_number_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include "common/platform/run_mark.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/held_numbers.h"
#include "stockroom/documents/share_class.h"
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

QString DocumentNumber::numberToShow() {
    if (!held_.isEmpty() && documentExists(db(), kind_, held_)) {
        // Saved: the number is its header's now.
        const QString done = held_;
        saved();
        releaseHeldNumber(db(), kind_, data_.workstation(), done);
    }
    resumeHeld();
    // The lines copied from the source went (dropped at a close, cleared,
    // deleted one by one): the number went on without it.
    if (!held_.isEmpty() && !source_.isEmpty() && !documentHasLines(db(), kind_, held_))
        source_.clear();
    return held_.isEmpty() ? peekvouid(db(), kind_) : held_;
}

const QString& DocumentNumber::showOr(const std::function<void(const db::DbError&)>& failed) {
    QString shown;
    try {
        shown = numberToShow();
    } catch (const db::DbError& err) {
        // Only the database failed: the number held stays the window's, and
        // its lines with it.
        shown = held_.isEmpty() ? QStringLiteral("0") : held_;
        failed(err);
    }
    setShown(shown);
    return shown_;
}

const QString& DocumentNumber::show() {
    return showOr([this](const db::DbError& err) { ui::showDbError(err, window_); });
}

const QString& DocumentNumber::refresh() {
    return taken() ? shown_ : show();
}

const QString& DocumentNumber::showAfterSave(ui::AfterSave& after) {
    return showOr([&after](const db::DbError& err) {
        after.failed(QStringLiteral("取得下一张单据的编号"), err);
    });
}

const QString& DocumentNumber::refreshAfterSave(ui::AfterSave& after) {
    return taken() ? shown_ : showAfterSave(after);
}

void DocumentNumber::resumeHeld() {
    if (!held_.isEmpty())
        return;
    const HeldNumber h = resumeHeldNumber(db(), kind_, data_.workstation(), data_.runToken(),
                                          &platform::RunMark::isLive);
    if (h.number.isEmpty())
        return;
    held_ = h.number;
    keptHeader_ = h.header;
    // A number whose lines all went before its run ended has nothing to come
    // back with: not the header typed then (its date that day's), nor the
    // source its lines were picked from.
    if (!documentHasLines(db(), kind_, held_))
        return;
    source_ = h.source;
    resumedHeader_ = h.header;
}

bool DocumentNumber::resume() {
    try {
        resumeHeld();
    } catch (const db::DbError& err) {
        ui::showDbError(err, window_);
        return false;
    }
    return !held_.isEmpty();
}

bool DocumentNumber::take() {
    if (taken())
        return true;
    QString number;
    try {
        // Reserved when taken, so that no other workstation writes its lines
        // under it, and kept for this workstation with the reservation.
        number = takeHeldNumber(db(), kind_, data_.workstation(), data_.runToken(), source_);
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
    keepHeader();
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
    return LineNumber([this] {
        if (!take())
            return QString();
        keepHeader();
        return shown_;
    });
}

void DocumentNumber::giveUp() {
    if (held_.isEmpty())
        return;
    try {
        // Lines the database failed to delete keep their number the window's,
        // to be shown and dropped again at its next opening.
        if (documentHasLines(db(), kind_, held_))
            return;
        releaseHeldNumber(db(), kind_, data_.workstation(), held_);
    } catch (const db::DbError&) {
        return; // the same: what the failing database kept stays the window's
    }
    held_.clear();
    source_.clear();
    resumedHeader_.clear();
    keptHeader_.clear();
}

void DocumentNumber::saved() {
    held_.clear();
    source_.clear();
    resumedHeader_.clear();
    keptHeader_.clear();
}

void DocumentNumber::setHeaderFields(const QList<QWidget*>& fields) {
    for (const QMetaObject::Connection& c : std::as_const(watching_))
        QObject::disconnect(c);
    watching_.clear();
    headerFields_ = fields;
    const auto keep = [this] { keepHeader(); };
    for (QWidget* w : fields) {
        // Each change: the window may be gone the next moment. Only a text
        // that differs from the one kept is written.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            watching_ << QObject::connect(e, &QLineEdit::textChanged, window_, keep);
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            watching_ << QObject::connect(d, &QDateEdit::dateChanged, window_, keep);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            watching_ << QObject::connect(c, &QComboBox::currentTextChanged, window_, keep);
    }
}

void DocumentNumber::keepHeader() {
    // A header taken over is not overwritten before it is back in the fields.
    if (restoring_ || headerFields_.isEmpty() || !taken() || !resumedHeader_.isEmpty())
        return;
    QJsonObject texts;
    for (QWidget* w : headerFields_) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            texts.insert(w->objectName(), e->text());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            texts.insert(w->objectName(), c->currentText());
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            texts.insert(w->objectName(), d->date().toString(Qt::ISODate));
    }
    const QString text = QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
    if (text == keptHeader_)
        return;
    try {
        setHeldHeader(db(), kind_, data_.workstation(), held_, text);
        keptHeader_ = text;
        headerFailed_ = false;
    } catch (const db::DbError& err) {
        // Said once, not at every key typed while the database is away.
        if (!headerFailed_)
            ui::showDbError(err, window_);
        headerFailed_ = true;
    }
}

bool DocumentNumber::restoreHeader() {
    if (resumedHeader_.isEmpty())
        return false;
    const QJsonObject texts = QJsonDocument::fromJson(resumedHeader_.toUtf8()).object();
    resumedHeader_.clear();
    restoring_ = true;
    for (QWidget* w : headerFields_) {
        if (!texts.contains(w->objectName()))
            continue;
        const QString t = texts.value(w->objectName()).toString();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(t);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(t);
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            d->setDate(QDate::fromString(t, Qt::ISODate));
    }
    restoring_ = false;
    keepHeader(); // the fields as they stand now (a field the window set itself)
    return true;
}

void DocumentNumber::setSource(const QString& source) {
    if (source == source_)
        return;
    source_ = source;
    if (held_.isEmpty())
        return;
    try {
        setHeldSource(db(), kind_, data_.workstation(), held_, source);
    } catch (const db::DbError& err) {
        ui::showDbError(err, window_);
    }
}

DocumentNumber& DocumentNumbers::of(int kind) {
    auto it = numbers_.find(kind);
    if (it == numbers_.end())
        it = numbers_.try_emplace(kind, data_, window_, kind, shownTo_).first;
    return it->second;
}

QList<QWidget*> keptHeaderFields(const QWidget* window, const DocumentKind& kind) {
    QList<QWidget*> fields;
    for (const HeaderField& f : kind.fields)
        if (QWidget* w = window->findChild<QWidget*>(f.widget); qobject_cast<QLineEdit*>(w) ||
                                                                qobject_cast<QComboBox*>(w) ||
                                                                qobject_cast<QDateEdit*>(w))
            fields << w;
    return fields;
}

} // namespace stockroom
