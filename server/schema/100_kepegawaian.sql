-- Personnel master data the computation needs: positions
-- (jabatan) with their job class and kind, the structural head position of
-- every unit, the functional/executor positions of every unit (formation), and
-- the employee details beyond identity (asn_detail).
-- Ranks are the rank codes of the payroll ("1A".."4E" PNS, "1".."17" PPPK
-- grades), described by the computation's tpp_ref_golongan (kdpangkat).
-- See docs/schema.md.

-- Positions. kode is the job code of the amount tables (jabatan_kode) and of
-- the job picker (jabatan_id). kelas_khusus = 1: the job class is excepted
-- from the ordinary amount tables; its holders need a special amount per
-- employee (tpp_besaran_khusus).
CREATE TABLE IF NOT EXISTS jabatan (
    kode              VARCHAR(20)  NOT NULL PRIMARY KEY,
    nama_jabatan      VARCHAR(200) NOT NULL,
    jenis_jabatan_id  VARCHAR(12)  NOT NULL,
    kelas_jabatan     TINYINT      NOT NULL,
    eselon            VARCHAR(6)   NOT NULL DEFAULT '',
    kelas_khusus      TINYINT      NOT NULL DEFAULT 0,
    rumpun            VARCHAR(60)  NOT NULL DEFAULT '',
    aktif             TINYINT      NOT NULL DEFAULT 1,
    KEY ix_jabatan_jenis (jenis_jabatan_id, nama_jabatan),
    KEY ix_jabatan_nama (nama_jabatan),
    CONSTRAINT ck_jabatan_jenis CHECK (jenis_jabatan_id IN ('struktural', 'fungsional', 'pelaksana')),
    CONSTRAINT ck_jabatan_kelas CHECK (kelas_jabatan BETWEEN 1 AND 17)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The structural head position of a unit: one per unit. A structural amount
-- (tpp_besaran_struktural) belongs to this position through unit_id. The
-- title is the unit's own ("Kepala Bidang Perencanaan"); jabatan_kode names
-- the generic structural job ("Kepala Bidang"), whose class is the default.
CREATE TABLE IF NOT EXISTS unit_struktural (
    unit_id           INT          NOT NULL PRIMARY KEY,
    jabatan_kode      VARCHAR(20)  NOT NULL,
    nama_jabatan      VARCHAR(200) NOT NULL,
    eselon            VARCHAR(6)   NOT NULL DEFAULT '',
    kelas_jabatan     TINYINT      NOT NULL,
    unit_atasan_id    INT          NULL,
    keterangan        VARCHAR(200) NOT NULL DEFAULT '',
    aktif             TINYINT      NOT NULL DEFAULT 1,
    KEY ix_unit_struktural_atasan (unit_atasan_id),
    KEY ix_unit_struktural_jabatan (jabatan_kode),
    CONSTRAINT fk_unit_struktural_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_unit_struktural_atasan FOREIGN KEY (unit_atasan_id) REFERENCES unit (id),
    CONSTRAINT fk_unit_struktural_jabatan FOREIGN KEY (jabatan_kode) REFERENCES jabatan (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Functional and executor positions of a unit (the formation): the list of
-- (unit, job) pairs that need an amount in tpp_besaran_jfjp.
CREATE TABLE IF NOT EXISTS unit_jabatan (
    id                INT          NOT NULL AUTO_INCREMENT PRIMARY KEY,
    unit_id           INT          NOT NULL,
    jabatan_kode      VARCHAR(20)  NOT NULL,
    kebutuhan         SMALLINT     NOT NULL DEFAULT 0,
    aktif             TINYINT      NOT NULL DEFAULT 1,
    UNIQUE KEY uq_unit_jabatan (unit_id, jabatan_kode),
    KEY ix_unit_jabatan_jabatan (jabatan_kode),
    CONSTRAINT fk_unit_jabatan_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_unit_jabatan_jabatan FOREIGN KEY (jabatan_kode) REFERENCES jabatan (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employee details beyond identity (asn), as the personnel system (Simpeg)
-- knows them today. The pull of recipients (penerima_tarikdata_langsung)
-- copies position, class, rank, unit and account from here into tpp_penerima.
--   status_cpns        1 = candidate (CPNS), paid 80 % when listed in tpp_cpnspppk80
--   tmt_cpns/tmt_pns   start as CPNS / appointment as PNS (PNS only)
--   tmt_pppk           start of service of a PPPK (TPP-13/14 pro rata)
--   tmt_berhenti       last day of service (retirement, resignation); NULL = active
--   status_kawin       1 = married (K), 0 = not married (TK)
--   jumlah_tanggungan  dependants counted for PTKP, 0..3
--   golongan_kode      rank code, tpp_ref_golongan.kdpangkat ("3A", "9")
--   potong_zakat       1 = zakat (2.5 %) is deducted from the salary
CREATE TABLE IF NOT EXISTS asn_detail (
    nip                CHAR(18)     NOT NULL PRIMARY KEY,
    status_cpns        TINYINT      NOT NULL DEFAULT 0,
    tmt_cpns           DATE         NULL,
    tmt_pns            DATE         NULL,
    tmt_pppk           DATE         NULL,
    tmt_berhenti       DATE         NULL,
    alasan_berhenti    VARCHAR(100) NOT NULL DEFAULT '',
    golongan_kode      VARCHAR(4)   NULL,
    tmt_golongan       DATE         NULL,
    masa_kerja_tahun   TINYINT      NOT NULL DEFAULT 0,
    jabatan_kode       VARCHAR(20)  NULL,
    tmt_jabatan        DATE         NULL,
    status_kawin       TINYINT      NOT NULL DEFAULT 0,
    jumlah_anak        TINYINT      NOT NULL DEFAULT 0,
    jumlah_tanggungan  TINYINT      NOT NULL DEFAULT 0,
    nama_bank          VARCHAR(60)  NOT NULL DEFAULT '',
    norek              VARCHAR(30)  NOT NULL DEFAULT '',
    npwp               VARCHAR(20)  NOT NULL DEFAULT '',
    potong_zakat       TINYINT      NOT NULL DEFAULT 0,
    updated_at         DATETIME     NULL,
    updated_by         VARCHAR(18)  NULL,
    KEY ix_asn_detail_jabatan (jabatan_kode),
    KEY ix_asn_detail_golongan (golongan_kode),
    CONSTRAINT fk_asn_detail_asn FOREIGN KEY (nip) REFERENCES asn (nip),
    CONSTRAINT fk_asn_detail_jabatan FOREIGN KEY (jabatan_kode) REFERENCES jabatan (kode),
    CONSTRAINT ck_asn_detail_tanggungan CHECK (jumlah_tanggungan BETWEEN 0 AND 3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
