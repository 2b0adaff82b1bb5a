-- Bureaucratic-reform scores (tpp_nrb) per parent unit (OPD) and period:
-- the detailed score, the exception score and which of the two counts
-- (sumber 0 = detailed, 1 = exception). The list shows every active OPD of
-- the period, with or without a score, and who wrote its scores last (the
-- creation or the latest change); the dialog creates the row of a unit that
-- has none yet, or changes it.
--
-- Rights: central administrators and "admin_pembangunan".

DELIMITER $$

CREATE OR REPLACE PROCEDURE nrb_tampildata_periode(var_periode TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    CALL tpp_akses('nrb_tampildata_periode', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SELECT IFNULL(CAST(n.id AS CHAR), '') AS id, CAST(i.id AS CHAR) AS unit_id, v_periode AS periode,
           IFNULL(CAST(n.sumber AS CHAR), '') AS sumber, i.nama_opd AS nama_unit,
           IFNULL(CAST(n.nrb_reguler AS CHAR), '0') AS nrb_reguler,
           IFNULL(CAST(n.nrb_pengecualian AS CHAR), '0') AS nrb_pengecualian,
           CASE n.sumber WHEN 0 THEN 'NRB Detail' WHEN 1 THEN 'NRB Pengecualian' ELSE '' END AS sumber_nrb,
           -- who wrote the scores last, and when (a change stamps updated_*)
           IFNULL(IFNULL(n.updated_by, n.created_by), '') AS created_by,
           IFNULL(DATE_FORMAT(IFNULL(n.updated_at, n.created_at), '%Y-%m-%d %H:%i:%s'), '') AS created_at
      FROM unit_induk i
      LEFT JOIN tpp_nrb n ON n.periode = v_periode AND n.unit_id = i.id
     WHERE i.aktif = 1 OR n.id IS NOT NULL
     ORDER BY i.kode;
END$$

CREATE OR REPLACE PROCEDURE nrb_cek(var_periode TEXT, var_unit TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('nrb_cek', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, CAST(unit_id AS CHAR) AS unit_id
      FROM tpp_nrb WHERE periode = tpp_periode_input(var_periode) AND unit_id = tpp_kunci_wajib(var_unit, 'Unit');
END$$

-- The checked values of a change or a creation.
CREATE OR REPLACE PROCEDURE tpp_nrb_nilai(p_periode TEXT, p_unit TEXT, p_nrbr TEXT, p_nrbp TEXT, p_sumber TEXT,
                                          OUT o_periode CHAR(6), OUT o_unit INT, OUT o_nrbr DECIMAL(6,2),
                                          OUT o_nrbp DECIMAL(6,2), OUT o_sumber TINYINT)
BEGIN
    SET o_periode = tpp_periode_input(p_periode);
    SELECT id INTO o_unit FROM unit_induk WHERE id = tpp_kunci_wajib(p_unit, 'Unit');
    IF o_unit IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Unit (OPD) tidak ditemukan.';
    END IF;
    SET o_nrbr = tpp_persen_input(p_nrbr, 'NRB Detail');
    SET o_nrbp = tpp_persen_input(p_nrbp, 'NRB Pengecualian');
    IF IFNULL(p_sumber, '') NOT IN ('0', '1') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Pilihan NRB Digunakan tidak valid: 0 (NRB Detail) atau 1 (NRB Pengecualian).';
    END IF;
    SET o_sumber = CAST(p_sumber AS UNSIGNED);
END$$

CREATE OR REPLACE PROCEDURE nrb_tambah(var_periode TEXT, var_unit TEXT, var_nrbr TEXT, var_nrbp TEXT, var_sumber TEXT,
                                       var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6); DECLARE v_unit INT; DECLARE v_sumber TINYINT;
    DECLARE v_nrbr, v_nrbp DECIMAL(6,2);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data NRB unit ini untuk periode tersebut sudah ada; tampilkan data lagi lalu ubah.';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('nrb_tambah', v_nip, v_level, v_induk);
    CALL tpp_nrb_nilai(var_periode, var_unit, var_nrbr, var_nrbp, var_sumber, v_periode, v_unit, v_nrbr, v_nrbp, v_sumber);
    START TRANSACTION;
    INSERT INTO tpp_nrb (periode, unit_id, nrb_reguler, nrb_pengecualian, sumber, created_by)
    VALUES (v_periode, v_unit, v_nrbr, v_nrbp, v_sumber, v_nip);
    CALL tpp_log_nilai(v_nip, 'nrb_tambah', CONCAT('nrb periode ', v_periode, ' unit ', v_unit),
                       CONCAT('detail ', v_nrbr, ', pengecualian ', v_nrbp, ', sumber ', v_sumber), NULL,
                       JSON_OBJECT('nrb_reguler', v_nrbr, 'nrb_pengecualian', v_nrbp, 'sumber', v_sumber));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE nrb_ubah(var_periode TEXT, var_unit TEXT, var_nrbr TEXT, var_nrbp TEXT, var_sumber TEXT,
                                     var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6); DECLARE v_unit INT; DECLARE v_sumber TINYINT;
    DECLARE v_nrbr, v_nrbp DECIMAL(6,2);
    DECLARE v_lama VARCHAR(200) DEFAULT NULL;
    DECLARE v_lama_json TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('nrb_ubah', v_nip, v_level, v_induk);
    CALL tpp_nrb_nilai(var_periode, var_unit, var_nrbr, var_nrbp, var_sumber, v_periode, v_unit, v_nrbr, v_nrbp, v_sumber);
    START TRANSACTION;
    SELECT CONCAT('detail ', nrb_reguler, ', pengecualian ', nrb_pengecualian, ', sumber ', IFNULL(sumber, '-')),
           JSON_OBJECT('nrb_reguler', nrb_reguler, 'nrb_pengecualian', nrb_pengecualian, 'sumber', sumber)
      INTO v_lama, v_lama_json FROM tpp_nrb WHERE periode = v_periode AND unit_id = v_unit FOR UPDATE;
    IF v_lama IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    UPDATE tpp_nrb SET nrb_reguler = v_nrbr, nrb_pengecualian = v_nrbp, sumber = v_sumber,
                       updated_by = v_nip, updated_at = NOW()
     WHERE periode = v_periode AND unit_id = v_unit;
    CALL tpp_log_nilai(v_nip, 'nrb_ubah', CONCAT('nrb periode ', v_periode, ' unit ', v_unit),
                       CONCAT('lama: ', v_lama, '; baru: detail ', v_nrbr, ', pengecualian ', v_nrbp, ', sumber ', v_sumber),
                       v_lama_json, JSON_OBJECT('nrb_reguler', v_nrbr, 'nrb_pengecualian', v_nrbp, 'sumber', v_sumber));
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('nrb_tampildata_periode', 'administrator,super_admin,admin_pembangunan');
CALL tpp_hak('nrb_cek', 'administrator,super_admin,admin_pembangunan');
CALL tpp_hak('nrb_tambah', 'administrator,super_admin,admin_pembangunan');
CALL tpp_hak('nrb_ubah', 'administrator,super_admin,admin_pembangunan');
