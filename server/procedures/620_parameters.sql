-- Period parameters (tpp_parameter_periodik): the deduction percentages and
-- the processing window of a regular month (01 to 12), and the date of
-- active status and the processing window of TPP-13 and TPP-14. Without a
-- record a period cannot be processed.
--
-- The server checks what the dialogs do not: every percentage is a number
-- from 0 to 100 with at most two decimals, the dates are valid, the closing
-- time lies after the opening time, a monthly record is for months 01 to 12
-- and a TPP-13/14 record for 13 or 14.
--
-- Rights: central administrators.

DELIMITER $$

-- A percentage as the list shows it: blank for TPP-13 and TPP-14, whose
-- records hold no percentages.
CREATE OR REPLACE FUNCTION tpp_parameter_persen(p_periode CHAR(6), p_nilai DECIMAL(6,2)) RETURNS VARCHAR(10)
DETERMINISTIC NO SQL
BEGIN
    RETURN IF(SUBSTRING(p_periode, 5, 2) > '12', '', CAST(p_nilai AS CHAR));
END$$

CREATE OR REPLACE PROCEDURE parameter_periodik_tampildata()
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('parameter_periodik_tampildata', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode,
           tpp_parameter_persen(periode, tl1) AS tl1, tpp_parameter_persen(periode, tl2) AS tl2,
           tpp_parameter_persen(periode, tl3) AS tl3, tpp_parameter_persen(periode, tl4) AS tl4,
           tpp_parameter_persen(periode, psw1) AS psw1, tpp_parameter_persen(periode, psw2) AS psw2,
           tpp_parameter_persen(periode, psw3) AS psw3, tpp_parameter_persen(periode, psw4) AS psw4,
           tpp_parameter_persen(periode, hukdis1) AS hukdis1, tpp_parameter_persen(periode, hukdis2) AS hukdis2,
           tpp_parameter_persen(periode, hukdis3) AS hukdis3, tpp_parameter_persen(periode, tk) AS tk,
           tpp_parameter_persen(periode, nrb_minimal) AS nrb_minimal,
           IFNULL(DATE_FORMAT(tanggal_aktif, '%Y-%m-%d'), '') AS tanggal_aktif,
           IFNULL(DATE_FORMAT(tanggal_buka, '%Y-%m-%d %H:%i:%s'), '') AS tanggal_buka,
           IFNULL(DATE_FORMAT(tanggal_tutup, '%Y-%m-%d %H:%i:%s'), '') AS tanggal_tutup,
           IFNULL(updated_by, nip_admin) AS nip_admin, DATE_FORMAT(created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_parameter_periodik
     ORDER BY periode DESC;
END$$

-- One record, also the existence test of the dialogs.
CREATE OR REPLACE PROCEDURE parameter_periodik_cek(var_periode TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('parameter_periodik_cek', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode,
           CAST(tl1 AS CHAR) AS tl1, CAST(tl2 AS CHAR) AS tl2, CAST(tl3 AS CHAR) AS tl3, CAST(tl4 AS CHAR) AS tl4,
           CAST(psw1 AS CHAR) AS psw1, CAST(psw2 AS CHAR) AS psw2, CAST(psw3 AS CHAR) AS psw3, CAST(psw4 AS CHAR) AS psw4,
           CAST(hukdis1 AS CHAR) AS hukdis1, CAST(hukdis2 AS CHAR) AS hukdis2, CAST(hukdis3 AS CHAR) AS hukdis3,
           CAST(tk AS CHAR) AS tk, CAST(ak_minimal AS CHAR) AS ak_minimal, CAST(nrb_minimal AS CHAR) AS nrb_minimal,
           IFNULL(DATE_FORMAT(tanggal_aktif, '%Y-%m-%d'), '') AS tanggal_aktif,
           IFNULL(DATE_FORMAT(tanggal_buka, '%Y-%m-%d %H:%i:%s'), '') AS tanggal_buka,
           IFNULL(DATE_FORMAT(tanggal_tutup, '%Y-%m-%d %H:%i:%s'), '') AS tanggal_tutup,
           IFNULL(updated_by, nip_admin) AS nip_admin, DATE_FORMAT(created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_parameter_periodik
     WHERE periode = tpp_periode_input(var_periode);
END$$

CREATE OR REPLACE PROCEDURE parameter_periodik_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('parameter_periodik_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode FROM tpp_parameter_periodik WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

-- A period's record as the log keeps it (NULL when there is none).
CREATE OR REPLACE FUNCTION tpp_parameter_json(p_periode CHAR(6)) RETURNS TEXT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v TEXT DEFAULT NULL;
    SELECT JSON_OBJECT('id', id, 'periode', periode, 'tl1', tl1, 'tl2', tl2, 'tl3', tl3, 'tl4', tl4,
                       'psw1', psw1, 'psw2', psw2, 'psw3', psw3, 'psw4', psw4, 'tk', tk, 'hukdis1', hukdis1,
                       'hukdis2', hukdis2, 'hukdis3', hukdis3, 'ak_minimal', ak_minimal,
                       'nrb_minimal', nrb_minimal, 'tanggal_aktif', tanggal_aktif,
                       'tanggal_buka', tanggal_buka, 'tanggal_tutup', tanggal_tutup)
      INTO v
      FROM tpp_parameter_periodik WHERE periode = p_periode;
    RETURN v;
END$$

-- The opening and closing times of a window, the closing one after the
-- opening one.
CREATE OR REPLACE PROCEDURE tpp_parameter_jendela(p_buka TEXT, p_tutup TEXT, OUT o_buka DATETIME, OUT o_tutup DATETIME)
BEGIN
    SET o_buka = tpp_waktu_input(p_buka, 'Tgl Buka');
    SET o_tutup = tpp_waktu_input(p_tutup, 'Tgl Tutup');
    IF o_tutup <= o_buka THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tanggal tutup harus setelah tanggal buka!';
    END IF;
END$$

-- Adds (p_ubah = 0) or changes (p_ubah = 1) the record of a regular month.
CREATE OR REPLACE PROCEDURE tpp_parameter_simpan(p_proc VARCHAR(64), p_ubah TINYINT, p_periode TEXT,
    p_tl1 TEXT, p_tl2 TEXT, p_tl3 TEXT, p_tl4 TEXT, p_psw1 TEXT, p_psw2 TEXT, p_psw3 TEXT, p_psw4 TEXT, p_tk TEXT,
    p_h1 TEXT, p_h2 TEXT, p_h3 TEXT, p_akmin TEXT, p_nrbmin TEXT, p_buka TEXT, p_tutup TEXT, p_nip VARCHAR(18))
BEGIN
    DECLARE v_periode CHAR(6) DEFAULT tpp_periode_input(p_periode);
    DECLARE v_tl1, v_tl2, v_tl3, v_tl4, v_psw1, v_psw2, v_psw3, v_psw4, v_tk, v_h1, v_h2, v_h3, v_ak, v_nrb DECIMAL(6,2);
    DECLARE v_buka, v_tutup DATETIME;
    DECLARE v_lama VARCHAR(1000) DEFAULT NULL;
    DECLARE v_baru VARCHAR(1000);
    DECLARE v_lama_json TEXT DEFAULT NULL;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data periode sudah ada di sistem!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    IF SUBSTRING(v_periode, 5, 2) > '12' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Parameter TPP-13 dan TPP-14 diisi melalui Tambah > TPP 13-14 (THR).';
    END IF;
    SET v_tl1 = tpp_persen_input(p_tl1, 'TL 1'), v_tl2 = tpp_persen_input(p_tl2, 'TL 2'),
        v_tl3 = tpp_persen_input(p_tl3, 'TL 3'), v_tl4 = tpp_persen_input(p_tl4, 'TL 4'),
        v_psw1 = tpp_persen_input(p_psw1, 'PSW 1'), v_psw2 = tpp_persen_input(p_psw2, 'PSW 2'),
        v_psw3 = tpp_persen_input(p_psw3, 'PSW 3'), v_psw4 = tpp_persen_input(p_psw4, 'PSW 4'),
        v_h1 = tpp_persen_input(p_h1, 'Hukdis Ringan'), v_h2 = tpp_persen_input(p_h2, 'Hukdis Sedang'),
        v_h3 = tpp_persen_input(p_h3, 'Hukdis Berat'), v_tk = tpp_persen_input(p_tk, 'TK'),
        v_ak = tpp_persen_input(p_akmin, 'AK Minimal'), v_nrb = tpp_persen_input(p_nrbmin, 'NRB Minimal');
    CALL tpp_parameter_jendela(p_buka, p_tutup, v_buka, v_tutup);
    SET v_baru = CONCAT_WS(' ', 'tl', v_tl1, v_tl2, v_tl3, v_tl4, 'psw', v_psw1, v_psw2, v_psw3, v_psw4, 'tk', v_tk,
                           'hukdis', v_h1, v_h2, v_h3, 'ak', v_ak, 'nrb', v_nrb, 'buka', v_buka, 'tutup', v_tutup);
    START TRANSACTION;
    IF p_ubah = 1 THEN
        SELECT CONCAT_WS(' ', 'tl', tl1, tl2, tl3, tl4, 'psw', psw1, psw2, psw3, psw4, 'tk', tk, 'hukdis', hukdis1, hukdis2,
                         hukdis3, 'ak', ak_minimal, 'nrb', nrb_minimal, 'buka', tanggal_buka, 'tutup', tanggal_tutup)
          INTO v_lama FROM tpp_parameter_periodik WHERE periode = v_periode FOR UPDATE;
        SET v_lama_json = tpp_parameter_json(v_periode);
        IF v_lama IS NULL THEN
            SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
        END IF;
        UPDATE tpp_parameter_periodik
           SET tl1 = v_tl1, tl2 = v_tl2, tl3 = v_tl3, tl4 = v_tl4, psw1 = v_psw1, psw2 = v_psw2, psw3 = v_psw3,
               psw4 = v_psw4, tk = v_tk, hukdis1 = v_h1, hukdis2 = v_h2, hukdis3 = v_h3, ak_minimal = v_ak,
               nrb_minimal = v_nrb, tanggal_buka = v_buka, tanggal_tutup = v_tutup, updated_by = p_nip, updated_at = NOW()
         WHERE periode = v_periode;
        CALL tpp_log_nilai(p_nip, p_proc, CONCAT('parameter periode ', v_periode), CONCAT('lama: ', v_lama, '; baru: ', v_baru),
                           v_lama_json, tpp_parameter_json(v_periode));
    ELSE
        INSERT INTO tpp_parameter_periodik (periode, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tk, hukdis1, hukdis2,
                                            hukdis3, ak_minimal, nrb_minimal, tanggal_buka, tanggal_tutup, nip_admin)
        VALUES (v_periode, v_tl1, v_tl2, v_tl3, v_tl4, v_psw1, v_psw2, v_psw3, v_psw4, v_tk, v_h1, v_h2, v_h3, v_ak, v_nrb,
                v_buka, v_tutup, p_nip);
        CALL tpp_log_nilai(p_nip, p_proc, CONCAT('parameter periode ', v_periode), CONCAT('baru: ', v_baru), NULL,
                           tpp_parameter_json(v_periode));
    END IF;
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE parameter_periodik_tambah(vperiode TEXT, vtl1 TEXT, vtl2 TEXT, vtl3 TEXT, vtl4 TEXT,
    vpsw1 TEXT, vpsw2 TEXT, vpsw3 TEXT, vpsw4 TEXT, vtk TEXT, vhukdis1 TEXT, vhukdis2 TEXT, vhukdis3 TEXT, vakmin TEXT,
    vnrbmin TEXT, vtglbuka TEXT, vtgltutup TEXT, vnip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('parameter_periodik_tambah', v_nip, v_level, v_induk);
    CALL tpp_parameter_simpan('parameter_periodik_tambah', 0, vperiode, vtl1, vtl2, vtl3, vtl4, vpsw1, vpsw2, vpsw3,
                              vpsw4, vtk, vhukdis1, vhukdis2, vhukdis3, vakmin, vnrbmin, vtglbuka, vtgltutup, v_nip);
END$$

CREATE OR REPLACE PROCEDURE parameter_periodik_ubah(vperiode TEXT, vtl1 TEXT, vtl2 TEXT, vtl3 TEXT, vtl4 TEXT,
    vpsw1 TEXT, vpsw2 TEXT, vpsw3 TEXT, vpsw4 TEXT, vtk TEXT, vhukdis1 TEXT, vhukdis2 TEXT, vhukdis3 TEXT, vakmin TEXT,
    vnrbmin TEXT, vtglbuka TEXT, vtgltutup TEXT, vnip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('parameter_periodik_ubah', v_nip, v_level, v_induk);
    CALL tpp_parameter_simpan('parameter_periodik_ubah', 1, vperiode, vtl1, vtl2, vtl3, vtl4, vpsw1, vpsw2, vpsw3,
                              vpsw4, vtk, vhukdis1, vhukdis2, vhukdis3, vakmin, vnrbmin, vtglbuka, vtgltutup, v_nip);
END$$

-- TPP-13 and TPP-14: the date on which an ASN must be active, and the window.
CREATE OR REPLACE PROCEDURE parameter_1314_tambah(vperiode TEXT, vtglaktif TEXT, vtglbuka TEXT, vtgltutup TEXT,
                                                  vnip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_aktif DATE;
    DECLARE v_buka, v_tutup DATETIME;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data periode sudah ada di sistem!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('parameter_1314_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(vperiode);
    IF SUBSTRING(v_periode, 5, 2) NOT IN ('13', '14') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Parameter TPP-13/14 hanya untuk periode 13 atau 14.';
    END IF;
    SET v_aktif = DATE(tpp_waktu_input(vtglaktif, 'ASN Aktif tanggal'));
    CALL tpp_parameter_jendela(vtglbuka, vtgltutup, v_buka, v_tutup);
    START TRANSACTION;
    INSERT INTO tpp_parameter_periodik (periode, tanggal_aktif, tanggal_buka, tanggal_tutup, nip_admin)
    VALUES (v_periode, v_aktif, v_buka, v_tutup, v_nip);
    CALL tpp_log_nilai(v_nip, 'parameter_1314_tambah', CONCAT('parameter periode ', v_periode),
                       CONCAT('aktif ', v_aktif, ', buka ', v_buka, ', tutup ', v_tutup), NULL,
                       tpp_parameter_json(v_periode));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE parameter_periodik_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('parameter_periodik_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT periode INTO v_periode FROM tpp_parameter_periodik WHERE id = v_id FOR UPDATE;
    IF v_periode IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    CALL tpp_log_nilai(v_nip, 'parameter_periodik_hapus', CONCAT('parameter periode ', v_periode), CONCAT('id ', v_id),
                       tpp_parameter_json(v_periode), NULL);
    DELETE FROM tpp_parameter_periodik WHERE id = v_id;
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('parameter_periodik_tampildata', 'administrator,super_admin');
CALL tpp_hak('parameter_periodik_cek', 'administrator,super_admin');
CALL tpp_hak('parameter_periodik_cek_id', 'administrator,super_admin');
CALL tpp_hak('parameter_periodik_tambah', 'administrator,super_admin');
CALL tpp_hak('parameter_periodik_ubah', 'administrator,super_admin');
CALL tpp_hak('parameter_1314_tambah', 'administrator,super_admin');
CALL tpp_hak('parameter_periodik_hapus', 'administrator,super_admin');
