-- The course tabs find a member's courses by the beginning of the member code.
CREATE INDEX IF NOT EXISTS ix_empdraw_memcode_prefix ON tbl_empdraw (memcode text_pattern_ops);
