// The front desk's data module.
#pragma once
#include <QHash>
#include <QObject>

#include <memory>

#include "common/db/data_module.h"

// The front desk's data module: the one shared connection ADOCon and the
// named data sets every window of the front desk shares. A window that uses
// one gives it new SQL and reopens it; it keeps that query afterwards.
class Tdm : public QObject, public db::DataModule {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    // The shared connection. Its settings come from the login window's
    // reading of databaseconnection.ini (connectWith).
    db::Db& ADOCon() { return connection(); }

    db::DataSet* ado_member = nullptr;
    db::DataSet* ADOQ_frontid = nullptr;
    db::DataSet* ADOQ_guestdraw = nullptr;
    db::DataSet* ADOQ_workdraw = nullptr;
    db::DataSet* ADOQ_selldraw = nullptr;
    db::DataSet* ADOQ_card = nullptr;
    db::DataSet* ADOQ_kind = nullptr;
    db::DataSet* ADOQ_payment = nullptr;
    db::DataSet* ADOQ_section = nullptr;
    db::DataSet* ADOQ_unit = nullptr;
    db::DataSet* ADOQ_servername = nullptr;
    db::DataSet* ADOQ_employee = nullptr;
    db::DataSet* ADOQ_servergoods = nullptr;
    db::DataSet* ADOQ_goods = nullptr;
    db::DataSet* ADOQ_cardsergood = nullptr;
    db::DataSet* ADOQ_clearskin = nullptr;
    db::DataSet* ADOQ_server = nullptr;
    db::DataSet* ADOQ_cardgrant = nullptr;
    db::DataSet* ADOQ_fillcard = nullptr;
    db::DataSet* ADOQ_backcard = nullptr;
    db::DataSet* ADOQ_treatskin = nullptr;
    db::DataSet* ADOQ_usestep = nullptr;
    db::DataSet* ADOQ_resultchange = nullptr;
    db::DataSet* ADOQ_usegoods = nullptr;
    db::DataSet* ADOQ_goodsys = nullptr;
    db::DataSet* ADOQ_salevoumx = nullptr;
    db::DataSet* ADOQ_salevou = nullptr;
    db::DataSet* ADOQ_saleemployee = nullptr;
    db::DataSet* ADOQ_brand = nullptr;
    db::DataSet* ADOQ_empdraw = nullptr;
    db::DataSet* ADOQ_instore = nullptr;
    db::DataSet* ADOQ_salemx = nullptr;
    db::DataSet* ADOQ_flag = nullptr;
    db::DataSet* ADOQ_treatplace = nullptr;
    db::DataSet* ADOQ_hpls = nullptr;
    db::DataSet* ADOQ_newgoods = nullptr;
    db::DataSet* ADOQ_rb = nullptr;
    db::DataSet* ADOQ_yzhpsyqk = nullptr;
    db::DataSet* ADOQ_bespeak = nullptr;
    db::DataSet* ADOQ_sydwzc = nullptr;
    db::DataSet* ADOQ_jfda = nullptr;
    db::DataSet* ADOQ_save = nullptr;
    db::DataSet* ADOQ_dctc = nullptr;
    db::DataSet* ADOQ_fkue = nullptr;
    db::DataSet* ADOQ_follow = nullptr;
    db::DataSet* ADOQ_fyzcc = nullptr;
    db::DataSet* ADO1 = nullptr;
    db::DataSet* ADOQ_sdmx = nullptr;
    db::DataSet* ADOQ_cctc = nullptr;
    db::DataSet* ADOQ_rhf = nullptr;
    db::DataSet* ADOQ_ygwh = nullptr;
    db::DataSet* ADOQ_cwgjg = nullptr;
    db::DataSet* ADOQ_cwgzy = nullptr;
    db::DataSet* ADOQ_xlxm = nullptr;
    db::DataSet* ADOQ_xljh = nullptr;
    db::DataSet* adoq_djgk = nullptr;
    db::DataSet* ADOQ_xyxx = nullptr;
    db::DataSet* adoq_sdmy = nullptr;
    db::DataSet* adoq_sdmz = nullptr;
    db::DataSet* adoq_srmm = nullptr;
    db::DataSet* adoq_empin = nullptr;

private:
    void createSets();
};
