-- Staff, and the users of both programs. mm holds a salted hash, never the password.
CREATE TABLE IF NOT EXISTS tbl_employee (
    empid VARCHAR(12) NOT NULL PRIMARY KEY,
    empname VARCHAR(10),
    sex VARCHAR(4),
    birthday VARCHAR(19),
    race VARCHAR(20),
    xl VARCHAR(20),
    postname VARCHAR(20),
    grade VARCHAR(20),
    section VARCHAR(20),
    jobpower VARCHAR(40),
    peopleid VARCHAR(18),
    conway VARCHAR(40),
    address VARCHAR(50),
    email VARCHAR(40),
    basewages NUMERIC(19,4),
    jobtime VARCHAR(19),
    photoplace VARCHAR(100),
    txtmeno VARCHAR(50),
    zt VARCHAR(4),
    mm VARCHAR(128),
    qx VARCHAR(50),
    qx1 VARCHAR(100),
    sx VARCHAR(10),
    kqqx VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_employee_email ON tbl_employee (email);
CREATE INDEX IF NOT EXISTS ix_employee_empname ON tbl_employee (empname);
