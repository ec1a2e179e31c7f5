-- Consultation and trial guests registered before they become members.
-- "by" is a keyword in SQL and is always written quoted.
CREATE TABLE IF NOT EXISTS tbl_djgk (
    bh INTEGER NOT NULL PRIMARY KEY,
    gkxm VARCHAR(10),
    xb VARCHAR(2),
    nl VARCHAR(10),
    hf VARCHAR(10),
    zy VARCHAR(20),
    gzdw VARCHAR(40),
    lxdh VARCHAR(40),
    ygid VARCHAR(12),
    mrsname VARCHAR(10),
    "by" VARCHAR(40),
    bz VARCHAR(100),
    djrq VARCHAR(19),
    guestkind VARCHAR(10),
    id_card VARCHAR(18)
);
CREATE INDEX IF NOT EXISTS ix_djgk_guestkind ON tbl_djgk (guestkind);
CREATE INDEX IF NOT EXISTS ix_djgk_gkxm ON tbl_djgk (gkxm);
