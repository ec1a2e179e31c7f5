-- Document lists: one row per header with the names of its person row and
-- the totals of its lines (number of lines, quantity, amounts). The totals
-- are read per header through the lines' index (voucher_kind, voucher_id),
-- so a condition on the headers (a month, a number) reads only their lines.
DROP VIEW IF EXISTS W_purchase;
DROP VIEW IF EXISTS W_damage;
DROP VIEW IF EXISTS purchase;
CREATE VIEW purchase AS
SELECT h.purchase_id, h.purchase_gustomer, h.purchase_date, h.purchase_ydate,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '1' AND g.voucher_id = h.purchase_id), 0) AS purchase_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '1' AND g.voucher_id = h.purchase_id), 0) AS purchase_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '1' AND g.voucher_id = h.purchase_id), 0) AS purchase_money, p.person_per AS purchase_per, h.purchase_yon,
       p.person_examper AS purchase_examper, h.purchase_examdate, p.person_operator AS purchase_operator,
       p.person_storeper AS purchase_storeper
FROM new_purchase h
LEFT JOIN new_person p ON p.person_id = h.purchase_per;
DROP VIEW IF EXISTS reject;
CREATE VIEW reject AS
SELECT h.reject_id, o.purchase_gustomer AS reject_gustomer, h.purchase_id, h.reject_invoice,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '2' AND g.voucher_id = h.reject_id), 0) AS reject_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '2' AND g.voucher_id = h.reject_id), 0) AS reject_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '2' AND g.voucher_id = h.reject_id), 0) AS reject_money, h.reject_date, p.person_per AS reject_per,
       p.person_examper AS reject_examper, p.person_storeper AS reject_storeper,
       p.person_operator AS reject_operator
FROM new_reject h
LEFT JOIN new_purchase o ON o.purchase_id = h.purchase_id
LEFT JOIN new_person p ON p.person_id = h.reject_per;
DROP VIEW IF EXISTS instore;
CREATE VIEW instore AS
SELECT h.instore_id, h.instore_gustomer, h.purchase_id, h.instore_invoice, h.instore_way,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '3' AND g.voucher_id = h.instore_id), 0) AS instore_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '3' AND g.voucher_id = h.instore_id), 0) AS instore_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '3' AND g.voucher_id = h.instore_id), 0) AS instore_ymoney, h.instore_smoney,
       CASE WHEN COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '3' AND g.voucher_id = h.instore_id), 0) = 0 THEN 0 ELSE ROUND(h.instore_smoney * 1.0 / (SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '3' AND g.voucher_id = h.instore_id), 4) END AS instore_discount,
       h.instore_date, p.person_per AS instore_per, p.person_examper AS instore_examper,
       p.person_storeper AS instore_storeper, h.instore_kind, p.person_operator AS instore_operator
FROM new_instore h
LEFT JOIN new_person p ON p.person_id = h.instore_per;
DROP VIEW IF EXISTS sreject;
CREATE VIEW sreject AS
SELECT h.sreject_id, h.sreject_gustomer, h.sreject_invoice, h.sreject_way,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '4' AND g.voucher_id = h.sreject_id), 0) AS sreject_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '4' AND g.voucher_id = h.sreject_id), 0) AS sreject_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '4' AND g.voucher_id = h.sreject_id), 0) AS sreject_ymoney, h.sreject_smoney,
       CASE WHEN COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '4' AND g.voucher_id = h.sreject_id), 0) = 0 THEN 0 ELSE ROUND(h.sreject_smoney * 1.0 / (SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '4' AND g.voucher_id = h.sreject_id), 4) END AS sreject_discount,
       h.sreject_date, h.sreject_reason, h.sreject_meno, p.person_per AS sreject_per,
       p.person_examper AS sreject_examper, p.person_storeper AS sreject_storeper,
       p.person_operator AS sreject_operator
FROM new_sreject h
LEFT JOIN new_person p ON p.person_id = h.sreject_per;
DROP VIEW IF EXISTS wholesale;
CREATE VIEW wholesale AS
SELECT h.wholesale_id, h.wholesale_gustomer, h.wholesale_invoice, h.wholesale_way,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id), 0) AS wholesale_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id), 0) AS wholesale_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id), 0) AS wholesale_ymoney, h.wholesale_smoney,
       CASE WHEN COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id), 0) = 0 THEN 0 ELSE ROUND(h.wholesale_smoney * 1.0 / (SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id), 4) END AS wholesale_discount,
       h.wholesale_date, p.person_per AS wholesale_per, p.person_examper AS wholesale_examper,
       p.person_storeper AS wholesale_storeper, p.person_operator AS wholesale_operator
FROM new_wholesale h
LEFT JOIN new_person p ON p.person_id = h.wholesale_per;
DROP VIEW IF EXISTS preject;
CREATE VIEW preject AS
SELECT h.preject_id, w.wholesale_gustomer AS preject_gustomer, h.wholesale_id, h.preject_invoice,
       h.preject_way, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '6' AND g.voucher_id = h.preject_id), 0) AS preject_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '6' AND g.voucher_id = h.preject_id), 0) AS preject_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '6' AND g.voucher_id = h.preject_id), 0) AS preject_ymoney, h.preject_smoney,
       CASE WHEN COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '6' AND g.voucher_id = h.preject_id), 0) = 0 THEN 0 ELSE ROUND(h.preject_smoney * 1.0 / (SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '6' AND g.voucher_id = h.preject_id), 4) END AS preject_discount,
       h.preject_date, p.person_per AS preject_per, p.person_examper AS preject_examper,
       p.person_storeper AS preject_storeper, p.person_operator AS preject_operator,
       w.wholesale_gustomer
FROM new_preject h
LEFT JOIN new_wholesale w ON w.wholesale_id = h.wholesale_id
LEFT JOIN new_person p ON p.person_id = h.preject_per;
DROP VIEW IF EXISTS damage;
CREATE VIEW damage AS
SELECT h.damage_id, h.damage_part, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '7' AND g.voucher_id = h.damage_id), 0) AS damage_kindnum,
       COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '7' AND g.voucher_id = h.damage_id), 0) AS damage_sumnum, COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '7' AND g.voucher_id = h.damage_id), 0) AS damage_money, h.damage_date,
       h.damage_reason, h.damage_meno, p.person_per AS damage_per, p.person_storeper AS damage_storeper,
       h.damage_yon, p.person_examper AS damage_examper,
       CASE WHEN h.damage_yon = '是' THEN h.damage_date END AS damage_examdate,
       p.person_operator AS damage_operator
FROM new_damage h
LEFT JOIN new_person p ON p.person_id = h.damage_per;
DROP VIEW IF EXISTS prepare;
CREATE VIEW prepare AS
SELECT h.prepare_id, h.prepare_part, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '8' AND g.voucher_id = h.prepare_id), 0) AS prepare_kindnum,
       COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '8' AND g.voucher_id = h.prepare_id), 0) AS prepare_sumnum, COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '8' AND g.voucher_id = h.prepare_id), 0) AS prepare_money, h.prepare_date,
       p.person_per AS prepare_per, p.person_examper AS prepare_examper,
       p.person_storeper AS prepare_storeper, h.prepare_meno, p.person_operator AS prepare_operator
FROM new_prepare h
LEFT JOIN new_person p ON p.person_id = h.prepare_per;
DROP VIEW IF EXISTS yreject;
CREATE VIEW yreject AS
SELECT h.yreject_id, h.yreject_part, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '9' AND g.voucher_id = h.yreject_id), 0) AS yreject_kindnum,
       COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '9' AND g.voucher_id = h.yreject_id), 0) AS yreject_sumnum, COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_sale, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '9' AND g.voucher_id = h.yreject_id), 0) AS yreject_money, h.yreject_date,
       h.yreject_reason, h.yreject_meno, p.person_per AS yreject_per,
       p.person_examper AS yreject_examper, p.person_storeper AS yreject_storeper,
       p.person_operator AS yreject_operator
FROM new_yreject h
LEFT JOIN new_person p ON p.person_id = h.yreject_per;
DROP VIEW IF EXISTS allcate;
CREATE VIEW allcate AS
SELECT h.allcate_id, h.allcate_instr, h.allcate_outstr, h.allcate_date,
       COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '10' AND g.voucher_id = h.allcate_id), 0) AS allcate_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '10' AND g.voucher_id = h.allcate_id), 0) AS allcate_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_sale, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '10' AND g.voucher_id = h.allcate_id), 0) AS allcate_money, h.allcate_meno, p.person_per AS allcate_per,
       p.person_examper AS allcate_examper, p.person_operator AS allcate_operator
FROM new_allcate h
LEFT JOIN new_person p ON p.person_id = h.allcate_per;
DROP VIEW IF EXISTS adjust;
CREATE VIEW adjust AS
SELECT h.adjust_id, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0) AS adjust_kindnum, COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0) AS adjust_sumnum,
       COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0) AS adjust_qmoney, COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_sale, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0) AS adjust_hmoney,
       ROUND(COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_sale, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0) - COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_share, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '11' AND g.voucher_id = h.adjust_id), 0), 4) AS adjust_cymoney, h.adjust_date,
       p.person_examper AS adjust_examper, p.person_operator AS adjust_operator,
       p.person_per AS adjust_per
FROM new_adjust h
LEFT JOIN new_person p ON p.person_id = h.adjust_per;
DROP VIEW IF EXISTS nget;
CREATE VIEW nget AS
SELECT h.get_id, h.get_part, h.get_date, COALESCE((SELECT COUNT(*) FROM new_goods g WHERE g.voucher_kind = '12' AND g.voucher_id = h.get_id), 0) AS get_kindnum,
       COALESCE((SELECT ROUND(SUM(goods_num), 4) FROM new_goods g WHERE g.voucher_kind = '12' AND g.voucher_id = h.get_id), 0) AS get_sumnum, COALESCE((SELECT ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) FROM new_goods g WHERE g.voucher_kind = '12' AND g.voucher_id = h.get_id), 0) AS get_money,
       p.person_per AS get_per, p.person_storeper AS get_storeper, p.person_operator AS get_operator
FROM new_get h
LEFT JOIN new_person p ON p.person_id = h.get_per;
-- The approval lists: orders and damage reports not approved yet.
CREATE VIEW W_purchase AS
SELECT * FROM purchase WHERE purchase_yon = '否';
CREATE VIEW W_damage AS
SELECT * FROM damage WHERE damage_yon = '否';
