-- Attendance: the one row of shift times, tolerances and fines, the clock
-- events and leave of the staff, and the two-shift plan.
-- Shift times are 'hh:mm:ss' text: they read back as times of day on both engines.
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
-- One row per clock event, leave entry or supplement. thetime is always a
-- full 'yyyy-mm-dd hh:mm:ss' stamp on the day rq; bz holds 100 GBK bytes, as
-- a supplement's stamp needs.
CREATE TABLE IF NOT EXISTS tbl_ygkq (
    empid VARCHAR(12),
    empname VARCHAR(10),
    bc VARCHAR(10),
    rq VARCHAR(10),
    thetime VARCHAR(19),
    zt VARCHAR(10),
    bz VARCHAR(100),
    jg VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_ygkq_emp_rq ON tbl_ygkq (empid, rq);
CREATE INDEX IF NOT EXISTS ix_ygkq_rq ON tbl_ygkq (rq, thetime);
-- Once in and once out a day per employee, across workstations; leave and
-- rest days stay unlimited.
CREATE UNIQUE INDEX IF NOT EXISTS ux_ygkq_once ON tbl_ygkq (empid, rq, zt)
    WHERE zt IN ('上班', '下班', '进', '出');
-- The shift plan: every employee on the early (早班) or the late (晚班) shift.
CREATE TABLE IF NOT EXISTS tbl_ygpb (
    empid VARCHAR(12) NOT NULL PRIMARY KEY,
    empname VARCHAR(10),
    bc VARCHAR(10),
    pbrq VARCHAR(19)
);
