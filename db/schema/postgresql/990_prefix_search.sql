-- The pick lists find codes by their beginning (LIKE 'abc%'). Under a
-- database collation other than "C" a plain index cannot serve such a
-- search, so each code searched that way has a pattern index as well.
CREATE INDEX IF NOT EXISTS ix_member_memcode_prefix ON tbl_member (memcode text_pattern_ops);
CREATE INDEX IF NOT EXISTS ix_cardgrant_memcode_prefix ON tbl_cardgrant (memcode text_pattern_ops);
CREATE INDEX IF NOT EXISTS ix_employee_email_prefix ON tbl_employee (email text_pattern_ops);
CREATE INDEX IF NOT EXISTS ix_goods_code_prefix ON tbl_goods (goods_code text_pattern_ops);
CREATE INDEX IF NOT EXISTS ix_servername_servercode_prefix ON tbl_servername (servercode text_pattern_ops);
CREATE INDEX IF NOT EXISTS ix_empdraw_servercode_prefix ON tbl_empdraw (memname, servercode text_pattern_ops);
