-- Submissions: the list of a period, the existence check, delete, lock and
-- unlock, and the creation of one submission for one parent unit.
--
-- Rights: creating, deleting, locking and unlocking are for "administrator"
-- and "super_admin" only (tpp_cek_hak on the acting NIP). The list of one
-- unit (pengajuan_tampildata_per_opd) is filtered by the unit it is given.

DELIMITER $$

-- A period code "yyyymm" with month 01..14 (13, 14: TPP-13 and TPP-14).
CREATE OR REPLACE FUNCTION tpp_periode_valid(p_periode VARCHAR(20)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    RETURN IFNULL(p_periode, '') REGEXP '^[0-9]{4}(0[1-9]|1[0-4])$';
END$$

-- The period's name as the month box shows it: "Maret 2025", "TPP-13 2025".
CREATE OR REPLACE FUNCTION tpp_periode_nama(p_periode VARCHAR(20)) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
BEGIN
    RETURN CONCAT(ELT(CAST(SUBSTRING(p_periode, 5, 2) AS UNSIGNED), 'Januari', 'Februari', 'Maret', 'April', 'Mei',
                      'Juni', 'Juli', 'Agustus', 'September', 'Oktober', 'November', 'Desember', 'TPP-13', 'TPP-14'),
                  ' ', LEFT(p_periode, 4));
END$$

-- A key sent as text: its number, or NULL unless it is all digits (so that
-- "5abc" or "1 OR 1=1" never matches row 5 or 1).
CREATE OR REPLACE FUNCTION tpp_kunci(p_text VARCHAR(40)) RETURNS BIGINT
DETERMINISTIC NO SQL
BEGIN
    IF TRIM(IFNULL(p_text, '')) NOT REGEXP '^[0-9]{1,18}$' THEN
        RETURN NULL;
    END IF;
    RETURN CAST(TRIM(p_text) AS UNSIGNED);
END$$

-- Refuses an invalid period code.
CREATE OR REPLACE PROCEDURE tpp_cek_periode(p_periode VARCHAR(20))
BEGIN
    IF tpp_periode_valid(p_periode) = 0 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).';
    END IF;
END$$

-- The rows of the list. p_semua = 1: every unit, otherwise the unit p_induk. The NRB shown is the one
-- the unit's score source selects (1 = exception score, otherwise the
-- regular one); "-" when the unit has no score for the period.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_daftar(p_periode VARCHAR(20), p_keyword VARCHAR(200), p_semua TINYINT,
                                                 p_induk BIGINT)
BEGIN
    DECLARE v_kw VARCHAR(200) DEFAULT TRIM(IFNULL(p_keyword, ''));
    SELECT CAST(p.id AS CHAR) AS id, p.periode, p.tanggal_pengajuan, i.nama_opd AS nama_unit, p.keterangan,
           IFNULL(CAST(IF(n.sumber = 1, n.nrb_pengecualian, n.nrb_reguler) AS CHAR), '-') AS nrb,
           CAST((SELECT COUNT(*) FROM pengajuan_detail d WHERE d.pengajuan_id = p.id) AS CHAR) AS jumlah,
           IF(p.status_lock = 1, 'Terkunci', 'Terbuka') AS status_lock_text,
           p.created_by, DATE_FORMAT(p.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM pengajuan p
      JOIN unit_induk i ON i.id = p.induk_id
      LEFT JOIN tpp_nrb n ON n.periode = p.periode AND n.unit_id = p.induk_id
     WHERE p.periode = p_periode
       AND (p_semua = 1 OR p.induk_id = p_induk)
       AND (v_kw = '' OR LOCATE(v_kw, i.nama_opd) > 0 OR LOCATE(v_kw, i.singkatan) > 0
            OR LOCATE(v_kw, p.keterangan) > 0)
     ORDER BY i.kode, p.id;
END$$

-- Reads name no user in their call texts; the client names the logged-in
-- user on the connection (@tpp_nip_login). A named user who is no central
-- administrator reads only the own unit's submissions; p_induk NULL asks for
-- every unit.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_cek_baca(p_induk BIGINT)
BEGIN
    DECLARE v_nip VARCHAR(18) DEFAULT tpp_nip_sesi();
    DECLARE v_level VARCHAR(30) DEFAULT NULL;
    DECLARE v_induk BIGINT DEFAULT NULL;
    IF v_nip <> '' THEN
        SELECT level_access, induk_id INTO v_level, v_induk FROM users WHERE nip = v_nip AND status_aktif = 1;
        IF v_level IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: NIP pengguna tidak terdaftar atau tidak aktif.';
        END IF;
        IF v_level NOT IN ('administrator', 'super_admin') AND (p_induk IS NULL OR v_induk IS NULL OR p_induk <> v_induk) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: data pengajuan unit lain tidak dapat dibuka.';
        END IF;
    END IF;
END$$

CREATE OR REPLACE PROCEDURE pengajuan_tampildata_semua(var_periode VARCHAR(20), var_keyword VARCHAR(200))
BEGIN
    CALL tpp_pengajuan_cek_baca(NULL);
    CALL tpp_pengajuan_daftar(var_periode, var_keyword, 1, NULL);
END$$

-- An empty or invalid unit lists nothing (never every unit).
CREATE OR REPLACE PROCEDURE pengajuan_tampildata_per_opd(var_periode VARCHAR(20), var_keyword VARCHAR(200),
                                                         var_induk VARCHAR(20))
BEGIN
    IF tpp_kunci(var_induk) IS NOT NULL THEN
        CALL tpp_pengajuan_cek_baca(tpp_kunci(var_induk));
    END IF;
    CALL tpp_pengajuan_daftar(var_periode, var_keyword, 0, tpp_kunci(var_induk));
END$$

CREATE OR REPLACE PROCEDURE pengajuan_cek_id(var_id VARCHAR(20))
BEGIN
    SELECT CAST(p.id AS CHAR) AS id, p.periode, CAST(p.induk_id AS CHAR) AS induk_id, p.status_lock
      FROM pengajuan p WHERE p.id = tpp_kunci(var_id);
END$$

-- Refuses a change of a submission unless the acting user is a central
-- administrator and the submission still exists.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_cek_ubah(p_id VARCHAR(20), p_nip VARCHAR(18))
BEGIN
    CALL tpp_cek_hak(p_nip, 'administrator,super_admin');
    IF NOT EXISTS (SELECT 1 FROM pengajuan WHERE id = tpp_kunci(p_id)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data pengajuan tidak ditemukan; mungkin sudah dihapus oleh pengguna lain.';
    END IF;
END$$

-- Deletes the submission with its employees and signing officials.
CREATE OR REPLACE PROCEDURE pengajuan_hapus(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    DECLARE v_ket VARCHAR(300);
    CALL tpp_pengajuan_cek_ubah(var_id, var_nip);
    SELECT CONCAT(p.periode, ' ', i.nama_opd, ' (', p.keterangan, ')') INTO v_ket
      FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id WHERE p.id = tpp_kunci(var_id);
    DELETE FROM pengajuan WHERE id = tpp_kunci(var_id);
    CALL tpp_log(var_nip, 'pengajuan_hapus', CONCAT('pengajuan ', var_id), v_ket);
END$$

CREATE OR REPLACE PROCEDURE tpp_pengajuan_set_lock(p_id VARCHAR(20), p_nip VARCHAR(18), p_lock TINYINT)
BEGIN
    CALL tpp_pengajuan_cek_ubah(p_id, p_nip);
    UPDATE pengajuan SET status_lock = p_lock, updated_by = p_nip, updated_at = NOW() WHERE id = tpp_kunci(p_id);
    CALL tpp_log(p_nip, IF(p_lock = 1, 'pengajuan_lock', 'pengajuan_unlock'), CONCAT('pengajuan ', p_id), '');
END$$

-- Lock and unlock carry the acting NIP: only central administrators may
-- change the lock.
CREATE OR REPLACE PROCEDURE pengajuan_lock_by_id(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    CALL tpp_pengajuan_set_lock(var_id, var_nip, 1);
END$$

CREATE OR REPLACE PROCEDURE pengajuan_unlock_by_id(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    CALL tpp_pengajuan_set_lock(var_id, var_nip, 0);
END$$

-- Creates one submission of a parent unit for a period and puts into it the
-- unit's active recipients of the period that are in no submission of the
-- period yet (a unit can have a second, later submission for those added
-- after the first). The date is kept as sent ("yyyy-mm-dd"; month 13 and 14
-- are accepted for TPP-13 and TPP-14). The same unit, period and
-- description twice is refused as a duplicate.
CREATE OR REPLACE PROCEDURE pengajuan_tambah(var_periode VARCHAR(20), var_unit_id VARCHAR(20), var_tanggal VARCHAR(20),
                                             var_keterangan VARCHAR(300), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_ket VARCHAR(300) DEFAULT TRIM(IFNULL(var_keterangan, ''));
    DECLARE v_induk INT DEFAULT NULL;
    DECLARE v_id BIGINT;
    DECLARE v_n INT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_cek_hak(var_nip_admin, 'administrator,super_admin');
    CALL tpp_cek_periode(var_periode);
    SELECT id INTO v_induk FROM unit_induk WHERE id = tpp_kunci(var_unit_id) AND aktif = 1;
    IF v_induk IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit induk tidak ditemukan atau tidak aktif.';
    END IF;
    IF IFNULL(var_tanggal, '') NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal pengajuan tidak valid: gunakan format yyyy-mm-dd.';
    END IF;
    IF CHAR_LENGTH(v_ket) <= 4 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Keterangan pengajuan terlalu pendek.';
    END IF;
    START TRANSACTION;
    -- one submission per unit and period (uq_pengajuan_periode_induk)
    IF EXISTS (SELECT 1 FROM pengajuan WHERE periode = var_periode AND induk_id = v_induk) THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Pengajuan TPP unit induk ini untuk periode tersebut sudah ada! Satu unit induk hanya memiliki satu pengajuan per periode.';
    END IF;
    INSERT INTO pengajuan (periode, induk_id, tanggal_pengajuan, keterangan, created_by)
    VALUES (var_periode, v_induk, var_tanggal, v_ket, var_nip_admin);
    SET v_id = LAST_INSERT_ID();
    INSERT INTO pengajuan_detail (pengajuan_id, periode, nip, penerima_id, created_by)
    SELECT v_id, r.periode, r.nip, r.id, var_nip_admin
      FROM tpp_penerima r
     WHERE r.periode = var_periode AND r.induk_id = v_induk AND r.aktif = 1
       AND NOT EXISTS (SELECT 1 FROM pengajuan_detail d WHERE d.periode = r.periode AND d.nip = r.nip);
    SET v_n = ROW_COUNT();
    CALL tpp_log(var_nip_admin, 'pengajuan_tambah', CONCAT('pengajuan ', v_id),
                 CONCAT(var_periode, ' unit ', v_induk, ': ', v_n, ' ASN'));
    COMMIT;
END$$

DELIMITER ;
