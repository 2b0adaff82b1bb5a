-- Users and passwords. Only "administrator" and "super_admin" manage other
-- users; a "super_admin" account is managed by a "super_admin" only, and a
-- password of another user is set only by a higher level. Everybody changes
-- the own password after confirming the old one (user_cek_sandi).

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
    RETURN (SELECT JSON_OBJECT('id', id, 'nip', nip, 'level_access', level_access, 'induk_id', induk_id,
                               'status_aktif', status_aktif)
              FROM users WHERE nip = p_nip);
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
    SET v_lama = tpp_user_json(v_t_nip);
    DELETE FROM users WHERE id = v_uid;
    UPDATE tpp_sesi SET diakhiri = NOW() WHERE nip = v_t_nip AND diakhiri IS NULL;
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
END$$

-- A new user has no password until an administrator sets one ("Ubah
-- Password"); until then the login is refused.
CREATE OR REPLACE PROCEDURE user_tambah(var_nip VARCHAR(100), var_level VARCHAR(100), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_t_induk INT;
    DECLARE v_asn INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_tambah', v_nip, v_level, v_induk);
    CALL tpp_cek_nip(var_nip, 'NIP admin');
    IF var_level = 'super_admin' OR NOT EXISTS (SELECT 1 FROM user_level WHERE level_access = var_level) THEN
        CALL tpp_tolak('Hak akses tidak valid.');
    END IF;
    SELECT COUNT(*), MAX(induk_id) INTO v_asn, v_t_induk FROM asn WHERE nip = var_nip;
    IF v_asn = 0 THEN
        CALL tpp_tolak(CONCAT('NIP ', var_nip, ' tidak terdaftar sebagai ASN.'));
    END IF;
    IF EXISTS (SELECT 1 FROM users WHERE nip = var_nip) THEN
        CALL tpp_tolak(CONCAT('NIP ', var_nip, ' sudah terdaftar sebagai admin.'));
    END IF;
    START TRANSACTION;
    INSERT INTO users (nip, level_access, induk_id, status_aktif, created_by)
    VALUES (var_nip, var_level, v_t_induk, 1, v_nip);
    CALL tpp_log_nilai(v_nip, 'user_tambah', var_nip, var_level, NULL, tpp_user_json(var_nip));
    COMMIT;
END$$

-- One row when the password is the caller's own current one; it then
-- counts as confirmed for a change of the own password in the next five
-- minutes. A wrong password counts as a failed login.
CREATE OR REPLACE PROCEDURE user_cek_sandi(var_nip VARCHAR(100), var_sandi VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_sesi BIGINT;
    DECLARE v_ok TINYINT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_cek_sandi', v_nip, v_level, v_induk);
    IF TRIM(IFNULL(var_nip, '')) <> v_nip THEN
        CALL tpp_tolak_akses('Akses ditolak: kata sandi pengguna lain tidak dapat diperiksa.');
    END IF;
    CALL tpp_login_cek_kunci(v_nip, tpp_workstation());
    CALL tpp_sandi_periksa(v_nip, var_sandi, v_ok);
    CALL tpp_sesi_aktif(v_sesi, v_nip, v_level, v_induk);
    START TRANSACTION;
    IF v_ok = 1 THEN
        UPDATE tpp_sesi SET sandi_cek_sampai = NOW() + INTERVAL 5 MINUTE WHERE id = v_sesi;
        COMMIT;
        SELECT u.id, u.nip FROM users u WHERE u.nip = v_nip;
    ELSE
        CALL tpp_login_catat_gagal(v_nip, tpp_workstation());
        CALL tpp_log(v_nip, 'user_cek_sandi_gagal', v_nip, '');
        COMMIT;
        SELECT u.id, u.nip FROM users u WHERE 1 = 0;
    END IF;
END$$

-- Sets a password: the own one (after user_cek_sandi confirmed the old one
-- on this session) or, by a higher level, another user's. Every other
-- session of that user ends.
CREATE OR REPLACE PROCEDURE user_ubah_sandi(var_nip VARCHAR(100), var_sandi VARCHAR(1000), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_sesi BIGINT;
    DECLARE v_t_level VARCHAR(30) DEFAULT NULL;
    DECLARE v_cek DATETIME DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('user_ubah_sandi', v_nip, v_level, v_induk);
    CALL tpp_sesi_aktif(v_sesi, v_nip, v_level, v_induk);
    SELECT level_access INTO v_t_level FROM users WHERE nip = TRIM(IFNULL(var_nip, ''));
    IF v_t_level IS NULL THEN
        CALL tpp_tolak('Data admin tidak ditemukan.');
    END IF;
    IF CHAR_LENGTH(IFNULL(var_sandi, '')) < 8 THEN
        CALL tpp_tolak('Kata sandi minimal 8 karakter.');
    END IF;
    CALL tpp_cek_panjang(var_sandi, 200, 'Kata sandi');
    START TRANSACTION;
    IF TRIM(var_nip) = v_nip THEN
        SELECT sandi_cek_sampai INTO v_cek FROM tpp_sesi WHERE id = v_sesi FOR UPDATE;
        IF v_cek IS NULL OR v_cek < NOW() THEN
            CALL tpp_tolak('Kata sandi lama harus diperiksa lebih dulu.');
        END IF;
        UPDATE tpp_sesi SET sandi_cek_sampai = NULL WHERE id = v_sesi;
    ELSEIF tpp_level_rank(v_level) <= tpp_level_rank(v_t_level) THEN
        CALL tpp_tolak_akses('Akses ditolak: kata sandi pengguna lain hanya dapat diubah oleh hak akses yang lebih tinggi.');
    END IF;
    CALL tpp_sandi_simpan(TRIM(var_nip), var_sandi, v_nip);
    CALL tpp_sesi_akhiri_lain(TRIM(var_nip), v_sesi);
    CALL tpp_log(v_nip, 'user_ubah_sandi', TRIM(var_nip), '');
    COMMIT;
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
