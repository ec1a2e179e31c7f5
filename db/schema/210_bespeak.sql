-- Appointments: zt "等待" waiting or "完毕" done; exectime is the alarm time;
-- memcode holds the member number (tbl_member.memno), so it takes its width.
CREATE TABLE IF NOT EXISTS tbl_bespeak (
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    memname VARCHAR(10),
    memcode VARCHAR(12),
    proid VARCHAR(20),
    proname VARCHAR(40),
    bespeak VARCHAR(19),
    exectime VARCHAR(19),
    zt VARCHAR(20),
    meno VARCHAR(50),
    mrsname VARCHAR(50),
    mrscode VARCHAR(50)
);
CREATE INDEX IF NOT EXISTS ix_bespeak_zt_exectime ON tbl_bespeak (zt, exectime);
CREATE INDEX IF NOT EXISTS ix_bespeak_bespeak ON tbl_bespeak (bespeak);
CREATE INDEX IF NOT EXISTS ix_bespeak_mrsname ON tbl_bespeak (mrsname);
