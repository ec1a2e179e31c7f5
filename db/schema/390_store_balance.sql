-- The kept stock balance: one row per goods number, batch (production and
-- expiry date) and warehouse, the grain of the view `store`. Every write that
-- makes stock lines count or stop counting changes it in its own transaction
-- (db/stock_balance.cpp); the view `store_recount` (921_store.sql) is the full
-- recomputation it is checked against.
--
-- The key columns keep NULL as NULL, which the view shows as it is. NULL is
-- not equal to NULL in a unique key, so the key is made of the columns with
-- NULL read as '' plus `nulls`, the bits of the key columns that are NULL
-- (1 goods_date, 2 goods_yxdate, 4 warehouse): a NULL warehouse and an empty
-- one stay two rows, as they are two groups of the recount.
CREATE TABLE IF NOT EXISTS store_balance (
    goods_id VARCHAR(20) NOT NULL,
    goods_date VARCHAR(10),
    goods_yxdate VARCHAR(10),
    warehouse VARCHAR(40),
    nulls INTEGER NOT NULL,
    -- the sum of the movements' quantities (NULL while every one is NULL, as
    -- SUM gives it)
    store_num NUMERIC(19,4),
    -- the highest price of the incoming movements (quantity above 0)
    in_price NUMERIC(19,4),
    -- the highest price and sale price of any movement
    any_price NUMERIC(19,4),
    any_sale NUMERIC(19,4),
    -- how many movements the row adds up; a row with none is deleted
    moves INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_store_balance_key ON store_balance (goods_id, COALESCE(goods_date, ''), COALESCE(goods_yxdate, ''), COALESCE(warehouse, ''), nulls);
CREATE INDEX IF NOT EXISTS ix_store_balance_warehouse ON store_balance (warehouse, goods_id);
-- A key recounted from its movements finds its lines by the key's columns.
CREATE INDEX IF NOT EXISTS ix_goods_stock_key ON new_goods (goods_id, goods_date, goods_yxdate, warehouse, voucher_kind);
-- A bill's goods on a key whose row another till holds at that moment: the
-- bill's change to the key, added here instead of waiting for the row (the
-- columns as store_balance's, for that bill alone). A later sale that takes
-- the row, a recount and the club's take add the key's changes into it and
-- delete them; the view `store_kept` (postgresql/920_store_kept.sql) reads a
-- key as its row plus its changes. A change's key always has its row: the
-- till keeps the row from being deleted until it commits
-- (db/stock_balance.cpp).
CREATE TABLE IF NOT EXISTS store_pending (
    goods_id VARCHAR(20) NOT NULL,
    goods_date VARCHAR(10),
    goods_yxdate VARCHAR(10),
    warehouse VARCHAR(40),
    nulls INTEGER NOT NULL,
    store_num NUMERIC(19,4),
    in_price NUMERIC(19,4),
    any_price NUMERIC(19,4),
    any_sale NUMERIC(19,4),
    moves INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_store_pending_key ON store_pending (goods_id, nulls);
