-- The front desk's expenses (Chinese table and column names, always written
-- quoted), the expense item pick list, and the entrance fee setting.
CREATE TABLE IF NOT EXISTS "费用支出" (
    id @IDENTITY@,
    "支出日期" VARCHAR(10),
    "项目名称" VARCHAR(50),
    "项目数量" VARCHAR(20),
    "单价" VARCHAR(20),
    "金额" NUMERIC(19,4),
    "经手人" VARCHAR(20),
    "备注" VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS ix_fyzc_date ON "费用支出" ("支出日期");
CREATE INDEX IF NOT EXISTS ix_fyzc_item ON "费用支出" ("项目名称");
CREATE TABLE IF NOT EXISTS new_fyzc (
    fy_name VARCHAR(50)
);
-- One row: the membership entrance fee and the members' discount rate.
CREATE TABLE IF NOT EXISTS tbl_rhf (
    rhf NUMERIC(19,4),
    zkl DOUBLE PRECISION
);
