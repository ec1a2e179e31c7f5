-- The stock view also counts the gifts (dated by the gift row). That table
-- belongs to the gift schema file, which creates it in full; this minimal
-- form only stands in where it is not installed, so that the views below
-- stay valid.
CREATE TABLE IF NOT EXISTS new_give (
    give_id VARCHAR(30) NOT NULL PRIMARY KEY,
    goods_date VARCHAR(10)
);
