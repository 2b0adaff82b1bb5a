-- Period parameters: one record per period code. Without it a
-- period cannot be processed. See docs/schema.md.
--   tl1..tl4, psw1..psw4  deduction percentage points per count of lateness /
--                         early departure of that class
--   tk                    percentage points per day absent
--   hukdis1..3            light / medium / heavy disciplinary penalty
--   ak_minimal            minimum AK percentage (kept, not used by the city)
--   nrb_minimal           the unit's NRB below this costs the shortfall in points
--   nrb_sumber            which NRB counts for the period: NULL = each unit's own
--                         choice (tpp_nrb.sumber), 0 = detailed score, 1 = exception score
--   tanggal_aktif         TPP-13/14: the date on which an ASN must be active
--   tanggal_buka/_tutup   window in which unit administrators may process
CREATE TABLE IF NOT EXISTS tpp_parameter_periodik (
    id             BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode        CHAR(6)       NOT NULL,
    tl1            DECIMAL(6,2)  NOT NULL DEFAULT 0,
    tl2            DECIMAL(6,2)  NOT NULL DEFAULT 0,
    tl3            DECIMAL(6,2)  NOT NULL DEFAULT 0,
    tl4            DECIMAL(6,2)  NOT NULL DEFAULT 0,
    psw1           DECIMAL(6,2)  NOT NULL DEFAULT 0,
    psw2           DECIMAL(6,2)  NOT NULL DEFAULT 0,
    psw3           DECIMAL(6,2)  NOT NULL DEFAULT 0,
    psw4           DECIMAL(6,2)  NOT NULL DEFAULT 0,
    tk             DECIMAL(6,2)  NOT NULL DEFAULT 0,
    hukdis1        DECIMAL(6,2)  NOT NULL DEFAULT 0,
    hukdis2        DECIMAL(6,2)  NOT NULL DEFAULT 0,
    hukdis3        DECIMAL(6,2)  NOT NULL DEFAULT 0,
    ak_minimal     DECIMAL(6,2)  NOT NULL DEFAULT 0,
    nrb_minimal    DECIMAL(6,2)  NOT NULL DEFAULT 0,
    nrb_sumber     TINYINT       NULL,
    tanggal_aktif  DATE          NULL,
    tanggal_buka   DATETIME      NULL,
    tanggal_tutup  DATETIME      NULL,
    nip_admin      VARCHAR(18)   NOT NULL DEFAULT '',
    created_at     DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by     VARCHAR(18)   NULL,
    updated_at     DATETIME      NULL,
    UNIQUE KEY uq_parameter_periode (periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
