-- Service catalogue, the goods each service uses, and the card price list
-- (price and the two staff commissions of every card kind and item).
CREATE TABLE IF NOT EXISTS tbl_servername (
    serverid VARCHAR(40) NOT NULL PRIMARY KEY,
    servername VARCHAR(40),
    servercode VARCHAR(20),
    servershow VARCHAR(10),
    servermoney NUMERIC(19,4),
    ynvolid VARCHAR(4)
);
CREATE INDEX IF NOT EXISTS ix_servername_servercode ON tbl_servername (servercode);
CREATE INDEX IF NOT EXISTS ix_servername_servername ON tbl_servername (servername);
CREATE TABLE IF NOT EXISTS tbl_servergoods (
    serverid VARCHAR(40) NOT NULL,
    servercode VARCHAR(20),
    goodsid VARCHAR(12) NOT NULL,
    servername VARCHAR(40),
    goodsname VARCHAR(40),
    PRIMARY KEY (serverid, goodsid)
);
CREATE INDEX IF NOT EXISTS ix_servergoods_servername ON tbl_servergoods (servername);
CREATE TABLE IF NOT EXISTS tbl_cardsergood (
    cardname VARCHAR(20) NOT NULL,
    kind VARCHAR(20),
    id VARCHAR(40) NOT NULL,
    nname VARCHAR(40),
    ccode VARCHAR(20),
    price NUMERIC(19,4),
    mrstc NUMERIC(19,4),
    zltc NUMERIC(19,4),
    PRIMARY KEY (cardname, id)
);
CREATE INDEX IF NOT EXISTS ix_cardsergood_id ON tbl_cardsergood (id);
