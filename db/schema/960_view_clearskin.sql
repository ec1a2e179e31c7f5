-- One row per course record with the columns of its record file (none when
-- the record has no file row yet); expr1 is the course's gift mark. Writes
-- go through the records writer, which maps each column onto its table.
DROP VIEW IF EXISTS view_clearskin;
CREATE VIEW view_clearskin AS
SELECT e.lsid, e.drawdate, e.prokind, e.memno, e.memname, e.memcode, e.serverid, e.servername,
       e.servercode, e.empno, e.empname, e.drawmoney, e.servertime, e.exectime, e.ynvolid, e.zs,
       e.empno1, e.empname1, e.zlnametc, e.mrormf, e.warn, e.ynci, e.jinshu, e.zs AS expr1,
       c.cardid, c.skinkind, c.llitem, c.comdiag, c.tjgoods, c.checkplace, c.symptom, c.reason,
       c.showitem, c.withway, c.usestep, c.aaa, c.bbb, c.ccc, c.ddd, c.eee, c.fff, c.ggg, c.hhh,
       c.ssje, c.iii, c.jjj, c.kkk, c.lll, c.mmm, c.nnn, c.ooo, c.ppp, c.qqq, c.rrr, c.sss, c.ttt,
       c.uuu, c.cd_flag, c.app_host
FROM tbl_empdraw e
LEFT JOIN tbl_clearskin c ON c.cardid = e.lsid;
