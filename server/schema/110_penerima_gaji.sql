-- TPP recipients per period and salaries per period and employee.
-- See docs/schema.md.

-- One recipient row per period and ASN: the snapshot of position, class,
-- rank, unit and bank account that the pull from the personnel system
-- (penerima_tarikdata_langsung) wrote for the period. Periods "yyyy01" to
-- "yyyy14" (13 and 14: TPP-13 and TPP-14). aktif = 0: switched off on the
-- recipients screen; no TPP for the period.
--   jenis_asn         'PNS' or 'PPPK'
--   jenis_jabatan_id  'struktural', 'fungsional' or 'pelaksana'
--   unit_id           the unit of the employee; for 'struktural' the unit whose
--                     head position (unit_struktural) the employee holds
--   golru             rank code, tpp_ref_golongan.kdpangkat ("3A", "9")
--   kelas_khusus      1 = excepted job class (needs tpp_besaran_khusus)
--   tmt_kerja         start of service (tmt_cpns for PNS, tmt_pppk for PPPK)
CREATE TABLE IF NOT EXISTS tpp_penerima (
    id                BIGINT       NOT NULL AUTO_INCREMENT,
    periode           CHAR(6)      NOT NULL,
    nip               CHAR(18)     NOT NULL,
    jenis_asn         VARCHAR(4)   NOT NULL DEFAULT 'PNS',
    status_cpns       TINYINT      NOT NULL DEFAULT 0,
    induk_id          INT          NOT NULL,
    unit_id           INT          NULL,
    jabatan_kode      VARCHAR(20)  NULL,
    jenis_jabatan_id  VARCHAR(12)  NOT NULL DEFAULT 'pelaksana',
    nama_jabatan      VARCHAR(200) NOT NULL DEFAULT '',
    kelas_jabatan     TINYINT      NOT NULL DEFAULT 0,
    kelas_khusus      TINYINT      NOT NULL DEFAULT 0,
    eselon            VARCHAR(6)   NOT NULL DEFAULT '',
    golru             VARCHAR(4)   NOT NULL DEFAULT '',
    tmt_kerja         DATE         NULL,
    nama_bank         VARCHAR(60)  NOT NULL DEFAULT '',
    norek             VARCHAR(30)  NOT NULL DEFAULT '',
    npwp              VARCHAR(20)  NOT NULL DEFAULT '',
    aktif             TINYINT      NOT NULL DEFAULT 1,
    tanggal_data      DATE         NULL,
    created_by        VARCHAR(18)  NOT NULL DEFAULT '',
    created_at        DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by        VARCHAR(18)  NULL,
    updated_at        DATETIME     NULL,
    PRIMARY KEY (periode, nip),
    UNIQUE KEY uq_tpp_penerima_id (id),
    KEY ix_penerima_periode_induk (periode, induk_id),
    KEY ix_penerima_periode_unit (periode, unit_id),
    KEY ix_penerima_nip (nip),
    CONSTRAINT fk_penerima_asn FOREIGN KEY (nip) REFERENCES asn (nip),
    CONSTRAINT fk_penerima_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id),
    CONSTRAINT fk_penerima_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT ck_penerima_jenis_asn CHECK (jenis_asn IN ('PNS', 'PPPK')),
    CONSTRAINT ck_penerima_jenis_jabatan CHECK (jenis_jabatan_id IN ('struktural', 'fungsional', 'pelaksana'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Salaries from the payroll application, one row per payroll month and NIP.
-- periode ("yyyymm") is derived from tglgaji; the unique key is (periode,
-- nip). The salary import (gaji_import) replaces the rows of the file's
-- months and NIPs: every column outside the payroll file's twenty has a
-- default.
-- Columns the payroll file does not carry (NULL = not given; the computation
-- derives them):
--   paskes          employer's 4 % health-insurance share paid on the salary
--   piwp            the payroll's IWP deduction (pension 4.75 % + THT 3.25 %)
--   iuran_pensiun   the employee's pension contributions deductible for PPh 21: pension
--                   4.75 % and THT 3.25 % together (for a PNS the same amount as the IWP);
--                   NULL = take piwp
--   zakat           zakat deducted from the salary (0 = none)
CREATE TABLE IF NOT EXISTS tpp_gaji (
    id             BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    tglgaji        DATE          NOT NULL,
    periode        CHAR(6)       AS (CONCAT(YEAR(tglgaji), LPAD(MONTH(tglgaji), 2, '0'))) PERSISTENT,
    nip            CHAR(18)      NOT NULL,
    nmsatker       VARCHAR(200)  NOT NULL DEFAULT '',
    nama           VARCHAR(150)  NOT NULL DEFAULT '',
    kdpangkat      VARCHAR(4)    NOT NULL DEFAULT '',
    gapok          DECIMAL(15,0) NOT NULL DEFAULT 0,
    jistri         SMALLINT      NOT NULL DEFAULT 0,
    janak          SMALLINT      NOT NULL DEFAULT 0,
    tjistri        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjanak         DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjeselon       DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjfungsi       DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjumum         DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjberas        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjkk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjkm           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tbulat         DECIMAL(15,0) NOT NULL DEFAULT 0,
    kotor          DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjaskes        DECIMAL(15,0) NOT NULL DEFAULT 0,
    ppajak         DECIMAL(15,0) NOT NULL DEFAULT 0,
    bersih         DECIMAL(15,0) NOT NULL DEFAULT 0,
    paskes         DECIMAL(15,0) NULL,
    piwp           DECIMAL(15,0) NULL,
    iuran_pensiun  DECIMAL(15,0) NULL,
    zakat          DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by     VARCHAR(18)   NOT NULL DEFAULT '',
    created_at     DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_gaji_periode_nip (periode, nip),
    KEY ix_gaji_nip (nip, periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The amounts of a salary row that are negative, as "gapok -4071402, kotor
-- -6377880" ('' when none). The entry and the import refuse negatives, but
-- rows also arrive by other routes (an upgrade, the personnel pull, a
-- restore); the processing and its requirement check refuse such a row by
-- this column and name what to fix.
ALTER TABLE tpp_gaji ADD COLUMN IF NOT EXISTS nilai_negatif VARCHAR(400) AS (CONCAT_WS(', ',
    IF(gapok < 0, CONCAT('gapok ', gapok), NULL), IF(tjistri < 0, CONCAT('tjistri ', tjistri), NULL),
    IF(tjanak < 0, CONCAT('tjanak ', tjanak), NULL), IF(tjeselon < 0, CONCAT('tjeselon ', tjeselon), NULL),
    IF(tjfungsi < 0, CONCAT('tjfungsi ', tjfungsi), NULL), IF(tjumum < 0, CONCAT('tjumum ', tjumum), NULL),
    IF(tjberas < 0, CONCAT('tjberas ', tjberas), NULL), IF(tjkk < 0, CONCAT('tjkk ', tjkk), NULL),
    IF(tjkm < 0, CONCAT('tjkm ', tjkm), NULL), IF(tbulat < 0, CONCAT('tbulat ', tbulat), NULL),
    IF(kotor < 0, CONCAT('kotor ', kotor), NULL), IF(tjaskes < 0, CONCAT('tjaskes ', tjaskes), NULL),
    IF(ppajak < 0, CONCAT('ppajak ', ppajak), NULL), IF(bersih < 0, CONCAT('bersih ', bersih), NULL),
    IF(paskes < 0, CONCAT('paskes ', paskes), NULL), IF(piwp < 0, CONCAT('piwp ', piwp), NULL),
    IF(iuran_pensiun < 0, CONCAT('iuran_pensiun ', iuran_pensiun), NULL), IF(zakat < 0, CONCAT('zakat ', zakat), NULL)))
    VIRTUAL;
