-- One number counter per document kind: two letters, the year of the
-- installation and a serial counted up from 1.
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '1', '采购单', 'CG' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '1');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '2', '采购退货单', 'CT' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '2');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '3', '入库单', 'RK' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '3');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '4', '货品返商单', 'FS' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '4');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '5', '批发单', 'PF' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '5');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '6', '批发退货单', 'PT' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '6');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '7', '报损单', 'BS' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '7');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '8', '预售单', 'YS' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '8');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '9', '预售返库单', 'YF' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '9');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '10', '库存调拨单', 'DB' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '10');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '11', '货品调价单', 'TJ' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '11');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '12', '请领单', 'QL' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '12');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '77', '赠货', 'ZH' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '77');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '88', '预售记录', 'YJ' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '88');
INSERT INTO new_voucher (voucher_kind, VOUCHER_name, voucher_id) SELECT '99', '盘点单', 'PD' || strftime('%Y', 'now') || '1' WHERE NOT EXISTS (SELECT 1 FROM new_voucher WHERE voucher_kind = '99');
