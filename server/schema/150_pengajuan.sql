-- Submissions: one submission per parent unit (OPD) and
-- period (uq_pengajuan_periode_induk, 151_pengajuan_unik.sql), its
-- employees, the monthly individual inputs, the signing officials and the log
-- of bulk generations. The processed results are the computation's tables
-- (server/schema/3xx_*). See docs/schema.md.

-- A submission. status_lock: 0 open, 1 locked.
CREATE TABLE IF NOT EXISTS pengajuan (
    id                 BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode            CHAR(6)      NOT NULL,
    induk_id           INT          NOT NULL,
    tanggal_pengajuan  VARCHAR(10)  NOT NULL DEFAULT '',
    keterangan         VARCHAR(300) NOT NULL DEFAULT '',
    status_lock        TINYINT      NOT NULL DEFAULT 0,
    digenerate         TINYINT      NOT NULL DEFAULT 0,
    created_by         VARCHAR(18)  NOT NULL DEFAULT '',
    created_at         DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by         VARCHAR(18)  NULL,
    updated_at         DATETIME     NULL,
    KEY ix_pengajuan_periode_induk (periode, induk_id),
    KEY ix_pengajuan_induk (induk_id),
    CONSTRAINT fk_pengajuan_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The employees of a submission: one row per employee, and one submission per
-- employee and period (uq_pengajuan_detail_periode_nip), so nobody is claimed
-- twice; moving an employee (pengajuan_detail_pindahASN) changes pengajuan_id.
-- penerima_id: the tpp_penerima row the employee came from (NULL when added
-- otherwise). id is the key shown in the detail grid.
CREATE TABLE IF NOT EXISTS pengajuan_detail (
    id            BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    pengajuan_id  BIGINT       NOT NULL,
    periode       CHAR(6)      NOT NULL,
    nip           CHAR(18)     NOT NULL,
    penerima_id   BIGINT       NULL,
    created_by    VARCHAR(18)  NOT NULL DEFAULT '',
    created_at    DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by    VARCHAR(18)  NULL,
    updated_at    DATETIME     NULL,
    UNIQUE KEY uq_pengajuan_detail_periode_nip (periode, nip),
    KEY ix_pengajuan_detail_pengajuan (pengajuan_id, nip),
    KEY ix_pengajuan_detail_nip (nip),
    CONSTRAINT fk_pengajuan_detail_pengajuan FOREIGN KEY (pengajuan_id) REFERENCES pengajuan (id) ON DELETE CASCADE,
    CONSTRAINT fk_pengajuan_detail_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Monthly individual inputs ("subdetail"), one per period and NIP,
-- independent of the submission: counts of late arrivals tl1..tl4 and early
-- departures psw1..psw4, days absent tmk, service fee jasa_medis (japel),
-- zakat deducted from the salary, and the unused "TPP POL" amount pol.
CREATE TABLE IF NOT EXISTS pengajuan_subdetail (
    id          BIGINT        NOT NULL AUTO_INCREMENT,
    periode     CHAR(6)       NOT NULL,
    nip         CHAR(18)      NOT NULL,
    tl1         SMALLINT      NOT NULL DEFAULT 0,
    tl2         SMALLINT      NOT NULL DEFAULT 0,
    tl3         SMALLINT      NOT NULL DEFAULT 0,
    tl4         SMALLINT      NOT NULL DEFAULT 0,
    psw1        SMALLINT      NOT NULL DEFAULT 0,
    psw2        SMALLINT      NOT NULL DEFAULT 0,
    psw3        SMALLINT      NOT NULL DEFAULT 0,
    psw4        SMALLINT      NOT NULL DEFAULT 0,
    tmk         SMALLINT      NOT NULL DEFAULT 0,
    jasa_medis  DECIMAL(15,0) NOT NULL DEFAULT 0,
    zakat       DECIMAL(15,0) NOT NULL DEFAULT 0,
    pol         DECIMAL(15,0) NOT NULL DEFAULT 0,
    nip_admin   VARCHAR(18)   NOT NULL DEFAULT '',
    created_at  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by  VARCHAR(18)   NULL,
    updated_at  DATETIME      NULL,
    PRIMARY KEY (periode, nip),
    UNIQUE KEY uq_pengajuan_subdetail_id (id),
    KEY ix_pengajuan_subdetail_nip (nip),
    CONSTRAINT fk_pengajuan_subdetail_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Signing officials of a submission: budget user (PA) and treasurer.
CREATE TABLE IF NOT EXISTS pengajuan_pejabat (
    pengajuan_id       BIGINT       NOT NULL PRIMARY KEY,
    pa_nip             VARCHAR(18)  NOT NULL DEFAULT '',
    pa_jabatan         VARCHAR(200) NOT NULL DEFAULT '',
    bendahara_nip      VARCHAR(18)  NOT NULL DEFAULT '',
    bendahara_jabatan  VARCHAR(200) NOT NULL DEFAULT '',
    created_by         VARCHAR(18)  NOT NULL DEFAULT '',
    created_at         DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by         VARCHAR(18)  NULL,
    updated_at         DATETIME     NULL,
    CONSTRAINT fk_pengajuan_pejabat FOREIGN KEY (pengajuan_id) REFERENCES pengajuan (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Log of bulk operations per period, read by log_select(var_log, var_periode):
-- log_jenis 'GeneratePengajuan' once per generation of a period.
CREATE TABLE IF NOT EXISTS pengajuan_log (
    id                BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    log_jenis         VARCHAR(40)   NOT NULL,
    periode           CHAR(6)       NOT NULL,
    jumlah_pengajuan  INT           NOT NULL DEFAULT 0,
    jumlah_asn        INT           NOT NULL DEFAULT 0,
    keterangan        VARCHAR(1000) NOT NULL DEFAULT '',
    nip_admin         VARCHAR(18)   NOT NULL DEFAULT '',
    created_at        DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY ix_pengajuan_log (log_jenis, periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per period that has had submissions: bulk generation and the
-- creation of a single submission take its row lock first, so the two
-- serialise in one order instead of deadlocking on the period's index gap.
CREATE TABLE IF NOT EXISTS pengajuan_periode_kunci (
    periode  CHAR(6) NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The monthly inputs of a row that are negative, as "tl1 -2, jasa_medis
-- -50000" ('' when none); the processing refuses such a row by this column
-- (the entry refuses negatives, but rows arrive by other routes too).
ALTER TABLE pengajuan_subdetail ADD COLUMN IF NOT EXISTS nilai_negatif VARCHAR(300) AS (CONCAT_WS(', ',
    IF(tl1 < 0, CONCAT('tl1 ', tl1), NULL), IF(tl2 < 0, CONCAT('tl2 ', tl2), NULL), IF(tl3 < 0, CONCAT('tl3 ', tl3), NULL),
    IF(tl4 < 0, CONCAT('tl4 ', tl4), NULL), IF(psw1 < 0, CONCAT('psw1 ', psw1), NULL), IF(psw2 < 0, CONCAT('psw2 ', psw2), NULL),
    IF(psw3 < 0, CONCAT('psw3 ', psw3), NULL), IF(psw4 < 0, CONCAT('psw4 ', psw4), NULL), IF(tmk < 0, CONCAT('tmk ', tmk), NULL),
    IF(jasa_medis < 0, CONCAT('jasa_medis ', jasa_medis), NULL), IF(zakat < 0, CONCAT('zakat ', zakat), NULL)))
    VIRTUAL;
