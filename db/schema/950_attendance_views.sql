-- The attendance summary's counts: one row per counted record of tbl_ygkq,
-- with the employee's number, name and date; the summary sums them per
-- number. They count every writer's rows: the swipe's and the supplement's
-- result words in jg (旷工 as absence), the manual window's result texts in
-- bz (迟到…, 早退…, 缺勤…), and leave by zt.
DROP VIEW IF EXISTS view_cd;
CREATE VIEW view_cd AS
    SELECT empid, empname, rq, 1 AS cd FROM tbl_ygkq
    WHERE jg = '迟到' OR (zt IN ('进', '出') AND bz LIKE '迟到%');
DROP VIEW IF EXISTS view_zt;
CREATE VIEW view_zt AS
    SELECT empid, empname, rq, 1 AS zt FROM tbl_ygkq
    WHERE jg = '早退' OR (zt IN ('进', '出') AND bz LIKE '早退%');
DROP VIEW IF EXISTS view_qq;
CREATE VIEW view_qq AS
    SELECT empid, empname, rq, 1 AS qq FROM tbl_ygkq
    WHERE jg IN ('旷工', '缺勤') OR (zt IN ('进', '出') AND bz LIKE '缺勤%');
DROP VIEW IF EXISTS view_qj;
CREATE VIEW view_qj AS
    SELECT empid, empname, rq, 1 AS qj FROM tbl_ygkq WHERE zt = '请假';
