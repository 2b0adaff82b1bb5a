-- The signing officials of a submission: the budget user (PA) and the
-- treasurer, each with NIP and position title. Rights as for the rest of the
-- submission detail (430_submission_detail.sql): a unit administrator reads
-- and changes only the own unit's submissions, and changes nothing while a
-- submission is locked.

DELIMITER $$

-- The officials of a submission; no row when none are stored.
CREATE OR REPLACE PROCEDURE tpp_pejabat_baca(p_id VARCHAR(20), p_level VARCHAR(30), p_induk INT)
BEGIN
    DECLARE v_id BIGINT DEFAULT tpp_kunci(p_id);
    CALL tpp_pengajuan_cek_akses(v_id, p_level, p_induk, 0);
    SELECT pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan
      FROM pengajuan_pejabat WHERE pengajuan_id = v_id;
END$$

CREATE OR REPLACE PROCEDURE pejabat_ambildata(var_id VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pejabat_ambildata', v_nip, v_level, v_induk);
    CALL tpp_pejabat_baca(var_id, v_level, v_induk);
END$$

-- One row when the officials of the submission are stored.
CREATE OR REPLACE PROCEDURE pejabat_cek_data(var_id VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pejabat_cek_data', v_nip, v_level, v_induk);
    CALL tpp_pejabat_baca(var_id, v_level, v_induk);
END$$

-- Stores the officials of a submission, whether or not they were stored
-- before (two users saving at once must not fail on the key). The same rules
-- as the dialog: NIPs of 18 digits, a PA title of at least 15 characters, a
-- treasurer title of at least 8.
CREATE OR REPLACE PROCEDURE tpp_pejabat_simpan(p_aksi VARCHAR(40), p_id VARCHAR(20), p_pan VARCHAR(1000),
                                               p_paj VARCHAR(1000), p_ben VARCHAR(1000), p_bej VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_lama TEXT DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses(p_aksi, v_nip, v_level, v_induk);
    SET v_id = tpp_kunci(p_id);
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 1);
    IF IFNULL(p_pan, '') NOT REGEXP '^[0-9]{18}$' THEN
        CALL tpp_tolak('isikan NIP PA yang valid!');
    END IF;
    IF CHAR_LENGTH(IFNULL(p_paj, '')) < 15 OR CHAR_LENGTH(p_paj) > 200 THEN
        CALL tpp_tolak('isikan Jabatan PA yang valid!');
    END IF;
    IF IFNULL(p_ben, '') NOT REGEXP '^[0-9]{18}$' THEN
        CALL tpp_tolak('isikan NIP bendahara yang valid!');
    END IF;
    IF CHAR_LENGTH(IFNULL(p_bej, '')) < 8 OR CHAR_LENGTH(p_bej) > 200 THEN
        CALL tpp_tolak('isikan jabatan bendahara yang valid!');
    END IF;
    START TRANSACTION;
    SELECT JSON_OBJECT('pa_nip', pa_nip, 'pa_jabatan', pa_jabatan, 'bendahara_nip', bendahara_nip,
                       'bendahara_jabatan', bendahara_jabatan)
      INTO v_lama FROM pengajuan_pejabat WHERE pengajuan_id = v_id FOR UPDATE;
    INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan, created_by)
    VALUES (v_id, p_pan, p_paj, p_ben, p_bej, v_nip)
    ON DUPLICATE KEY UPDATE pa_nip = p_pan, pa_jabatan = p_paj, bendahara_nip = p_ben,
                            bendahara_jabatan = p_bej, updated_by = v_nip, updated_at = NOW();
    CALL tpp_log_nilai(v_nip, p_aksi, CONCAT('pengajuan ', v_id), '', v_lama,
                       JSON_OBJECT('pa_nip', p_pan, 'pa_jabatan', p_paj, 'bendahara_nip', p_ben,
                                   'bendahara_jabatan', p_bej));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE pejabat_tambah(var_id VARCHAR(20), var_pan VARCHAR(1000), var_paj VARCHAR(1000),
                                           var_ben VARCHAR(1000), var_bej VARCHAR(1000), var_admin VARCHAR(18))
BEGIN
    CALL tpp_pejabat_simpan('pejabat_tambah', var_id, var_pan, var_paj, var_ben, var_bej);
END$$

CREATE OR REPLACE PROCEDURE pejabat_ubah(var_id VARCHAR(20), var_pan VARCHAR(1000), var_paj VARCHAR(1000),
                                         var_ben VARCHAR(1000), var_bej VARCHAR(1000), var_admin VARCHAR(18))
BEGIN
    CALL tpp_pejabat_simpan('pejabat_ubah', var_id, var_pan, var_paj, var_ben, var_bej);
END$$

DELIMITER ;

CALL tpp_hak('pejabat_ambildata', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pejabat_cek_data', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pejabat_tambah', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pejabat_ubah', 'administrator,super_admin,admin_skpd');
