-- The kept balance as it stands (read by the view store, 921_store.sql): on
-- SQLite the balance rows alone. A bill's change waits in store_pending only
-- when another till holds its key's row, and SQLite's write transaction holds
-- the whole database, so no change ever waits here.
DROP VIEW IF EXISTS store;
DROP VIEW IF EXISTS store_kept;
CREATE VIEW store_kept AS
SELECT goods_id, goods_date, goods_yxdate, warehouse, nulls, store_num, in_price, any_price,
       any_sale, moves
FROM store_balance;
