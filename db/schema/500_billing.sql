-- Sale bills: the header (one row per saved bill), its lines, the commission
-- row of each line and the pre-sold goods a service line consumed. A line is
-- written unsaved (ynsave "否") as it is entered; the save marks the bill's
-- lines saved and appends the header. Dates are ISO text. Bill and line
-- numbers are shop code, prefix, date and time and a day's sequence: 40 bytes
-- leave room for a long shop code and a busy day.
CREATE TABLE IF NOT EXISTS tbl_salevou (
    saleid VARCHAR(40) NOT NULL PRIMARY KEY,
    memno VARCHAR(20),
    memname VARCHAR(10),
    memcode VARCHAR(20),
    saledate VARCHAR(19),
    operno VARCHAR(20),
    opername VARCHAR(10),
    ynback VARCHAR(2),
    ynprint VARCHAR(2),
    ssje NUMERIC(19,4),
    mrormf VARCHAR(20),
    salemeno VARCHAR(200)
);
CREATE INDEX IF NOT EXISTS ix_salevou_saledate ON tbl_salevou (saledate);
CREATE INDEX IF NOT EXISTS ix_salevou_memno ON tbl_salevou (memno);
CREATE INDEX IF NOT EXISTS ix_salevou_ynprint ON tbl_salevou (ynprint);

CREATE TABLE IF NOT EXISTS tbl_salevoumx (
    saleid VARCHAR(40) NOT NULL,
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    lcid VARCHAR(40),
    prokind VARCHAR(10),
    proid VARCHAR(40),
    proname VARCHAR(40),
    procode VARCHAR(20),
    salemoney NUMERIC(19,4),
    salenum INTEGER,
    cardname VARCHAR(20),
    cardid VARCHAR(20),
    kwdiscount DOUBLE PRECISION,
    kw VARCHAR(10),
    ynsub VARCHAR(2),
    ynback VARCHAR(2),
    backdate VARCHAR(19),
    ynsave VARCHAR(2),
    guestnature VARCHAR(10),
    ynpoint VARCHAR(2),
    mrsno VARCHAR(20),
    mrsname VARCHAR(10),
    zlno VARCHAR(20),
    zlname VARCHAR(10),
    zgno VARCHAR(20),
    zgname VARCHAR(10),
    xgno VARCHAR(20),
    xgname VARCHAR(10)
);
-- The billing window reads the unsaved lines of one bill; reports join lines
-- to headers by saleid; cards and courses find their lines.
CREATE INDEX IF NOT EXISTS ix_salevoumx_saleid ON tbl_salevoumx (saleid, ynsave);
CREATE INDEX IF NOT EXISTS ix_salevoumx_cardid ON tbl_salevoumx (cardid);
CREATE INDEX IF NOT EXISTS ix_salevoumx_lcid ON tbl_salevoumx (lcid);
CREATE INDEX IF NOT EXISTS ix_salevoumx_proid ON tbl_salevoumx (proid);

-- Commissions of a line's employees; mrstc / zltc are amounts ("金额").
CREATE TABLE IF NOT EXISTS tbl_saleemployee (
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    mrstc NUMERIC(19,4),
    mrsflag VARCHAR(10),
    zltc NUMERIC(19,4),
    zlflag VARCHAR(10),
    zgtc NUMERIC(19,4),
    zgflag VARCHAR(10),
    xgtc NUMERIC(19,4),
    xgflag VARCHAR(10)
);

-- Pre-sold goods taken for the service of a line (several rows per line).
CREATE TABLE IF NOT EXISTS tbl_usegoods (
    id @IDENTITY@,
    lsid VARCHAR(40),
    ysid VARCHAR(30),
    goodsid VARCHAR(20),
    goodsname VARCHAR(40),
    goodscode VARCHAR(20),
    ysdate VARCHAR(19),
    ynvolid VARCHAR(2)
);
CREATE INDEX IF NOT EXISTS ix_usegoods_lsid ON tbl_usegoods (lsid);
