-- Helpers every topic uses: who is calling (the session and the rights of
-- its level), refusals, key and text checks, passwords and the activity log.
-- None of these is granted to the application account; see docs/security.md.
--
-- Every public procedure starts with
--     CALL tpp_akses('<its own name>', v_nip, v_level, v_induk);
-- and is declared beside it with the levels that may call it:
--     CALL tpp_hak('<its own name>', 'administrator,super_admin');

DELIMITER $$

-- ---------------------------------------------------------------------------
-- Refusals. A rule that refuses (bad input, duplicate, locked, out of range)
-- signals SQLSTATE 45001, a refused right 45002, a missing or ended session
-- 45003. Real faults keep the server's own error.

CREATE OR REPLACE PROCEDURE tpp_tolak(p_pesan VARCHAR(1000))
BEGIN
    DECLARE v_msg VARCHAR(500) DEFAULT LEFT(IFNULL(p_pesan, 'Permintaan ditolak.'), 500);
    SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
END$$

CREATE OR REPLACE PROCEDURE tpp_tolak_akses(p_pesan VARCHAR(1000))
BEGIN
    DECLARE v_msg VARCHAR(500) DEFAULT LEFT(IFNULL(p_pesan, 'Akses ditolak.'), 500);
    SIGNAL SQLSTATE '45002' SET MESSAGE_TEXT = v_msg;
END$$

-- ---------------------------------------------------------------------------
-- Keys and texts sent by the client.

-- A key sent as text: its number, or NULL unless it is all digits (so that
-- "5abc" or "1 OR 1=1" never matches row 5 or 1).
CREATE OR REPLACE FUNCTION tpp_kunci(p_text TEXT) RETURNS BIGINT
DETERMINISTIC NO SQL
BEGIN
    IF TRIM(IFNULL(p_text, '')) NOT REGEXP '^[0-9]{1,18}$' THEN
        RETURN NULL;
    END IF;
    RETURN CAST(TRIM(p_text) AS UNSIGNED);
END$$

-- The key of a field, or a refusal that names the field.
CREATE OR REPLACE FUNCTION tpp_kunci_wajib(p_text TEXT, p_field VARCHAR(60)) RETURNS BIGINT
NOT DETERMINISTIC NO SQL
BEGIN
    DECLARE v BIGINT DEFAULT tpp_kunci(p_text);
    IF v IS NULL THEN
        CALL tpp_tolak(CONCAT(p_field, ' tidak valid: harus berupa angka.'));
    END IF;
    RETURN v;
END$$

-- Refuses a text longer than its column, naming the field.
CREATE OR REPLACE PROCEDURE tpp_cek_panjang(p_text TEXT, p_max INT, p_field VARCHAR(60))
BEGIN
    IF CHAR_LENGTH(IFNULL(p_text, '')) > p_max THEN
        CALL tpp_tolak(CONCAT(p_field, ' terlalu panjang: paling banyak ', p_max, ' karakter.'));
    END IF;
END$$

-- Refuses a NIP that is not 18 digits.
CREATE OR REPLACE PROCEDURE tpp_cek_nip(p_nip VARCHAR(1000), p_field VARCHAR(60))
BEGIN
    IF IFNULL(p_nip, '') NOT REGEXP '^[0-9]{18}$' THEN
        CALL tpp_tolak(CONCAT(p_field, ' tidak valid: NIP terdiri dari 18 angka.'));
    END IF;
END$$

-- ---------------------------------------------------------------------------
-- Sessions and rights.

-- This server node: connection ids are unique per node and run only.
CREATE OR REPLACE FUNCTION tpp_node() RETURNS VARCHAR(160)
NOT DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(CONCAT(@@hostname, ':', @@port), 160);
END$$

-- The calling workstation as the server sees it (the client's host).
CREATE OR REPLACE FUNCTION tpp_workstation() RETURNS VARCHAR(255)
NOT DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(SUBSTRING_INDEX(USER(), '@', -1), 255);
END$$

-- Declares the levels that may call a public procedure ('*': any logged-in
-- user, '-': no session needed). Run by the set-up beside each procedure.
CREATE OR REPLACE PROCEDURE tpp_hak(p_prosedur VARCHAR(64), p_levels VARCHAR(400))
BEGIN
    DECLARE v_msg VARCHAR(300);
    DECLARE v_i INT DEFAULT 1;
    DECLARE v_level VARCHAR(30);
    IF p_levels NOT IN ('*', '-') THEN
        WHILE v_i <= 1 + CHAR_LENGTH(p_levels) - CHAR_LENGTH(REPLACE(p_levels, ',', '')) DO
            SET v_level = SUBSTRING_INDEX(SUBSTRING_INDEX(p_levels, ',', v_i), ',', -1);
            IF NOT EXISTS (SELECT 1 FROM user_level WHERE level_access = v_level) THEN
                SET v_msg = CONCAT('tpp_hak(', p_prosedur, '): hak akses tidak dikenal: ', v_level);
                SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
            END IF;
            SET v_i = v_i + 1;
        END WHILE;
    END IF;
    INSERT INTO tpp_hak_akses (prosedur, levels) VALUES (p_prosedur, p_levels)
        ON DUPLICATE KEY UPDATE levels = VALUES(levels);
END$$

-- The live session of this connection: its id, the user's NIP, level and
-- unit (NULLs when there is none). The connection must carry the marker
-- that tpp_sesi_pakai left in it; the user must still be active.
CREATE OR REPLACE PROCEDURE tpp_sesi_aktif(OUT p_sesi BIGINT, OUT p_nip VARCHAR(18), OUT p_level VARCHAR(30),
                                           OUT p_induk INT)
BEGIN
    DECLARE v_tanda BIGINT DEFAULT NULL;
    SET p_sesi = NULL, p_nip = NULL, p_level = NULL, p_induk = NULL;
    BEGIN
        -- no marker table: this connection presented no session
        DECLARE CONTINUE HANDLER FOR SQLSTATE '42S02' SET v_tanda = NULL;
        SELECT MAX(sesi_id) INTO v_tanda FROM tpp_sesi_tanda;
    END;
    IF v_tanda IS NOT NULL THEN
        SELECT s.id, s.nip, u.level_access, u.induk_id INTO p_sesi, p_nip, p_level, p_induk
          FROM tpp_sesi_koneksi k
          JOIN tpp_sesi s ON s.id = k.sesi_id
          JOIN users u ON u.nip = s.nip AND u.status_aktif = 1
         WHERE k.node = tpp_node() AND k.koneksi = CONNECTION_ID() AND k.sesi_id = v_tanda
           AND s.diakhiri IS NULL AND s.berlaku_sampai > NOW();
    END IF;
END$$

-- The rights check at the head of every public procedure: refuses a call
-- without a live session (45003) or from a level the procedure is not
-- declared for (45002), and returns the acting user's NIP, level and unit.
CREATE OR REPLACE PROCEDURE tpp_akses(p_prosedur VARCHAR(64), OUT p_nip VARCHAR(18), OUT p_level VARCHAR(30),
                                      OUT p_induk INT)
BEGIN
    DECLARE v_levels VARCHAR(400) DEFAULT NULL;
    DECLARE v_sesi BIGINT;
    DECLARE v_desc VARCHAR(100);
    DECLARE v_msg VARCHAR(300);
    CALL tpp_sesi_jaga();
    SELECT levels INTO v_levels FROM tpp_hak_akses WHERE prosedur = p_prosedur;
    IF v_levels IS NULL THEN
        SET v_msg = CONCAT('Hak akses prosedur ', p_prosedur, ' belum ditetapkan.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
    CALL tpp_sesi_aktif(v_sesi, p_nip, p_level, p_induk);
    IF p_nip IS NULL THEN
        SIGNAL SQLSTATE '45003' SET MESSAGE_TEXT = 'Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali.';
    END IF;
    IF v_levels <> '*' AND FIND_IN_SET(p_level, v_levels) = 0 THEN
        SELECT level_description INTO v_desc FROM user_level WHERE level_access = p_level;
        CALL tpp_tolak_akses(CONCAT('Akses ditolak: hak akses ', IFNULL(v_desc, p_level),
                                    ' tidak diizinkan menjalankan fungsi ini.'));
    END IF;
END$$

-- Levels whose users see and change only their own unit's data.
CREATE OR REPLACE FUNCTION tpp_level_unit(p_level VARCHAR(30)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    RETURN p_level = 'admin_skpd';
END$$

-- Refuses a unit-bound user who reaches data of another unit (p_induk_data:
-- the parent unit of the data; NULL when the data belongs to no unit).
CREATE OR REPLACE PROCEDURE tpp_cek_unit(p_level VARCHAR(30), p_induk_user INT, p_induk_data INT)
BEGIN
    IF tpp_level_unit(p_level) AND (p_induk_user IS NULL OR p_induk_data IS NULL OR p_induk_user <> p_induk_data) THEN
        CALL tpp_tolak_akses('Akses ditolak: data ini milik unit lain.');
    END IF;
END$$

-- True for the central administrators.
CREATE OR REPLACE FUNCTION tpp_level_pusat(p_level VARCHAR(30)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    RETURN p_level IN ('administrator', 'super_admin');
END$$

-- ---------------------------------------------------------------------------
-- Passwords: PBKDF2-HMAC-SHA256 with a random salt per user, through the
-- loadable function tpp_pbkdf2_sha256 (OpenSSL). The iteration count is
-- stored with every hash, so it can be raised later.

CREATE OR REPLACE FUNCTION tpp_sandi_iterasi() RETURNS INT DETERMINISTIC NO SQL
BEGIN
    RETURN 210000;
END$$

CREATE OR REPLACE FUNCTION tpp_sandi_salt() RETURNS CHAR(32) NOT DETERMINISTIC NO SQL
BEGIN
    RETURN LOWER(HEX(RANDOM_BYTES(16)));
END$$

-- The older scheme (iterated SHA-256 in SQL), kept only to recognise a
-- password stored by it once more, at the login that replaces it.
CREATE OR REPLACE FUNCTION tpp_sandi_hash_lama(p_salt VARCHAR(64), p_sandi VARCHAR(1000), p_iterasi INT)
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

-- Stores a new password of a user as algorithm, salt, iterations and hash.
CREATE OR REPLACE PROCEDURE tpp_sandi_simpan(p_nip VARCHAR(18), p_sandi VARCHAR(1000), p_admin VARCHAR(18))
BEGIN
    DECLARE v_salt CHAR(32) DEFAULT tpp_sandi_salt();
    DECLARE v_iter INT DEFAULT tpp_sandi_iterasi();
    DECLARE v_hash CHAR(64) DEFAULT tpp_pbkdf2_sha256(p_sandi, v_salt, v_iter);
    IF v_hash IS NULL OR CHAR_LENGTH(v_hash) <> 64 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Fungsi kata sandi server (tpp_pbkdf2_sha256) tidak tersedia.';
    END IF;
    UPDATE users
       SET sandi_algo = 'pbkdf2-sha256', sandi_salt = v_salt, sandi_iterasi = v_iter, sandi_hash = v_hash,
           updated_at = NOW(), updated_by = p_admin
     WHERE nip = p_nip;
END$$

-- Checks a password against the user's stored hash (p_ok 1 or 0). An
-- unknown NIP costs the same derivation, so the time taken tells nothing. A
-- hash of the older scheme is replaced by a PBKDF2 hash when it matches.
CREATE OR REPLACE PROCEDURE tpp_sandi_periksa(p_nip VARCHAR(40), p_sandi VARCHAR(1000), OUT p_ok TINYINT)
BEGIN
    DECLARE v_hash CHAR(64) DEFAULT NULL;
    DECLARE v_salt CHAR(32);
    DECLARE v_iter INT;
    DECLARE v_algo VARCHAR(20);
    SET p_ok = 0;
    SELECT sandi_hash, sandi_salt, sandi_iterasi, sandi_algo INTO v_hash, v_salt, v_iter, v_algo
      FROM users WHERE nip = p_nip;
    IF v_hash IS NULL OR v_hash = '' OR v_iter IS NULL OR v_iter < 1 THEN
        DO tpp_pbkdf2_sha256(IFNULL(p_sandi, ''), 'tidak-ada-pengguna', tpp_sandi_iterasi());
    ELSEIF v_algo = 'pbkdf2-sha256' THEN
        SET p_ok = IFNULL(tpp_pbkdf2_sha256(IFNULL(p_sandi, ''), v_salt, v_iter) = v_hash, 0);
    ELSE
        SET p_ok = IFNULL(tpp_sandi_hash_lama(v_salt, IFNULL(p_sandi, ''), v_iter) = v_hash, 0);
        IF p_ok = 1 THEN
            CALL tpp_sandi_simpan(p_nip, IFNULL(p_sandi, ''), p_nip);
        END IF;
    END IF;
END$$

-- Failed logins: 5 for one NIP within 10 minutes refuse that NIP for 10
-- minutes; 20 from one workstation within 10 minutes refuse the
-- workstation. Unknown NIPs count alike, so a refusal reveals nothing.
CREATE OR REPLACE PROCEDURE tpp_login_cek_kunci(p_nip VARCHAR(40), p_ws VARCHAR(255))
BEGIN
    DECLARE v_sampai DATETIME DEFAULT NULL;
    SELECT MAX(sampai) INTO v_sampai FROM tpp_login_kunci
     WHERE kunci IN (CONCAT('nip:', p_nip), CONCAT('ws:', p_ws)) AND sampai > NOW();
    IF v_sampai IS NOT NULL THEN
        CALL tpp_tolak(CONCAT('Login ditolak: terlalu banyak percobaan yang gagal. Silakan coba lagi setelah pukul ',
                              DATE_FORMAT(v_sampai, '%H:%i'), '.'));
    END IF;
END$$

CREATE OR REPLACE PROCEDURE tpp_login_catat_gagal(p_nip VARCHAR(40), p_ws VARCHAR(255))
BEGIN
    INSERT INTO tpp_login_gagal (nip, workstation) VALUES (p_nip, p_ws);
    IF (SELECT COUNT(*) FROM tpp_login_gagal WHERE nip = p_nip AND waktu > NOW() - INTERVAL 10 MINUTE) >= 5 THEN
        INSERT INTO tpp_login_kunci (kunci, sampai) VALUES (CONCAT('nip:', p_nip), NOW() + INTERVAL 10 MINUTE)
            ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);
    END IF;
    IF (SELECT COUNT(*) FROM tpp_login_gagal WHERE workstation = p_ws AND waktu > NOW() - INTERVAL 10 MINUTE) >= 20 THEN
        INSERT INTO tpp_login_kunci (kunci, sampai) VALUES (CONCAT('ws:', p_ws), NOW() + INTERVAL 10 MINUTE)
            ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);
    END IF;
END$$

-- ---------------------------------------------------------------------------
-- The activity log. The application account can neither change nor delete
-- it; only these helpers write it.

CREATE OR REPLACE PROCEDURE tpp_log_nilai(p_nip VARCHAR(18), p_aksi VARCHAR(60), p_objek VARCHAR(100),
                                          p_ket VARCHAR(1000), p_lama TEXT, p_baru TEXT)
BEGIN
    INSERT INTO log_aktivitas (nip_admin, workstation, aksi, objek, keterangan, nilai_lama, nilai_baru)
    VALUES (IFNULL(p_nip, ''), tpp_workstation(), p_aksi, LEFT(IFNULL(p_objek, ''), 100),
            LEFT(IFNULL(p_ket, ''), 1000), p_lama, p_baru);
END$$

-- What a login line may carry of the texts a caller typed before anyone
-- was authenticated: a NIP only when it is 18 digits, a server name only
-- when it looks like a host name (letters, digits, ".", "-", "_", ":"); any
-- other text is left out, so a failed login cannot write words of its own
-- into the log.
CREATE OR REPLACE FUNCTION tpp_log_nip_aman(p_nip VARCHAR(1000)) RETURNS VARCHAR(18)
DETERMINISTIC NO SQL
BEGIN
    RETURN IF(IFNULL(p_nip, '') REGEXP '^[0-9]{18}$', p_nip, '');
END$$

CREATE OR REPLACE FUNCTION tpp_log_host_aman(p_host VARCHAR(1000)) RETURNS VARCHAR(120)
DETERMINISTIC NO SQL
BEGIN
    RETURN IF(IFNULL(p_host, '') REGEXP '^[A-Za-z0-9._:-]{1,100}$', p_host, '(tidak valid)');
END$$

CREATE OR REPLACE PROCEDURE tpp_log(p_nip VARCHAR(18), p_aksi VARCHAR(60), p_objek VARCHAR(100), p_ket VARCHAR(1000))
BEGIN
    CALL tpp_log_nilai(p_nip, p_aksi, p_objek, p_ket, NULL, NULL);
END$$

-- ---------------------------------------------------------------------------

-- Name with academic titles, as lists and reports show it.
CREATE OR REPLACE FUNCTION tpp_nama_lengkap(p_depan VARCHAR(40), p_nama VARCHAR(150), p_belakang VARCHAR(60))
RETURNS VARCHAR(260) DETERMINISTIC NO SQL
BEGIN
    RETURN TRIM(CONCAT(IF(IFNULL(p_depan, '') = '', '', CONCAT(p_depan, ' ')), IFNULL(p_nama, ''),
                       IF(IFNULL(p_belakang, '') = '', '', CONCAT(', ', p_belakang))));
END$$

DELIMITER ;
