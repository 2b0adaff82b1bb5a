-- Version gate, the login row and the profile. The server itself checks the
-- password when the client connects as the user's account; these procedures
-- only read who the connection belongs to. See docs/security.md.

-- Routines of the earlier session design (a token presented on every
-- connection, passwords hashed by the database's own function).
DROP PROCEDURE IF EXISTS tpp_sesi_pakai;
DROP PROCEDURE IF EXISTS tpp_sesi_akhiri;
DROP PROCEDURE IF EXISTS tpp_sesi_buka;
DROP PROCEDURE IF EXISTS tpp_sesi_akhiri_lain;
DROP PROCEDURE IF EXISTS tpp_sesi_aktif;
DROP FUNCTION IF EXISTS tpp_sesi_umur_jam;
DROP FUNCTION IF EXISTS tpp_node;
DROP PROCEDURE IF EXISTS tpp_sandi_simpan;
DROP PROCEDURE IF EXISTS tpp_sandi_periksa;
DROP FUNCTION IF EXISTS tpp_sandi_iterasi;
DROP FUNCTION IF EXISTS tpp_sandi_salt;
DROP FUNCTION IF EXISTS tpp_sandi_hash_lama;
DROP PROCEDURE IF EXISTS tpp_login_cek_kunci;
DROP PROCEDURE IF EXISTS tpp_login_catat_gagal;

DELIMITER $$

-- The oldest program version that may run against this database (called by
-- the version account before anyone logs in).
CREATE OR REPLACE PROCEDURE tpp_version_check()
BEGIN
    CALL tpp_sesi_jaga();
    SELECT major, minor, message FROM app_versi WHERE id = 1;
END$$

-- The login row, read on the connection the server has just authenticated
-- with the NIP and the password as typed: login_status '1' with the NIP and
-- the level when the connection belongs to an active user of this database
-- and the NIP sent is that user's; otherwise '0' and nothing else. The
-- password never reaches this procedure: the client sends `pass` empty and
-- its value is not read. servername: the server host the client was set to,
-- for the log.
CREATE OR REPLACE PROCEDURE login_cek_2(nip VARCHAR(100), pass VARCHAR(1000), servername VARCHAR(255))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_sesi_jaga();
    CALL tpp_pengguna(v_nip, v_level, v_induk);
    IF v_nip IS NOT NULL AND v_nip = LEFT(TRIM(IFNULL(nip, '')), 40) THEN
        CALL tpp_log(v_nip, 'login', 'users', CONCAT('server: ', tpp_log_host_aman(servername)));
        SELECT '1' AS login_status, v_nip AS nip, v_level AS level_access;
    ELSE
        SELECT '0' AS login_status, '' AS nip, '' AS level_access;
    END IF;
END$$

-- The profile of the logged-in user (the NIP sent must be the caller's).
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
CALL tpp_hak('profil_load', '*');
