// Window "Velatra美容院管理系统-【采 购 单】" (and one caption per kind): enters a stock document.
#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"
#include "stockroom/documents/document_number_ui.h"

class TDataFrm;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QStyledItemDelegate;
class QTableView;
class TFrmStoreInf;
namespace stockroom {
struct DocumentHeader;
struct DocumentKind;
} // namespace stockroom

// The entry window of the stock documents of kinds 1, 3, 4, 5, 7, 8, 9, 12
// and 13, laid out from the table of document kinds. It shows the panel of
// DataFrm->curkind each time it is shown, with the number of the kind's
// next document: the counter's, taken with the document's first line and
// kept from one showing to the next until a document is saved under it
// (DocumentNumber). It writes each line to new_goods as it is picked, checks
// the header and then saves it (with the pre-sale records of kind 8) in one
// unit of work.
class TFrmvou : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
    // The documents in progress, one per counter row.
    stockroom::DocumentNumbers numbers_;

public:
    explicit TFrmvou(TDataFrm& data, QWidget* parent = nullptr);

    // The panel of a kind (nullptr for a kind the window does not enter).
    QFrame* panelOf(int kind) const;
    // The line picker beside the window (created on first use).
    TFrmStoreInf* picker();
    // Rows of the lines grid as last read.
    const QList<QVariantMap>& lines() const { return lines_; }
    // The purchase order whose lines the receipt (kind 13) holds; empty
    // before one is copied.
    const QString& copiedOrder() const { return copiedOrder_; }

public Q_SLOTS:
    void B_saveClick();
    void B_printClick();
    void B_closeClick();
    void B_addClick();
    void B_delClick();
    void B_clearClick();
    void B_refClick();
    void tttClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Panel {
        QFrame* frame = nullptr;
        QLabel* number = nullptr;
    };
    void buildPanels(QWidget* host);
    QFrame* addPanel(const stockroom::DocumentKind& kind);
    QComboBox* combo(QFrame* p, const QString& name, const QString& caption,
                     const QStringList& items = {});
    QLineEdit* edit(QFrame* p, const QString& name, const QString& caption);
    QDateEdit* date(QFrame* p, const QString& name, const QString& caption);
    void placeField(QFrame* p, const QString& caption, QWidget* w);

    void openDocument();
    void refillLists(int kind);
    // Reads the document's lines again; right after a save (`after`), a failure joins that
    // save's box instead of a box of its own.
    void reloadLines(ui::AfterSave* after = nullptr);
    void layoutGrid();
    // Stores the cell being edited in the lines grid, if any, and closes its
    // editor, before anything reads or rebuilds the grid.
    void commitOpenEdit();
    void moveOnAfterReturn();
    // Puts the line picker below (or above) the window so that the totals
    // stay visible; the window moves up and is made shorter when the screen
    // has no room, and the picker shows fewer rows, or covers the window's
    // foot, when even that is not enough. Picker and window lie wholly in
    // the screen's available area.
    void placePicker(QWidget* p);
    void onItemChanged(QStandardItem* item);
    bool confirmClose();
    QString text(const QString& name) const;
    QDate dateOf(const QString& name) const;
    // The header of the shown document as its fields hold it.
    stockroom::DocumentHeader readHeader() const;
    // The order whose lines the receipt (kind 13) holds: the one copied in
    // this opening, else the one a run that ended copied them from; empty
    // when none was.
    QString linesOrder();
    // The number of the shown kind's document in progress.
    stockroom::DocumentNumber& number();

    int kind_ = 0;
    QHash<int, Panel> panels_;
    QHash<QFrame*, int> nextCell_;
    QLabel* amountCaption_ = nullptr;
    QLineEdit* L_KIND = nullptr;
    QLineEdit* L_NUM = nullptr;
    QLineEdit* L_price = nullptr;
    QPushButton* B_add = nullptr;
    QPushButton* B_del = nullptr;
    QPushButton* B_clear = nullptr;
    QPushButton* B_ref = nullptr;
    QTableView* grid_ok = nullptr;
    QStandardItemModel* model_ = nullptr;
    QStringList columns_;
    QList<QVariantMap> lines_;
    bool filling_ = false;
    bool opened_ = false; // shown and initialised for this opening
    QString copiedOrder_;
    TFrmStoreInf* picker_ = nullptr;
    int pickerHeight_ = 0; // the picker's height as made
    QStyledItemDelegate* warehouseDelegate_ = nullptr;
};
