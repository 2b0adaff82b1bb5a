-- Version gate, login, presenting a session on a connection, profile and
-- logout. See docs/security.md.

DELIMITER $$

-- The oldest program version that may run against this database.
CREATE OR REPLACE PROCEDURE tpp_version_check()
BEGIN
    CALL tpp_sesi_jaga();
    SELECT major, minor, message FROM app_versi WHERE id = 1;
END$$

-- Hours a session lives after its login.
CREATE OR REPLACE FUNCTION tpp_sesi_umur_jam() RETURNS INT DETERMINISTIC NO SQL
BEGIN
    RETURN 12;
END$$

-- Opens a session for an active user and returns its token (kept by the
-- client only; the server keeps its SHA-256). Internal: the login, and the
-- administrative route of the set-up and the tests.
CREATE OR REPLACE PROCEDURE tpp_sesi_buka(p_nip VARCHAR(18), p_ws VARCHAR(255), OUT p_token CHAR(64))
BEGIN
    SET p_token = LOWER(HEX(RANDOM_BYTES(32)));
    -- sessions and connection marks that can no longer be used
    DELETE k FROM tpp_sesi_koneksi k JOIN tpp_sesi s ON s.id = k.sesi_id
     WHERE s.nip = p_nip AND (s.diakhiri IS NOT NULL OR s.berlaku_sampai <= NOW());
    DELETE FROM tpp_sesi WHERE nip = p_nip AND (diakhiri IS NOT NULL OR berlaku_sampai <= NOW())
                           AND dibuat < NOW() - INTERVAL 30 DAY;
    INSERT INTO tpp_sesi (token_hash, nip, workstation, berlaku_sampai)
    VALUES (SHA2(p_token, 256), p_nip, LEFT(IFNULL(p_ws, ''), 255), NOW() + INTERVAL tpp_sesi_umur_jam() HOUR);
END$$

-- Ends every other live session of a user (after a password change).
CREATE OR REPLACE PROCEDURE tpp_sesi_akhiri_lain(p_nip VARCHAR(18), p_kecuali BIGINT)
BEGIN
    UPDATE tpp_sesi SET diakhiri = NOW()
     WHERE nip = p_nip AND diakhiri IS NULL AND id <> IFNULL(p_kecuali, 0);
END$$

-- Login. Always one row: login_status '1' with the NIP, the level and the
-- session token (sesi) when the password matches an active user; otherwise
-- login_status '0' and nothing else, whether the NIP exists or not. Too many
-- failures refuse the NIP or the workstation for a while (a message, not a
-- row). servername: the server host the client was set to, for the log.
CREATE OR REPLACE PROCEDURE login_cek_2(nip VARCHAR(100), pass VARCHAR(1000), servername VARCHAR(255))
BEGIN
    DECLARE v_nip VARCHAR(100) DEFAULT LEFT(TRIM(IFNULL(nip, '')), 40);
    DECLARE v_ws VARCHAR(255) DEFAULT tpp_workstation();
    DECLARE v_ok TINYINT DEFAULT 0;
    DECLARE v_aktif TINYINT DEFAULT 0;
    DECLARE v_level VARCHAR(30) DEFAULT '';
    DECLARE v_token CHAR(64) DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_sesi_jaga();
    CALL tpp_login_cek_kunci(v_nip, v_ws);
    CALL tpp_sandi_periksa(v_nip, pass, v_ok);
    SELECT status_aktif, level_access INTO v_aktif, v_level FROM users u WHERE u.nip = v_nip;
    START TRANSACTION;
    IF v_ok = 1 AND v_aktif = 1 THEN
        DELETE FROM tpp_login_gagal WHERE tpp_login_gagal.nip = v_nip;
        CALL tpp_sesi_buka(v_nip, v_ws, v_token);
        CALL tpp_log(v_nip, 'login', 'users', CONCAT('server: ', tpp_log_host_aman(servername)));
        COMMIT;
        SELECT '1' AS login_status, v_nip AS nip, v_level AS level_access, v_token AS sesi;
    ELSE
        CALL tpp_login_catat_gagal(v_nip, v_ws);
        CALL tpp_log(tpp_log_nip_aman(v_nip), 'login_gagal', 'users', CONCAT('server: ', tpp_log_host_aman(servername)));
        COMMIT;
        SELECT '0' AS login_status, '' AS nip, '' AS level_access, '' AS sesi;
    END IF;
END$$

-- Presents a session on this connection (the client's first statement after
-- connecting). Every public procedure then acts for the session's user.
CREATE OR REPLACE PROCEDURE tpp_sesi_pakai(var_sesi VARCHAR(200))
BEGIN
    DECLARE v_id BIGINT DEFAULT NULL;
    CALL tpp_sesi_jaga();
    SELECT id INTO v_id FROM tpp_sesi
     WHERE token_hash = SHA2(IFNULL(var_sesi, ''), 256) AND diakhiri IS NULL AND berlaku_sampai > NOW();
    DROP TEMPORARY TABLE IF EXISTS tpp_sesi_tanda;
    IF v_id IS NULL THEN
        SIGNAL SQLSTATE '45003' SET MESSAGE_TEXT = 'Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali.';
    END IF;
    REPLACE INTO tpp_sesi_koneksi (node, koneksi, sesi_id) VALUES (tpp_node(), CONNECTION_ID(), v_id);
    CREATE TEMPORARY TABLE tpp_sesi_tanda (sesi_id BIGINT NOT NULL PRIMARY KEY);
    INSERT INTO tpp_sesi_tanda VALUES (v_id);
END$$

-- Logout: ends the session of this connection.
CREATE OR REPLACE PROCEDURE tpp_sesi_akhiri()
BEGIN
    DECLARE v_sesi BIGINT;
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_sesi_jaga();
    CALL tpp_sesi_aktif(v_sesi, v_nip, v_level, v_induk);
    IF v_sesi IS NOT NULL THEN
        UPDATE tpp_sesi SET diakhiri = NOW() WHERE id = v_sesi;
        DELETE FROM tpp_sesi_koneksi WHERE sesi_id = v_sesi;
        CALL tpp_log(v_nip, 'logout', 'users', '');
    END IF;
    DROP TEMPORARY TABLE IF EXISTS tpp_sesi_tanda;
END$$

-- The profile of the logged-in user (the NIP sent must be the session's).
CREATE OR REPLACE PROCEDURE profil_load(nip VARCHAR(100))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('profil_load', v_nip, v_level, v_induk);
    IF TRIM(IFNULL(nip, '')) <> v_nip THEN
        CALL tpp_tolak_akses('Akses ditolak: profil pengguna lain tidak dapat dibuka.');
    END IF;
    SELECT tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           u.nip, IFNULL(CAST(u.induk_id AS CHAR), '') AS induk_id, IFNULL(i.nama_opd, '') AS nama_opd,
           u.level_access, l.level_description
      FROM users u
      JOIN asn a ON a.nip = u.nip
      JOIN user_level l ON l.level_access = u.level_access
      LEFT JOIN unit_induk i ON i.id = u.induk_id
     WHERE u.nip = v_nip;
END$$

DELIMITER ;

CALL tpp_hak('tpp_version_check', '-');
CALL tpp_hak('login_cek_2', '-');
CALL tpp_hak('tpp_sesi_pakai', '-');
CALL tpp_hak('tpp_sesi_akhiri', '-');
CALL tpp_hak('profil_load', '*');
