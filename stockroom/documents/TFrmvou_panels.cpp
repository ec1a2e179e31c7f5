// The stock document window's header panels: one per kind of document, its fields laid out three to
// a row.
#include "stockroom/documents/TFrmvou.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/platform/clock.h"
#include "stockroom/documents/document_kinds.h"

using namespace stockroom;

// The cell comes from a counter kept per panel, so fields land in the order of the calls. Rows 0
// and 1 belong to the heading and the number, and each field uses two columns, caption then
// widget. The fifth field (n = 4) goes to row 3, caption in column 2 and widget in column 3.
void TFrmvou::placeField(QFrame* p, const QString& caption, QWidget* w) {
    // The cast is unchecked: the panel must already have the grid layout that addPanel gives it.
    auto* g = static_cast<QGridLayout*>(p->layout());
    // A panel not seen before gets a zero counter from the hash, and the reference lets the
    // increment at the end write back into it.
    int& n = nextCell_[p];
    const int row = 2 + n / 3, col = (n % 3) * 2;
    g->addWidget(new QLabel(caption, p), row, col);
    g->addWidget(w, row, col + 1);
    ++n;
}

QComboBox* TFrmvou::combo(QFrame* p, const QString& name, const QString& caption,
                          const QStringList& items) {
    auto* c = new QComboBox(p);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the text is cleared to start
    // the field blank rather than on a value nobody chose.
    c->setEditText(QString());
    placeField(p, caption, c);
    return c;
}

QLineEdit* TFrmvou::edit(QFrame* p, const QString& name, const QString& caption) {
    auto* e = new QLineEdit(p);
    e->setObjectName(name);
    placeField(p, caption, e);
    return e;
}

QDateEdit* TFrmvou::date(QFrame* p, const QString& name, const QString& caption) {
    auto* d = new QDateEdit(p);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setDate(platform::clock().today());
    placeField(p, caption, d);
    return d;
}

// The frame is made without a parent and gets one when buildPanels adds it to the host's layout. A
// kind without a number field is registered with a null number label, so users of the Panel entry
// must allow for that.
QFrame* TFrmvou::addPanel(const DocumentKind& kind) {
    auto* p = new QFrame;
    p->setObjectName(kind.panel);
    p->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p);
    auto* h = new QLabel(kind.heading, p);
    QFont f = h->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    h->setFont(f);
    h->setAlignment(Qt::AlignCenter);
    // Six columns are three caption and widget pairs, the full width that placeField fills.
    g->addWidget(h, 0, 0, 1, 6);
    QLabel* num = nullptr;
    if (const HeaderField* n = kind.numberField()) {
        num = new QLabel(QStringLiteral("123456"), p);
        num->setObjectName(n->widget);
        num->setToolTip(n->caption);
        g->addWidget(new QLabel(n->caption + QStringLiteral("："), p), 1, 0);
        g->addWidget(num, 1, 1);
    }
    panels_.insert(kind.kind, {p, num});
    return p;
}

// The host must already have a layout. The order of a kind's fields in the table decides their
// cells, so reordering the table rearranges the panel.
void TFrmvou::buildPanels(QWidget* host) {
    for (const DocumentKind& k : documentKinds()) {
        if (!k.entry())
            continue;
        QFrame* p = addPanel(k);
        for (const HeaderField& f : k.fields) {
            switch (f.control) {
            case Control::Combo:
                combo(p, f.widget, f.caption, f.items);
                break;
            case Control::Edit:
                edit(p, f.widget, f.caption);
                break;
            case Control::Date:
                date(p, f.widget, f.caption);
                break;
            case Control::OrderEdit: {
                edit(p, f.widget, f.caption);
                auto* ttt = new QPushButton(QStringLiteral("..."), p);
                ttt->setObjectName("ttt");
                ttt->setToolTip(QStringLiteral("请选择采购单号"));
                // Inside a dialog a push button is auto-default, and Return in a field could press
                // it.
                ttt->setAutoDefault(false);
                // The button sits in the number's row, outside the cells placeField counts, so it
                // does not shift the fields that follow.
                static_cast<QGridLayout*>(p->layout())->addWidget(ttt, 1, 3);
                connect(ttt, &QPushButton::clicked, this, &TFrmvou::tttClick);
                break;
            }
            // These take no cell, so the next field moves up into the place.
            case Control::None:
            case Control::Label:
                break;
            }
        }
        // A click on the panel's background saves, as 保存 does.
        if (k.panelClickSaves)
            p->installEventFilter(this);
        host->layout()->addWidget(p);
        // An explicit hide keeps the panel hidden when the host is shown, until it is shown
        // itself.
        p->hide();
    }
}
