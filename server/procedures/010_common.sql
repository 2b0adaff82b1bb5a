-- Helpers every topic uses: password hashing, the rights check of writes,
-- and the activity log.

DELIMITER $$

-- Salted, iterated SHA-256 of a password. The salt is random per user and the
-- iteration count is stored with the hash, so it can be raised later.
CREATE OR REPLACE FUNCTION tpp_sandi_hash(p_salt VARCHAR(64), p_sandi VARCHAR(1000), p_iterasi INT)
RETURNS CHAR(64) DETERMINISTIC NO SQL
BEGIN
    DECLARE h CHAR(64) DEFAULT SHA2(CONCAT(p_salt, ':', p_sandi), 256);
    DECLARE i INT DEFAULT 1;
    WHILE i < p_iterasi DO
        SET h = SHA2(CONCAT(h, p_salt, p_sandi), 256);
        SET i = i + 1;
    END WHILE;
    RETURN h;
END$$

-- Iterations used for new hashes.
CREATE OR REPLACE FUNCTION tpp_sandi_iterasi() RETURNS INT DETERMINISTIC NO SQL
BEGIN
    RETURN 20000;
END$$

CREATE OR REPLACE FUNCTION tpp_sandi_salt() RETURNS CHAR(32) NOT DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(SHA2(CONCAT(RAND(), UUID(), SYSDATE(6)), 256), 32);
END$$

-- True when the password matches the stored hash of the user.
CREATE OR REPLACE FUNCTION tpp_sandi_cocok(p_nip VARCHAR(18), p_sandi VARCHAR(1000))
RETURNS TINYINT NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_hash CHAR(64);
    DECLARE v_salt CHAR(32);
    DECLARE v_iter INT;
    SELECT sandi_hash, sandi_salt, sandi_iterasi INTO v_hash, v_salt, v_iter
      FROM users WHERE nip = p_nip;
    IF v_hash IS NULL OR v_hash = '' OR v_iter IS NULL OR v_iter < 1 THEN
        RETURN 0;
    END IF;
    RETURN tpp_sandi_hash(v_salt, IFNULL(p_sandi, ''), v_iter) = v_hash;
END$$

-- Stores a new password of a user as salt, iterations and hash.
CREATE OR REPLACE PROCEDURE tpp_sandi_simpan(p_nip VARCHAR(18), p_sandi VARCHAR(1000), p_admin VARCHAR(18))
BEGIN
    DECLARE v_salt CHAR(32) DEFAULT tpp_sandi_salt();
    DECLARE v_iter INT DEFAULT tpp_sandi_iterasi();
    UPDATE users
       SET sandi_salt = v_salt, sandi_iterasi = v_iter,
           sandi_hash = tpp_sandi_hash(v_salt, p_sandi, v_iter),
           updated_at = NOW(), updated_by = p_admin
     WHERE nip = p_nip;
END$$

CREATE OR REPLACE PROCEDURE tpp_log(p_nip VARCHAR(18), p_aksi VARCHAR(60), p_objek VARCHAR(100), p_ket VARCHAR(1000))
BEGIN
    INSERT INTO log_aktivitas (nip_admin, aksi, objek, keterangan)
    VALUES (IFNULL(p_nip, ''), p_aksi, IFNULL(p_objek, ''), LEFT(IFNULL(p_ket, ''), 1000));
END$$

-- Level of an active user, NULL when the NIP is no active user.
CREATE OR REPLACE FUNCTION tpp_level_aktif(p_nip VARCHAR(18)) RETURNS VARCHAR(30)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_level VARCHAR(30) DEFAULT NULL;
    SELECT level_access INTO v_level FROM users WHERE nip = p_nip AND status_aktif = 1;
    RETURN v_level;
END$$

-- Refuses a write unless the acting NIP is an active user whose level is in
-- the comma-separated list p_levels.
CREATE OR REPLACE PROCEDURE tpp_cek_hak(p_nip VARCHAR(18), p_levels VARCHAR(300))
BEGIN
    DECLARE v_level VARCHAR(30) DEFAULT tpp_level_aktif(p_nip);
    DECLARE v_msg VARCHAR(300);
    IF v_level IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: NIP pengguna tidak terdaftar atau tidak aktif.';
    END IF;
    IF FIND_IN_SET(v_level, p_levels) = 0 THEN
        SET v_msg = CONCAT('Akses ditolak: hak akses ', v_level, ' tidak boleh melakukan perubahan ini.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- Name with academic titles, as lists and reports show it.
CREATE OR REPLACE FUNCTION tpp_nama_lengkap(p_depan VARCHAR(40), p_nama VARCHAR(150), p_belakang VARCHAR(60))
RETURNS VARCHAR(260) DETERMINISTIC NO SQL
BEGIN
    RETURN TRIM(CONCAT(IF(IFNULL(p_depan, '') = '', '', CONCAT(p_depan, ' ')), IFNULL(p_nama, ''),
                       IF(IFNULL(p_belakang, '') = '', '', CONCAT(', ', p_belakang))));
END$$

DELIMITER ;
