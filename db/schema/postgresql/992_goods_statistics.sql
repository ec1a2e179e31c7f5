-- Document lines by kind and warehouse: a warehouse may hold no line of a
-- kind at all (the main store sells nothing at the front desk), which the
-- planner cannot tell from each column's own figures and then reads every
-- bill since the stock base to find none. The pair's common values tell it.
-- The figures are taken here too, so that an upgraded database has them
-- before its next automatic analysis.
CREATE STATISTICS IF NOT EXISTS st_goods_kind_warehouse (mcv) ON voucher_kind, warehouse FROM new_goods;
ANALYZE new_goods;
