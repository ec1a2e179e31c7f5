// Window "会员开单": the billing window, where lines are committed, a bill is saved and paid, and a
// card is sold.
#pragma once
#include "frontdesk/app/session.h"
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

#include "common/ui/close_rule.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/line_cover.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"

class CourseVisitPage;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
namespace ui {
class AfterSave;
}
namespace db {
class DataSet;
}

// 会员开单: the member bill (page 0: services, goods and courses line by line,
// paid from a card or in cash, saved with its receipt), the two course-visit
// pages and the card sale (page 3).
class Tfrm_salevou : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_salevou(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_salevou() override;

    QTabWidget* PageControl1 = nullptr;

    // ---- page 0
    QLineEdit *saleid = nullptr, *lsid = nullptr;
    QLineEdit *cardid = nullptr, *password = nullptr, *cardname = nullptr, *memcode = nullptr;
    QComboBox* prokind = nullptr;
    QLineEdit *procode = nullptr, *salemoney = nullptr, *salenum = nullptr;
    QComboBox *ynsub = nullptr, *ynpoint = nullptr;
    QLineEdit *edt_kwje = nullptr, *edt_kwzk = nullptr;
    QLineEdit *mrsname = nullptr, *mrstc = nullptr, *zlname = nullptr, *zltc = nullptr;
    QLineEdit *knje = nullptr, *ysxj = nullptr, *edt_ssje = nullptr, *gzje = nullptr;
    QTableView* DBGrid1 = nullptr;     // the bill's unsaved lines
    QTableView* grid_member = nullptr; // members (bill without a card)
    QTableView* grid_server = nullptr; // services
    QTableView* grid_store = nullptr;  // stock rows
    QTableView* grid_course = nullptr; // the member's courses
    QTableView* grid_emp1 = nullptr;   // employee one
    QTableView* grid_emp2 = nullptr;   // employee two
    QPushButton *SpeedButton10 = nullptr, *SpeedButton12 = nullptr, *SpeedButton6 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton8 = nullptr, *SpeedButton7 = nullptr,
                *SpeedButton9 = nullptr, *SpeedButton13 = nullptr;

    // ---- page 3, card sale
    QLineEdit *Edit6 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *mmqr = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit *surmoney = nullptr, *cardyj = nullptr, *sellmoney = nullptr, *sellname = nullptr,
              *sellnameno = nullptr, *Edit7 = nullptr;
    QLineEdit* heldgzje = nullptr; // 挂帐金额: the held on-account part of the sale
    QComboBox* suiComboBox1 = nullptr;
    QTableView* DBGrid_lookup = nullptr; // members, card kinds, sellers
    QTableView* DBGrid2 = nullptr;       // the card just issued
    QPushButton *SpeedButton18 = nullptr, *sb_xg = nullptr, *sb_xz = nullptr, *sb_gb = nullptr;

    // ---- pages 1 and 2, the course visits (beauty, slimming)
    CourseVisitPage* coursePage1 = nullptr;
    CourseVisitPage* coursePage2 = nullptr;

    // ---- state between events
    QString billmemno, kindword, courselsid = QStringLiteral("无"), itemcode, itemid;
    std::optional<billing::StockPick> pickedstock;
    QString emp1no, emp2no;
    QString linetotal;
    QString lastitemname;
    QString onaccountbase;
    billing::BillTotals totals;
    QString salememno, salememcode, cardfacevalue;
    // The part of the card sale put on account: held until the sale writes it,
    // for the card number, sale amount and member it was raised on.
    std::optional<billing::Entry> cardSaleItem;
    int lookupmode = 0;
    // The lines this window committed to the bill in saleid and has not
    // saved or withdrawn: the save takes exactly these.
    QStringList committedLsids;
    // The card accepted with its password (kNone: a cash bill; empty: none
    // yet). Lines and the save take this card, never the field's text.
    QString acceptedCard;
    // The card the committed lines carry (kNone: a walk-in's), taken with the
    // first line: while they stand, no other card is accepted.
    QString linesCard;

    // ---- on account and vouchers of the bill being entered, per cash line:
    // 挂帐 holds its items and 代金卷 notes uses, both for the save to write.
    billing::BillCover cover;
    // 实收金额: the worth of the lines less what is on account or voucher-paid.
    Money receivedDue() const { return totals.received - cover.onAccount() - cover.covered(); }
    // A withdrawn line: its items and noted uses go with it.
    void lineWithdrawn(const QString& line);
    void clearBillExtras();
    // The committed cash line 挂帐 and 代金卷 act for (empty: none).
    QString coverTarget() const;
    // What the line still has to pay in cash after its share of a typed
    // 实收金额's discount: what 挂帐 and 代金卷 offer for it.
    Money lineStillToPay(const QString& line) const;
    // 挂帐 is offered while a committed cash line has cash to pay.
    void refreshOnAccount();

    db::DataSet* linesSet() const;
    db::DataSet* lookupSet() const { return lookup_; }

public Q_SLOTS:
    // Opening: totals "0", the bill's (empty) unsaved lines, the card-sale right.
    void FormShow();
    void cardidEnter();
    void cardentry(); // Enter in the password field
    void memcodeChange();
    void memcodeEnter();
    void grid_memberDblClick();
    void mrsnameChange();
    void zlnameChange();
    void employeeTyped(QLineEdit* field, db::DataSet* ds, QTableView* list);
    void employeeEnter(int which);
    void procodeChange();
    void itempick(bool byEnter);
    void salenumEnter();
    void linecommit();        // Enter in the charged amount
    void SpeedButton5Click(); // 单据撤消
    void SpeedButton6Click(); // 信息清空
    void SpeedButton7Click(); // 开单打印
    void savenowprintlater();
    void SpeedButton8Click();  // 代金卷
    void SpeedButton9Click();  // 关闭
    void SpeedButton10Click(); // 货品选取
    void SpeedButton12Click(); // 消费明细
    void SpeedButton13Click(); // 挂帐
    void PageControl1Change(int index);
    // card sale
    void Edit6Change();
    void Edit3Enter();
    void sellnameChange();
    void lookupTake();
    void sb_xzClick();
    void SpeedButton18Click();
    void sb_xgClick();
    void sb_gbClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Refused while the bill has unsaved lines; the goods taken for the line
    // being entered go with the window.
    bool mayClose() override;

private:
    void buildPage0(QWidget* page);
    void buildCardSalePage(QWidget* page);
    void hideItemLists();
    QTableView* visibleItemList() const;
    void showTotals();
    void setYnsub(const QString& v);
    void clearEntry();
    void nextBill();
    bool unsavedLinesExist() const;
    void enablePage(int index);
    void openLookup(int mode);
    bool saveCommon(bool printLater);
    void dropCardAcceptance();
    // billmemno changed: the voucher uses noted for another member go with
    // their cover, and the window says so.
    void memberPickChanged();
    void clearPick();
    void dropEnteredGoods();
    void reloadLines(const QString& current);
    // The held part still stands for this card number and member and fits the
    // sale amount; else it is dropped with a message (false).
    bool checkHeldCardSaleItem();
    void showHeldCardSaleItem();
    bool cardSaleAllowed() const;
    bool cardAccepted() const;
    // Another card over the committed lines: refused with a word, and the
    // bill's own card and member are back in the fields.
    void refuseOtherCard();
    void keepLinesAcceptance();

    db::DataSet* emp1_ = nullptr;
    db::DataSet* members_ = nullptr;
    db::DataSet* emp2_ = nullptr;
    db::DataSet* lookup_ = nullptr;
    db::DataSet* sold_ = nullptr;
    db::DataSet* lines_ = nullptr;
    Money unitMrstc_, unitZltc_;
    int appliedQty_ = 1;
    bool filling_ = false;
    // While the steps after a save run: their failures join its box.
    ui::AfterSave* afterSave_ = nullptr;
    bool shown_ = false;
    // The cashier typed 实收金额: from then on until the bill is saved or has
    // no line left, it stands that much below (or above) the bill's due,
    // typedOff_ (none while the typed text reads as no amount), and moves
    // with whatever changes the due: a line committed or withdrawn, an
    // on-account item, a voucher. The discount never grows by itself; a step
    // it no longer fits (more than the cash lines still have to pay, or a
    // figure above the due) drops it and 实收金额 shows the due again.
    bool receivedTyped_ = false;
    std::optional<Money> typedOff_;
    bool changingPage_ = false;
    int currentPage_ = 0;
    // The member the held card-sale part was raised for.
    QString heldSaleMember_;
    // The bill's card and member as they stood with its lines, for
    // refuseOtherCard().
    struct Acceptance {
        QString card, cardname, memname, memno;
        bool memberTyped = false; // a walk-in's member field, open for typing
    };
    Acceptance linesAcceptance_;
    // Each pick list and the field it drops down under.
    QHash<QTableView*, QWidget*> pickListField_;
};
