-- The document numbers a workstation took and no header carries yet. An
-- entry window takes its number with the document's first line; the number
-- is kept here with it, so that the window's next opening on that
-- workstation, also after the program ended or was killed, shows the number
-- and its lines again instead of leaving them where no window shows them.
-- voucher_kind is the counter row the number came from; held_by is the run
-- of the program that holds it (its machine and a token), which tells an
-- open document of another copy from one left by a run that ended;
-- source_id is what a return is entered against (an order, a wholesale);
-- header_text holds the texts of the document's header fields as the window
-- last had them (a JSON object by the fields' object names), so that the
-- document comes back with its header (a transfer's source and destination,
-- its date, a return's invoice, ...). The save that writes the document's
-- header deletes the row in its unit of work.
CREATE TABLE IF NOT EXISTS new_voucher_held (
    voucher_kind VARCHAR(4) NOT NULL,
    workstation VARCHAR(120) NOT NULL,
    voucher_id VARCHAR(40) NOT NULL,
    held_by VARCHAR(160) NOT NULL,
    source_id VARCHAR(40),
    header_text VARCHAR(4000),
    PRIMARY KEY (voucher_kind, workstation, voucher_id)
);
