-- Monthly inputs: per-period lists of employees under
-- special rules and their monthly data. Every list has a surrogate id (the
-- screens' hidden key) and one row per period and NIP (the key that the
-- imports' ON DUPLICATE tails and the "cek_nip" checks rely on).
-- See docs/schema.md.

-- Functional officials not yet appointed, paid 80 % (import "fungsional80":
-- INSERT INTO tpp_jf80 (periode, nip, nip_admin)).
CREATE TABLE IF NOT EXISTS tpp_jf80 (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_jf80 (periode, nip),
    KEY ix_jf80_nip (nip),
    CONSTRAINT fk_jf80_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- CPNS and PPPK paid 80 % (import "cpnspppk80":
-- INSERT INTO tpp_cpnspppk80 (periode, nip, nip_admin)).
CREATE TABLE IF NOT EXISTS tpp_cpnspppk80 (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_cpnspppk80 (periode, nip),
    KEY ix_cpnspppk80_nip (nip),
    CONSTRAINT fk_cpnspppk80_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Regional coordinators of the education office: paid the
-- coordinator amount of the period (tpp_besaran_korwil).
CREATE TABLE IF NOT EXISTS tpp_korwil (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_korwil (periode, nip),
    KEY ix_korwil_nip (nip),
    CONSTRAINT fk_korwil_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employees excluded from TPP for the period, with a reason (import
-- "pengecualian": INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan, created_by)).
CREATE TABLE IF NOT EXISTS tpp_pengecualian_periodik (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    alasan      VARCHAR(500) NOT NULL DEFAULT '',
    created_by  VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_pengecualian_periodik (periode, nip),
    KEY ix_pengecualian_periodik_nip (nip),
    CONSTRAINT fk_pengecualian_periodik_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Performance scores 1..5 (import "kinerja":
-- INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin)). No row = no score.
CREATE TABLE IF NOT EXISTS tpp_kinerja_nilai (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nilai       TINYINT      NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (periode, nip),
    UNIQUE KEY uq_tpp_kinerja_nilai_id (id),
    KEY ix_kinerja_nilai_nip (nip),
    CONSTRAINT fk_kinerja_nilai_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employees exempt from the "no score" deduction for the period (tab 2 of the performance screen).
CREATE TABLE IF NOT EXISTS tpp_kinerja_pengecualian (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_kinerja_pengecualian (periode, nip),
    KEY ix_kinerja_pengecualian_nip (nip),
    CONSTRAINT fk_kinerja_pengecualian_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Superiors who did not score their subordinates: 10 points (tab 3 of the performance screen).
CREATE TABLE IF NOT EXISTS tpp_kinerja_potongan_atasan (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_kinerja_potongan_atasan (periode, nip),
    KEY ix_kinerja_potongan_atasan_nip (nip),
    CONSTRAINT fk_kinerja_potongan_atasan_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Leave of the month, one row per employee and period. jenis_cuti:
-- 'sakit' (75 % kept), 'melahirkan' (100 %), 'besar' and 'cltn' (0 %).
CREATE TABLE IF NOT EXISTS tpp_cuti (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    jenis_cuti  VARCHAR(12)  NOT NULL DEFAULT '',
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_cuti (periode, nip),
    KEY ix_cuti_nip (nip),
    CONSTRAINT fk_cuti_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Disciplinary penalty of the month. jenis_hukdis: 'ringan',
-- 'sedang', 'berat' (percentages hukdis1..3 of the period parameters).
CREATE TABLE IF NOT EXISTS tpp_hukdis (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    jenis_hukdis VARCHAR(10) NOT NULL DEFAULT '',
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_hukdis (periode, nip),
    KEY ix_hukdis_nip (nip),
    CONSTRAINT fk_hukdis_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Acting officials PLT/PLH: the unit whose structural head post the
-- employee runs for the period; kelas_lebih_tinggi = 1 when that post's class
-- is higher than the employee's own. jenis: 'PLT' or 'PLH'.
CREATE TABLE IF NOT EXISTS tpp_plt (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    unit_id     INT          NOT NULL,
    kelas_lebih_tinggi TINYINT NOT NULL DEFAULT 0,
    jenis       VARCHAR(3)   NOT NULL DEFAULT 'PLT',
    created_by  VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_plt (periode, nip),
    KEY ix_plt_nip (nip),
    KEY ix_plt_unit (unit_id),
    CONSTRAINT fk_plt_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_plt_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Heads of health centres for the period: unit_id is the health
-- centre (unit.jenis_unit = 'puskesmas'); they receive the period's
-- tpp_besaran_kapus amount as additional TPP.
CREATE TABLE IF NOT EXISTS tpp_kapus (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    unit_id     INT          NOT NULL,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY uq_kapus (periode, nip),
    KEY ix_kapus_nip (nip),
    KEY ix_kapus_unit (unit_id),
    CONSTRAINT fk_kapus_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT fk_kapus_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- TER supporting data per period (import "pphter", whole period:
-- INSERT INTO tpp_ter (periode, nip, akhir_periode, nip_admin)). akhir_periode
-- as the file gives it: '1' (also 'Y', 'YA') = this month is the last month
-- of the employee's tax period (leaver); '0' or '' = not.
CREATE TABLE IF NOT EXISTS tpp_ter (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    periode     CHAR(6)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    akhir_periode VARCHAR(20) NOT NULL DEFAULT '0',
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (periode, nip),
    UNIQUE KEY uq_tpp_ter_id (id),
    KEY ix_ter_nip (nip),
    CONSTRAINT fk_ter_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bureaucratic-reform score (NRB) per parent unit (OPD) and period.
-- unit_id is a unit_induk id (the screens call it unit_id). sumber: 0 = the
-- detailed score nrb_reguler counts, 1 = the exception score nrb_pengecualian,
-- NULL = not chosen.
CREATE TABLE IF NOT EXISTS tpp_nrb (
    id                BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    periode           CHAR(6)      NOT NULL,
    unit_id           INT          NOT NULL,
    nrb_reguler       DECIMAL(6,2) NOT NULL DEFAULT 0,
    nrb_pengecualian  DECIMAL(6,2) NOT NULL DEFAULT 0,
    sumber            TINYINT      NULL,
    created_by        VARCHAR(18)  NOT NULL DEFAULT '',
    created_at        DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by        VARCHAR(18)  NULL,
    updated_at        DATETIME     NULL,
    UNIQUE KEY uq_nrb (periode, unit_id),
    KEY ix_nrb_unit (unit_id),
    CONSTRAINT fk_nrb_unit_induk FOREIGN KEY (unit_id) REFERENCES unit_induk (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- PTKP status per tax year and NIP (import "ptkp":
-- INSERT INTO tpp_ptkp (tahun, nip, k, t, created_by), delete "where tahun=").
-- k: 1 = married; t: dependants 0..3. PTKP status = CONCAT(IF(k=1,'K','TK'), '/', t).
CREATE TABLE IF NOT EXISTS tpp_ptkp (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    tahun       CHAR(4)      NOT NULL,
    nip         CHAR(18)     NOT NULL,
    k           TINYINT      NOT NULL DEFAULT 0,
    t           TINYINT      NOT NULL DEFAULT 0,
    created_by  VARCHAR(18)  NOT NULL DEFAULT '',
    created_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (tahun, nip),
    UNIQUE KEY uq_tpp_ptkp_id (id),
    KEY ix_ptkp_nip (nip),
    CONSTRAINT fk_ptkp_asn FOREIGN KEY (nip) REFERENCES asn (nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
