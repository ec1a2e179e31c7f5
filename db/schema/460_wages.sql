-- Commission bands per requested visit, rewards and penalties, and the saved monthly wage sheets.
CREATE TABLE IF NOT EXISTS tbl_guestdraw (
    tno VARCHAR(40) NOT NULL PRIMARY KEY,
    limup NUMERIC(19,4),
    limdown NUMERIC(19,4),
    tnum DOUBLE PRECISION,
    flag VARCHAR(10)
);

-- Rewards ("奖励") and penalties ("扣罚"); id counts from 1.
CREATE TABLE IF NOT EXISTS tbl_empin (
    id INTEGER NOT NULL PRIMARY KEY,
    empno VARCHAR(12),
    empname VARCHAR(10),
    prokind VARCHAR(10),
    proname VARCHAR(40),
    promoney NUMERIC(19,4),
    empdate VARCHAR(19)
);
CREATE INDEX IF NOT EXISTS ix_empin_empdate ON tbl_empin (empdate);

-- One wage line per employee and month: a month is saved whole or not at all.
CREATE TABLE IF NOT EXISTS tbl_gz (
    monthgz VARCHAR(20) NOT NULL,
    begindate VARCHAR(19),
    enddate VARCHAR(19),
    empno VARCHAR(20) NOT NULL,
    empname VARCHAR(10),
    empmoney NUMERIC(19,4),
    serverdraw NUMERIC(19,4),
    goodsdraw NUMERIC(19,4),
    jl NUMERIC(19,4),
    kf NUMERIC(19,4),
    prodraw NUMERIC(19,4),
    selldraw NUMERIC(19,4),
    workdraw NUMERIC(19,4),
    guestdraw NUMERIC(19,4),
    cd DOUBLE PRECISION,
    zt DOUBLE PRECISION,
    kg DOUBLE PRECISION,
    qj DOUBLE PRECISION,
    summoney NUMERIC(19,4),
    PRIMARY KEY (monthgz, empno)
);
