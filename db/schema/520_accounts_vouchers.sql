-- Money beside a bill: deposits and on-account items (tbl_gzqk, with the
-- unchanging copy tbl_dingji the cash report reads), cash voucher kinds
-- (tbl_daijin), the vouchers members hold (tbl_daijinf, one row per member
-- and code) and the log of vouchers used on bills (tbl_daijinm). Dates are
-- 'yyyy-mm-dd' text; an entry is open while hkrq is empty. An on-account
-- item that the void of its bill line closed (as "消帐", so that the cash
-- figures net) carries closedby "退单": it was cancelled, not paid.
CREATE TABLE IF NOT EXISTS tbl_gzqk (
    id @IDENTITY@,
    bhno VARCHAR(40) NOT NULL,
    qkmoney NUMERIC(19,4),
    flag VARCHAR(2),
    proname VARCHAR(40),
    bz VARCHAR(100),
    memname VARCHAR(20),
    sx VARCHAR(10),
    fsrq VARCHAR(10),
    mrormf VARCHAR(10),
    prokind VARCHAR(10),
    hkrq VARCHAR(10),
    ynvoid VARCHAR(10),
    closedby VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_gzqk_bhno ON tbl_gzqk (bhno);
CREATE INDEX IF NOT EXISTS ix_gzqk_fsrq ON tbl_gzqk (fsrq);
CREATE INDEX IF NOT EXISTS ix_gzqk_hkrq ON tbl_gzqk (hkrq);

CREATE TABLE IF NOT EXISTS tbl_dingji (
    id @IDENTITY@,
    bhno VARCHAR(40) NOT NULL,
    qkmoney NUMERIC(19,4),
    flag VARCHAR(2),
    proname VARCHAR(40),
    bz VARCHAR(100),
    memname VARCHAR(20),
    sx VARCHAR(10),
    fsrq VARCHAR(10),
    mrormf VARCHAR(10),
    prokind VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_dingji_bhno ON tbl_dingji (bhno);
CREATE INDEX IF NOT EXISTS ix_dingji_fsrq ON tbl_dingji (fsrq);

CREATE TABLE IF NOT EXISTS tbl_daijin (
    d_no VARCHAR(20) NOT NULL PRIMARY KEY,
    d_name VARCHAR(40),
    d_kind VARCHAR(10),
    d_money NUMERIC(19,4),
    d_date VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS tbl_daijinf (
    memno VARCHAR(20) NOT NULL,
    memname VARCHAR(10),
    memcode VARCHAR(20),
    d_no VARCHAR(20) NOT NULL,
    d_name VARCHAR(40),
    d_kind VARCHAR(10),
    d_money NUMERIC(19,4),
    d_date VARCHAR(10),
    num INTEGER,
    PRIMARY KEY (memno, d_no)
);
CREATE INDEX IF NOT EXISTS ix_daijinf_memname ON tbl_daijinf (memname);
CREATE INDEX IF NOT EXISTS ix_daijinf_memcode ON tbl_daijinf (memcode);
CREATE INDEX IF NOT EXISTS ix_daijinf_d_no ON tbl_daijinf (d_no);

-- One row per voucher use, written by the bill's save: salemoney is the
-- amount the vouchers covered, saleid the bill they paid and lsid the cash
-- line they paid towards.
CREATE TABLE IF NOT EXISTS tbl_daijinm (
    id @IDENTITY@,
    saleid VARCHAR(40),
    lsid VARCHAR(40),
    memno VARCHAR(20),
    memname VARCHAR(10),
    proname VARCHAR(40),
    d_kind VARCHAR(10),
    d_no VARCHAR(20),
    d_money NUMERIC(19,4),
    num INTEGER,
    salemoney NUMERIC(19,4),
    saledate VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_daijinm_memno ON tbl_daijinm (memno);
CREATE INDEX IF NOT EXISTS ix_daijinm_saledate ON tbl_daijinm (saledate);
CREATE INDEX IF NOT EXISTS ix_daijinm_saleid ON tbl_daijinm (saleid);
CREATE INDEX IF NOT EXISTS ix_daijinm_lsid ON tbl_daijinm (lsid);
