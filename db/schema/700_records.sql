-- Treatment records: a course row (tbl_empdraw) and a record-file row
-- (tbl_clearskin) share the typed record number (lsid = cardid).
CREATE TABLE IF NOT EXISTS tbl_empdraw (
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    drawdate VARCHAR(19),
    prokind VARCHAR(20),
    memno VARCHAR(20),
    memname VARCHAR(10),
    memcode VARCHAR(20),
    serverid VARCHAR(20),
    servername VARCHAR(40),
    servercode VARCHAR(20),
    empno VARCHAR(20),
    empname VARCHAR(10),
    drawmoney NUMERIC(19,4),
    servertime INTEGER,
    exectime INTEGER,
    ynvolid VARCHAR(2),
    zs VARCHAR(10),
    empno1 VARCHAR(50),
    empname1 VARCHAR(50),
    zlnametc NUMERIC(19,4),
    mrormf VARCHAR(50),
    warn VARCHAR(4),
    ynci VARCHAR(10),
    jinshu VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_empdraw_memname ON tbl_empdraw (memname, servercode);
CREATE INDEX IF NOT EXISTS ix_empdraw_memno ON tbl_empdraw (memno);
CREATE INDEX IF NOT EXISTS ix_empdraw_drawdate ON tbl_empdraw (drawdate);
CREATE INDEX IF NOT EXISTS ix_empdraw_prokind ON tbl_empdraw (prokind);
CREATE INDEX IF NOT EXISTS ix_empdraw_memcode ON tbl_empdraw (memcode);

-- cardid as wide as the course row's lsid: the two hold one record number.
CREATE TABLE IF NOT EXISTS tbl_clearskin (
    cardid VARCHAR(40) NOT NULL PRIMARY KEY,
    skinkind VARCHAR(30),
    llitem VARCHAR(50),
    comdiag VARCHAR(50),
    tjgoods VARCHAR(40),
    checkplace VARCHAR(20),
    symptom VARCHAR(50),
    reason VARCHAR(100),
    showitem VARCHAR(100),
    withway VARCHAR(100),
    usestep VARCHAR(100),
    aaa VARCHAR(50),
    bbb VARCHAR(50),
    ccc VARCHAR(50),
    ddd VARCHAR(50),
    eee VARCHAR(50),
    fff VARCHAR(50),
    ggg VARCHAR(50),
    hhh VARCHAR(50),
    ssje VARCHAR(50),
    iii VARCHAR(50),
    jjj VARCHAR(50),
    kkk VARCHAR(50),
    lll VARCHAR(50),
    mmm VARCHAR(50),
    nnn VARCHAR(50),
    ooo VARCHAR(50),
    ppp VARCHAR(50),
    qqq VARCHAR(50),
    rrr VARCHAR(50),
    sss VARCHAR(50),
    ttt VARCHAR(50),
    uuu VARCHAR(50),
    cd_flag NUMERIC(18,0),
    app_host VARCHAR(50)
);

-- The visit log of the courses: one row per counted visit. cardid is the
-- course number (tbl_empdraw.lsid), lsid the visit's bill line.
CREATE TABLE IF NOT EXISTS tbl_resultchange (
    id @IDENTITY@,
    lsid VARCHAR(40),
    cardid VARCHAR(40),
    lctime INTEGER,
    rq VARCHAR(19),
    photoplace VARCHAR(255),
    resultchange VARCHAR(50),
    mrsno VARCHAR(20),
    mrsname VARCHAR(10),
    instrument VARCHAR(50),
    food VARCHAR(50),
    goods_id VARCHAR(20),
    goods_name VARCHAR(40),
    goods_code VARCHAR(20),
    goods_num INTEGER,
    sg VARCHAR(50),
    tz VARCHAR(50),
    sxw VARCHAR(50),
    xxw VARCHAR(50),
    xcd VARCHAR(50),
    rjj VARCHAR(50),
    yw VARCHAR(50),
    fw VARCHAR(50),
    dw VARCHAR(50),
    dg VARCHAR(50),
    dtwr VARCHAR(50),
    dtwl VARCHAR(50),
    xtwr VARCHAR(50),
    xtwl VARCHAR(50),
    bk VARCHAR(50),
    bwr VARCHAR(50),
    bwl VARCHAR(50),
    syxm VARCHAR(50)
);
CREATE INDEX IF NOT EXISTS ix_resultchange_cardid ON tbl_resultchange (cardid, lctime);
CREATE INDEX IF NOT EXISTS ix_resultchange_lsid ON tbl_resultchange (lsid);

-- Pick lists of the skin-care registration; nothing in the front desk writes them.
CREATE TABLE IF NOT EXISTS tbl_treatskin (
    id VARCHAR(20) NOT NULL PRIMARY KEY,
    symptom VARCHAR(50),
    reason VARCHAR(100),
    showitem VARCHAR(100),
    withway VARCHAR(100),
    ynvolid VARCHAR(4)
);
CREATE TABLE IF NOT EXISTS tbl_usestep (
    usestep VARCHAR(100)
);
CREATE TABLE IF NOT EXISTS tbl_treatplace (
    treatplace VARCHAR(20)
);
