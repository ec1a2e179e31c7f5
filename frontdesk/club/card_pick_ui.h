// The member part the rental and leave windows share: code and card number typed, a card list, the
// picked card.
#pragma once
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/ui/db_error.h"
#include "frontdesk/club/club_widgets.h"

namespace club_ui {

// 会员代号, 会员卡号, 会员编号, 会员姓名 and the card list 符合条件的 会员卡.
struct MemberPart {
    QLineEdit *code, *card, *memno, *memname;
    RowList* cards;

    // withValid: the list shows 是否有效 (ynvolid) after 售卡人员.
    MemberPart(QWidget* parent, QFormLayout* form, const QString& validityTitle,
               bool withValid = false) {
        code = edit(parent, "Edit1");
        card = edit(parent, "Edit2");
        memno = edit(parent, "Edit3", true);
        memname = edit(parent, "Edit4", true);
        form->addRow(QStringLiteral("会员代号"), code);
        form->addRow(QStringLiteral("会员卡号"), card);
        form->addRow(QStringLiteral("会员编号"), memno);
        form->addRow(QStringLiteral("会员姓名"), memname);
        QList<std::pair<QString, QString>> columns{
            {"memname", QStringLiteral("会员姓名")},   {"cardid", QStringLiteral("卡编号")},
            {"cardname", QStringLiteral("卡名称")},    {"surmoney", QStringLiteral("剩余金额")},
            {"grantdate", QStringLiteral("发卡日期")}, {"voldate", validityTitle},
            {"cardyj", QStringLiteral("押金")},        {"sellmoney", QStringLiteral("售卡金额")},
            {"sellname", QStringLiteral("售卡人员")}};
        if (withValid)
            columns.append({"ynvolid", QStringLiteral("是否有效")});
        columns.append({"memcode", QStringLiteral("会员代码")});
        columns.append({"memno", QStringLiteral("会员编号")});
        cards = new RowList(parent, "DBGrid1", columns);
    }
    // Copies the highlighted card into the four fields; false without one.
    bool take() {
        const QVariantMap c = cards->currentRowMap();
        if (c.isEmpty())
            return false;
        memno->setText(c.value("memno").toString().trimmed());
        memname->setText(c.value("memname").toString().trimmed());
        code->setText(c.value("memcode").toString().trimmed());
        card->setText(c.value("cardid").toString().trimmed());
        return true;
    }
    // Up and Down in the code or card field move the card list's highlight.
    bool arrow(QObject* o, QEvent* e) {
        return arrowMoves(code, o, e, cards) || arrowMoves(card, o, e, cards);
    }
    // A typed card number reloads the card list with load(number); an empty
    // one keeps the list.
    template <class Load> void numberTyped(QWidget* window, Load load) {
        const QString number = card->text().trimmed();
        if (number.isEmpty())
            return;
        try {
            cards->setRows(load(number));
        } catch (const std::exception& ex) {
            ui::showDbError(ex, window);
        }
    }
    void clear() {
        for (QLineEdit* e : {code, card, memno, memname})
            e->clear();
    }
};

} // namespace club_ui
