// A report window's read of one moment, its failure shown once the read has ended; the result a
// report shows, kept past a run that could not read and marked as the run's before.
#include "common/ui/report_read_ui.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <exception>
#include <optional>

#include "common/db/report_read.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"

namespace ui {

// Runs report reads and tracks whose result is on the screen when a later one fails. A read's
// exception is held as a pointer, so the error box comes up only after any report read has closed.
// ReportResult sends its reads through failureOf() to finish(), which either settles the new
// result or marks the old one as kept; mayPrint() then compares the window's inputs with those
// settle() saved.
bool readAtOneMoment(db::Db& db, const std::function<void()>& read, QWidget* parent) {
    std::exception_ptr failed;
    {
        // The enclosing block closes this read before showDbError() runs. It is opened inside the
        // try, so a failure to open it is reported like a failure in read().
        std::optional<db::ReportRead> moment;
        try {
            moment.emplace(db);
            read();
        } catch (const std::exception&) {
            failed = std::current_exception();
        }
    }
    if (!failed)
        return true;
    try {
        std::rethrow_exception(failed);
    } catch (const std::exception& e) {
        showDbError(e, parent);
    }
    return false;
}

namespace {
// A null pointer means success. Anything thrown that is not a std::exception passes through to the
// caller.
std::exception_ptr failureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception&) {
        return std::current_exception();
    }
    return {};
}

// Whether w is a part of another input (a combo box's or a date field's own line).
bool partOfAnInput(const QWidget* w, const QWidget* window) {
    // The walk starts at the parent, so a date field is not taken for a part, while the line edit
    // inside it is.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}
} // namespace

ReportResult::ReportResult(QWidget* window)
    : QObject(window), window_(window), note_(new QLabel(window)) {
    note_->setObjectName(QStringLiteral("keptNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #b00000;"));
    note_->hide();
}

bool ReportResult::run(const std::function<void()>& read) {
    replaced_ = false;
    return finish(failureOf(read), true);
}

bool ReportResult::runAtOneMoment(db::Db& db, const std::function<void()>& read) {
    replaced_ = false;
    // The read ends before a box can show: no box waits while it holds its snapshot.
    return finish(failureOf([&] {
                      db::ReportRead moment(db);
                      read();
                  }),
                  true);
}

void ReportResult::settle() {
    shown_ = true;
    kept_ = false;
    shownFor_ = choices();
    shownDates_ = dates();
    note_->hide();
}

bool ReportResult::readBeside(const std::function<void()>& read) {
    return finish(failureOf(read), false);
}

// settles is false for readBeside(), which must not act on a replaced_ left true by an earlier
// run. A failure with nothing shown brings only the box, no note.
bool ReportResult::finish(const std::exception_ptr& failed, bool settles) {
    if (!failed) {
        if (settles)
            settle();
        return true;
    }
    if (settles && replaced_) {
        settle();
    } else if (shown_) {
        kept_ = true;
        note_->setText(
            shownDates_.isEmpty()
                ? QStringLiteral("未能读取新的数据，显示的仍是上次读取的结果")
                : QStringLiteral("未能读取新的数据，显示的仍是 %1 的结果").arg(shownDates_));
        note_->show();
    }
    try {
        std::rethrow_exception(failed);
    } catch (const std::exception& e) {
        showPressedDbError(e, window_);
    }
    return false;
}

bool ReportResult::mayPrint() {
    // Going back to the saved choices lifts the refusal: after January's rows and a failed run for
    // February, printing works again once the dates are set back to January.
    if (!kept_ || choices() == shownFor_)
        return true;
    const QString title = QGuiApplication::applicationDisplayName();
    Messages::warning(title.isEmpty() ? QStringLiteral("系统提示") : title,
                      (shownDates_.isEmpty()
                           ? QStringLiteral("显示的仍是上次读取的结果")
                           : QStringLiteral("显示的仍是 %1 的结果").arg(shownDates_)) +
                          QStringLiteral("，所选条件的数据未能读取，不能打印：请待连接恢复后"
                                         "重新统计，再打印"),
                      window_);
    return false;
}

void ReportResult::clear() {
    // With shown_ false, a failed run after this leaves the note hidden. The saved choices and
    // dates go unread until settle() overwrites them.
    shown_ = kept_ = false;
    note_->hide();
}

QString ReportResult::choices() const {
    // What the user set: dates, lists, typed fields, ticks, the chosen entry of a list box.
    QStringList out;
    for (const QWidget* w : window_->findChildren<QWidget*>()) {
        if (partOfAnInput(w, window_))
            continue;
        if (auto* d = qobject_cast<const QDateTimeEdit*>(w))
            out << d->dateTime().toString(Qt::ISODate);
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            out << c->currentText();
        else if (auto* e = qobject_cast<const QLineEdit*>(w); e && !e->isReadOnly())
            out << e->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            out << QString::number(b->isChecked());
        else if (auto* l = qobject_cast<const QListWidget*>(w))
            out << (l->currentItem() ? l->currentItem()->text() : QString());
    }
    // The separator keeps field borders apart: "1" and "23" differ from "12" and "3". Values carry
    // no names, so their order and number must stay the same between two calls.
    return out.join(QChar(0x1f));
}

QString ReportResult::dates() const {
    // The date fields the window shows, in reading order: "from 至 to".
    QList<const QDateTimeEdit*> fields;
    for (const QDateTimeEdit* d : window_->findChildren<QDateTimeEdit*>())
        if (d->isVisibleTo(window_))
            fields << d;
    const auto place = [this](const QWidget* w) { return w->mapTo(window_, QPoint()); };
    // Positions are mapped to the window so that fields in different containers compare. Fields at
    // (200,10), (50,10) and (20,40) come out as 50, 200, 20: by row, then from the left.
    std::stable_sort(fields.begin(), fields.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList out;
    for (const QDateTimeEdit* d : fields)
        out << d->date().toString(QStringLiteral("yyyy-MM-dd"));
    return out.join(QStringLiteral(" 至 "));
}

} // namespace ui
