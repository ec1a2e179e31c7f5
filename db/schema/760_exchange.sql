-- The card exchange's export and import times of day, one row, as 'hh:mm:ss' text.
CREATE TABLE IF NOT EXISTS tbl_shuju (
    out_time VARCHAR(19),
    int_time VARCHAR(19)
);
