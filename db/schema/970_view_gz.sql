-- The wage calculation's sale lines: every saved, unvoided bill line with its bill's
-- date and the commissions stored for it (none when it has no commission row).
DROP VIEW IF EXISTS view_gz;
CREATE VIEW view_gz AS
SELECT b.lsid, b.saleid, a.saledate, b.prokind, b.mrsno, b.mrsname, c.mrstc, c.mrsflag,
       b.zlno, b.zlname, c.zltc, c.zlflag
FROM tbl_salevoumx b
JOIN tbl_salevou a ON a.saleid = b.saleid
LEFT JOIN tbl_saleemployee c ON c.lsid = b.lsid
WHERE b.ynsave = '是' AND COALESCE(b.ynback, '否') <> '是' AND COALESCE(a.ynback, '否') <> '是';
