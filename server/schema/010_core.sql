-- Core tables: program version gate, organisation, employees (identity),
-- access levels, users and the activity log.

CREATE TABLE IF NOT EXISTS app_versi (
    id          TINYINT      NOT NULL PRIMARY KEY,
    major       INT          NOT NULL,
    minor       INT          NOT NULL,
    message     VARCHAR(500) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Parent units (OPD): one submission per parent unit and period.
CREATE TABLE IF NOT EXISTS unit_induk (
    id          INT          NOT NULL PRIMARY KEY,
    kode        VARCHAR(20)  NOT NULL,
    nama_opd    VARCHAR(200) NOT NULL,
    singkatan   VARCHAR(40)  NOT NULL DEFAULT '',
    aktif       TINYINT      NOT NULL DEFAULT 1,
    UNIQUE KEY uq_unit_induk_kode (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Sub-units (bidang, puskesmas, schools, kelurahan) of a parent unit.
CREATE TABLE IF NOT EXISTS unit (
    id          INT          NOT NULL PRIMARY KEY,
    induk_id    INT          NOT NULL,
    kode        VARCHAR(30)  NOT NULL,
    nama_unit   VARCHAR(200) NOT NULL,
    jenis_unit  VARCHAR(30)  NOT NULL DEFAULT 'bidang',
    aktif       TINYINT      NOT NULL DEFAULT 1,
    UNIQUE KEY uq_unit_kode (kode),
    KEY ix_unit_induk (induk_id),
    CONSTRAINT fk_unit_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employees (ASN): identity. Topics that need more about an employee keep it
-- in tables of their own, keyed by NIP.
CREATE TABLE IF NOT EXISTS asn (
    nip             CHAR(18)     NOT NULL PRIMARY KEY,
    nama            VARCHAR(150) NOT NULL,
    gelar_depan     VARCHAR(40)  NOT NULL DEFAULT '',
    gelar_belakang  VARCHAR(60)  NOT NULL DEFAULT '',
    jenis_asn       VARCHAR(4)   NOT NULL DEFAULT 'PNS',
    jenis_kelamin   CHAR(1)      NOT NULL DEFAULT 'L',
    tanggal_lahir   DATE         NULL,
    induk_id        INT          NULL,
    unit_id         INT          NULL,
    aktif           TINYINT      NOT NULL DEFAULT 1,
    KEY ix_asn_induk (induk_id),
    KEY ix_asn_unit (unit_id),
    KEY ix_asn_nama (nama),
    CONSTRAINT fk_asn_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id),
    CONSTRAINT fk_asn_unit FOREIGN KEY (unit_id) REFERENCES unit (id),
    CONSTRAINT ck_asn_jenis CHECK (jenis_asn IN ('PNS', 'PPPK'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS user_level (
    level_access       VARCHAR(30)  NOT NULL PRIMARY KEY,
    level_description  VARCHAR(100) NOT NULL,
    urutan             INT          NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Users: an ASN with one access level. The password is kept only as a salted,
-- iterated SHA-256 hash; an empty hash means no password has been set yet.
CREATE TABLE IF NOT EXISTS users (
    id              INT          NOT NULL AUTO_INCREMENT PRIMARY KEY,
    nip             CHAR(18)     NOT NULL,
    level_access    VARCHAR(30)  NOT NULL,
    induk_id        INT          NULL,
    sandi_hash      CHAR(64)     NOT NULL DEFAULT '',
    sandi_salt      CHAR(32)     NOT NULL DEFAULT '',
    sandi_iterasi   INT          NOT NULL DEFAULT 0,
    status_aktif    TINYINT      NOT NULL DEFAULT 1,
    created_at      DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    created_by      VARCHAR(18)  NOT NULL DEFAULT '',
    updated_at      DATETIME     NULL,
    updated_by      VARCHAR(18)  NULL,
    UNIQUE KEY uq_users_nip (nip),
    KEY ix_users_level (level_access),
    CONSTRAINT fk_users_asn FOREIGN KEY (nip) REFERENCES asn (nip),
    CONSTRAINT fk_users_level FOREIGN KEY (level_access) REFERENCES user_level (level_access),
    CONSTRAINT fk_users_induk FOREIGN KEY (induk_id) REFERENCES unit_induk (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- What was done by whom: logins, user changes, generations, processing.
CREATE TABLE IF NOT EXISTS log_aktivitas (
    id          BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    waktu       DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    nip_admin   VARCHAR(18)  NOT NULL DEFAULT '',
    aksi        VARCHAR(60)  NOT NULL,
    objek       VARCHAR(100) NOT NULL DEFAULT '',
    keterangan  VARCHAR(1000) NOT NULL DEFAULT '',
    KEY ix_log_aksi (aksi, waktu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
