-- Stocktaking lines with their amounts. The view is a plain projection of
-- new_stalk, so inserts, updates and deletes of its base columns pass
-- straight to the table.
DROP VIEW IF EXISTS stalking;
DROP VIEW IF EXISTS stalk;
CREATE VIEW stalk AS
SELECT id, stalk_id, stalk_gid, stalk_code, stalk_name, stalk_kind, stalk_brand, stalk_stand, stalk_unit,
       stalk_num1, stalk_num2, stalk_ky, stalk_price, stalk_sale, stalk_warehouse, stalk_date, stalk_yxdate,
       stalk_place,
       stalk_num2 - stalk_num1 AS stalk_kyc,
       stalk_num1 * stalk_price AS price1,
       stalk_num1 * stalk_sale AS sale1,
       stalk_num2 * stalk_price AS price2,
       stalk_num2 * stalk_sale AS sale2,
       (stalk_num2 - stalk_num1) * stalk_sale AS sale3
FROM new_stalk;
