-- Stock documents: one line table shared by every kind, one header table per
-- kind, the people named on a header, and the number counters.
-- Dates are 'yyyy-mm-dd' text (NULL when unset); quantities and prices are
-- exact decimals.
CREATE TABLE IF NOT EXISTS new_goods (
    id @IDENTITY@,
    voucher_id VARCHAR(40) NOT NULL,
    voucher_kind VARCHAR(4),
    goods_id VARCHAR(20) NOT NULL,
    goods_code VARCHAR(20),
    goods_name VARCHAR(40),
    goods_kind VARCHAR(20),
    goods_brand VARCHAR(40),
    goods_unit VARCHAR(10),
    goods_stand VARCHAR(40),
    goods_num NUMERIC(19,4),
    goods_price NUMERIC(19,4),
    goods_sale NUMERIC(19,4),
    goods_share NUMERIC(19,4),
    goods_date VARCHAR(10),
    goods_yxdate VARCHAR(10),
    goods_place VARCHAR(40),
    warehouse VARCHAR(40),
    sx VARCHAR(10)
);
-- A document holds each goods number once; opening-stock lines carry no kind
-- and are told apart by their number alone.
CREATE UNIQUE INDEX IF NOT EXISTS ux_goods_line ON new_goods (voucher_id, COALESCE(voucher_kind, ''), goods_id);
-- The lines of a document, and the stock view's joins from lines to their
-- headers: the index holds every column the view sums, so the view reads no
-- table rows.
CREATE INDEX IF NOT EXISTS ix_goods_kind_vou ON new_goods (voucher_kind, voucher_id, goods_id, goods_date, goods_yxdate, warehouse, goods_num, goods_price, goods_sale);
CREATE INDEX IF NOT EXISTS ix_goods_goods ON new_goods (goods_id, warehouse);

CREATE TABLE IF NOT EXISTS new_purchase (
    purchase_id VARCHAR(30) NOT NULL PRIMARY KEY,
    purchase_gustomer VARCHAR(60),
    purchase_date VARCHAR(10),
    purchase_ydate VARCHAR(10),
    purchase_yon VARCHAR(4),
    purchase_examdate VARCHAR(10),
    purchase_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_reject (
    reject_id VARCHAR(30) NOT NULL PRIMARY KEY,
    purchase_id VARCHAR(30),
    reject_invoice VARCHAR(30),
    reject_date VARCHAR(10),
    reject_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_instore (
    instore_id VARCHAR(30) NOT NULL PRIMARY KEY,
    purchase_id VARCHAR(30),
    instore_invoice VARCHAR(30),
    instore_way VARCHAR(20),
    instore_gustomer VARCHAR(60),
    instore_smoney NUMERIC(19,4),
    instore_date VARCHAR(10),
    instore_per VARCHAR(20),
    instore_kind VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_instore_purchase ON new_instore (purchase_id);
CREATE TABLE IF NOT EXISTS new_sreject (
    sreject_id VARCHAR(30) NOT NULL PRIMARY KEY,
    sreject_invoice VARCHAR(30),
    sreject_way VARCHAR(20),
    sreject_gustomer VARCHAR(60),
    sreject_smoney NUMERIC(19,4),
    sreject_date VARCHAR(10),
    sreject_reason VARCHAR(100),
    sreject_meno VARCHAR(100),
    sreject_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_wholesale (
    wholesale_id VARCHAR(30) NOT NULL PRIMARY KEY,
    wholesale_invoice VARCHAR(30),
    wholesale_gustomer VARCHAR(60),
    wholesale_way VARCHAR(20),
    wholesale_smoney NUMERIC(19,4),
    wholesale_date VARCHAR(10),
    wholesale_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_preject (
    preject_id VARCHAR(30) NOT NULL PRIMARY KEY,
    preject_invoice VARCHAR(30),
    preject_way VARCHAR(20),
    wholesale_id VARCHAR(30),
    preject_smoney NUMERIC(19,4),
    preject_date VARCHAR(10),
    preject_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_damage (
    damage_id VARCHAR(30) NOT NULL PRIMARY KEY,
    damage_part VARCHAR(20),
    damage_date VARCHAR(10),
    damage_reason VARCHAR(100),
    damage_meno VARCHAR(100),
    damage_yon VARCHAR(4),
    damage_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_prepare (
    prepare_id VARCHAR(30) NOT NULL PRIMARY KEY,
    prepare_part VARCHAR(20),
    prepare_date VARCHAR(10),
    prepare_meno VARCHAR(100),
    prepare_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_yreject (
    yreject_id VARCHAR(30) NOT NULL PRIMARY KEY,
    yreject_part VARCHAR(20),
    yreject_date VARCHAR(10),
    yreject_reason VARCHAR(100),
    yreject_meno VARCHAR(100),
    yreject_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_allcate (
    allcate_id VARCHAR(30) NOT NULL PRIMARY KEY,
    allcate_instr VARCHAR(40),
    allcate_outstr VARCHAR(40),
    allcate_date VARCHAR(10),
    allcate_meno VARCHAR(100),
    allcate_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_adjust (
    adjust_id VARCHAR(30) NOT NULL PRIMARY KEY,
    adjust_date VARCHAR(10),
    adjust_per VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_get (
    get_id VARCHAR(30) NOT NULL PRIMARY KEY,
    get_part VARCHAR(20),
    get_date VARCHAR(10),
    get_per VARCHAR(20)
);

-- The people of a document: handler, approver, storekeeper and the operator
-- who saved it. One row per combination, shared by every header naming it.
CREATE TABLE IF NOT EXISTS new_person (
    person_id VARCHAR(20) NOT NULL PRIMARY KEY,
    person_per VARCHAR(20) NOT NULL,
    person_examper VARCHAR(20) NOT NULL,
    person_storeper VARCHAR(20) NOT NULL,
    person_operator VARCHAR(20) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_person_names ON new_person (person_per, person_examper, person_storeper, person_operator);

-- Number counters: the number the next document of each kind gets.
CREATE TABLE IF NOT EXISTS new_voucher (
    voucher_kind VARCHAR(4) NOT NULL PRIMARY KEY,
    VOUCHER_name VARCHAR(20),
    voucher_id VARCHAR(30)
);

-- Goods opened for use in the salon by pre-sale documents; one current
-- record per goods number. A record notes the pre-sale that wrote it
-- (prepare_id) and the record it made no longer current (closed_ysid), so
-- that deleting the pre-sale can take it back.
CREATE TABLE IF NOT EXISTS tbl_goodsys (
    ysid VARCHAR(30) NOT NULL PRIMARY KEY,
    goodsid VARCHAR(20),
    goodsname VARCHAR(40),
    goodscode VARCHAR(20),
    goodsnum NUMERIC(19,4),
    ysdate VARCHAR(19),
    ynvolid VARCHAR(4),
    prepare_id VARCHAR(30),
    closed_ysid VARCHAR(30)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_goodsys_current ON tbl_goodsys (goodsid) WHERE ynvolid = '是';
CREATE INDEX IF NOT EXISTS ix_goodsys_goods ON tbl_goodsys (goodsid, ynvolid);
CREATE INDEX IF NOT EXISTS ix_goodsys_prepare ON tbl_goodsys (prepare_id);

-- Stocktakings: headers and counted lines. The header whose cg is "*" is the
-- stock base. stalk_mark is the save-order mark its snapshot took (see
-- stock_marks, 921_store.sql); NULL for a count made before marks were kept
-- and for the typed opening stock "期初".
CREATE TABLE IF NOT EXISTS new_stalking (
    stalk_id VARCHAR(30) NOT NULL PRIMARY KEY,
    stalk_date VARCHAR(10),
    stalk_ky VARCHAR(4),
    stalk_per VARCHAR(20),
    cg VARCHAR(4),
    stalk_mark BIGINT
);
CREATE INDEX IF NOT EXISTS ix_stalking_cg ON new_stalking (cg);
CREATE TABLE IF NOT EXISTS new_stalk (
    id @IDENTITY@,
    stalk_id VARCHAR(30) NOT NULL,
    stalk_gid VARCHAR(20),
    stalk_code VARCHAR(20),
    stalk_name VARCHAR(40),
    stalk_kind VARCHAR(20),
    stalk_brand VARCHAR(40),
    stalk_stand VARCHAR(40),
    stalk_unit VARCHAR(10),
    stalk_num1 NUMERIC(19,4),
    stalk_num2 NUMERIC(19,4),
    stalk_ky VARCHAR(4),
    stalk_price NUMERIC(19,4),
    stalk_sale NUMERIC(19,4),
    stalk_place VARCHAR(40),
    stalk_date VARCHAR(10),
    stalk_yxdate VARCHAR(10),
    stalk_warehouse VARCHAR(40),
    -- the snapshot's mark and day, kept with its lines until the header is saved
    stalk_mark BIGINT,
    stalk_snapday VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_stalk_id ON new_stalk (stalk_id, stalk_gid);
