-- Who is calling: server-side login sessions, the connections that present
-- them, the rights of each level on each public procedure, failed logins, and
-- the password columns of the users. See docs/security.md.

-- A login session. The client holds the token; the server keeps only its
-- SHA-256. A session ends at logout (diakhiri), at its expiry, or when the
-- user's password is changed by someone else.
CREATE TABLE IF NOT EXISTS tpp_sesi (
    id              BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    token_hash      CHAR(64)     NOT NULL,
    nip             CHAR(18)     NOT NULL,
    workstation     VARCHAR(255) NOT NULL DEFAULT '',
    dibuat          DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    berlaku_sampai  DATETIME     NOT NULL,
    diakhiri        DATETIME     NULL,
    -- until when the own old password counts as confirmed (user_cek_sandi)
    sandi_cek_sampai DATETIME    NULL,
    UNIQUE KEY uq_tpp_sesi_token (token_hash),
    KEY ix_tpp_sesi_nip (nip),
    KEY ix_tpp_sesi_berlaku (berlaku_sampai)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The session a connection presented (tpp_sesi_pakai), keyed by the server
-- node and the connection id: connection ids repeat across the nodes of a
-- cluster and after a restart. A row only counts together with the marker
-- that tpp_sesi_pakai leaves in the connection itself (a temporary table),
-- so a later connection that happens to get the same id inherits nothing.
CREATE TABLE IF NOT EXISTS tpp_sesi_koneksi (
    node       VARCHAR(160)    NOT NULL,
    koneksi    BIGINT UNSIGNED NOT NULL,
    sesi_id    BIGINT          NOT NULL,
    dibuat     DATETIME        NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (node, koneksi),
    KEY ix_tpp_sesi_koneksi_sesi (sesi_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The public procedures and the levels that may call each ('*': any
-- logged-in user; '-': callable without a session: version check, login,
-- presenting a session). The set-up grants the application account EXECUTE
-- on exactly these procedures. Rows are declared with tpp_hak() beside the
-- procedures.
CREATE TABLE IF NOT EXISTS tpp_hak_akses (
    prosedur   VARCHAR(64)  NOT NULL PRIMARY KEY,
    levels     VARCHAR(400) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Failed logins and failed checks of the own password, per NIP (as typed)
-- and workstation (the client's host as the server sees it).
CREATE TABLE IF NOT EXISTS tpp_login_gagal (
    id           BIGINT       NOT NULL AUTO_INCREMENT PRIMARY KEY,
    waktu        DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    nip          VARCHAR(40)  NOT NULL,
    workstation  VARCHAR(255) NOT NULL DEFAULT '',
    KEY ix_tpp_login_gagal_nip (nip, waktu),
    KEY ix_tpp_login_gagal_ws (workstation, waktu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Passwords: sandi_algo 'pbkdf2-sha256' (PBKDF2-HMAC-SHA256 through the
-- server's tpp_pbkdf2_sha256 function) or the older 'sha256-iter', which is
-- replaced at the user's next successful login.
ALTER TABLE users ADD COLUMN IF NOT EXISTS sandi_algo VARCHAR(20) NOT NULL DEFAULT 'sha256-iter' AFTER sandi_iterasi;

-- The activity log: who (from the session), when, which procedure, which
-- keys, and for amounts the old and the new value.
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS workstation VARCHAR(255) NOT NULL DEFAULT '' AFTER nip_admin;
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS nilai_lama TEXT NULL;
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS nilai_baru TEXT NULL;
ALTER TABLE log_aktivitas ADD KEY IF NOT EXISTS ix_log_nip (nip_admin, waktu);

-- A NIP or a workstation refused for logins until a time, after too many
-- failures in a short while (kunci 'nip:<NIP>' or 'ws:<host>').
CREATE TABLE IF NOT EXISTS tpp_login_kunci (
    kunci   VARCHAR(300) NOT NULL PRIMARY KEY,
    sampai  DATETIME     NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
