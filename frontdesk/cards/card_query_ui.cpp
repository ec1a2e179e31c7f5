// The layout both card list query dialogs share: member, card kind, date range, member code, card
// number.
#include "frontdesk/cards/card_query_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/ui/db_error.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"

namespace cards {

// Builds the query form and hands its contents to the derived class as a CardListQuery. The
// constructor lays out the fields and fills the card kinds once; no list is loaded until 确定 is
// clicked. Then sb_qdClick passes filters() to run(), which the derived dialog implements, and
// closes the dialog only when run() returns without an exception.
CardQueryDialog::CardQueryDialog(frontdesk::Session& session, const QString& caption,
                                 const QString& dateLabel, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(caption);
    auto* g = new QGridLayout(this);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    memno = edit("memno");
    memname = edit("memname");
    memcode = edit("memcode");
    cardid = edit("cardid");
    cardname = new QComboBox(this);
    cardname->setObjectName("cardname");
    cardname->setEditable(true);
    // Opens on today, so the cards and recharges of the day are listed at once.
    const QDate today = session_.now().date();
    DateTimePicker1 = new QDateEdit(today, this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(today, this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    // The field spans columns 1 to 3 because the date row needs four columns: label, start, "至"
    // and end.
    auto put = [&](int row, const QString& label, QWidget* w) {
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(w, row, 1, 1, 3);
    };
    put(0, QStringLiteral("会员编号："), memno);
    put(1, QStringLiteral("会员姓名："), memname);
    put(2, QStringLiteral("卡 名 称："), cardname);
    g->addWidget(new QLabel(dateLabel, this), 3, 0);
    g->addWidget(DateTimePicker1, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("至"), this), 3, 2);
    g->addWidget(DateTimePicker2, 3, 3);
    put(4, QStringLiteral("会员代号："), memcode);
    put(5, QStringLiteral("卡 编 号："), cardid);
    auto* bar = new QHBoxLayout;
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    g->addLayout(bar, 6, 0, 1, 4);
    connect(sb_qd, &QPushButton::clicked, this, &CardQueryDialog::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &CardQueryDialog::sb_gbClick);

    // A failed read is reported but does not stop the dialog from opening; the box is editable, so
    // a card kind can still be typed.
    try {
        for (const QVariantMap& r : session_.db().select(
                 QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname")))
            cardname->addItem(r.value("cardname").toString().trimmed());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    // Qt selects the first item added to an empty combo box. Without this reset the dialog would
    // open with the first kind as a filter nobody chose.
    cardname->setCurrentIndex(-1);
    cardname->setEditText(QString());
}

// Texts are passed on as typed, without trimming. The card name is taken from the edit text, not
// the selected index, so a kind that is not in the list can be searched for too.
CardListQuery CardQueryDialog::filters() const {
    CardListQuery q;
    q.from = DateTimePicker1->date();
    q.to = DateTimePicker2->date();
    q.memno = memno->text();
    q.memname = memname->text();
    q.cardname = cardname->currentText();
    q.memcode = memcode->text();
    q.cardid = cardid->text();
    return q;
}

// run() comes before accept(), so a database error leaves the dialog open with its entries and the
// operator can try again.
void CardQueryDialog::sb_qdClick() {
    try {
        run(filters());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    accept();
}

// Closes without calling run(), so the list of the calling window stays as it was.
void CardQueryDialog::sb_gbClick() {
    reject();
}

} // namespace cards
