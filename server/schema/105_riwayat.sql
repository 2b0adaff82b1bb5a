-- Personnel history: what the personnel system (Simpeg) records about an
-- employee from a date on (TMT, "terhitung mulai tanggal"). One history per
-- topic, one row per change:
--   asn_riwayat_jabatan   position and the unit (and its OPD) where it is held
--   asn_riwayat_golongan  rank code (tpp_ref_golongan.kdpangkat)
--   asn_riwayat_rekening  bank and account number of the salary transfer
-- The pull of recipients (penerima_tarikdata_langsung) takes, for each
-- employee, the last row of each history on or before the chosen date; an
-- employee with no such row in a history is taken as asn / asn_detail hold
-- it today. asn_detail keeps the current state (the last rows).
-- See docs/schema.md.

CREATE TABLE IF NOT EXISTS asn_riwayat_jabatan (
    nip           CHAR(18)     NOT NULL,
    tmt           DATE         NOT NULL,
    induk_id      INT          NOT NULL,
    unit_id       INT          NULL,
    jabatan_kode  VARCHAR(20)  NOT NULL,
    keterangan    VARCHAR(200) NOT NULL DEFAULT '',
    PRIMARY KEY (nip, tmt),
    KEY ix_riwayat_jabatan_unit (unit_id),
    KEY ix_riwayat_jabatan_jabatan (jabatan_kode),
    CONSTRAINT fk_riwayat_jabatan_asn FOREIGN KEY (nip) REFERENCES asn (nip),
    CONSTRAINT fk_riwayat_jabatan_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id),
    CONSTRAINT fk_riwayat_jabatan_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_riwayat_jabatan_jabatan FOREIGN KEY (jabatan_kode) REFERENCES jabatan (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS asn_riwayat_golongan (
    nip            CHAR(18)     NOT NULL,
    tmt            DATE         NOT NULL,
    golongan_kode  VARCHAR(4)   NOT NULL,
    PRIMARY KEY (nip, tmt),
    CONSTRAINT fk_riwayat_golongan_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS asn_riwayat_rekening (
    nip        CHAR(18)     NOT NULL,
    tmt        DATE         NOT NULL,
    nama_bank  VARCHAR(60)  NOT NULL DEFAULT '',
    norek      VARCHAR(30)  NOT NULL DEFAULT '',
    PRIMARY KEY (nip, tmt),
    CONSTRAINT fk_riwayat_rekening_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
