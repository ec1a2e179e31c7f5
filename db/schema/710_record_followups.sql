-- Follow-ups and after-slimming values of the treatment records: hair-care
-- follow-up entries (tbl_mfz, several a day per record), slimming follow-ups
-- (tbl_follow, numbered "gz") and the after-slimming measurements (tbl_jfhq,
-- one row per slimming record, apart from its basic information).
CREATE TABLE IF NOT EXISTS tbl_mfz (
    id @IDENTITY@,
    lsid VARCHAR(40),
    comdate VARCHAR(19),
    comtime VARCHAR(8),
    servername VARCHAR(40),
    name VARCHAR(40),
    jieguo VARCHAR(100),
    empname VARCHAR(10),
    empno VARCHAR(20),
    pinp VARCHAR(40),
    money NUMERIC(19,4),
    zuiz VARCHAR(200),
    memname VARCHAR(10),
    memcode VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_mfz_lsid ON tbl_mfz (lsid);

CREATE TABLE IF NOT EXISTS tbl_follow (
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    cardid VARCHAR(40),
    beginweight VARCHAR(20),
    endweight VARCHAR(20),
    followdate VARCHAR(19),
    followweight VARCHAR(20),
    strongplan VARCHAR(20),
    food VARCHAR(40),
    fat VARCHAR(40),
    empno VARCHAR(20),
    empname VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_follow_cardid ON tbl_follow (cardid);
CREATE INDEX IF NOT EXISTS ix_follow_followdate ON tbl_follow (followdate);

CREATE TABLE IF NOT EXISTS tbl_jfhq (
    cardid VARCHAR(40) NOT NULL PRIMARY KEY,
    jfhsg VARCHAR(50),
    jfhtz VARCHAR(50),
    jfhxw VARCHAR(50),
    jfhyw VARCHAR(50),
    jfhtw VARCHAR(50),
    jfhzfl VARCHAR(50),
    jfhzfs VARCHAR(50),
    jfhxy VARCHAR(50)
);
