/*
 * Keeps the back store's connection and the named data sets that share it. The constructor binds
 * the sets to an unopened in-memory SQLite connection; connectFromIni and connectWith later put
 * the real one in its place, and useConnection borrows one owned by the caller. A switch closes
 * the sets and rebinds the same objects, so the pointers windows took from here stay valid across
 * a login.
 */
#include "stockroom/core/TDataFrm.h"

#include "common/config/ini_file.h"
#include "common/db/ini_settings.h"
#include "common/platform/program_dir.h"

TDataFrm* DataFrm = nullptr;

namespace {
// A connection that is not open yet: data sets hold on to it until the login
// window connects.
db::ConnectionSettings unsetSettings() {
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.dataSource = QStringLiteral(":memory:");
    return s;
}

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

TDataFrm::TDataFrm(QObject* parent) : QObject(parent) {
    setObjectName("DataFrm");
    ownCon_ = std::make_unique<db::Db>("ADOConnection1", unsetSettings(), QString());
    con_ = ownCon_.get();
    createSets();
}

TDataFrm::~TDataFrm() {
    // The sets go while their connection still exists: ownCon_ is a member and is destroyed after
    // this body has run.
    qDeleteAll(sets_);
    sets_.clear();
}

void TDataFrm::createSets() {
    for (const SetDefinition& d : kSets) {
        auto* ds = new db::DataSet(*con_, QString::fromUtf8(d.name));
        ds->setSql(QString::fromUtf8(d.sql));
        sets_.insert(ds->objectName(), ds);
    }
    // The names must match kSets letter for letter, since set() answers an unknown one with
    // nullptr.
    share_ado = set("share_ado");
    share_adomx = set("share_adomx");
    ado1 = set("ado1");
    ado2 = set("ado2");
    ado3 = set("ado3");
    ztcg_ado = set("ztcg_ado");
    ado_kind = set("ado_kind");
    ado_brand = set("ado_brand");
    ado_vou = set("ado_vou");
    ado_house = set("ado_house");
    goods_ado = set("goods_ado");
    store_ado = set("store_ado");
}

bool TDataFrm::connectWith(const db::ConnectionSettings& settings, const QString& programDir) {
    if (ownCon_)
        ownCon_->close();
    auto fresh = std::make_unique<db::Db>("ADOConnection1", settings, programDir);
    ownCon_.reset(); // the old one releases the connection name first
    ownCon_ = std::move(fresh);
    con_ = ownCon_.get();
    for (db::DataSet* ds : std::as_const(sets_)) {
        ds->close();
        ds->setDatabase(*con_);
    }
    // By now the sets are bound to the new connection even if opening it fails; a later attempt
    // rebinds them again.
    return con_->open();
}

bool TDataFrm::connectFromIni() {
    bool known = true;
    db::ConnectionSettings s =
        db::readConnectionSettings(IniFile(platform::programFile("conn.ini")), &known);
    // Settings that are not recognised leave the present connection and its sets untouched.
    if (!known)
        return false;
    return connectWith(s, platform::programDir());
}

void TDataFrm::useConnection(db::Db& db) {
    // The sets move to the borrowed connection before ownCon_ is freed, so none is left pointing
    // at a deleted one.
    for (db::DataSet* ds : std::as_const(sets_)) {
        ds->close();
        ds->setDatabase(db);
    }
    ownCon_.reset();
    con_ = &db;
}

db::DataSet* TDataFrm::set(const QString& name) const {
    return sets_.value(name, nullptr);
}

void TDataFrm::clearOperator() {
    curuser.clear();
    curuserid.clear();
    curpassword.clear();
    qxflags.fill(0);
}
