-- Card kinds, their sale commissions, issued cards, recharges and refunds.
CREATE TABLE IF NOT EXISTS tbl_card (
    cardkind VARCHAR(10),
    cardname VARCHAR(20) NOT NULL PRIMARY KEY,
    cardmoney NUMERIC(19,4),
    limup NUMERIC(19,4),
    limdown NUMERIC(19,4),
    discount DOUBLE PRECISION,
    mrzk DOUBLE PRECISION,
    ynvolid VARCHAR(2)
);

-- One card-sale commission rule per card kind.
CREATE TABLE IF NOT EXISTS tbl_selldraw (
    cardname VARCHAR(20) NOT NULL PRIMARY KEY,
    tnum DOUBLE PRECISION,
    flag VARCHAR(10)
);

-- Issued cards. The column order is the order the card exchange copies rows in.
-- password holds a salted hash.
CREATE TABLE IF NOT EXISTS tbl_cardgrant (
    memno VARCHAR(20),
    memname VARCHAR(10),
    memcode VARCHAR(20),
    cardid VARCHAR(12) NOT NULL PRIMARY KEY,
    cardname VARCHAR(20),
    password VARCHAR(128),
    surmoney NUMERIC(19,4),
    serverid VARCHAR(20),
    servername VARCHAR(40),
    grantdate VARCHAR(19),
    voldate VARCHAR(19),
    cardyj NUMERIC(19,4),
    sellmoney NUMERIC(19,4),
    cardmoney NUMERIC(19,4),
    sellname VARCHAR(10),
    sellnameno VARCHAR(20),
    operno VARCHAR(20),
    opername VARCHAR(10),
    ynvolid VARCHAR(2),
    zt VARCHAR(10),
    limdown NUMERIC(19,4),
    cardkind VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_cardgrant_memno ON tbl_cardgrant (memno);
CREATE INDEX IF NOT EXISTS ix_cardgrant_memcode ON tbl_cardgrant (memcode);
CREATE INDEX IF NOT EXISTS ix_cardgrant_cardname ON tbl_cardgrant (cardname);
CREATE INDEX IF NOT EXISTS ix_cardgrant_grantdate ON tbl_cardgrant (grantdate);

-- Recharges, numbered by lsid.
CREATE TABLE IF NOT EXISTS tbl_fillcard (
    lsid VARCHAR(40) NOT NULL PRIMARY KEY,
    memno VARCHAR(12),
    memname VARCHAR(10),
    memcode VARCHAR(20),
    cardid VARCHAR(12),
    cardname VARCHAR(20),
    getmoney NUMERIC(19,4),
    fillmoney NUMERIC(19,4),
    filldate VARCHAR(19),
    operno VARCHAR(12),
    opername VARCHAR(10),
    mrsname VARCHAR(10),
    cktcmoney NUMERIC(19,4),
    mrsno VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS ix_fillcard_cardid ON tbl_fillcard (cardid);
CREATE INDEX IF NOT EXISTS ix_fillcard_filldate ON tbl_fillcard (filldate);

-- Refunded cards: a copy of the card's row at the refund (password as its hash). A card may be
-- refunded more than once with the same values; id tells such rows apart (the refund list reads
-- in batches after the last row read, by its order and id). An older table gets it numbered in the
-- order its rows were written.
CREATE TABLE IF NOT EXISTS tbl_backcard (
    id @IDENTITY@,
    memno VARCHAR(20),
    memname VARCHAR(10),
    cardid VARCHAR(12),
    cardname VARCHAR(20),
    password VARCHAR(128),
    surmoney NUMERIC(19,4),
    grantdate VARCHAR(19),
    cardyj NUMERIC(19,4),
    sellmoney NUMERIC(19,4),
    cardmoney NUMERIC(19,4),
    sellname VARCHAR(10),
    backdate VARCHAR(19),
    operno VARCHAR(20),
    opername VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_backcard_cardid ON tbl_backcard (cardid);
CREATE INDEX IF NOT EXISTS ix_backcard_backdate ON tbl_backcard (backdate);

-- Card transfers: one row per transfer of a card to another kind, holder or
-- balance, with the values before and after and who made it.
CREATE TABLE IF NOT EXISTS tbl_cardtransfer (
    id @IDENTITY@,
    cardid VARCHAR(12),
    oldcardname VARCHAR(20),
    newcardname VARCHAR(20),
    oldmemno VARCHAR(20),
    oldmemname VARCHAR(10),
    newmemno VARCHAR(20),
    newmemname VARCHAR(10),
    oldsurmoney NUMERIC(19,4),
    newsurmoney NUMERIC(19,4),
    operno VARCHAR(20),
    opername VARCHAR(10),
    transtime VARCHAR(19)
);
CREATE INDEX IF NOT EXISTS ix_cardtransfer_cardid ON tbl_cardtransfer (cardid);
CREATE INDEX IF NOT EXISTS ix_cardtransfer_transtime ON tbl_cardtransfer (transtime);
