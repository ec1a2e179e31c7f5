-- Current stock per goods, batch (production and expiry date) and warehouse.
-- `store_moves` lists every movement that counts: the stock base (the
-- counted quantities of the stocktakings marked cg = "*") and every movement
-- after it (the base rule below); without a base all movements, the
-- opening-stock lines included. Lines move stock only while their document
-- header (bill, gift) exists. What each kind does is written down in
-- db/schema/STOCK.md.
--
-- `store_recount` adds the movements up each time it is read: the full
-- recomputation that the kept balance (store_balance, 390_store_balance.sql)
-- is checked against and rebuilt from. `store` reads the kept balance.
--
-- The base rule: each movement is either in the count or on top of it, never
-- both. The count holds what the stock was when its snapshot was taken, so
-- under a base whose snapshot took a save-order mark (new_stalking.stalk_mark)
-- a movement counts when its document was saved after the snapshot (its mark
-- in stock_marks, handed out by the kept-balance routine, db/stock_balance.cpp,
-- is above the base's), whatever its date: dated ahead, not dated, or dated
-- back before the base day (the count's sheet never saw it, so nothing else
-- holds it). A document saved before the snapshot is in the count, whatever
-- its date. A write that only re-dates a document (the damage approval) keeps
-- the document's earlier mark, and a re-issue that counts once its source
-- wholesale is deleted takes the source's. A base without a mark (the typed
-- "期初", a count from before the marks) keeps the date rule: every movement
-- dated from the base day on, or not dated, counts; one dated before it is
-- in the opening figures. An unmarked movement is older than any mark.
--
-- Each kind has one branch per rule, and the branch of the other
-- rule stops on its constant condition. Under the date rule a kind's
-- movements are read from its headers dated from the base on, which the
-- header date indexes serve; under a marked base each header's mark is
-- looked up, so that one document's or one key's movements are still found
-- from the line indexes.
CREATE INDEX IF NOT EXISTS ix_instore_date ON new_instore (instore_date);
CREATE INDEX IF NOT EXISTS ix_sreject_date ON new_sreject (sreject_date);
CREATE INDEX IF NOT EXISTS ix_wholesale_date ON new_wholesale (wholesale_date);
CREATE INDEX IF NOT EXISTS ix_preject_date ON new_preject (preject_date);
CREATE INDEX IF NOT EXISTS ix_damage_date ON new_damage (damage_date);
CREATE INDEX IF NOT EXISTS ix_prepare_date ON new_prepare (prepare_date);
CREATE INDEX IF NOT EXISTS ix_yreject_date ON new_yreject (yreject_date);
CREATE INDEX IF NOT EXISTS ix_allcate_date ON new_allcate (allcate_date);
CREATE INDEX IF NOT EXISTS ix_get_date ON new_get (get_date);
CREATE INDEX IF NOT EXISTS ix_give_date ON new_give (goods_date);
-- The save order of the documents that move stock: mark is the order (higher
-- is later) in which their movements started to count, as the kept-balance
-- routine hands it out while it holds the balance (src_kind and src_id as in
-- store_moves; 'stalk' for a stocktaking's snapshot).
CREATE TABLE IF NOT EXISTS stock_marks (
    src_kind VARCHAR(8) NOT NULL,
    src_id VARCHAR(40) NOT NULL,
    mark BIGINT NOT NULL,
    -- the day of the save, by the saving workstation's clock: where the stock
    -- amount report puts a movement not dated or dated after it
    saved_on VARCHAR(10)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_stock_marks ON stock_marks (src_kind, src_id);
CREATE INDEX IF NOT EXISTS ix_stock_marks_mark ON stock_marks (mark);
-- The returns are looked up by the wholesale's number (a returned wholesale
-- is closed); the re-issue rule finds its source by its key.
CREATE INDEX IF NOT EXISTS ix_preject_wholesale ON new_preject (wholesale_id);
DROP VIEW IF EXISTS store;
DROP VIEW IF EXISTS store_recount;
DROP VIEW IF EXISTS store_moves;
-- One row per movement that counts, with the document it comes from:
-- src_kind and src_id (the kind of its lines and the document's number; a
-- bill's number for kind 24, with the bill line's number in src_line; the
-- voided bill line's number for kind 26, in both). The stock base
-- is src_kind 'stalk' (the stocktaking's number), the opening lines
-- src_kind '' and src_id '期初'.
CREATE VIEW store_moves AS
SELECT l.stalk_gid AS goods_id, l.stalk_date AS goods_date, l.stalk_yxdate AS goods_yxdate,
       l.stalk_warehouse AS warehouse, l.stalk_num2 AS qty, l.stalk_price AS price,
       l.stalk_sale AS sale, CAST('stalk' AS VARCHAR(8)) AS src_kind, h.stalk_id AS src_id,
       CAST(NULL AS VARCHAR(30)) AS src_line
FROM new_stalk l JOIN new_stalking h ON h.stalk_id = l.stalk_id
WHERE TRIM(h.cg) = '*'
UNION ALL
-- The opening stock counts only while no stocktaking is the base.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
       m.goods_sale, '', m.voucher_id, NULL
FROM new_goods m
WHERE m.voucher_id = '期初' AND COALESCE(m.voucher_kind, '') = ''
  AND (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*') = ''
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '3', h.instore_id, NULL
FROM new_instore h JOIN new_goods m ON m.voucher_kind = '3' AND m.voucher_id = h.instore_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.instore_date IS NULL OR h.instore_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '3', h.instore_id, NULL
FROM new_instore h JOIN new_goods m ON m.voucher_kind = '3' AND m.voucher_id = h.instore_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '3' AND k.src_id = h.instore_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '4', h.sreject_id, NULL
FROM new_sreject h JOIN new_goods m ON m.voucher_kind = '4' AND m.voucher_id = h.sreject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.sreject_date IS NULL OR h.sreject_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '4', h.sreject_id, NULL
FROM new_sreject h JOIN new_goods m ON m.voucher_kind = '4' AND m.voucher_id = h.sreject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '4' AND k.src_id = h.sreject_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
-- A re-issued wholesale ("W新", made by a return against wholesale W) is
-- paper while W exists, whether or not that return still does: W took all its
-- goods out once, and a return brings its own goods back. Only once W is gone
-- does W新 stand for the goods it lists. "W新新" is paper while W新 or W exists,
-- and so on down the chain: a re-issue counts only once every number before
-- it in its chain (its number without one or more of its trailing 新) is gone.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '5', h.wholesale_id, NULL
FROM new_wholesale h JOIN new_goods m ON m.voucher_kind = '5' AND m.voucher_id = h.wholesale_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.wholesale_date IS NULL OR h.wholesale_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
  AND NOT (h.wholesale_id LIKE '%新' AND EXISTS (
      SELECT 1 FROM new_wholesale w
      WHERE w.wholesale_id >= RTRIM(h.wholesale_id, '新') AND w.wholesale_id < h.wholesale_id
        AND RTRIM(w.wholesale_id, '新') = RTRIM(h.wholesale_id, '新')))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '5', h.wholesale_id, NULL
FROM new_wholesale h JOIN new_goods m ON m.voucher_kind = '5' AND m.voucher_id = h.wholesale_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '5' AND k.src_id = h.wholesale_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
  AND NOT (h.wholesale_id LIKE '%新' AND EXISTS (
      SELECT 1 FROM new_wholesale w
      WHERE w.wholesale_id >= RTRIM(h.wholesale_id, '新') AND w.wholesale_id < h.wholesale_id
        AND RTRIM(w.wholesale_id, '新') = RTRIM(h.wholesale_id, '新')))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '6', h.preject_id, NULL
FROM new_preject h JOIN new_goods m ON m.voucher_kind = '6' AND m.voucher_id = h.preject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.preject_date IS NULL OR h.preject_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '6', h.preject_id, NULL
FROM new_preject h JOIN new_goods m ON m.voucher_kind = '6' AND m.voucher_id = h.preject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '6' AND k.src_id = h.preject_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '7', h.damage_id, NULL
FROM new_damage h JOIN new_goods m ON m.voucher_kind = '7' AND m.voucher_id = h.damage_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.damage_date IS NULL OR h.damage_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '7', h.damage_id, NULL
FROM new_damage h JOIN new_goods m ON m.voucher_kind = '7' AND m.voucher_id = h.damage_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '7' AND k.src_id = h.damage_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '8', h.prepare_id, NULL
FROM new_prepare h JOIN new_goods m ON m.voucher_kind = '8' AND m.voucher_id = h.prepare_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.prepare_date IS NULL OR h.prepare_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '8', h.prepare_id, NULL
FROM new_prepare h JOIN new_goods m ON m.voucher_kind = '8' AND m.voucher_id = h.prepare_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '8' AND k.src_id = h.prepare_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '9', h.yreject_id, NULL
FROM new_yreject h JOIN new_goods m ON m.voucher_kind = '9' AND m.voucher_id = h.yreject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.yreject_date IS NULL OR h.yreject_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '9', h.yreject_id, NULL
FROM new_yreject h JOIN new_goods m ON m.voucher_kind = '9' AND m.voucher_id = h.yreject_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '9' AND k.src_id = h.yreject_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '10', h.allcate_id, NULL
FROM new_allcate h JOIN new_goods m ON m.voucher_kind = '10' AND m.voucher_id = h.allcate_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.allcate_date IS NULL OR h.allcate_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price, m.goods_sale,
       '10', h.allcate_id, NULL
FROM new_allcate h JOIN new_goods m ON m.voucher_kind = '10' AND m.voucher_id = h.allcate_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '10' AND k.src_id = h.allcate_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
-- A transfer takes its lines out of the header's source warehouse.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, h.allcate_outstr, -m.goods_num, m.goods_price, m.goods_sale,
       '10', h.allcate_id, NULL
FROM new_allcate h JOIN new_goods m ON m.voucher_kind = '10' AND m.voucher_id = h.allcate_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.allcate_date IS NULL OR h.allcate_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, h.allcate_outstr, -m.goods_num, m.goods_price, m.goods_sale,
       '10', h.allcate_id, NULL
FROM new_allcate h JOIN new_goods m ON m.voucher_kind = '10' AND m.voucher_id = h.allcate_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '10' AND k.src_id = h.allcate_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '12', h.get_id, NULL
FROM new_get h JOIN new_goods m ON m.voucher_kind = '12' AND m.voucher_id = h.get_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.get_date IS NULL OR h.get_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '12', h.get_id, NULL
FROM new_get h JOIN new_goods m ON m.voucher_kind = '12' AND m.voucher_id = h.get_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '12' AND k.src_id = h.get_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '14', h.give_id, NULL
FROM new_give h JOIN new_goods m ON m.voucher_kind = '14' AND m.voucher_id = h.give_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (h.goods_date IS NULL OR h.goods_date >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price, m.goods_sale,
       '14', h.give_id, NULL
FROM new_give h JOIN new_goods m ON m.voucher_kind = '14' AND m.voucher_id = h.give_id
WHERE (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '14' AND k.src_id = h.give_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
-- Read from the goods lines to their bills (CROSS JOIN keeps SQLite to that
-- order), so that one line, one bill's lines or one key are found from the
-- line indexes.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
       m.goods_sale, '24', v.saleid, m.voucher_id
FROM new_goods m CROSS JOIN tbl_salevoumx x CROSS JOIN tbl_salevou v
WHERE m.voucher_kind = '24' AND x.lsid = m.voucher_id AND v.saleid = x.saleid
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (v.saledate IS NULL OR v.saledate >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
       m.goods_sale, '24', v.saleid, m.voucher_id
FROM new_goods m CROSS JOIN tbl_salevoumx x CROSS JOIN tbl_salevou v
WHERE m.voucher_kind = '24' AND x.lsid = m.voucher_id AND v.saleid = x.saleid
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '24' AND k.src_id = v.saleid AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
-- Goods back from a till void: the line's sale (kind 24) stays as it was, on
-- its bill's day, and the void brings the goods back as a movement of its own
-- (voucher_id = the bill line's lsid), dated by the line's backdate and marked
-- by the void's save: a void after a count's snapshot of a line sold before it
-- comes back on top of the count.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
       m.goods_sale, '26', m.voucher_id, m.voucher_id
FROM new_goods m JOIN tbl_salevoumx x ON x.lsid = m.voucher_id
WHERE m.voucher_kind = '26'
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (x.backdate IS NULL OR x.backdate >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
       m.goods_sale, '26', m.voucher_id, m.voucher_id
FROM new_goods m JOIN tbl_salevoumx x ON x.lsid = m.voucher_id
WHERE m.voucher_kind = '26'
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '26' AND k.src_id = m.voucher_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
-- Goods taken at the club: one line per consumption (voucher_id = its id),
-- dated by the consumption's saledate.
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
       m.goods_sale, '25', m.voucher_id, NULL
FROM new_goods m JOIN tbl_consume c ON CAST(c.id AS VARCHAR(30)) = m.voucher_id
WHERE m.voucher_kind = '25'
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NULL
  AND (c.saledate IS NULL OR c.saledate >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE TRIM(b.cg) = '*'))
UNION ALL
SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
       m.goods_sale, '25', m.voucher_id, NULL
FROM new_goods m JOIN tbl_consume c ON CAST(c.id AS VARCHAR(30)) = m.voucher_id
WHERE m.voucher_kind = '25'
  AND (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL
  AND EXISTS (SELECT 1 FROM stock_marks k WHERE k.src_kind = '25' AND k.src_id = m.voucher_id AND k.mark > (SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*'));
-- Every key's movements added up, with the catalogue's names (or, for goods
-- missing from the catalogue, those of one of its lines).
CREATE VIEW store_recount AS
SELECT s.goods_id AS store_id,
       COALESCE(g.goods_code, (SELECT x.goods_code FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_code,
       COALESCE(g.goods_name, (SELECT x.goods_name FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_name,
       COALESCE(g.goods_kind, (SELECT x.goods_kind FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_kind,
       COALESCE(g.goods_brand, (SELECT x.goods_brand FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_brand,
       COALESCE(g.goods_unit, (SELECT x.goods_unit FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_unit,
       COALESCE(g.goods_stand, (SELECT x.goods_stand FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_stand,
       s.store_num,
       COALESCE(s.in_price, g.goods_price, s.any_price) AS store_price,
       COALESCE(g.goods_sale, s.any_sale) AS store_sale,
       s.goods_date AS store_date,
       s.goods_yxdate AS store_yxdate,
       COALESCE(g.goods_place, (SELECT x.goods_place FROM new_goods x WHERE x.goods_id = s.goods_id LIMIT 1)) AS store_place,
       s.warehouse AS store_warehouse,
       g.goods_limup,
       g.goods_limdown
FROM (
    SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse,
           ROUND(SUM(m.qty), 4) AS store_num,
           MAX(CASE WHEN m.qty > 0 THEN m.price END) AS in_price,
           MAX(m.price) AS any_price,
           MAX(m.sale) AS any_sale
    FROM store_moves m
    GROUP BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse
) s
LEFT JOIN tbl_goods g ON g.goods_id = s.goods_id;
-- The kept balance (store_kept) with the catalogue's names: the same columns and rows as
-- store_recount. Goods whose catalogue row has a code and every name come
-- first, straight from tbl_goods, so that a filter on store_code reaches the
-- catalogue's code index and no line is read for a name. The rest (goods
-- missing from the catalogue or with a name left empty there) take what is
-- missing from one of their lines; those goods are found once from the
-- distinct goods numbers of the balance (its key index), not by reading every
-- balance row. Those names are cast to VARCHAR, the type of the first
-- branch's columns: SQLite then reads the view as one query, and PostgreSQL
-- pushes a filter on them down into both branches.
CREATE VIEW store AS
SELECT b.goods_id AS store_id,
       g.goods_code AS store_code,
       g.goods_name AS store_name,
       g.goods_kind AS store_kind,
       g.goods_brand AS store_brand,
       g.goods_unit AS store_unit,
       g.goods_stand AS store_stand,
       b.store_num,
       COALESCE(b.in_price, g.goods_price, b.any_price) AS store_price,
       COALESCE(g.goods_sale, b.any_sale) AS store_sale,
       b.goods_date AS store_date,
       b.goods_yxdate AS store_yxdate,
       g.goods_place AS store_place,
       b.warehouse AS store_warehouse,
       g.goods_limup,
       g.goods_limdown
FROM store_kept b JOIN tbl_goods g ON g.goods_id = b.goods_id
WHERE g.goods_code IS NOT NULL
  AND g.goods_name IS NOT NULL
  AND g.goods_kind IS NOT NULL
  AND g.goods_brand IS NOT NULL
  AND g.goods_unit IS NOT NULL
  AND g.goods_stand IS NOT NULL
  AND g.goods_place IS NOT NULL
UNION ALL
SELECT b.goods_id AS store_id,
       CAST(COALESCE(g.goods_code, (SELECT x.goods_code FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_code,
       CAST(COALESCE(g.goods_name, (SELECT x.goods_name FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_name,
       CAST(COALESCE(g.goods_kind, (SELECT x.goods_kind FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_kind,
       CAST(COALESCE(g.goods_brand, (SELECT x.goods_brand FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_brand,
       CAST(COALESCE(g.goods_unit, (SELECT x.goods_unit FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_unit,
       CAST(COALESCE(g.goods_stand, (SELECT x.goods_stand FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_stand,
       b.store_num,
       COALESCE(b.in_price, g.goods_price, b.any_price) AS store_price,
       COALESCE(g.goods_sale, b.any_sale) AS store_sale,
       b.goods_date AS store_date,
       b.goods_yxdate AS store_yxdate,
       CAST(COALESCE(g.goods_place, (SELECT x.goods_place FROM new_goods x WHERE x.goods_id = b.goods_id LIMIT 1)) AS VARCHAR) AS store_place,
       b.warehouse AS store_warehouse,
       g.goods_limup,
       g.goods_limdown
FROM store_kept b LEFT JOIN tbl_goods g ON g.goods_id = b.goods_id
WHERE b.goods_id IN (SELECT d.goods_id FROM (SELECT DISTINCT goods_id FROM store_balance) d
                     LEFT JOIN tbl_goods c ON c.goods_id = d.goods_id
                     WHERE c.goods_code IS NULL
                        OR c.goods_name IS NULL
                        OR c.goods_kind IS NULL
                        OR c.goods_brand IS NULL
                        OR c.goods_unit IS NULL
                        OR c.goods_stand IS NULL
                        OR c.goods_place IS NULL);
