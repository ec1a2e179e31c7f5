-- Attendance: the parameters (one row; the programs read the first) and the clock events, leave entries and supplements.
CREATE TABLE IF NOT EXISTS tbl_kqcssz (
    zsbsj VARCHAR(8),
    zxbsj VARCHAR(8),
    wsbsj VARCHAR(8),
    wxbsj VARCHAR(8),
    ssbsj VARCHAR(8),
    sxbsj VARCHAR(8),
    fsbsj VARCHAR(8),
    fxbsj VARCHAR(8),
    cd INTEGER,
    zt INTEGER,
    qq INTEGER,
    cdkq INTEGER,
    ztkq INTEGER,
    qqkq INTEGER,
    qj INTEGER
);

CREATE TABLE IF NOT EXISTS tbl_ygkq (
    empid VARCHAR(12),
    empname VARCHAR(10),
    bc VARCHAR(10),
    rq VARCHAR(19),
    thetime VARCHAR(19),
    zt VARCHAR(10),
    bz VARCHAR(30),
    jg VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_ygkq_rq ON tbl_ygkq (rq);
CREATE INDEX IF NOT EXISTS ix_ygkq_empid ON tbl_ygkq (empid);
