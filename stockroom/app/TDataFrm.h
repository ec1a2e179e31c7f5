// The back store's data module.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

#include "common/db/data_module.h"
#include "stockroom/app/rights.h"

namespace platform {
class RunMark;
}

// The back store's data module: the program's one connection ADOConnection1,
// the data sets that several windows share, and the program-wide state the
// windows pass to each other (current document kind and number, report
// settings, the logged-in operator and the rights flags). Created once at
// start, after the main window and before the login window.
class TDataFrm : public QObject, public db::DataModule {
    Q_OBJECT
public:
    explicit TDataFrm(QObject* parent = nullptr);
    ~TDataFrm() override;

    // The shared connection. The login window's creation opens it from
    // conn.ini (connectFromIni).
    db::Db& ADOConnection1() { return connection(); }
    // Reads section [connect] of conn.ini in the program folder and connects.
    bool connectFromIni();
    // This run of the program (its mark lives as long as the data module)
    // and the workstation it runs as: what the document numbers a window
    // holds are kept under.
    const QString& runToken() const;
    QString workstation();

    // Shared data sets (each window gives them its own SQL and reopens them).
    db::DataSet* share_ado = nullptr;   // document saves, numbers, pick lists
    db::DataSet* share_adomx = nullptr; // the entry grid of TFrmvou (vousql)
    db::DataSet* ado1 = nullptr;        // scratch queries
    db::DataSet* ado2 = nullptr;
    db::DataSet* ado3 = nullptr;
    db::DataSet* ztcg_ado = nullptr;  // orders in transit
    db::DataSet* ado_kind = nullptr;  // tbl_kind
    db::DataSet* ado_brand = nullptr; // tbl_brand
    db::DataSet* ado_vou = nullptr;   // new_voucher
    db::DataSet* ado_house = nullptr; // tbl_houseware
    db::DataSet* goods_ado = nullptr; // tbl_goods
    db::DataSet* store_ado = nullptr; // store, with Chinese column titles

    // Program-wide state (strings start empty, numbers at 0).
    QString guestflag; // "1" suppliers, "0" customers (Tfrm_gys)
    QString msgtext;   // text of showmsg / isnumber / isdate
    int msgkind = 0;   // 1 info, 2 warning, 3 error, 4 delete question, 5 empty field
    int curkind = 0;   // current document kind (1..13; 77 gifts; 88, 99 numbers)
    QString curvouid;  // number of the document being entered
    QString vousql;    // the entry grid's SELECT
    QString blankper;  // stays empty: the empty name for person ids
    QString curuser;   // trimmed empname of the operator
    QString curuserid; // trimmed empid of the operator
    // The stored password hash of the operator as read at login (the own
    // password page checks against it); never the clear text.
    QString curpassword;
    QString mxview, mxdatecol, mxpartycol, mxidcol, mxoutcol; // TFrmselectmx
    int reportkind = 0;              // 1, 11, 2, 22, 3, 33 (date-range reports)
    stockroom::RightFlags qxflags{}; // rights 0..39 of the operator
    QString reportcaption;           // caption of the command that opened a date report

    // True when right i (0..39) is granted.
    bool hasRight(int i) const {
        return i >= 0 && i < stockroom::kRightCount && qxflags[size_t(i)] != 0;
    }
    // Forgets the operator (no user, no rights).
    void clearOperator();

private:
    void createSets();
    std::unique_ptr<platform::RunMark> run_;
};

// The data module of the running back store.
extern TDataFrm* DataFrm;
