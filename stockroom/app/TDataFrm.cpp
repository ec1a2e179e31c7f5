// The back store's data module.
#include "stockroom/app/TDataFrm.h"

#include "common/base/ini_file.h"
#include "common/db/ini_settings.h"
#include "common/platform/program_dir.h"
#include "common/platform/run_mark.h"

// Sets up the one connection and the data sets shared by the windows. The constructor registers
// the rows of a table as named sets, then looks them up to fill the public pointers. Connecting is
// a separate step, connectFromIni, so the pointers are filled before it runs.
TDataFrm* DataFrm = nullptr;

namespace {
struct SetDefinition {
    const char* name;
    const char* sql;
};

// The shared data sets and their first SQL (windows replace it).
const SetDefinition kSets[] = {
    {"share_ado", ""},
    {"share_adomx", ""},
    {"ado1", ""},
    {"ado2", ""},
    {"ado3", ""},
    {"ztcg_ado", ""}, // the main window sets it before showing the orders in transit
    {"ado_kind", "select * from tbl_kind"},
    {"ado_brand", "select * from tbl_brand"},
    {"ado_vou", "select * from new_voucher"},
    {"ado_house", "select * from tbl_houseware"},
    {"goods_ado", "select * from tbl_goods order by goods_kind,goods_id"},
    {"store_ado",
     "select store_id as 货品编号,store_code as 货品代码,store_name as 货品名称,store_kind as "
     "种类,store_stand as 规格,store_brand as 品牌,store_num as 数量,store_unit as 单位,store_sale "
     "as "
     "售价,store_place as 产地,store_warehouse as 仓库,store_date as 生产日期,store_yxdate as "
     "有效期至 "
     "from store"},
};
} // namespace

TDataFrm::TDataFrm(QObject* parent)
    : QObject(parent), db::DataModule(QStringLiteral("ADOConnection1")),
      run_(std::make_unique<platform::RunMark>()) {
    setObjectName("DataFrm");
    createSets();
}

// Defined here, where run_mark.h is included: the header only forward-declares RunMark, and
// unique_ptr needs the complete type to delete it.
TDataFrm::~TDataFrm() = default;

const QString& TDataFrm::runToken() const {
    return run_->token();
}

QString TDataFrm::workstation() {
    return platform::workstationName(ADOConnection1().settings().workstation);
}

// A new shared set needs a row in kSets, a pointer in the header and a lookup here under the same
// name.
void TDataFrm::createSets() {
    for (const SetDefinition& d : kSets) {
        // The SQL holds Chinese column titles, so it has to be decoded as UTF-8.
        addSet(QString::fromUtf8(d.name), QString::fromUtf8(d.sql));
    }
    share_ado = set("share_ado");
    share_adomx = set("share_adomx");
    ado1 = set("ado1");
    ado2 = set("ado2");
    ado3 = set("ado3");
    ztcg_ado = set("ztcg_ado");
    // The open orders of years, read a batch at a time (by number).
    ztcg_ado->setBatches(200);
    ado_kind = set("ado_kind");
    ado_brand = set("ado_brand");
    ado_vou = set("ado_vou");
    ado_house = set("ado_house");
    goods_ado = set("goods_ado");
    store_ado = set("store_ado");
}

bool TDataFrm::connectFromIni() {
    bool known = true;
    db::ConnectionSettings s =
        db::readConnectionSettings(IniFile(platform::programFile("conn.ini")), &known);
    // Unusable settings end the attempt before connectWith; the caller sees the same false as for
    // a failed connection.
    if (!known) {
        settingsUnusable(platform::programFile(QStringLiteral("conn.ini")));
        return false;
    }
    return connectWith(s, platform::programDir());
}

void TDataFrm::clearOperator() {
    curuser.clear();
    curuserid.clear();
    curpassword.clear();
    // With the flags at 0, hasRight refuses every index, for example hasRight(5) is false.
    qxflags.fill(0);
}
