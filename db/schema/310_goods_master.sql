-- The goods catalogue and the lists the stock documents pick from.
CREATE TABLE IF NOT EXISTS tbl_goods (
    goods_id VARCHAR(20) NOT NULL PRIMARY KEY,
    goods_code VARCHAR(20),
    goods_name VARCHAR(40),
    goods_kind VARCHAR(20),
    goods_brand VARCHAR(40),
    goods_unit VARCHAR(10),
    goods_stand VARCHAR(40),
    goods_price NUMERIC(19,4),
    goods_sale NUMERIC(19,4),
    goods_place VARCHAR(40),
    goods_limup NUMERIC(19,4),
    goods_limdown NUMERIC(19,4)
);
CREATE INDEX IF NOT EXISTS ix_goods_code ON tbl_goods (goods_code);
CREATE INDEX IF NOT EXISTS ix_goods_kindname ON tbl_goods (goods_kind, goods_name);

CREATE TABLE IF NOT EXISTS tbl_kind (
    kindname VARCHAR(20) NOT NULL PRIMARY KEY
);

-- Goods brands; the front desk keeps its card-recharge commission rules in
-- the same table (rows with a card kind in cardname).
CREATE TABLE IF NOT EXISTS tbl_brand (
    id @IDENTITY@,
    brandname VARCHAR(40),
    cardname VARCHAR(20),
    tnum DOUBLE PRECISION,
    flag VARCHAR(10),
    prokind VARCHAR(4)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_brand_name ON tbl_brand (brandname) WHERE brandname IS NOT NULL AND brandname <> '';

CREATE TABLE IF NOT EXISTS tbl_payment (
    payname VARCHAR(20) NOT NULL PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS tbl_houseware (
    houseid VARCHAR(10) NOT NULL PRIMARY KEY,
    name VARCHAR(40),
    tposition VARCHAR(50),
    people VARCHAR(10),
    nature VARCHAR(20),
    defu VARCHAR(20)
);

-- Suppliers and trade customers (flag "1" suppliers, "0" customers).
CREATE TABLE IF NOT EXISTS tbl_guest (
    guestid VARCHAR(12) NOT NULL PRIMARY KEY,
    name VARCHAR(60),
    nature VARCHAR(24),
    prestige VARCHAR(80),
    conper VARCHAR(20),
    contel VARCHAR(40),
    address VARCHAR(100),
    comptel VARCHAR(40),
    legalper VARCHAR(20),
    bank VARCHAR(80),
    bankaccount VARCHAR(40),
    comppage VARCHAR(50),
    flag VARCHAR(2)
);
