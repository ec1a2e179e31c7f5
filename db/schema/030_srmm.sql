-- The shop's details and the start-up reminder thresholds (one row).
CREATE TABLE IF NOT EXISTS tbl_srmm (
    company VARCHAR(100),
    telephone VARCHAR(50),
    address VARCHAR(100),
    remark VARCHAR(200),
    day_num1 VARCHAR(10),
    day_num2 VARCHAR(10),
    surmoney NUMERIC(19,4),
    srmm VARCHAR(10)
);
CREATE TABLE IF NOT EXISTS tbl_sydwzc (
    unitname VARCHAR(100)
);
