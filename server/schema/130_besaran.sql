-- TPP amount tables. Whole rupiah. tpp_total is the sum
-- of the eight per-account amounts (BK, PK, KK, KP and their tambahan twins);
-- tpp_basic is a reference figure, not part of the total and not paid. The
-- imports store the total as the file gives it. See docs/schema.md.

-- Structural amounts: one per period and unit (the unit's head position,
-- unit_struktural). The import "tppstruktural" deletes the whole period and
-- inserts (periode, unit_id, tpp_basic .. tpp_total, created_by).
CREATE TABLE IF NOT EXISTS tpp_besaran_struktural (
    id               BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode          CHAR(6)       NOT NULL,
    unit_id          INT           NOT NULL,
    tpp_basic        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_total        DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by       VARCHAR(18)   NOT NULL DEFAULT '',
    created_at       DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_besaran_struktural (periode, unit_id),
    KEY ix_besaran_struktural_unit (unit_id),
    CONSTRAINT fk_besaran_struktural_unit FOREIGN KEY (unit_id) REFERENCES unit (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Functional and executor amounts: one per period, unit, job kind
-- ('fungsional'/'pelaksana'), ASN kind ('pns'/'pppk', lower case as the
-- screens send it) and job. The four job-class imports delete
-- "where periode=.. and jenis_jabatan_id=.. and jenis_asn=.." and insert
-- (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic .. tpp_total, created_by).
CREATE TABLE IF NOT EXISTS tpp_besaran_jfjp (
    id                BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode           CHAR(6)       NOT NULL,
    unit_id           INT           NOT NULL,
    jenis_jabatan_id  VARCHAR(12)   NOT NULL,
    jenis_asn         VARCHAR(4)    NOT NULL,
    jabatan_kode      VARCHAR(20)   NOT NULL,
    tpp_basic         DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk            DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk            DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk            DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp            DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk_tambahan   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk_tambahan   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk_tambahan   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp_tambahan   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_total         DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by        VARCHAR(18)   NOT NULL DEFAULT '',
    created_at        DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    -- (the period and kinds first: the one key serves the imports' delete and
    -- summary, the lists of a kind and every look-up by the whole key)
    UNIQUE KEY uq_besaran_jfjp (periode, jenis_jabatan_id, jenis_asn, unit_id, jabatan_kode),
    KEY ix_besaran_jfjp_unit (unit_id),
    KEY ix_besaran_jfjp_jabatan (jabatan_kode),
    CONSTRAINT fk_besaran_jfjp_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_besaran_jfjp_jabatan FOREIGN KEY (jabatan_kode) REFERENCES jabatan (kode),
    CONSTRAINT ck_besaran_jfjp_jenis CHECK (jenis_jabatan_id IN ('fungsional', 'pelaksana')),
    CONSTRAINT ck_besaran_jfjp_asn CHECK (jenis_asn IN ('pns', 'pppk'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An older database: its unique key began with the unit and a second index
-- served the kinds; every import of 20 000 rows paid the upkeep of both.
DELIMITER $$
BEGIN NOT ATOMIC
    IF EXISTS (SELECT 1 FROM information_schema.STATISTICS
                WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tpp_besaran_jfjp' AND INDEX_NAME = 'uq_besaran_jfjp'
                  AND SEQ_IN_INDEX = 2 AND COLUMN_NAME = 'unit_id') THEN
        ALTER TABLE tpp_besaran_jfjp DROP INDEX uq_besaran_jfjp,
            ADD UNIQUE KEY uq_besaran_jfjp (periode, jenis_jabatan_id, jenis_asn, unit_id, jabatan_kode);
    END IF;
END$$
DELIMITER ;
ALTER TABLE tpp_besaran_jfjp DROP INDEX IF EXISTS ix_besaran_jfjp_kind;

-- Additional amount of health-centre heads: one per period (no tambahan twins).
CREATE TABLE IF NOT EXISTS tpp_besaran_kapus (
    id          BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)       NOT NULL,
    tpp_basic   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_total   DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by  VARCHAR(18)   NOT NULL DEFAULT '',
    created_at  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by  VARCHAR(18)   NULL,
    updated_at  DATETIME      NULL,
    UNIQUE KEY uq_besaran_kapus (periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Amount of regional coordinators: one per period (no tambahan twins).
CREATE TABLE IF NOT EXISTS tpp_besaran_korwil (
    id          BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)       NOT NULL,
    tpp_basic   DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp      DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_total   DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by  VARCHAR(18)   NOT NULL DEFAULT '',
    created_at  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by  VARCHAR(18)   NULL,
    updated_at  DATETIME      NULL,
    UNIQUE KEY uq_besaran_korwil (periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Special amounts of single employees (excepted job classes): one per period
-- and NIP. The import "tppkhusus" deletes the period's rows of the NIPs in the
-- file and inserts (periode, nip, tpp_basic .. tpp_total, keterangan, created_by)
-- with the tail ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip).
CREATE TABLE IF NOT EXISTS tpp_besaran_khusus (
    id               BIGINT        NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode          CHAR(6)       NOT NULL,
    nip              CHAR(18)      NOT NULL,
    tpp_basic        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_bk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_pk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kk_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_kp_tambahan  DECIMAL(15,0) NOT NULL DEFAULT 0,
    tpp_total        DECIMAL(15,0) NOT NULL DEFAULT 0,
    keterangan       VARCHAR(200)  NOT NULL DEFAULT '',
    created_by       VARCHAR(18)   NOT NULL DEFAULT '',
    created_at       DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_besaran_khusus (periode, nip),
    KEY ix_besaran_khusus_nip (nip),
    CONSTRAINT fk_besaran_khusus_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
