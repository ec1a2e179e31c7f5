// The front desk's session: the connection, the operator, the shop and the program clock.
#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

#include "frontdesk/app/rights.h"

class Tdm;
namespace db {
class Db;
}

namespace frontdesk {

// The shop's details: the INI file gives the code and the warehouses, the shop
// row (tbl_srmm) the rest at login.
struct ShopSettings {
    QString shopcode = QStringLiteral("B");
    QString salewarehouse, salewarehouse1;
    QString company, shopphone, shopaddress, shopremark;
};

// Who is logged in.
struct OperatorInfo {
    QString no, name;
    Rights rights{};
};

// Values one window hands to the next it opens (the query dialog's mode, the
// guest register's mode, the treatment record opened for change).
struct Handover {
    int giftcourse = 0;  // 1: the course handed to the course visit window is a gift
    int querymode = 0;   // shared query dialog: 1 employees, 2 issued cards
    int consultmode = 0; // guest register: 1 consultation, 2 trial guests
    QString curlsid;     // treatment record opened for change
};

// One per program run: made with the start objects, filled in at login.
// Windows get it in their constructor; rules get what they need from it as
// arguments.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Tdm* dm = nullptr; // the data module: the connection and the shared data sets
    db::Db& db() const;

    ShopSettings shop;
    OperatorInfo op;
    Handover handover;

    // The program clock (the main window's start time plus the time run);
    // the system clock until the main window sets it.
    QDateTime now() const;
    void setClock(std::function<QDateTime()> c) { clock_ = std::move(c); }

private:
    std::function<QDateTime()> clock_;
};

} // namespace frontdesk
