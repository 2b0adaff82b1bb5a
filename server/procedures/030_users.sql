-- Users and passwords. Only "administrator" and "super_admin" manage other
-- users; a "super_admin" account can be changed by a "super_admin" only.

DELIMITER $$

CREATE OR REPLACE PROCEDURE user_list_internal(p_level VARCHAR(30), p_keyword VARCHAR(200))
BEGIN
    DECLARE v_kw VARCHAR(200) DEFAULT TRIM(IFNULL(p_keyword, ''));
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

CREATE OR REPLACE PROCEDURE user_tampildata(var_level VARCHAR(30), var_keyword VARCHAR(200))
BEGIN
    CALL user_list_internal(IFNULL(var_level, ''), var_keyword);
END$$

CREATE OR REPLACE PROCEDURE user_tampildata_all(var_keyword VARCHAR(200))
BEGIN
    CALL user_list_internal(NULL, var_keyword);
END$$

CREATE OR REPLACE PROCEDURE user_input_cek_id(var_id VARCHAR(20))
BEGIN
    SELECT u.id, u.nip FROM users u WHERE u.id = var_id;
END$$

-- The user with this NIP, if any (profile name and the add check).
CREATE OR REPLACE PROCEDURE user_input_cek(var_nip VARCHAR(18))
BEGIN
    SELECT u.id, u.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           u.level_access, IF(u.status_aktif = 1, 'Aktif', 'Tidak Aktif') AS status_aktif
      FROM users u JOIN asn a ON a.nip = u.nip
     WHERE u.nip = var_nip;
END$$

-- Refuses unless the acting user may manage the target user.
CREATE OR REPLACE PROCEDURE user_cek_kelola(p_target_level VARCHAR(30), p_admin VARCHAR(18))
BEGIN
    CALL tpp_cek_hak(p_admin, 'administrator,super_admin');
    IF p_target_level = 'super_admin' AND tpp_level_aktif(p_admin) <> 'super_admin' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: akun Super Admin hanya dapat diubah oleh Super Admin.';
    END IF;
END$$

CREATE OR REPLACE PROCEDURE user_hapus(var_id VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_level VARCHAR(30);
    DECLARE v_nip VARCHAR(18);
    SELECT level_access, nip INTO v_level, v_nip FROM users WHERE id = var_id;
    IF v_nip IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data admin tidak ditemukan.';
    END IF;
    CALL user_cek_kelola(v_level, var_nip_admin);
    DELETE FROM users WHERE id = var_id;
    CALL tpp_log(var_nip_admin, 'user_hapus', v_nip, '');
END$$

CREATE OR REPLACE PROCEDURE user_ubahkeaktifan(var_id VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_level VARCHAR(30);
    DECLARE v_nip VARCHAR(18);
    SELECT level_access, nip INTO v_level, v_nip FROM users WHERE id = var_id;
    IF v_nip IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data admin tidak ditemukan.';
    END IF;
    CALL user_cek_kelola(v_level, var_nip_admin);
    UPDATE users SET status_aktif = 1 - status_aktif, updated_at = NOW(), updated_by = var_nip_admin
     WHERE id = var_id;
    CALL tpp_log(var_nip_admin, 'user_ubahkeaktifan', v_nip, '');
END$$

-- A new user has no password until an administrator sets one ("Ubah
-- Password"); until then the login is refused.
CREATE OR REPLACE PROCEDURE user_tambah(var_nip VARCHAR(18), var_level VARCHAR(30), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_induk INT;
    DECLARE v_asn INT DEFAULT 0;
    DECLARE v_msg VARCHAR(300);
    CALL user_cek_kelola(var_level, var_nip_admin);
    IF var_level = 'super_admin' OR NOT EXISTS (SELECT 1 FROM user_level WHERE level_access = var_level) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hak akses tidak valid.';
    END IF;
    SELECT COUNT(*), MAX(induk_id) INTO v_asn, v_induk FROM asn WHERE nip = var_nip;
    IF v_asn = 0 THEN
        SET v_msg = CONCAT('NIP ', IFNULL(var_nip, ''), ' tidak terdaftar sebagai ASN.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
    IF EXISTS (SELECT 1 FROM users WHERE nip = var_nip) THEN
        SET v_msg = CONCAT('NIP ', var_nip, ' sudah terdaftar sebagai admin.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
    INSERT INTO users (nip, level_access, induk_id, status_aktif, created_by)
    VALUES (var_nip, var_level, v_induk, 1, var_nip_admin);
    CALL tpp_log(var_nip_admin, 'user_tambah', var_nip, var_level);
END$$

-- One row when the password is the user's current one.
CREATE OR REPLACE PROCEDURE user_cek_sandi(var_nip VARCHAR(18), var_sandi VARCHAR(1000))
BEGIN
    SELECT u.id, u.nip FROM users u WHERE u.nip = var_nip AND tpp_sandi_cocok(u.nip, var_sandi) = 1;
END$$

-- A user changes the own password (var_nip = var_nip_admin), or an
-- administrator sets another user's password.
CREATE OR REPLACE PROCEDURE user_ubah_sandi(var_nip VARCHAR(18), var_sandi VARCHAR(1000), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_level VARCHAR(30);
    SELECT level_access INTO v_level FROM users WHERE nip = var_nip;
    IF v_level IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data admin tidak ditemukan.';
    END IF;
    IF CHAR_LENGTH(IFNULL(var_sandi, '')) < 8 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kata sandi minimal 8 karakter.';
    END IF;
    IF var_nip = var_nip_admin THEN
        IF tpp_level_aktif(var_nip_admin) IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: NIP pengguna tidak terdaftar atau tidak aktif.';
        END IF;
    ELSE
        CALL user_cek_kelola(v_level, var_nip_admin);
    END IF;
    CALL tpp_sandi_simpan(var_nip, var_sandi, var_nip_admin);
    CALL tpp_log(var_nip_admin, 'user_ubah_sandi', var_nip, '');
END$$

DELIMITER ;
