-- Views of the front-desk reports. view_rb: the bill lines with their
-- bill's business line and date for the cash report; expr1 is the bill's
-- void mark, set on every saved bill, so a line of a bill voided later still
-- counts on its sale day. view_yzhpsyqk: one row per bill line that used a
-- pre-sold salon pack, with its bill and staff.
DROP VIEW IF EXISTS view_rb;
CREATE VIEW view_rb AS
SELECT m.saleid, m.lsid, m.lcid, m.prokind, m.proid, m.proname, m.salemoney, m.salenum,
       m.kwdiscount, m.ynsub, m.ynsave, m.ynback, m.backdate, m.cardid, m.mrsname,
       v.mrormf, v.saledate, v.operno, v.ynback AS expr1
FROM tbl_salevoumx m
JOIN tbl_salevou v ON v.saleid = m.saleid;

DROP VIEW IF EXISTS view_yzhpsyqk;
CREATE VIEW view_yzhpsyqk AS
SELECT u.ysid, v.saleid, v.saledate, v.memno, v.memname, v.operno, v.opername, m.lsid, m.lcid,
       m.proid, m.proname, m.salenum, m.mrsno, m.mrsname, m.zlno, m.zlname, m.zgno, m.zgname,
       m.xgno, m.xgname
FROM tbl_usegoods u
JOIN tbl_salevoumx m ON m.lsid = u.lsid
JOIN tbl_salevou v ON v.saleid = m.saleid;

-- Staff turnover: 员工创收 holds the saved, unreturned lines of unvoided bills
-- credited to their beautician (mrsname); 员工创收1 the recharges credited to
-- their staff member, under the business line of the card's sale bill. Each
-- row carries its line or recharge number, so a UNION of the two never merges
-- two real sales; assistants are not credited, or a line would count twice.
DROP VIEW IF EXISTS "员工创收";
CREATE VIEW "员工创收" AS
SELECT m.lsid AS id, m.mrsname, v.mrormf, m.prokind,
       ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4) AS je, v.saledate
FROM tbl_salevoumx m
JOIN tbl_salevou v ON v.saleid = m.saleid
WHERE m.ynsave = '是' AND m.ynback = '否' AND v.ynback = '否';

DROP VIEW IF EXISTS "员工创收1";
CREATE VIEW "员工创收1" AS
SELECT f.lsid AS id, f.mrsname,
       (SELECT MAX(v.mrormf) FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid
        WHERE m.proid = f.cardid AND m.prokind = '售卡') AS mrormf,
       '充值' AS prokind, f.getmoney AS je, f.filldate AS saledate
FROM tbl_fillcard f;
