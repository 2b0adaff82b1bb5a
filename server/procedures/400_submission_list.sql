-- Submissions: the list of a period, the existence check, delete, lock and
-- unlock, and the creation of one submission for one parent unit.
--
-- Rights (declared at the end): creating, deleting, locking and unlocking
-- are for "administrator" and "super_admin"; a unit administrator lists and
-- checks only the own unit's submissions.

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

-- Refuses an invalid period code.
CREATE OR REPLACE PROCEDURE tpp_cek_periode(p_periode VARCHAR(20))
BEGIN
    IF tpp_periode_valid(p_periode) = 0 THEN
        CALL tpp_tolak('Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).');
    END IF;
END$$

-- The rows of the list. p_semua = 1: every unit, otherwise the unit p_induk. The NRB shown is the one
-- the unit's score source selects (1 = exception score, otherwise the
-- regular one); "-" when the unit has no score for the period.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_daftar(p_periode VARCHAR(20), p_keyword VARCHAR(1000), p_semua TINYINT,
                                                 p_induk BIGINT)
BEGIN
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(p_keyword, ''));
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

-- The list of every unit is for the central administrators; a unit
-- administrator lists the own unit's submissions only.
CREATE OR REPLACE PROCEDURE pengajuan_tampildata_semua(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_tampildata_semua', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_daftar(var_periode, var_keyword, 1, NULL);
END$$

-- An empty or invalid unit lists nothing (never every unit).
CREATE OR REPLACE PROCEDURE pengajuan_tampildata_per_opd(var_periode VARCHAR(20), var_keyword VARCHAR(1000),
                                                         var_induk VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_tampildata_per_opd', v_nip, v_level, v_induk);
    IF tpp_kunci(var_induk) IS NOT NULL THEN
        CALL tpp_cek_unit(v_level, v_induk, tpp_kunci(var_induk));
    END IF;
    CALL tpp_pengajuan_daftar(var_periode, var_keyword, 0, tpp_kunci(var_induk));
END$$

CREATE OR REPLACE PROCEDURE pengajuan_cek_id(var_id VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_p_induk INT DEFAULT NULL;
    CALL tpp_akses('pengajuan_cek_id', v_nip, v_level, v_induk);
    SELECT induk_id INTO v_p_induk FROM pengajuan WHERE id = tpp_kunci(var_id);
    IF v_p_induk IS NOT NULL THEN
        CALL tpp_cek_unit(v_level, v_induk, v_p_induk);
    END IF;
    SELECT CAST(p.id AS CHAR) AS id, p.periode, CAST(p.induk_id AS CHAR) AS induk_id, p.status_lock
      FROM pengajuan p WHERE p.id = tpp_kunci(var_id);
END$$

-- Takes the period's lock row for the rest of the caller's transaction: bulk
-- generation and the creation of a single submission serialise on it. The
-- row is created outside the transaction, so the lock is always a row lock.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_kunci_periode(p_periode CHAR(6))
BEGIN
    DECLARE v CHAR(6);
    SELECT periode INTO v FROM pengajuan_periode_kunci WHERE periode = p_periode FOR UPDATE;
END$$

CREATE OR REPLACE PROCEDURE tpp_pengajuan_siapkan_periode(p_periode CHAR(6))
BEGIN
    INSERT IGNORE INTO pengajuan_periode_kunci (periode) VALUES (p_periode);
END$$

-- The submission to change, or a refusal when it no longer exists.
CREATE OR REPLACE FUNCTION tpp_pengajuan_ada(p_id VARCHAR(20)) RETURNS BIGINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_id BIGINT DEFAULT tpp_kunci_wajib(p_id, 'ID pengajuan');
    DECLARE v_n INT DEFAULT 0;
    SELECT COUNT(*) INTO v_n FROM pengajuan WHERE id = v_id;
    IF v_n = 0 THEN
        CALL tpp_tolak('Data pengajuan tidak ditemukan; mungkin sudah dihapus oleh pengguna lain.');
    END IF;
    RETURN v_id;
END$$

-- Deletes the submission with its employees and signing officials.
CREATE OR REPLACE PROCEDURE pengajuan_hapus(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(300);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('pengajuan_hapus', v_nip, v_level, v_induk);
    START TRANSACTION;
    SET v_id = tpp_pengajuan_ada(var_id);
    SELECT CONCAT(p.periode, ' ', i.nama_opd, ' (', p.keterangan, ')'),
           JSON_OBJECT('id', p.id, 'periode', p.periode, 'induk_id', p.induk_id,
                       'tanggal_pengajuan', p.tanggal_pengajuan, 'keterangan', p.keterangan,
                       'status_lock', p.status_lock,
                       'jumlah_asn', (SELECT COUNT(*) FROM pengajuan_detail d WHERE d.pengajuan_id = p.id))
      INTO v_ket, v_lama
      FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id WHERE p.id = v_id FOR UPDATE;
    DELETE FROM pengajuan WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'pengajuan_hapus', CONCAT('pengajuan ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE tpp_pengajuan_set_lock(p_id VARCHAR(20), p_nip VARCHAR(18), p_lock TINYINT)
BEGIN
    DECLARE v_id BIGINT;
    DECLARE v_lama TINYINT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    START TRANSACTION;
    SET v_id = tpp_pengajuan_ada(p_id);
    SELECT status_lock INTO v_lama FROM pengajuan WHERE id = v_id FOR UPDATE;
    UPDATE pengajuan SET status_lock = p_lock, updated_by = p_nip, updated_at = NOW() WHERE id = v_id;
    CALL tpp_log_nilai(p_nip, IF(p_lock = 1, 'pengajuan_lock_by_id', 'pengajuan_unlock_by_id'),
                       CONCAT('pengajuan ', v_id), '', v_lama, p_lock);
    COMMIT;
END$$

-- Only central administrators change the lock.
CREATE OR REPLACE PROCEDURE pengajuan_lock_by_id(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_lock_by_id', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_set_lock(var_id, v_nip, 1);
END$$

CREATE OR REPLACE PROCEDURE pengajuan_unlock_by_id(var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_unlock_by_id', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_set_lock(var_id, v_nip, 0);
END$$

-- Creates one submission of a parent unit for a period and puts into it the
-- unit's active recipients of the period that are in no submission of the
-- period yet. The date is kept as sent ("yyyy-mm-dd"; month 13 and 14 are
-- accepted for TPP-13 and TPP-14). A unit has one submission per period: a
-- second one is refused.
--
-- Takes the period's lock first, as bulk generation does, so the two never
-- deadlock.
CREATE OR REPLACE PROCEDURE pengajuan_tambah(var_periode VARCHAR(20), var_unit_id VARCHAR(20), var_tanggal VARCHAR(20),
                                             var_keterangan VARCHAR(1000), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_ket VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keterangan, ''));
    DECLARE v_unit INT DEFAULT NULL;
    DECLARE v_id BIGINT;
    DECLARE v_n INT;
    DECLARE v_ada INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_akses('pengajuan_tambah', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    SELECT id INTO v_unit FROM unit_induk WHERE id = tpp_kunci(var_unit_id) AND aktif = 1;
    IF v_unit IS NULL THEN
        CALL tpp_tolak('Unit induk tidak ditemukan atau tidak aktif.');
    END IF;
    IF IFNULL(var_tanggal, '') NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        CALL tpp_tolak('Tanggal pengajuan tidak valid: gunakan format yyyy-mm-dd.');
    END IF;
    IF CHAR_LENGTH(v_ket) <= 4 THEN
        CALL tpp_tolak('Keterangan pengajuan terlalu pendek.');
    END IF;
    CALL tpp_cek_panjang(v_ket, 300, 'Keterangan');
    CALL tpp_pengajuan_siapkan_periode(var_periode);
    START TRANSACTION;
    CALL tpp_pengajuan_kunci_periode(var_periode);
    -- one submission per unit and period (uq_pengajuan_periode_induk)
    SELECT COUNT(*) INTO v_ada FROM pengajuan WHERE periode = var_periode AND induk_id = v_unit;
    IF v_ada > 0 THEN
        CALL tpp_tolak('Pengajuan TPP unit induk ini untuk periode tersebut sudah ada! Satu unit induk hanya memiliki satu pengajuan per periode.');
    END IF;
    INSERT INTO pengajuan (periode, induk_id, tanggal_pengajuan, keterangan, created_by)
    VALUES (var_periode, v_unit, var_tanggal, v_ket, v_nip);
    SET v_id = LAST_INSERT_ID();
    INSERT INTO pengajuan_detail (pengajuan_id, periode, nip, penerima_id, created_by)
    SELECT v_id, r.periode, r.nip, r.id, v_nip
      FROM tpp_penerima r
     WHERE r.periode = var_periode AND r.induk_id = v_unit AND r.aktif = 1
       AND NOT EXISTS (SELECT 1 FROM pengajuan_detail d WHERE d.periode = r.periode AND d.nip = r.nip);
    SET v_n = ROW_COUNT();
    CALL tpp_log_nilai(v_nip, 'pengajuan_tambah', CONCAT('pengajuan ', v_id),
                       CONCAT(var_periode, ' unit ', v_unit, ': ', v_n, ' ASN'), NULL,
                       JSON_OBJECT('id', v_id, 'periode', var_periode, 'induk_id', v_unit,
                                   'tanggal_pengajuan', var_tanggal, 'keterangan', v_ket, 'jumlah_asn', v_n));
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('pengajuan_tampildata_semua', 'administrator,super_admin');
CALL tpp_hak('pengajuan_tampildata_per_opd', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pengajuan_cek_id', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pengajuan_hapus', 'administrator,super_admin');
CALL tpp_hak('pengajuan_lock_by_id', 'administrator,super_admin');
CALL tpp_hak('pengajuan_unlock_by_id', 'administrator,super_admin');
CALL tpp_hak('pengajuan_tambah', 'administrator,super_admin');
