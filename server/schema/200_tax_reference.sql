-- Reference tables of the computation engine (docs/computation.md).
--
-- Regulation facts (national law) are rows of the tpp_ref_* tables, loaded by
-- the set-up tool from server/reference/200_*.sql; city policy lives in
-- tpp_kebijakan (server/reference/210_*.sql), which a city may change
-- without code. Procedures read these tables; they carry no rates as literals.

-- Monthly effective average rates (TER, PP 58/2023): a gross income above
-- bruto_dari and up to and including bruto_sampai (NULL: no limit) of the
-- category is taxed at tarif percent of the gross.
CREATE TABLE IF NOT EXISTS tpp_ref_ter (
    kategori      CHAR(1)       NOT NULL,
    bruto_dari    BIGINT        NOT NULL,
    bruto_sampai  BIGINT        NULL,
    tarif         DECIMAL(7,4)  NOT NULL,
    PRIMARY KEY (kategori, bruto_dari),
    CONSTRAINT ck_ref_ter_kategori CHECK (kategori IN ('A', 'B', 'C'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The texts the TER input accepts for "last month of the tax period"
-- (tpp_ter.akhir_periode, compared without case and surrounding blanks):
-- flag 1 yes, 0 no; any other text is refused by the processing.
CREATE TABLE IF NOT EXISTS tpp_ref_akhir_periode (
    teks          VARCHAR(20)   NOT NULL PRIMARY KEY,
    flag          TINYINT       NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- PTKP per marital status and number of dependants (PMK 101/PMK.010/2016)
-- and the TER category of each status (PP 58/2023).
CREATE TABLE IF NOT EXISTS tpp_ref_ptkp (
    k             TINYINT       NOT NULL,           -- 1 married, 0 not married
    t             TINYINT       NOT NULL,           -- dependants, 0 to 3
    status_ptkp   VARCHAR(5)    NOT NULL,           -- 'TK/0' ... 'K/3'
    ptkp_setahun  BIGINT        NOT NULL,
    kategori_ter  CHAR(1)       NOT NULL,
    PRIMARY KEY (k, t)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Progressive rates of Article 17 (as amended by UU 7/2021 HPP) on the
-- yearly taxable income: the part of PKP above pkp_dari up to pkp_sampai
-- (NULL: no limit) is taxed at tarif percent.
CREATE TABLE IF NOT EXISTS tpp_ref_tarif_progresif (
    lapisan       TINYINT       NOT NULL PRIMARY KEY,
    pkp_dari      BIGINT        NOT NULL,
    pkp_sampai    BIGINT        NULL,
    tarif         DECIMAL(5,2)  NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Final tax on honoraria and service fees of PNS from a regional budget
-- (PP 80/2010) by rank group; also the final tax of TPP-13/14 (city policy
-- follows the same table).
CREATE TABLE IF NOT EXISTS tpp_ref_pph_final (
    golongan      VARCHAR(3)    NOT NULL PRIMARY KEY,   -- 'I', 'II', 'III', 'IV'
    tarif         DECIMAL(5,2)  NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rank codes as the payroll sends them ("1A".."4E" for PNS, "1".."17" for
-- PPPK grades) with the rank group used for the final tax, the rank name
-- and the printed form.
CREATE TABLE IF NOT EXISTS tpp_ref_golongan (
    kdpangkat       VARCHAR(3)    NOT NULL PRIMARY KEY,
    jenis_asn       VARCHAR(4)    NOT NULL,
    golongan        VARCHAR(3)    NOT NULL,
    golru_formatted VARCHAR(20)   NOT NULL,
    nama_pangkat    VARCHAR(60)   NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Single regulation constants: BPJS cap and shares, biaya jabatan, pension
-- contribution rates.
CREATE TABLE IF NOT EXISTS tpp_ref_konstanta (
    kunci         VARCHAR(60)   NOT NULL PRIMARY KEY,
    nilai         DECIMAL(18,4) NOT NULL,
    keterangan    VARCHAR(300)  NOT NULL DEFAULT '',
    dasar_hukum   VARCHAR(200)  NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- City policy (the city's regulation on TPP): percentages and points that a
-- city may change without code. Defaults in server/reference/210_*.sql are
-- inserted only when missing, so a city's own values survive every set-up.
CREATE TABLE IF NOT EXISTS tpp_kebijakan (
    kunci         VARCHAR(60)   NOT NULL PRIMARY KEY,
    nilai         DECIMAL(18,4) NOT NULL,
    keterangan    VARCHAR(300)  NOT NULL DEFAULT '',
    updated_at    DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_by    VARCHAR(18)   NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
