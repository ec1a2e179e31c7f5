-- Returns look up their source: whether an order or a wholesale was returned
-- already (it is then closed and carried on by its re-issue "…新").
CREATE INDEX IF NOT EXISTS ix_reject_purchase ON new_reject (purchase_id);
CREATE INDEX IF NOT EXISTS ix_preject_wholesale ON new_preject (wholesale_id);
