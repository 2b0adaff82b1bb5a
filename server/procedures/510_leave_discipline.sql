-- Leave (tpp_cuti) and disciplinary penalties (tpp_hukdis) per period: one
-- row per employee and period, with its kind. The computation reads them
-- (leave keeps 75 % for sick leave, 100 % for maternity leave, nothing for
-- long leave and CLTN; penalties cost the period's hukdis1..3 percentages).
--
-- Rights: central administrators ("administrator", "super_admin").

DELIMITER $$

-- The leave kinds and penalty levels as the lists describe them.
CREATE OR REPLACE FUNCTION tpp_cuti_teks(p_jenis VARCHAR(12)) RETURNS VARCHAR(40)
DETERMINISTIC NO SQL
BEGIN
    RETURN CASE p_jenis WHEN 'sakit' THEN 'Cuti Sakit' WHEN 'melahirkan' THEN 'Cuti Melahirkan'
                        WHEN 'besar' THEN 'Cuti Besar' WHEN 'cltn' THEN 'CLTN' ELSE IFNULL(p_jenis, '') END;
END$$

CREATE OR REPLACE FUNCTION tpp_hukdis_teks(p_jenis VARCHAR(10)) RETURNS VARCHAR(40)
DETERMINISTIC NO SQL
BEGIN
    RETURN CASE p_jenis WHEN 'ringan' THEN 'Hukuman Disiplin Ringan' WHEN 'sedang' THEN 'Hukuman Disiplin Sedang'
                        WHEN 'berat' THEN 'Hukuman Disiplin Berat' ELSE IFNULL(p_jenis, '') END;
END$$

-- Both kinds of record in one shape, for the lists.
CREATE OR REPLACE VIEW v_inputan_jenis AS
SELECT 'cuti' AS topik, id, periode, nip, tpp_cuti_teks(jenis_cuti) AS jenis_teks, nip_admin, created_at FROM tpp_cuti
UNION ALL
SELECT 'hukdis', id, periode, nip, tpp_hukdis_teks(jenis_hukdis), nip_admin, created_at FROM tpp_hukdis$$

-- The rows of one topic and period; the kind under both names the screens
-- read (jenis_cuti, jenis_hukdis). The keyword matches NIP, name and OPD.
CREATE OR REPLACE PROCEDURE tpp_inputan_jenis_daftar(p_topik VARCHAR(10), p_periode CHAR(6), p_kw VARCHAR(100))
BEGIN
    SELECT CAST(c.id AS CHAR) AS id, c.periode, c.nip, k.nama_lengkap,
           COALESCE(r.nama_jabatan, k.nama_jabatan) AS nama_jabatan, COALESCE(ri.nama_opd, k.nama_opd) AS nama_induk,
           c.jenis_teks AS jenis_cuti, c.jenis_teks AS jenis_hukdis, c.nip_admin,
           DATE_FORMAT(c.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM v_inputan_jenis c
      JOIN v_asn_kini k ON k.nip = c.nip
      LEFT JOIN tpp_penerima r ON r.periode = c.periode AND r.nip = c.nip
      LEFT JOIN unit_induk ri ON ri.id = r.induk_id
     WHERE c.topik = p_topik AND c.periode = p_periode
       AND (p_kw = '' OR LOCATE(p_kw, c.nip) > 0 OR LOCATE(p_kw, k.nama_lengkap) > 0
            OR LOCATE(p_kw, COALESCE(ri.nama_opd, k.nama_opd)) > 0)
     ORDER BY COALESCE(ri.nama_opd, k.nama_opd), k.nama_lengkap, c.id;
END$$

-- Leave ----------------------------------------------------------------------

CREATE OR REPLACE PROCEDURE cuti_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('cuti_tampildata', v_nip, v_level, v_induk);
    CALL tpp_inputan_jenis_daftar('cuti', tpp_periode_input(var_periode), tpp_keyword_input(var_keyword, 1));
END$$

CREATE OR REPLACE PROCEDURE cuti_input_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('cuti_input_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_cuti WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

CREATE OR REPLACE PROCEDURE cuti_input_cek_nip(var_periode TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('cuti_input_cek_nip', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip, jenis_cuti
      FROM tpp_cuti WHERE periode = tpp_periode_input(var_periode) AND nip = LEFT(IFNULL(var_nip, ''), 18);
END$$

-- One leave row per employee and period, whatever the kind.
CREATE OR REPLACE PROCEDURE cuti_tambah(var_periode TEXT, var_nip TEXT, var_jenis TEXT, nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_asn CHAR(18);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah terinput di sistem TPP !';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('cuti_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_asn = tpp_nip_asn(var_nip);
    IF IFNULL(var_jenis, '') NOT IN ('sakit', 'melahirkan', 'besar', 'cltn') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Jenis cuti tidak valid: pilih Cuti Sakit, Cuti Melahirkan, Cuti Besar atau CLTN.';
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_cuti (periode, nip, jenis_cuti, nip_admin) VALUES (v_periode, v_asn, var_jenis, v_nip);
    CALL tpp_log_nilai(v_nip, 'cuti_tambah', CONCAT('cuti ', LAST_INSERT_ID()),
                       CONCAT('periode ', v_periode, ', NIP ', v_asn, ', jenis ', var_jenis), NULL,
                       JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', v_periode, 'nip', v_asn, 'jenis_cuti', var_jenis));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE cuti_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(200) DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('cuti_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', NIP ', nip, ', jenis ', jenis_cuti),
           JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'jenis_cuti', jenis_cuti)
      INTO v_ket, v_lama FROM tpp_cuti WHERE id = v_id FOR UPDATE;
    IF v_ket IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    DELETE FROM tpp_cuti WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'cuti_hapus', CONCAT('cuti ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

-- Disciplinary penalties -------------------------------------------------------

CREATE OR REPLACE PROCEDURE hukdis_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('hukdis_tampildata', v_nip, v_level, v_induk);
    CALL tpp_inputan_jenis_daftar('hukdis', tpp_periode_input(var_periode), TRIM(tpp_keyword_input(var_keyword, 0)));
END$$

CREATE OR REPLACE PROCEDURE hukdis_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('hukdis_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_hukdis WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

CREATE OR REPLACE PROCEDURE hukdis_cek_nip(var_periode TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('hukdis_cek_nip', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip, jenis_hukdis
      FROM tpp_hukdis WHERE periode = tpp_periode_input(var_periode) AND nip = LEFT(IFNULL(var_nip, ''), 18);
END$$

CREATE OR REPLACE PROCEDURE hukdis_tambah(var_periode TEXT, var_nip TEXT, var_jenis TEXT, nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_asn CHAR(18);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah terinput di sistem TPP !';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('hukdis_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_asn = tpp_nip_asn(var_nip);
    IF IFNULL(var_jenis, '') NOT IN ('ringan', 'sedang', 'berat') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tingkat hukuman disiplin tidak valid: pilih ringan, sedang atau berat.';
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_hukdis (periode, nip, jenis_hukdis, nip_admin) VALUES (v_periode, v_asn, var_jenis, v_nip);
    CALL tpp_log_nilai(v_nip, 'hukdis_tambah', CONCAT('hukdis ', LAST_INSERT_ID()),
                       CONCAT('periode ', v_periode, ', NIP ', v_asn, ', tingkat ', var_jenis), NULL,
                       JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', v_periode, 'nip', v_asn, 'jenis_hukdis', var_jenis));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE hukdis_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(200) DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('hukdis_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', NIP ', nip, ', tingkat ', jenis_hukdis),
           JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'jenis_hukdis', jenis_hukdis)
      INTO v_ket, v_lama FROM tpp_hukdis WHERE id = v_id FOR UPDATE;
    IF v_ket IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    DELETE FROM tpp_hukdis WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'hukdis_hapus', CONCAT('hukdis ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('cuti_tampildata', 'administrator,super_admin');
CALL tpp_hak('cuti_input_cek_id', 'administrator,super_admin');
CALL tpp_hak('cuti_input_cek_nip', 'administrator,super_admin');
CALL tpp_hak('cuti_tambah', 'administrator,super_admin');
CALL tpp_hak('cuti_hapus', 'administrator,super_admin');
CALL tpp_hak('hukdis_tampildata', 'administrator,super_admin');
CALL tpp_hak('hukdis_cek_id', 'administrator,super_admin');
CALL tpp_hak('hukdis_cek_nip', 'administrator,super_admin');
CALL tpp_hak('hukdis_tambah', 'administrator,super_admin');
CALL tpp_hak('hukdis_hapus', 'administrator,super_admin');
