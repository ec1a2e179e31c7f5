-- Current stock per goods, batch (production and expiry date) and warehouse.
-- It starts from the stock base (the counted quantities of the stocktakings
-- marked cg = "*") and adds every movement dated on or after the base date;
-- without a base it adds all movements, the opening-stock lines included.
-- Lines move stock only while their document header (bill, gift) exists.
-- What each kind does is written down in db/schema/STOCK.md.
DROP VIEW IF EXISTS store;
CREATE VIEW store AS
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
           SUM(m.qty) AS store_num,
           MAX(CASE WHEN m.qty > 0 THEN m.price END) AS in_price,
           MAX(m.price) AS any_price,
           MAX(m.sale) AS any_sale
    FROM (
        SELECT l.stalk_gid AS goods_id, l.stalk_date AS goods_date, l.stalk_yxdate AS goods_yxdate,
               l.stalk_warehouse AS warehouse, l.stalk_num2 AS qty, l.stalk_price AS price,
               l.stalk_sale AS sale, 1 AS is_base, NULL AS mdate
        FROM new_stalk l JOIN new_stalking h ON h.stalk_id = l.stalk_id
        WHERE TRIM(h.cg) = '*'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
               m.goods_sale, 0, '0000-00-00'
        FROM new_goods m
        WHERE m.voucher_id = '期初' AND COALESCE(m.voucher_kind, '') = ''
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
               m.goods_sale, 0, h.instore_date
        FROM new_goods m JOIN new_instore h ON h.instore_id = m.voucher_id
        WHERE m.voucher_kind = '3'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.sreject_date
        FROM new_goods m JOIN new_sreject h ON h.sreject_id = m.voucher_id
        WHERE m.voucher_kind = '4'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.wholesale_date
        FROM new_goods m JOIN new_wholesale h ON h.wholesale_id = m.voucher_id
        WHERE m.voucher_kind = '5'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
               m.goods_sale, 0, h.preject_date
        FROM new_goods m JOIN new_preject h ON h.preject_id = m.voucher_id
        WHERE m.voucher_kind = '6'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.damage_date
        FROM new_goods m JOIN new_damage h ON h.damage_id = m.voucher_id
        WHERE m.voucher_kind = '7'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.prepare_date
        FROM new_goods m JOIN new_prepare h ON h.prepare_id = m.voucher_id
        WHERE m.voucher_kind = '8'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
               m.goods_sale, 0, h.yreject_date
        FROM new_goods m JOIN new_yreject h ON h.yreject_id = m.voucher_id
        WHERE m.voucher_kind = '9'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, m.goods_price,
               m.goods_sale, 0, h.allcate_date
        FROM new_goods m JOIN new_allcate h ON h.allcate_id = m.voucher_id
        WHERE m.voucher_kind = '10'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, h.allcate_outstr, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.allcate_date
        FROM new_goods m JOIN new_allcate h ON h.allcate_id = m.voucher_id
        WHERE m.voucher_kind = '10'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.get_date
        FROM new_goods m JOIN new_get h ON h.get_id = m.voucher_id
        WHERE m.voucher_kind = '12'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, h.goods_date
        FROM new_goods m JOIN new_give h ON h.give_id = m.voucher_id
        WHERE m.voucher_kind = '14'
        UNION ALL
        SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, -m.goods_num, m.goods_price,
               m.goods_sale, 0, substr(CAST(v.saledate AS VARCHAR(19)), 1, 10)
        FROM new_goods m
        JOIN tbl_salevoumx x ON x.lsid = m.voucher_id
        JOIN tbl_salevou v ON v.saleid = x.saleid
        WHERE m.voucher_kind = '24'
    ) m
    CROSS JOIN (SELECT MIN(stalk_date) AS base_date FROM new_stalking WHERE TRIM(cg) = '*') b
    WHERE m.is_base = 1 OR b.base_date IS NULL
       OR (m.mdate <> '0000-00-00' AND COALESCE(m.mdate, '9999-12-31') >= b.base_date)
    GROUP BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse
) s
LEFT JOIN tbl_goods g ON g.goods_id = s.goods_id;
