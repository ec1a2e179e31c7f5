-- Stocktaking headers with the totals of their lines and the names of their
-- person row.
DROP VIEW IF EXISTS stalking;
CREATE VIEW stalking AS
SELECT h.stalk_id, h.stalk_date, h.stalk_ky,
       COALESCE(t.price1, 0) AS price1, COALESCE(t.sale1, 0) AS sale1,
       COALESCE(t.price2, 0) AS price2, COALESCE(t.sale2, 0) AS sale2,
       COALESCE(t.sale3, 0) AS sale3,
       p.person_per AS per, p.person_examper AS examper, p.person_storeper AS storeper,
       p.person_operator AS operator, h.stalk_per, h.cg
FROM new_stalking h
LEFT JOIN new_person p ON p.person_id = h.stalk_per
LEFT JOIN (SELECT stalk_id, SUM(stalk_num1 * stalk_price) AS price1, SUM(stalk_num1 * stalk_sale) AS sale1,
                  SUM(stalk_num2 * stalk_price) AS price2, SUM(stalk_num2 * stalk_sale) AS sale2,
                  SUM((stalk_num2 - stalk_num1) * stalk_sale) AS sale3
           FROM new_stalk GROUP BY stalk_id) t ON t.stalk_id = h.stalk_id;
