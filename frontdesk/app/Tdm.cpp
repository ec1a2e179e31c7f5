// The front desk's data module.
#include "frontdesk/app/Tdm.h"

#include "frontdesk/app/dm_definitions.h"
#include "frontdesk/records/records.h"

Tdm::Tdm(QObject* parent) : QObject(parent), db::DataModule(QStringLiteral("ADOCon")) {
    setObjectName("dm");
    createSets();
}

Tdm::~Tdm() = default;

void Tdm::createSets() {
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions()) {
        db::DataSet* ds = addSet(d.name, d.sql);
        ds->setFields(d.fields);
        if (!d.table.isEmpty())
            ds->setTable(d.table, d.keys);
    }
    // Grids never show passwords or rights strings.
    set("ADOQ_employee")->setHiddenFields({"mm", "qx", "qx1", "sx"});
    ado_member = set(QStringLiteral("ado_member"));
    ADOQ_frontid = set(QStringLiteral("ADOQ_frontid"));
    ADOQ_guestdraw = set(QStringLiteral("ADOQ_guestdraw"));
    ADOQ_workdraw = set(QStringLiteral("ADOQ_workdraw"));
    ADOQ_selldraw = set(QStringLiteral("ADOQ_selldraw"));
    ADOQ_card = set(QStringLiteral("ADOQ_card"));
    ADOQ_kind = set(QStringLiteral("ADOQ_kind"));
    ADOQ_payment = set(QStringLiteral("ADOQ_payment"));
    ADOQ_section = set(QStringLiteral("ADOQ_section"));
    ADOQ_unit = set(QStringLiteral("ADOQ_unit"));
    ADOQ_servername = set(QStringLiteral("ADOQ_servername"));
    ADOQ_employee = set(QStringLiteral("ADOQ_employee"));
    ADOQ_servergoods = set(QStringLiteral("ADOQ_servergoods"));
    ADOQ_goods = set(QStringLiteral("ADOQ_goods"));
    ADOQ_cardsergood = set(QStringLiteral("ADOQ_cardsergood"));
    ADOQ_clearskin = set(QStringLiteral("ADOQ_clearskin"));
    ADOQ_server = set(QStringLiteral("ADOQ_server"));
    ADOQ_cardgrant = set(QStringLiteral("ADOQ_cardgrant"));
    ADOQ_fillcard = set(QStringLiteral("ADOQ_fillcard"));
    ADOQ_backcard = set(QStringLiteral("ADOQ_backcard"));
    ADOQ_treatskin = set(QStringLiteral("ADOQ_treatskin"));
    ADOQ_usestep = set(QStringLiteral("ADOQ_usestep"));
    ADOQ_resultchange = set(QStringLiteral("ADOQ_resultchange"));
    ADOQ_usegoods = set(QStringLiteral("ADOQ_usegoods"));
    ADOQ_goodsys = set(QStringLiteral("ADOQ_goodsys"));
    ADOQ_salevoumx = set(QStringLiteral("ADOQ_salevoumx"));
    ADOQ_salevou = set(QStringLiteral("ADOQ_salevou"));
    ADOQ_saleemployee = set(QStringLiteral("ADOQ_saleemployee"));
    ADOQ_brand = set(QStringLiteral("ADOQ_brand"));
    ADOQ_empdraw = set(QStringLiteral("ADOQ_empdraw"));
    ADOQ_instore = set(QStringLiteral("ADOQ_instore"));
    ADOQ_salemx = set(QStringLiteral("ADOQ_salemx"));
    ADOQ_flag = set(QStringLiteral("ADOQ_flag"));
    ADOQ_treatplace = set(QStringLiteral("ADOQ_treatplace"));
    ADOQ_hpls = set(QStringLiteral("ADOQ_hpls"));
    ADOQ_newgoods = set(QStringLiteral("ADOQ_newgoods"));
    ADOQ_rb = set(QStringLiteral("ADOQ_rb"));
    ADOQ_yzhpsyqk = set(QStringLiteral("ADOQ_yzhpsyqk"));
    ADOQ_bespeak = set(QStringLiteral("ADOQ_bespeak"));
    ADOQ_sydwzc = set(QStringLiteral("ADOQ_sydwzc"));
    ADOQ_jfda = set(QStringLiteral("ADOQ_jfda"));
    // The record lists edit and delete the view's rows: each change reaches
    // the table owning the column.
    records::installViewWriter(*ADOQ_jfda);
    ADOQ_save = set(QStringLiteral("ADOQ_save"));
    ADOQ_dctc = set(QStringLiteral("ADOQ_dctc"));
    ADOQ_fkue = set(QStringLiteral("ADOQ_fkue"));
    ADOQ_follow = set(QStringLiteral("ADOQ_follow"));
    ADOQ_fyzcc = set(QStringLiteral("ADOQ_fyzcc"));
    ADO1 = set(QStringLiteral("ADO1"));
    ADOQ_sdmx = set(QStringLiteral("ADOQ_sdmx"));
    ADOQ_cctc = set(QStringLiteral("ADOQ_cctc"));
    ADOQ_rhf = set(QStringLiteral("ADOQ_rhf"));
    ADOQ_ygwh = set(QStringLiteral("ADOQ_ygwh"));
    ADOQ_cwgjg = set(QStringLiteral("ADOQ_cwgjg"));
    ADOQ_cwgzy = set(QStringLiteral("ADOQ_cwgzy"));
    ADOQ_xlxm = set(QStringLiteral("ADOQ_xlxm"));
    ADOQ_xljh = set(QStringLiteral("ADOQ_xljh"));
    adoq_djgk = set(QStringLiteral("adoq_djgk"));
    ADOQ_xyxx = set(QStringLiteral("ADOQ_xyxx"));
    adoq_sdmy = set(QStringLiteral("adoq_sdmy"));
    adoq_sdmz = set(QStringLiteral("adoq_sdmz"));
    adoq_srmm = set(QStringLiteral("adoq_srmm"));
    adoq_empin = set(QStringLiteral("adoq_empin"));
    // The lists that grow with the years (members, issued cards, recharges,
    // appointments, members' courses, saved wages, rewards) read a batch at a
    // time, ordered apart by their key.
    for (db::DataSet* ds : {ado_member, ADOQ_cardgrant, ADOQ_fillcard, ADOQ_bespeak, ADOQ_empdraw,
                            ADOQ_save, adoq_empin})
        ds->setBatches(200, ds->keyColumns().join(QStringLiteral(", ")));
    // The sale commission lines come in their own order, which ends with the
    // line's number.
    ADOQ_dctc->setBatches(200);
    // A member's consumption lines: their own order ends with the line's number.
    ADOQ_salemx->setBatches(200);
    // Refunds: their own order (date, card), then their key, which tells
    // apart two refunds of one card with the same values.
    ADOQ_backcard->setBatches(200, QStringLiteral("id"));
}
