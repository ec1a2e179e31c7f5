-- Gifts: goods given away from stock, one row per gift. Its stock line is the
-- new_goods line of kind "14" under the same number.
CREATE TABLE IF NOT EXISTS new_give (
    give_id VARCHAR(30) NOT NULL PRIMARY KEY,
    give_name VARCHAR(40),
    goods_id VARCHAR(20),
    goods_code VARCHAR(20),
    goods_name VARCHAR(40),
    goods_stand VARCHAR(40),
    goods_brand VARCHAR(40),
    goods_num NUMERIC(19,4),
    goods_unit VARCHAR(10),
    goods_date VARCHAR(10),
    goods_oper VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_give_goods ON new_give (goods_id);
CREATE INDEX IF NOT EXISTS ix_give_name ON new_give (give_name);
