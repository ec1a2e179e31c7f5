-- The fitness club and school: lockers and their rentals, training items and
-- plans, goods taken at the club, private coaching, fitness card kinds, hand
-- tags, leave, alarm days, fitness deposits, points and trainees. Dates are
-- ISO text; money columns NUMERIC.
CREATE TABLE IF NOT EXISTS tbl_cwgsz (
    cwgbh VARCHAR(20) NOT NULL,
    cwgmc VARCHAR(40),
    cwgzt VARCHAR(10),
    lx VARCHAR(40),
    jg VARCHAR(20),
    ys VARCHAR(10),
    cord VARCHAR(20),
    cwgzysj VARCHAR(10),
    dao VARCHAR(10),
    kh VARCHAR(20)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_cwgsz_cwgbh ON tbl_cwgsz (cwgbh);
CREATE INDEX IF NOT EXISTS ix_cwgsz_cwgmc ON tbl_cwgsz (cwgmc);
CREATE INDEX IF NOT EXISTS ix_cwgsz_cord ON tbl_cwgsz (cord);
CREATE INDEX IF NOT EXISTS ix_cwgsz_kh ON tbl_cwgsz (kh);
-- One row per current rental; cwgbh is the rented locker's number, so that a
-- cancellation frees that locker and not a namesake.
CREATE TABLE IF NOT EXISTS tbl_cwgzy (
    id @IDENTITY@,
    hydh VARCHAR(20),
    hyxm VARCHAR(10),
    hybh VARCHAR(20),
    kh VARCHAR(20),
    gh VARCHAR(40),
    zylx VARCHAR(40),
    zj VARCHAR(20),
    ys VARCHAR(10),
    kssj VARCHAR(10),
    dqsj VARCHAR(10),
    cwgbh VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_cwgzy_hydh ON tbl_cwgzy (hydh);
CREATE INDEX IF NOT EXISTS ix_cwgzy_kh ON tbl_cwgzy (kh);

CREATE TABLE IF NOT EXISTS tbl_xlxm (
    bh VARCHAR(20) NOT NULL,
    mc VARCHAR(40),
    xldm VARCHAR(20),
    lxts VARCHAR(20),
    cxsj VARCHAR(20),
    nd VARCHAR(20),
    sd VARCHAR(20),
    jl VARCHAR(20),
    hm VARCHAR(20),
    zl VARCHAR(20),
    zs VARCHAR(20),
    cs VARCHAR(20)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_xlxm_bh ON tbl_xlxm (bh);
CREATE INDEX IF NOT EXISTS ix_xlxm_xldm ON tbl_xlxm (xldm);
CREATE TABLE IF NOT EXISTS tbl_xljh (
    id @IDENTITY@,
    memcode VARCHAR(20),
    cardid VARCHAR(20),
    memno VARCHAR(20),
    memname VARCHAR(10),
    mc VARCHAR(40),
    lxts VARCHAR(20),
    cxsj VARCHAR(20),
    nd VARCHAR(20),
    sd VARCHAR(20),
    jl VARCHAR(20),
    hm VARCHAR(20),
    zl VARCHAR(20),
    zs VARCHAR(20),
    cs VARCHAR(20),
    zjhsj VARCHAR(10),
    xlkssj VARCHAR(10),
    jssj VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_xljh_memcode ON tbl_xljh (memcode);
CREATE INDEX IF NOT EXISTS ix_xljh_cardid ON tbl_xljh (cardid);

-- Goods taken at the club. Each row has one stock-out line in new_goods of
-- kind "25" (voucher_id = id); goods_id names the goods.
CREATE TABLE IF NOT EXISTS tbl_consume (
    id @IDENTITY@,
    memcode VARCHAR(20),
    memname VARCHAR(10),
    goods_id VARCHAR(20),
    goods_code VARCHAR(20),
    goods_name VARCHAR(40),
    num INTEGER,
    salemoney NUMERIC(19,4),
    summoney NUMERIC(19,4),
    saledate VARCHAR(10),
    person VARCHAR(20),
    ynsave VARCHAR(2)
);
CREATE INDEX IF NOT EXISTS ix_consume_member ON tbl_consume (memcode, saledate);
CREATE INDEX IF NOT EXISTS ix_consume_goods ON tbl_consume (goods_code);
CREATE INDEX IF NOT EXISTS ix_consume_saledate ON tbl_consume (saledate);

CREATE TABLE IF NOT EXISTS tbl_sijiao (
    id @IDENTITY@,
    memcode VARCHAR(20),
    memname VARCHAR(10),
    cardid VARCHAR(20),
    cardname VARCHAR(20),
    empid VARCHAR(20),
    empname VARCHAR(10),
    num VARCHAR(10),
    salemoney NUMERIC(19,4),
    sday INTEGER,
    saledate VARCHAR(10),
    voldate VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_sijiao_memcode ON tbl_sijiao (memcode);
CREATE INDEX IF NOT EXISTS ix_sijiao_empid ON tbl_sijiao (empid);
CREATE INDEX IF NOT EXISTS ix_sijiao_cardid ON tbl_sijiao (cardid);

CREATE TABLE IF NOT EXISTS cardsportsetup (
    bh VARCHAR(20) NOT NULL PRIMARY KEY,
    cardname VARCHAR(20),
    sfkind VARCHAR(10),
    execnum VARCHAR(10),
    zk VARCHAR(10),
    monthnum VARCHAR(10),
    je NUMERIC(19,4),
    cardcode VARCHAR(20),
    begindate VARCHAR(8),
    enddate VARCHAR(8)
);
CREATE TABLE IF NOT EXISTS tbl_sp (
    sp VARCHAR(20) NOT NULL PRIMARY KEY,
    zt VARCHAR(20)
);

-- Leave of a fitness card: one row per card and leave date.
CREATE TABLE IF NOT EXISTS tbl_hyqj (
    memno VARCHAR(20),
    memname VARCHAR(10),
    memcode VARCHAR(20),
    cardid VARCHAR(20) NOT NULL,
    qjsj VARCHAR(10) NOT NULL,
    yyxqz VARCHAR(10),
    qjts INTEGER,
    xyxqz VARCHAR(10),
    qz VARCHAR(20),
    bz VARCHAR(100),
    PRIMARY KEY (cardid, qjsj)
);
CREATE INDEX IF NOT EXISTS ix_hyqj_memcode ON tbl_hyqj (memcode);
CREATE INDEX IF NOT EXISTS ix_hyqj_qjsj ON tbl_hyqj (qjsj);
CREATE TABLE IF NOT EXISTS tbl_baojing (
    day1 VARCHAR(10),
    day2 VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS earnest_tbl (
    mark VARCHAR(20) NOT NULL,
    guestname VARCHAR(20),
    proname VARCHAR(40),
    money NUMERIC(19,4),
    nowdate VARCHAR(10),
    bz VARCHAR(100),
    ynvoid VARCHAR(4),
    zfrq VARCHAR(10)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_earnest_mark ON earnest_tbl (mark);
CREATE INDEX IF NOT EXISTS ix_earnest_nowdate ON earnest_tbl (nowdate);

-- Points per card, recomputed from the bills by each run.
CREATE TABLE IF NOT EXISTS tbl_jifen (
    memcode VARCHAR(20),
    memname VARCHAR(10),
    cardid VARCHAR(20) NOT NULL,
    cardname VARCHAR(20),
    summoney VARCHAR(24),
    jifen INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_jifen_cardid ON tbl_jifen (cardid);
CREATE INDEX IF NOT EXISTS ix_jifen_memcode ON tbl_jifen (memcode);

CREATE TABLE IF NOT EXISTS tbl_student (
    stdid VARCHAR(20) NOT NULL PRIMARY KEY,
    stdname VARCHAR(20),
    stdsex VARCHAR(2),
    stdage VARCHAR(10),
    stdtime VARCHAR(10),
    stdsubject VARCHAR(40),
    stdaddress VARCHAR(100),
    stdidentify VARCHAR(20),
    stdtelphone VARCHAR(20),
    stdmoney NUMERIC(19,4),
    stdphotoplace VARCHAR(255),
    stdgo VARCHAR(60),
    stdmemotxt VARCHAR(200),
    stdxxqz VARCHAR(20),
    stdjzqz VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_student_stdtime ON tbl_student (stdtime);
