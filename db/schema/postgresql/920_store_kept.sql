-- The kept balance as it stands (read by the view store, 921_store.sql): each
-- key's row with the changes of bills still waiting to be added into it
-- (store_pending, 390_store_balance.sql), added as the row adds them (a NULL
-- quantity adds nothing, the highest prices stay the highest). The changes
-- are few (only those made while another till held the key's row, until a
-- later sale, a recount or the club's take of the key adds them in), so they
-- are grouped once and joined to the rows by the key. SQLite has its own
-- (sqlite/920_store_kept.sql).
DROP VIEW IF EXISTS store;
DROP VIEW IF EXISTS store_kept;
CREATE VIEW store_kept AS
SELECT b.goods_id, b.goods_date, b.goods_yxdate, b.warehouse, b.nulls,
       CASE WHEN p.store_num IS NULL THEN b.store_num WHEN b.store_num IS NULL THEN p.store_num
            ELSE ROUND(b.store_num + p.store_num, 4) END AS store_num,
       CASE WHEN p.in_price IS NULL THEN b.in_price WHEN b.in_price IS NULL OR p.in_price > b.in_price
            THEN p.in_price ELSE b.in_price END AS in_price,
       CASE WHEN p.any_price IS NULL THEN b.any_price WHEN b.any_price IS NULL OR p.any_price > b.any_price
            THEN p.any_price ELSE b.any_price END AS any_price,
       CASE WHEN p.any_sale IS NULL THEN b.any_sale WHEN b.any_sale IS NULL OR p.any_sale > b.any_sale
            THEN p.any_sale ELSE b.any_sale END AS any_sale,
       b.moves + COALESCE(p.moves, 0) AS moves
FROM store_balance b LEFT JOIN (
    SELECT goods_id, goods_date, goods_yxdate, warehouse, nulls, ROUND(SUM(store_num), 4) AS store_num,
           MAX(in_price) AS in_price, MAX(any_price) AS any_price, MAX(any_sale) AS any_sale,
           SUM(moves) AS moves
    FROM store_pending
    GROUP BY goods_id, goods_date, goods_yxdate, warehouse, nulls
) p ON p.goods_id = b.goods_id AND p.nulls = b.nulls
   AND COALESCE(p.goods_date, '') = COALESCE(b.goods_date, '')
   AND COALESCE(p.goods_yxdate, '') = COALESCE(b.goods_yxdate, '')
   AND COALESCE(p.warehouse, '') = COALESCE(b.warehouse, '');
