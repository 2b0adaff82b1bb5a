-- The period close ("Tutup Periode", docs/period-close.md): the withholder of
-- each parent unit's income tax for the tax office's files, and the last
-- print of each submission's attachment.

-- The withholder (pemotong pajak) of a parent unit's PPh 21: its tax number
-- (NPWP: 16 digits, or the older 15) and the id of its place of business
-- (NITKU, "ID TKU": 22 digits; the head office's is the 16-digit number
-- followed by 000000). Units may share one tax number, each with its own
-- place of business.
CREATE TABLE IF NOT EXISTS tpp_pemotong_pajak (
    induk_id    INT          NOT NULL PRIMARY KEY,
    npwp        VARCHAR(16)  NOT NULL,
    nitku       CHAR(22)     NOT NULL,
    updated_by  VARCHAR(18)  NOT NULL DEFAULT '',
    updated_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT fk_pemotong_pajak_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id),
    CONSTRAINT ck_pemotong_pajak_npwp CHECK (npwp REGEXP '^[0-9]{15,16}$'),
    CONSTRAINT ck_pemotong_pajak_nitku CHECK (nitku REGEXP '^[0-9]{22}$')
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The last time a submission's attachment was written by "Cetak & Ekspor
-- Semua", by whom, and how often in all. A new processing makes it stale:
-- the status board compares it with the result's processing time.
CREATE TABLE IF NOT EXISTS tpp_pengajuan_cetak (
    pengajuan_id  BIGINT       NOT NULL PRIMARY KEY,
    dicetak_pada  DATETIME     NOT NULL,
    dicetak_oleh  VARCHAR(18)  NOT NULL DEFAULT '',
    jumlah        INT          NOT NULL DEFAULT 1,
    CONSTRAINT fk_pengajuan_cetak FOREIGN KEY (pengajuan_id) REFERENCES pengajuan (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
