-- The front-desk reports' own tables: the revenue report's print lines
-- (tbl_printerrb, one report per workstation, keyed by printkey and printid,
-- in the report's row order rowno) and the fitness-area entry log
-- (tbl_sportrun) the peak charts read. Indexes on the dates the reports
-- select by.
CREATE TABLE IF NOT EXISTS tbl_printerrb (
    id @IDENTITY@,
    printkey VARCHAR(64) NOT NULL,
    printid VARCHAR(40) NOT NULL,
    rowno INTEGER NOT NULL,
    mfsname VARCHAR(100),
    mfsfwje VARCHAR(30),
    mfshpname VARCHAR(100),
    mfsname02 VARCHAR(100),
    mfshpje VARCHAR(30),
    mfscardno VARCHAR(100),
    mfsname03 VARCHAR(100),
    mfsknje VARCHAR(30),
    mrsproname VARCHAR(100),
    mrsname VARCHAR(100),
    mrsproje VARCHAR(30),
    mrshpname VARCHAR(100),
    mrsname02 VARCHAR(100),
    mrshpje VARCHAR(30),
    mrscardname VARCHAR(100),
    mrsname03 VARCHAR(100),
    mrsknje VARCHAR(30),
    mfcardno VARCHAR(100),
    mfcardname VARCHAR(100),
    mfcardje VARCHAR(30),
    mrcardno VARCHAR(100),
    mrcardname VARCHAR(100),
    mrcardje VARCHAR(30),
    mfze VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_printerrb_key ON tbl_printerrb (printkey);
CREATE UNIQUE INDEX IF NOT EXISTS ux_printerrb_row ON tbl_printerrb (printid, rowno);

CREATE TABLE IF NOT EXISTS tbl_sportrun (
    id @IDENTITY@,
    memno VARCHAR(20),
    jctime VARCHAR(19),
    nowdate VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_sportrun_jctime ON tbl_sportrun (jctime);

-- Returned lines are looked up by their return date.
CREATE INDEX IF NOT EXISTS ix_salevoumx_backdate ON tbl_salevoumx (backdate);

-- The sale line of a card, found by the card's number: the reports put a
-- recharge under the business line the card was sold on.
CREATE INDEX IF NOT EXISTS ix_salevoumx_cardsale ON tbl_salevoumx (proid, saleid) WHERE prokind = '售卡';

-- 每日现金收入 counts the logged-in operator's bills of the range.
CREATE INDEX IF NOT EXISTS ix_salevou_operno ON tbl_salevou (operno, saledate);
