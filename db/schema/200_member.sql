-- Members of the salon. Dates are 'yyyy-MM-dd' text.
CREATE TABLE IF NOT EXISTS tbl_member (
    memno VARCHAR(12) NOT NULL PRIMARY KEY,
    memname VARCHAR(10),
    memcode VARCHAR(20),
    birthday VARCHAR(19),
    comdate VARCHAR(19),
    sex VARCHAR(2),
    memage VARCHAR(10),
    peopleid VARCHAR(18),
    address VARCHAR(50),
    contel VARCHAR(40),
    mail VARCHAR(6),
    email VARCHAR(30),
    sg VARCHAR(10),
    weight VARCHAR(10),
    blood VARCHAR(4),
    workunit VARCHAR(40),
    workkind VARCHAR(20),
    ynmarry VARCHAR(10),
    photoplace VARCHAR(200),
    rhhzby VARCHAR(40),
    enddate VARCHAR(19),
    zkl DOUBLE PRECISION,
    rhf NUMERIC(19,4),
    usemoney NUMERIC(19,4)
);
CREATE INDEX IF NOT EXISTS ix_member_memcode ON tbl_member (memcode);
CREATE INDEX IF NOT EXISTS ix_member_memname ON tbl_member (memname);
CREATE INDEX IF NOT EXISTS ix_member_comdate ON tbl_member (comdate);
