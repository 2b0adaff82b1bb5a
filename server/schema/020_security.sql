-- Who is calling: every user is an account of the database server (named
-- after the database and the NIP, see server/procedures/025_accounts.sql),
-- authenticated by the server itself; the rights of each level on each
-- public procedure; the activity log. See docs/security.md.

-- Login sessions, their connection bindings and the failed-login counts of
-- the earlier design: the server's authentication replaces them (and
-- max_password_errors the counting).
DROP TABLE IF EXISTS tpp_sesi_koneksi;
DROP TABLE IF EXISTS tpp_sesi;
DROP TABLE IF EXISTS tpp_login_kunci;
DROP TABLE IF EXISTS tpp_login_gagal;

-- Passwords are the server's: nothing of them is kept here. Stored hashes of
-- the earlier design cannot become server passwords and go (the set-up gives
-- one-time passwords instead, see README "Upgrading").
ALTER TABLE users DROP COLUMN IF EXISTS sandi_algo, DROP COLUMN IF EXISTS sandi_hash,
                  DROP COLUMN IF EXISTS sandi_salt, DROP COLUMN IF EXISTS sandi_iterasi;

-- The host pattern the users' accounts of this database may connect from
-- ('%': anywhere; one row). The set-up keeps it (--app-host).
CREATE TABLE IF NOT EXISTS tpp_akun_host (
    id    TINYINT      NOT NULL PRIMARY KEY DEFAULT 1,
    host  VARCHAR(255) NOT NULL DEFAULT '%',
    CONSTRAINT ck_tpp_akun_host_satu CHECK (id = 1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
INSERT IGNORE INTO tpp_akun_host (id, host) VALUES (1, '%');

-- The public procedures and the levels that may call each ('*': any
-- logged-in user; '-': every account of the database before its level
-- counts: the version check and the login row). The set-up derives the
-- grants of the level roles (and of the version account) from these rows.
-- Rows are declared with tpp_hak() beside the procedures.
CREATE TABLE IF NOT EXISTS tpp_hak_akses (
    prosedur   VARCHAR(64)  NOT NULL PRIMARY KEY,
    levels     VARCHAR(400) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The activity log: who (the authenticated account), when, which procedure,
-- which keys, and for amounts the old and the new value.
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS workstation VARCHAR(255) NOT NULL DEFAULT '' AFTER nip_admin;
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS nilai_lama TEXT NULL;
ALTER TABLE log_aktivitas ADD COLUMN IF NOT EXISTS nilai_baru TEXT NULL;
ALTER TABLE log_aktivitas ADD KEY IF NOT EXISTS ix_log_nip (nip_admin, waktu);
