-- Version gate, login and profile.

DELIMITER $$

-- The oldest program version that may run against this database.
CREATE OR REPLACE PROCEDURE tpp_version_check()
BEGIN
    SELECT major, minor, message FROM app_versi WHERE id = 1;
END$$

-- One row when the NIP is a user: login_status '1' when the password matches
-- and the user is active, '0' otherwise. No row for an unknown NIP.
CREATE OR REPLACE PROCEDURE login_cek_2(nip VARCHAR(18), pass VARCHAR(1000), servername VARCHAR(255))
BEGIN
    DECLARE v_nip VARCHAR(18) DEFAULT nip;
    DECLARE v_ok TINYINT DEFAULT 0;
    DECLARE v_found INT DEFAULT 0;
    SELECT COUNT(*) INTO v_found FROM users u WHERE u.nip = v_nip;
    IF v_found > 0 THEN
        SELECT (u.status_aktif = 1 AND tpp_sandi_cocok(u.nip, pass) = 1) INTO v_ok
          FROM users u WHERE u.nip = v_nip;
    END IF;
    CALL tpp_log(v_nip, IF(v_ok = 1, 'login', 'login_gagal'), 'users', CONCAT('server: ', IFNULL(servername, '')));
    SELECT IF(v_ok = 1, '1', '0') AS login_status, u.nip, u.level_access
      FROM users u WHERE u.nip = v_nip;
END$$

CREATE OR REPLACE PROCEDURE profil_load(nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18) DEFAULT nip;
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
