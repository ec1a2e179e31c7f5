-- Departments of the salon and units of measure of goods.
CREATE TABLE IF NOT EXISTS tbl_section (
    secid VARCHAR(10) NOT NULL PRIMARY KEY,
    name VARCHAR(20),
    secper VARCHAR(10),
    mph VARCHAR(20),
    sectel VARCHAR(20),
    ynvolid VARCHAR(4)
);
CREATE TABLE IF NOT EXISTS tbl_unit (
    unitname VARCHAR(10) NOT NULL PRIMARY KEY
);
