-- Stocktaking lines with their amounts. Inserts, updates and deletes of the
-- base columns pass to new_stalk through the triggers below.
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
CREATE TRIGGER stalk_insert INSTEAD OF INSERT ON stalk BEGIN
INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_code, stalk_name, stalk_kind, stalk_brand, stalk_stand, stalk_unit, stalk_num1, stalk_num2, stalk_ky, stalk_price, stalk_sale, stalk_warehouse, stalk_date, stalk_yxdate, stalk_place)
VALUES (NEW.stalk_id, NEW.stalk_gid, NEW.stalk_code, NEW.stalk_name, NEW.stalk_kind, NEW.stalk_brand, NEW.stalk_stand, NEW.stalk_unit, NEW.stalk_num1, NEW.stalk_num2, NEW.stalk_ky, NEW.stalk_price, NEW.stalk_sale, NEW.stalk_warehouse, NEW.stalk_date, NEW.stalk_yxdate, NEW.stalk_place); END;
CREATE TRIGGER stalk_update INSTEAD OF UPDATE ON stalk BEGIN
UPDATE new_stalk SET stalk_id = NEW.stalk_id, stalk_gid = NEW.stalk_gid, stalk_code = NEW.stalk_code, stalk_name = NEW.stalk_name, stalk_kind = NEW.stalk_kind, stalk_brand = NEW.stalk_brand, stalk_stand = NEW.stalk_stand, stalk_unit = NEW.stalk_unit, stalk_num1 = NEW.stalk_num1, stalk_num2 = NEW.stalk_num2, stalk_ky = NEW.stalk_ky, stalk_price = NEW.stalk_price, stalk_sale = NEW.stalk_sale, stalk_warehouse = NEW.stalk_warehouse, stalk_date = NEW.stalk_date, stalk_yxdate = NEW.stalk_yxdate, stalk_place = NEW.stalk_place
WHERE id = OLD.id; END;
CREATE TRIGGER stalk_delete INSTEAD OF DELETE ON stalk BEGIN
DELETE FROM new_stalk WHERE id = OLD.id; END;
