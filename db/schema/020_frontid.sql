-- Front-desk number counters, one row per prefix; "bj" is the appointment-alarm switch.
CREATE TABLE IF NOT EXISTS tbl_frontid (
    flag VARCHAR(10) NOT NULL,
    hdate VARCHAR(19),
    basenum INTEGER
);
CREATE INDEX IF NOT EXISTS ix_frontid_flag ON tbl_frontid (flag);
