-- The stock view also counts the front desk's sold goods (dated by their
-- bill) and the gifts (dated by the gift row). Those tables belong to the
-- billing and gift schema files, which run before this one and create them
-- in full; these minimal forms only stand in where they are not installed,
-- so that the views below stay valid.
CREATE TABLE IF NOT EXISTS tbl_salevou (
    saleid VARCHAR(20) NOT NULL PRIMARY KEY,
    saledate VARCHAR(19)
);
CREATE TABLE IF NOT EXISTS tbl_salevoumx (
    lsid VARCHAR(20) NOT NULL PRIMARY KEY,
    saleid VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS new_give (
    give_id VARCHAR(30) NOT NULL PRIMARY KEY,
    goods_date VARCHAR(10)
);
