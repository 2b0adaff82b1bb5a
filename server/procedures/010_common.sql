-- Helpers every topic uses: who is calling (the authenticated account and
-- the rights of its level), refusals, key and text checks and the activity
-- log. None of these is granted to any account; see docs/security.md.
--
-- Every public procedure starts with
--     CALL tpp_akses('<its own name>', v_nip, v_level, v_induk);
-- and is declared beside it with the levels that may call it:
--     CALL tpp_hak('<its own name>', 'administrator,super_admin');

DELIMITER $$

-- ---------------------------------------------------------------------------
-- Refusals. A rule that refuses (bad input, duplicate, locked, out of range)
-- signals SQLSTATE 45001, a refused right 45002, a caller who is no active
-- user of this database 45003. Real faults keep the server's own error.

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
-- Who is calling, and the rights.

-- The calling workstation as the server sees it (the client's host).
CREATE OR REPLACE FUNCTION tpp_workstation() RETURNS VARCHAR(255)
NOT DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(SUBSTRING_INDEX(USER(), '@', -1), 255);
END$$

-- The NIP of the account the server authenticated this connection as, when
-- it is a user account of this database ("<database>.<NIP>"), else NULL.
-- USER() is the login of the connection; inside a routine CURRENT_USER()
-- is the routine's definer, so it is never used for this.
CREATE OR REPLACE FUNCTION tpp_nip_login() RETURNS VARCHAR(18)
NOT DETERMINISTIC NO SQL
BEGIN
    DECLARE v_login VARCHAR(400) DEFAULT USER();
    DECLARE v_akun VARCHAR(400);
    DECLARE v_awal VARCHAR(80) DEFAULT CONCAT(DATABASE(), '.');
    DECLARE v_nip VARCHAR(400);
    -- the host part follows the last '@'
    SET v_akun = LEFT(v_login, CHAR_LENGTH(v_login) - CHAR_LENGTH(SUBSTRING_INDEX(v_login, '@', -1)) - 1);
    IF CAST(LEFT(v_akun, CHAR_LENGTH(v_awal)) AS BINARY) <> CAST(v_awal AS BINARY) THEN
        RETURN NULL;
    END IF;
    SET v_nip = SUBSTRING(v_akun, CHAR_LENGTH(v_awal) + 1);
    IF v_nip NOT REGEXP '^[0-9]{18}$' THEN
        RETURN NULL;
    END IF;
    RETURN v_nip;
END$$

-- On a Galera cluster: waits until this node has applied every change the
-- cluster committed before this moment (a causal read), so that a user made
-- inactive, a level changed or a submission locked on another node a moment
-- ago counts here. Once per call, at the gate; nothing on a single server.
CREATE OR REPLACE PROCEDURE tpp_baca_kausal()
BEGIN
    DECLARE v_lama INT;
    DECLARE v_x INT;
    -- a server built without cluster support has no such variables
    DECLARE CONTINUE HANDLER FOR 1193 BEGIN END;
    IF @@wsrep_on THEN
        SET v_lama = @@SESSION.wsrep_sync_wait;
        -- the next read waits for the cluster
        SET SESSION wsrep_sync_wait = 1;
        SELECT COUNT(*) INTO v_x FROM tpp_akun_host;
        SET SESSION wsrep_sync_wait = v_lama;
    END IF;
END$$

-- The active user of this database the connection is authenticated as: the
-- NIP, the level and the unit (NULLs when the caller is none).
CREATE OR REPLACE PROCEDURE tpp_pengguna(OUT p_nip VARCHAR(18), OUT p_level VARCHAR(30), OUT p_induk INT)
BEGIN
    DECLARE v_nip VARCHAR(18) DEFAULT tpp_nip_login();
    SET p_nip = NULL, p_level = NULL, p_induk = NULL;
    IF v_nip IS NOT NULL THEN
        CALL tpp_baca_kausal();
        SELECT nip, level_access, induk_id INTO p_nip, p_level, p_induk
          FROM users WHERE nip = v_nip AND status_aktif = 1;
    END IF;
END$$

-- Declares the levels that may call a public procedure ('*': any logged-in
-- user, '-': any account of the database, before its level counts). Run by
-- the set-up beside each procedure.
CREATE OR REPLACE PROCEDURE tpp_hak(p_prosedur VARCHAR(64), p_levels VARCHAR(400))
BEGIN
    DECLARE v_msg VARCHAR(300);
    DECLARE v_i INT DEFAULT 1;
    DECLARE v_level VARCHAR(30);
    DECLARE v_dikenal TINYINT;
    IF p_levels NOT IN ('*', '-') THEN
        WHILE v_i <= 1 + CHAR_LENGTH(p_levels) - CHAR_LENGTH(REPLACE(p_levels, ',', '')) DO
            SET v_level = SUBSTRING_INDEX(SUBSTRING_INDEX(p_levels, ',', v_i), ',', -1);
            SELECT COUNT(*) INTO v_dikenal FROM user_level WHERE level_access = v_level;
            IF v_dikenal = 0 THEN
                SET v_msg = CONCAT('tpp_hak(', p_prosedur, '): hak akses tidak dikenal: ', v_level);
                SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
            END IF;
            SET v_i = v_i + 1;
        END WHILE;
    END IF;
    INSERT INTO tpp_hak_akses (prosedur, levels) VALUES (p_prosedur, p_levels)
        ON DUPLICATE KEY UPDATE levels = VALUES(levels);
END$$

-- The rights check at the head of every public procedure: refuses a caller
-- who is no active user of this database (45003) or of a level the
-- procedure is not declared for (45002), and returns the acting user's NIP,
-- level and unit, which the server's authentication vouches for.
CREATE OR REPLACE PROCEDURE tpp_akses(p_prosedur VARCHAR(64), OUT p_nip VARCHAR(18), OUT p_level VARCHAR(30),
                                      OUT p_induk INT)
BEGIN
    DECLARE v_levels VARCHAR(400) DEFAULT NULL;
    DECLARE v_desc VARCHAR(100);
    DECLARE v_msg VARCHAR(300);
    CALL tpp_sesi_jaga();
    SELECT levels INTO v_levels FROM tpp_hak_akses WHERE prosedur = p_prosedur;
    IF v_levels IS NULL THEN
        SET v_msg = CONCAT('Hak akses prosedur ', p_prosedur, ' belum ditetapkan.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
    CALL tpp_pengguna(p_nip, p_level, p_induk);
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

-- 1 when the personnel data knows the NIP. A check reads without locking
-- (SELECT ... INTO): a condition that reads a table through a subquery takes
-- shared locks, which on a cluster hold up the replication of other nodes'
-- writes.
CREATE OR REPLACE FUNCTION tpp_asn_ada(p_nip VARCHAR(100)) RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_n INT DEFAULT 0;
    SELECT COUNT(*) INTO v_n FROM asn WHERE nip = p_nip;
    RETURN v_n > 0;
END$$

-- Name with academic titles, as lists and reports show it.
CREATE OR REPLACE FUNCTION tpp_nama_lengkap(p_depan VARCHAR(40), p_nama VARCHAR(150), p_belakang VARCHAR(60))
RETURNS VARCHAR(260) DETERMINISTIC NO SQL
BEGIN
    RETURN TRIM(CONCAT(IF(IFNULL(p_depan, '') = '', '', CONCAT(p_depan, ' ')), IFNULL(p_nama, ''),
                       IF(IFNULL(p_belakang, '') = '', '', CONCAT(', ', p_belakang))));
END$$

DELIMITER ;
