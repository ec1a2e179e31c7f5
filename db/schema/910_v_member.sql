-- Each member holding a card, with the latest day the member was seen
-- (joining, a card bought, a recharge, a bill) and the balance of all the member's
-- cards. One row per member, so "latest visit before a day" finds exactly
-- the members not seen since.
DROP VIEW IF EXISTS v_member;
CREATE VIEW v_member AS
SELECT m.memno, m.memname, MAX(v.visitdate) AS saledate, b.surmoney
FROM tbl_member m
JOIN (SELECT memno, ROUND(SUM(surmoney), 4) AS surmoney FROM tbl_cardgrant GROUP BY memno) b
  ON b.memno = m.memno
JOIN (SELECT memno, comdate AS visitdate FROM tbl_member
      UNION ALL SELECT memno, grantdate FROM tbl_cardgrant
      UNION ALL SELECT memno, filldate FROM tbl_fillcard
      UNION ALL SELECT memno, SUBSTR(saledate, 1, 10) FROM tbl_salevou) v ON v.memno = m.memno
WHERE v.visitdate IS NOT NULL AND v.visitdate <> ''
GROUP BY m.memno, m.memname, b.surmoney;
