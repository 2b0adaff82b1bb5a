-- The per-period lists of employees under special rules and the two
-- exception lists of the performance screen: list, existence checks, add by
-- NIP and delete. Every list keeps one row per period and NIP. Rights:
--   80 % functional officials, CPNS/PPPK 80 %  administrator, super_admin, admin_jabatan, admin_mutasi
--   regional coordinators                     administrator, super_admin, admin_jabatan
--   exclusions                                administrator, super_admin, admin_mutasi
--   performance scores and both exception lists  administrator, super_admin
-- Reads check the user named on the connection; writes the acting user.

-- The five lists of period and NIP alone, as one view for their list.
CREATE OR REPLACE VIEW v_daftar_nip AS
SELECT 'jf80' AS daftar, id, periode, nip, nip_admin, created_at FROM tpp_jf80
UNION ALL SELECT 'cpnspppk80', id, periode, nip, nip_admin, created_at FROM tpp_cpnspppk80
UNION ALL SELECT 'korwil', id, periode, nip, nip_admin, created_at FROM tpp_korwil
UNION ALL SELECT 'kinerja_pengecualian', id, periode, nip, nip_admin, created_at FROM tpp_kinerja_pengecualian
UNION ALL SELECT 'kinerja_potongan_atasan', id, periode, nip, nip_admin, created_at FROM tpp_kinerja_potongan_atasan;

DELIMITER $$

-- The job title of an employee in a period: the period's recipient row, or
-- the employee's current job.
CREATE OR REPLACE FUNCTION tpp_jabatan_periode(p_periode CHAR(6), p_nip CHAR(18)) RETURNS VARCHAR(200)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v VARCHAR(200) DEFAULT NULL;
    SELECT NULLIF(nama_jabatan, '') INTO v FROM tpp_penerima WHERE periode = p_periode AND nip = p_nip;
    IF v IS NULL THEN
        SELECT j.nama_jabatan INTO v FROM asn_detail d JOIN jabatan j ON j.kode = d.jabatan_kode WHERE d.nip = p_nip;
    END IF;
    RETURN IFNULL(v, '');
END$$

-- The unit (OPD) of an employee in a period: the period's recipient row, or
-- the employee's current unit.
CREATE OR REPLACE FUNCTION tpp_opd_periode(p_periode CHAR(6), p_nip CHAR(18)) RETURNS VARCHAR(200)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v VARCHAR(200) DEFAULT NULL;
    SELECT i.nama_opd INTO v FROM tpp_penerima p JOIN unit_induk i ON i.id = p.induk_id
     WHERE p.periode = p_periode AND p.nip = p_nip;
    IF v IS NULL THEN
        SELECT i.nama_opd INTO v FROM asn a JOIN unit_induk i ON i.id = a.induk_id WHERE a.nip = p_nip;
    END IF;
    RETURN IFNULL(v, '');
END$$

-- A keyword as the lists use it: at most 100 characters, or refused.
CREATE OR REPLACE FUNCTION tpp_keyword(p_keyword VARCHAR(1000)) RETURNS VARCHAR(100)
DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(IFNULL(p_keyword, ''), 100);
END$$

-- Checks a NIP added to a per-period list: a valid period, 18 digits, an
-- employee known to the system.
CREATE OR REPLACE PROCEDURE tpp_input_nip_cek(p_periode VARCHAR(20), p_nip VARCHAR(40))
BEGIN
    CALL tpp_cek_periode(p_periode);
    IF IFNULL(p_nip, '') NOT REGEXP '^[0-9]{18}$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Masukkan NIP yang valid! (NIP 18 digit)';
    END IF;
    IF NOT tpp_asn_ada(p_nip) THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'NIP tidak terdaftar sebagai ASN.';
    END IF;
END$$

-- The rows of one of the five lists that hold nothing but period and NIP,
-- filtered by NIP or name, in the order the screens show them.
CREATE OR REPLACE PROCEDURE tpp_daftar_nip_tampil(p_daftar VARCHAR(30), p_periode VARCHAR(20), p_keyword VARCHAR(1000))
BEGIN
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword(p_keyword);
    SELECT t.id, t.periode, t.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           tpp_jabatan_periode(t.periode, t.nip) AS nama_jabatan, tpp_opd_periode(t.periode, t.nip) AS nama_induk,
           t.nip_admin, DATE_FORMAT(t.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM v_daftar_nip t JOIN asn a ON a.nip = t.nip
     WHERE t.daftar = p_daftar AND t.periode = p_periode
       AND (v_kw = '' OR t.nip LIKE CONCAT('%', v_kw, '%') OR a.nama LIKE CONCAT('%', v_kw, '%'))
     ORDER BY nama_induk, a.nama, t.nip;
END$$

-- Adds a row (p_hapus 0: period and NIP) to, or deletes the row p_id
-- (p_hapus 1) from, one of the five lists of period and NIP (p_daftar as in
-- v_daftar_nip), with its log line, in one transaction. The caller has
-- checked the user (p_nip).
CREATE OR REPLACE PROCEDURE tpp_daftar_nip_tulis(p_nip VARCHAR(18), p_prosedur VARCHAR(64), p_daftar VARCHAR(30),
                                                 p_hapus TINYINT, p_periode VARCHAR(20), p_nip_asn VARCHAR(40),
                                                 p_id VARCHAR(40))
BEGIN
    DECLARE v_id BIGINT DEFAULT tpp_kunci(p_id);
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_asn CHAR(18) DEFAULT NULL;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'NIP ini sudah ada di daftar periode ini.';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    IF p_hapus = 0 THEN
        CALL tpp_input_nip_cek(p_periode, p_nip_asn);
        SET v_periode = p_periode, v_asn = p_nip_asn;
        START TRANSACTION;
        CASE p_daftar
            WHEN 'jf80' THEN INSERT INTO tpp_jf80 (periode, nip, nip_admin) VALUES (v_periode, v_asn, p_nip);
            WHEN 'cpnspppk80' THEN INSERT INTO tpp_cpnspppk80 (periode, nip, nip_admin) VALUES (v_periode, v_asn, p_nip);
            WHEN 'korwil' THEN INSERT INTO tpp_korwil (periode, nip, nip_admin) VALUES (v_periode, v_asn, p_nip);
            WHEN 'kinerja_pengecualian' THEN
                INSERT INTO tpp_kinerja_pengecualian (periode, nip, nip_admin) VALUES (v_periode, v_asn, p_nip);
            WHEN 'kinerja_potongan_atasan' THEN
                INSERT INTO tpp_kinerja_potongan_atasan (periode, nip, nip_admin) VALUES (v_periode, v_asn, p_nip);
        END CASE;
        CALL tpp_log_nilai(p_nip, p_prosedur, CONCAT('tpp_', p_daftar), CONCAT('periode ', v_periode, ', nip ', v_asn),
                           NULL, JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', v_periode, 'nip', v_asn));
        COMMIT;
    ELSE
        START TRANSACTION;
        -- the rows of these lists are only added and deleted, never changed
        SELECT periode, nip INTO v_periode, v_asn FROM v_daftar_nip WHERE daftar = p_daftar AND id = v_id;
        CASE p_daftar
            WHEN 'jf80' THEN DELETE FROM tpp_jf80 WHERE id = v_id;
            WHEN 'cpnspppk80' THEN DELETE FROM tpp_cpnspppk80 WHERE id = v_id;
            WHEN 'korwil' THEN DELETE FROM tpp_korwil WHERE id = v_id;
            WHEN 'kinerja_pengecualian' THEN DELETE FROM tpp_kinerja_pengecualian WHERE id = v_id;
            WHEN 'kinerja_potongan_atasan' THEN DELETE FROM tpp_kinerja_potongan_atasan WHERE id = v_id;
        END CASE;
        SET v_periode = IF(ROW_COUNT() > 0, v_periode, NULL);
        IF v_periode IS NOT NULL THEN
            CALL tpp_log_nilai(p_nip, p_prosedur, CONCAT('tpp_', p_daftar), CONCAT('periode ', v_periode, ', nip ', v_asn),
                               JSON_OBJECT('id', v_id, 'periode', v_periode, 'nip', v_asn), NULL);
        END IF;
        COMMIT;
    END IF;
END$$

-- Functional officials paid 80 %: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE jf80_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('jf80_tampildata', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tampil('jf80', var_periode, var_keyword);
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE jf80_input_cek(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('jf80_input_cek', v_nip, v_level, v_induk);
    SELECT id FROM tpp_jf80 WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE jf80_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('jf80_hapus', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'jf80_hapus', 'jf80', 1, NULL, NULL, var_id);
END$$

CREATE OR REPLACE PROCEDURE jf80_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('jf80_tambah', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'jf80_tambah', 'jf80', 0, var_periode, var_nip, NULL);
END$$

-- CPNS and PPPK paid 80 %: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE cpnspppk80_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('cpnspppk80_tampildata', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tampil('cpnspppk80', var_periode, var_keyword);
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE cpnspppk80_cek_id(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('cpnspppk80_cek_id', v_nip, v_level, v_induk);
    SELECT id FROM tpp_cpnspppk80 WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE cpnspppk80_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('cpnspppk80_hapus', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'cpnspppk80_hapus', 'cpnspppk80', 1, NULL, NULL, var_id);
END$$

CREATE OR REPLACE PROCEDURE cpnspppk80_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('cpnspppk80_tambah', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'cpnspppk80_tambah', 'cpnspppk80', 0, var_periode, var_nip, NULL);
END$$

-- Regional coordinators: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE korwil_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('korwil_tampildata', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tampil('korwil', var_periode, var_keyword);
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE korwil_input_cek(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('korwil_input_cek', v_nip, v_level, v_induk);
    SELECT id FROM tpp_korwil WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE korwil_hapus(var_id VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('korwil_hapus', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'korwil_hapus', 'korwil', 1, NULL, NULL, var_id);
END$$

CREATE OR REPLACE PROCEDURE korwil_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('korwil_tambah', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'korwil_tambah', 'korwil', 0, var_periode, var_nip, NULL);
END$$

-- Exclusions with their reason: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE pengecualian_periodik_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword(var_keyword);
    CALL tpp_akses('pengecualian_periodik_tampildata', v_nip, v_level, v_induk);
    SELECT t.id, t.periode, t.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           tpp_jabatan_periode(t.periode, t.nip) AS nama_jabatan, tpp_opd_periode(t.periode, t.nip) AS nama_induk,
           t.alasan,
           t.created_by AS nip_admin, DATE_FORMAT(t.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_pengecualian_periodik t JOIN asn a ON a.nip = t.nip
     WHERE t.periode = var_periode
       AND (v_kw = '' OR t.nip LIKE CONCAT('%', v_kw, '%') OR a.nama LIKE CONCAT('%', v_kw, '%'))
     ORDER BY nama_induk, a.nama, t.nip;
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE pengecualian_periodik_cek_id(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengecualian_periodik_cek_id', v_nip, v_level, v_induk);
    SELECT id FROM tpp_pengecualian_periodik WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE pengecualian_periodik_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_ket VARCHAR(200);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('pengecualian_periodik_hapus', v_nip, v_level, v_induk);
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', nip ', nip), JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'alasan', alasan)
      INTO v_ket, v_lama FROM tpp_pengecualian_periodik WHERE id = v_id FOR UPDATE;
    DELETE FROM tpp_pengecualian_periodik WHERE id = v_id;
    IF ROW_COUNT() > 0 THEN
        CALL tpp_log_nilai(v_nip, 'pengecualian_periodik_hapus', 'tpp_pengecualian_periodik', v_ket, v_lama, NULL);
    END IF;
    COMMIT;
END$$

-- One row when the NIP is already excluded in the period.
CREATE OR REPLACE PROCEDURE pengecualian_periodik_cek_nip(var_periode VARCHAR(20), var_nip VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengecualian_periodik_cek_nip', v_nip, v_level, v_induk);
    SELECT id FROM tpp_pengecualian_periodik WHERE periode = var_periode AND nip = var_nip;
END$$

CREATE OR REPLACE PROCEDURE pengecualian_periodik_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40),
                                                         var_alasan VARCHAR(1000), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('pengecualian_periodik_tambah', v_nip, v_level, v_induk);
    CALL tpp_input_nip_cek(var_periode, var_nip);
    IF CHAR_LENGTH(TRIM(IFNULL(var_alasan, ''))) < 5 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isikan dulu alasannya!';
    END IF;
    IF CHAR_LENGTH(var_alasan) > 500 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Alasan pengecualian terlalu panjang (paling banyak 500 karakter).';
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan, created_by)
    VALUES (var_periode, var_nip, var_alasan, v_nip);
    CALL tpp_log_nilai(v_nip, 'pengecualian_periodik_tambah', 'tpp_pengecualian_periodik',
                       CONCAT('periode ', var_periode, ', nip ', var_nip), NULL,
                       JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', var_periode, 'nip', var_nip, 'alasan', var_alasan));
    COMMIT;
END$$

-- Performance scores: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE kinerja_nilai_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword(var_keyword);
    CALL tpp_akses('kinerja_nilai_tampildata', v_nip, v_level, v_induk);
    SELECT t.id, t.periode, t.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           tpp_jabatan_periode(t.periode, t.nip) AS nama_jabatan, tpp_opd_periode(t.periode, t.nip) AS nama_induk,
           ELT(t.nilai, 'Sangat Kurang', 'Kurang', 'Cukup', 'Baik', 'Sangat Baik') AS nilai_deskripsi,
           t.nip_admin AS nip_admin, DATE_FORMAT(t.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_kinerja_nilai t JOIN asn a ON a.nip = t.nip
     WHERE t.periode = var_periode
       AND (v_kw = '' OR t.nip LIKE CONCAT('%', v_kw, '%') OR a.nama LIKE CONCAT('%', v_kw, '%'))
     ORDER BY nama_induk, a.nama, t.nip;
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE kinerja_nilai_cek_id(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_nilai_cek_id', v_nip, v_level, v_induk);
    SELECT id FROM tpp_kinerja_nilai WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE kinerja_nilai_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_ket VARCHAR(200);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('kinerja_nilai_hapus', v_nip, v_level, v_induk);
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', nip ', nip), JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'nilai', nilai)
      INTO v_ket, v_lama FROM tpp_kinerja_nilai WHERE id = v_id FOR UPDATE;
    DELETE FROM tpp_kinerja_nilai WHERE id = v_id;
    IF ROW_COUNT() > 0 THEN
        CALL tpp_log_nilai(v_nip, 'kinerja_nilai_hapus', 'tpp_kinerja_nilai', v_ket, v_lama, NULL);
    END IF;
    COMMIT;
END$$

-- One row when the NIP already has a score in the period.
CREATE OR REPLACE PROCEDURE kinerja_nilai_cek_nip(var_periode VARCHAR(20), var_nip VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_nilai_cek_nip', v_nip, v_level, v_induk);
    SELECT id FROM tpp_kinerja_nilai WHERE periode = var_periode AND nip = var_nip;
END$$

-- var_jenis: the score 1 (Sangat Kurang) to 5 (Sangat Baik).
CREATE OR REPLACE PROCEDURE kinerja_nilai_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_jenis VARCHAR(10),
                                                 nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah terinput di sistem TPP !';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('kinerja_nilai_tambah', v_nip, v_level, v_induk);
    CALL tpp_input_nip_cek(var_periode, var_nip);
    IF TRIM(IFNULL(var_jenis, '')) NOT REGEXP '^[1-5]$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Nilai SKP harus 1 sampai 5.';
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin) VALUES (var_periode, var_nip, TRIM(var_jenis), v_nip);
    CALL tpp_log_nilai(v_nip, 'kinerja_nilai_tambah', 'tpp_kinerja_nilai',
                       CONCAT('periode ', var_periode, ', nip ', var_nip, ', nilai ', TRIM(var_jenis)), NULL,
                       JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', var_periode, 'nip', var_nip, 'nilai', TRIM(var_jenis)));
    COMMIT;
END$$

-- Employees exempt from the deduction for an unscored SKP: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE kinerja_pengecualian_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_pengecualian_tampildata', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tampil('kinerja_pengecualian', var_periode, var_keyword);
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE kinerja_pengecualian_cek_id(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_pengecualian_cek_id', v_nip, v_level, v_induk);
    SELECT id FROM tpp_kinerja_pengecualian WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE kinerja_pengecualian_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_pengecualian_hapus', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'kinerja_pengecualian_hapus', 'kinerja_pengecualian', 1, NULL, NULL, var_id);
END$$

CREATE OR REPLACE PROCEDURE kinerja_pengecualian_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_pengecualian_tambah', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'kinerja_pengecualian_tambah', 'kinerja_pengecualian', 0, var_periode, var_nip, NULL);
END$$

-- Superiors who did not score their subordinates: the period's rows, filtered by NIP or name.
CREATE OR REPLACE PROCEDURE kinerja_potongan_atasan_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_potongan_atasan_tampildata', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tampil('kinerja_potongan_atasan', var_periode, var_keyword);
END$$

-- One row when the row still exists.
CREATE OR REPLACE PROCEDURE kinerja_potongan_atasan_cek_id(var_id VARCHAR(40))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_potongan_atasan_cek_id', v_nip, v_level, v_induk);
    SELECT id FROM tpp_kinerja_potongan_atasan WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE kinerja_potongan_atasan_hapus(var_id VARCHAR(40), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_potongan_atasan_hapus', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'kinerja_potongan_atasan_hapus', 'kinerja_potongan_atasan', 1, NULL, NULL, var_id);
END$$

CREATE OR REPLACE PROCEDURE kinerja_potongan_atasan_tambah(var_periode VARCHAR(20), var_nip VARCHAR(40), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('kinerja_potongan_atasan_tambah', v_nip, v_level, v_induk);
    CALL tpp_daftar_nip_tulis(v_nip, 'kinerja_potongan_atasan_tambah', 'kinerja_potongan_atasan', 0, var_periode, var_nip, NULL);
END$$

DELIMITER ;

CALL tpp_hak('jf80_input_cek', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('jf80_hapus', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('jf80_tambah', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('cpnspppk80_cek_id', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('cpnspppk80_hapus', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('cpnspppk80_tambah', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('korwil_input_cek', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('korwil_hapus', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('korwil_tambah', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('pengecualian_periodik_tampildata', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('pengecualian_periodik_cek_id', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('pengecualian_periodik_hapus', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('pengecualian_periodik_cek_nip', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('pengecualian_periodik_tambah', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('kinerja_nilai_tampildata', 'administrator,super_admin');
CALL tpp_hak('kinerja_nilai_cek_id', 'administrator,super_admin');
CALL tpp_hak('kinerja_nilai_hapus', 'administrator,super_admin');
CALL tpp_hak('kinerja_nilai_cek_nip', 'administrator,super_admin');
CALL tpp_hak('kinerja_pengecualian_cek_id', 'administrator,super_admin');
CALL tpp_hak('kinerja_pengecualian_hapus', 'administrator,super_admin');
CALL tpp_hak('kinerja_pengecualian_tambah', 'administrator,super_admin');
CALL tpp_hak('kinerja_potongan_atasan_cek_id', 'administrator,super_admin');
CALL tpp_hak('kinerja_potongan_atasan_hapus', 'administrator,super_admin');
CALL tpp_hak('kinerja_potongan_atasan_tambah', 'administrator,super_admin');
CALL tpp_hak('jf80_tampildata', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('cpnspppk80_tampildata', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('korwil_tampildata', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kinerja_pengecualian_tampildata', 'administrator,super_admin');
CALL tpp_hak('kinerja_potongan_atasan_tampildata', 'administrator,super_admin');
CALL tpp_hak('kinerja_nilai_tambah', 'administrator,super_admin');
