-- The main warehouse, where lines picked from the goods catalogue go.
INSERT INTO tbl_houseware (houseid, name, tposition, people, nature, defu) SELECT '01', '主仓库', '', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM tbl_houseware);
