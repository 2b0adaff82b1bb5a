-- Users and passwords. Only "administrator" and "super_admin" manage other
-- users; a "super_admin" account is managed by a "super_admin" only, and a
-- password of another user is set only by a strictly higher level. Every
-- user is an account of the database server (025_accounts.sql): adding,
-- deactivating and deleting a user makes, locks and drops it, and the
-- server itself checks passwords. Everybody changes the own password on a
-- connection the server has just authenticated with the old one.

DELIMITER $$

CREATE OR REPLACE PROCEDURE tpp_user_daftar(p_level VARCHAR(30), p_keyword VARCHAR(1000))
BEGIN
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(p_keyword, ''));
    SELECT u.id, u.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           IFNULL(i.nama_opd, '') AS nama_induk, l.level_description,
           IF(u.status_aktif = 1, 'Aktif', 'Tidak Aktif') AS status_aktif,
           DATE_FORMAT(u.created_at, '%Y-%m-%d %H:%i:%s') AS created_at, u.created_by
      FROM users u
      JOIN asn a ON a.nip = u.nip
      JOIN user_level l ON l.level_access = u.level_access
      LEFT JOIN unit_induk i ON i.id = u.induk_id
     WHERE (p_level IS NULL OR u.level_access = p_level)
       AND (v_kw = '' OR LOCATE(v_kw, u.nip) > 0 OR LOCATE(v_kw, a.nama) > 0
            OR LOCATE(v_kw, IFNULL(i.nama_opd, '')) > 0)
     ORDER BY l.urutan, i.nama_opd, a.nama;
END$$

CREATE OR REPLACE PROCEDURE user_tampildata(var_level VARCHAR(30), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('user_tampildata', v_nip, v_level, v_induk);
    CALL tpp_user_daftar(IFNULL(var_level, ''), var_keyword);
END$$

CREATE OR REPLACE PROCEDURE user_tampildata_all(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('user_tampildata_all', v_nip, v_level, v_induk);
    CALL tpp_user_daftar(NULL, var_keyword);
END$$

CREATE OR REPLACE PROCEDURE user_input_cek_id(var_id VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('user_input_cek_id', v_nip, v_level, v_induk);
    SELECT u.id, u.nip FROM users u WHERE u.id = tpp_kunci(var_id);
END$$

-- The user with this NIP, if any (the name on the profile screen, the add
-- check). Users other than the central administrators see only themselves.
CREATE OR REPLACE PROCEDURE user_input_cek(var_nip VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('user_input_cek', v_nip, v_level, v_induk);
    IF NOT tpp_level_pusat(v_level) AND TRIM(IFNULL(var_nip, '')) <> v_nip THEN
        CALL tpp_tolak_akses('Akses ditolak: data pengguna lain tidak dapat dibuka.');
    END IF;
    SELECT u.id, u.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           u.level_access, IF(u.status_aktif = 1, 'Aktif', 'Tidak Aktif') AS status_aktif
      FROM users u JOIN asn a ON a.nip = u.nip
     WHERE u.nip = TRIM(var_nip);
END$$

-- Rank of a level for managing users: super_admin 2, administrator 1,
-- every other level 0.
CREATE OR REPLACE FUNCTION tpp_level_rank(p_level VARCHAR(30)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    RETURN CASE p_level WHEN 'super_admin' THEN 2 WHEN 'administrator' THEN 1 ELSE 0 END;
END$$

-- Refuses unless the acting user (a central administrator, checked by the
-- rights of the calling procedure) may manage a user of the target level.
CREATE OR REPLACE PROCEDURE tpp_user_cek_kelola(p_target_level VARCHAR(30), p_level VARCHAR(30))
BEGIN
    IF p_target_level = 'super_admin' AND p_level <> 'super_admin' THEN
        CALL tpp_tolak_akses('Akses ditolak: akun Super Admin hanya dapat diubah oleh Super Admin.');
    END IF;
END$$

-- A user's row as the log keeps it (never the password columns).
CREATE OR REPLACE FUNCTION tpp_user_json(p_nip VARCHAR(18)) RETURNS TEXT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v TEXT DEFAULT NULL;
    SELECT JSON_OBJECT('id', id, 'nip', nip, 'level_access', level_access, 'induk_id', induk_id,
                       'status_aktif', status_aktif)
      INTO v
      FROM users WHERE nip = p_nip;
    RETURN v;
END$$

-- The user row var_id with its level and NIP, or a refusal.
CREATE OR REPLACE PROCEDURE tpp_user_target(p_id VARCHAR(20), OUT p_uid INT, OUT p_nip VARCHAR(18),
                                            OUT p_level VARCHAR(30))
BEGIN
    SET p_uid = NULL;
    SELECT id, nip, level_access INTO p_uid, p_nip, p_level FROM users WHERE id = tpp_kunci_wajib(p_id, 'ID admin');
    IF p_uid IS NULL THEN
        CALL tpp_tolak('Data admin tidak ditemukan.');
    END IF;
END$$

CREATE OR REPLACE PROCEDURE user_hapus(var_id VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_uid INT;
    DECLARE v_t_nip VARCHAR(18);
    DECLARE v_t_level VARCHAR(30);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_hapus', v_nip, v_level, v_induk);
    START TRANSACTION;
    CALL tpp_user_target(var_id, v_uid, v_t_nip, v_t_level);
    CALL tpp_user_cek_kelola(v_t_level, v_level);
    IF v_t_nip = v_nip THEN
        CALL tpp_tolak('Akun yang sedang dipakai login tidak dapat dihapus.');
    END IF;
    SELECT tpp_user_json(v_t_nip) INTO v_lama;
    -- the account goes first, its connections ending; an account statement
    -- commits on its own, so the user row goes in a transaction of its own
    -- after it: a failure in between leaves a user who cannot log in, never
    -- an account without a user
    COMMIT;
    CALL tpp_akun_hapus(v_t_nip);
    START TRANSACTION;
    DELETE FROM users WHERE id = v_uid;
    CALL tpp_log_nilai(v_nip, 'user_hapus', v_t_nip, CONCAT('id ', v_uid, ', hak akses ', v_t_level), v_lama, NULL);
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE user_ubahkeaktifan(var_id VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_uid INT;
    DECLARE v_t_nip VARCHAR(18);
    DECLARE v_t_level VARCHAR(30);
    DECLARE v_aktif TINYINT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_ubahkeaktifan', v_nip, v_level, v_induk);
    START TRANSACTION;
    CALL tpp_user_target(var_id, v_uid, v_t_nip, v_t_level);
    CALL tpp_user_cek_kelola(v_t_level, v_level);
    IF v_t_nip = v_nip THEN
        CALL tpp_tolak('Keaktifan akun yang sedang dipakai login tidak dapat diubah.');
    END IF;
    UPDATE users SET status_aktif = 1 - status_aktif, updated_at = NOW(), updated_by = v_nip WHERE id = v_uid;
    SELECT status_aktif INTO v_aktif FROM users WHERE id = v_uid;
    CALL tpp_log_nilai(v_nip, 'user_ubahkeaktifan', v_t_nip, CONCAT('id ', v_uid), 1 - v_aktif, v_aktif);
    COMMIT;
    -- then the account is locked (its open connections end) or unlocked; the
    -- gate refuses an inactive user whatever the account's state
    CALL tpp_akun_aktif(v_t_nip, v_aktif);
END$$

-- A new user gets an account of the server without a password: the login
-- is refused until an administrator sets one ("Ubah Password").
CREATE OR REPLACE PROCEDURE user_tambah(var_nip VARCHAR(100), var_level VARCHAR(100), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_t_induk INT;
    DECLARE v_asn INT DEFAULT 0;
    DECLARE v_ada INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_tambah', v_nip, v_level, v_induk);
    CALL tpp_cek_nip(var_nip, 'NIP admin');
    SELECT COUNT(*) INTO v_ada FROM user_level WHERE level_access = var_level;
    IF var_level = 'super_admin' OR v_ada = 0 THEN
        CALL tpp_tolak('Hak akses tidak valid.');
    END IF;
    SELECT COUNT(*), MAX(induk_id) INTO v_asn, v_t_induk FROM asn WHERE nip = var_nip;
    IF v_asn = 0 THEN
        CALL tpp_tolak(CONCAT('NIP ', var_nip, ' tidak terdaftar sebagai ASN.'));
    END IF;
    SELECT COUNT(*) INTO v_ada FROM users WHERE nip = var_nip;
    IF v_ada > 0 THEN
        CALL tpp_tolak(CONCAT('NIP ', var_nip, ' sudah terdaftar sebagai admin.'));
    END IF;
    -- the account first (an account statement commits on its own): a
    -- failure after it leaves an account that no password opens and no user
    -- row claims (the set-up removes it)
    CALL tpp_akun_buat(var_nip, var_level, 1);
    START TRANSACTION;
    INSERT INTO users (nip, level_access, induk_id, status_aktif, created_by)
    VALUES (var_nip, var_level, v_t_induk, 1, v_nip);
    CALL tpp_log_nilai(v_nip, 'user_tambah', var_nip, var_level, NULL, tpp_user_json(var_nip));
    COMMIT;
END$$

-- One row when the NIP is the caller's own. The password is not sent
-- (var_sandi is not read): the client opens the connection for this check
-- with the old password as typed, so the server itself has checked it, and
-- refused a wrong one before this procedure runs (counted towards the
-- server's max_password_errors like a failed login).
CREATE OR REPLACE PROCEDURE user_cek_sandi(var_nip VARCHAR(100), var_sandi VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('user_cek_sandi', v_nip, v_level, v_induk);
    IF TRIM(IFNULL(var_nip, '')) <> v_nip THEN
        CALL tpp_tolak_akses('Akses ditolak: kata sandi pengguna lain tidak dapat diperiksa.');
    END IF;
    SELECT u.id, u.nip FROM users u WHERE u.nip = v_nip;
END$$

-- Sets a password: the own one (on the connection the client opened with
-- the old password) or, by a strictly higher level, another user's.
-- var_sandi carries the key the client derived from the new password
-- (accounts::passwordKey), never the password. The user's other
-- connections end; a block after too many wrong passwords is lifted.
CREATE OR REPLACE PROCEDURE user_ubah_sandi(var_nip VARCHAR(100), var_sandi VARCHAR(1000), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_t_nip VARCHAR(18) DEFAULT LEFT(TRIM(IFNULL(var_nip, '')), 18);
    DECLARE v_t_level VARCHAR(30) DEFAULT NULL;
    CALL tpp_akses('user_ubah_sandi', v_nip, v_level, v_induk);
    SELECT level_access INTO v_t_level FROM users WHERE nip = TRIM(IFNULL(var_nip, ''));
    IF v_t_level IS NULL THEN
        CALL tpp_tolak('Data admin tidak ditemukan.');
    END IF;
    IF v_t_nip <> v_nip AND tpp_level_rank(v_level) <= tpp_level_rank(v_t_level) THEN
        CALL tpp_tolak_akses('Akses ditolak: kata sandi pengguna lain hanya dapat diubah oleh hak akses yang lebih tinggi.');
    END IF;
    CALL tpp_akun_cek_kunci(var_sandi);
    CALL tpp_akun_sandi(v_t_nip, var_sandi, 0);
    CALL tpp_log(v_nip, 'user_ubah_sandi', v_t_nip, '');
END$$

DELIMITER ;

CALL tpp_hak('user_tampildata', 'administrator,super_admin');
CALL tpp_hak('user_tampildata_all', 'administrator,super_admin');
CALL tpp_hak('user_input_cek_id', 'administrator,super_admin');
CALL tpp_hak('user_input_cek', '*');
CALL tpp_hak('user_hapus', 'administrator,super_admin');
CALL tpp_hak('user_ubahkeaktifan', 'administrator,super_admin');
CALL tpp_hak('user_tambah', 'administrator,super_admin');
CALL tpp_hak('user_cek_sandi', '*');
CALL tpp_hak('user_ubah_sandi', '*');
