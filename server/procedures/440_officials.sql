-- The signing officials of a submission: the budget user (PA) and the
-- treasurer, each with NIP and position title. Rights as for the rest of the
-- submission detail (430_submission_detail.sql): a unit administrator reads
-- and changes only the own unit's submissions, and changes nothing while a
-- submission is locked.

DELIMITER $$

-- The officials of a submission; no row when none are stored.
CREATE OR REPLACE PROCEDURE pejabat_ambildata(var_id VARCHAR(20))
BEGIN
    DECLARE v_id BIGINT DEFAULT tpp_id_teks(var_id);
    CALL tpp_pengajuan_cek_akses(v_id, tpp_nip_sesi(), 0);
    SELECT pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan
      FROM pengajuan_pejabat WHERE pengajuan_id = v_id;
END$$

-- One row when the officials of the submission are stored.
CREATE OR REPLACE PROCEDURE pejabat_cek_data(var_id VARCHAR(20))
BEGIN
    CALL pejabat_ambildata(var_id);
END$$

-- Stores the officials of a submission, whether or not they were stored
-- before (two users saving at once must not fail on the key). The same rules
-- as the dialog: NIPs of 18 digits, a PA title of at least 15 characters, a
-- treasurer title of at least 8.
CREATE OR REPLACE PROCEDURE tpp_pejabat_simpan(p_id VARCHAR(20), p_pan VARCHAR(40), p_paj VARCHAR(400),
                                               p_ben VARCHAR(40), p_bej VARCHAR(400), p_admin VARCHAR(18))
BEGIN
    DECLARE v_id BIGINT DEFAULT tpp_id_teks(p_id);
    CALL tpp_pengajuan_cek_akses(v_id, p_admin, 1);
    IF IFNULL(p_pan, '') NOT REGEXP '^[0-9]{18}$' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'isikan NIP PA yang valid!';
    END IF;
    IF CHAR_LENGTH(IFNULL(p_paj, '')) < 15 OR CHAR_LENGTH(p_paj) > 200 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'isikan Jabatan PA yang valid!';
    END IF;
    IF IFNULL(p_ben, '') NOT REGEXP '^[0-9]{18}$' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'isikan NIP bendahara yang valid!';
    END IF;
    IF CHAR_LENGTH(IFNULL(p_bej, '')) < 8 OR CHAR_LENGTH(p_bej) > 200 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'isikan jabatan bendahara yang valid!';
    END IF;
    INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan, created_by)
    VALUES (v_id, p_pan, p_paj, p_ben, p_bej, p_admin)
    ON DUPLICATE KEY UPDATE pa_nip = p_pan, pa_jabatan = p_paj, bendahara_nip = p_ben,
                            bendahara_jabatan = p_bej, updated_by = p_admin, updated_at = NOW();
    CALL tpp_log(p_admin, 'pejabat_simpan', 'pengajuan_pejabat', CONCAT('pengajuan ', v_id));
END$$

CREATE OR REPLACE PROCEDURE pejabat_tambah(var_id VARCHAR(20), var_pan VARCHAR(40), var_paj VARCHAR(400),
                                           var_ben VARCHAR(40), var_bej VARCHAR(400), var_admin VARCHAR(18))
BEGIN
    CALL tpp_pejabat_simpan(var_id, var_pan, var_paj, var_ben, var_bej, var_admin);
END$$

CREATE OR REPLACE PROCEDURE pejabat_ubah(var_id VARCHAR(20), var_pan VARCHAR(40), var_paj VARCHAR(400),
                                         var_ben VARCHAR(40), var_bej VARCHAR(400), var_admin VARCHAR(18))
BEGIN
    CALL tpp_pejabat_simpan(var_id, var_pan, var_paj, var_ben, var_bej, var_admin);
END$$

DELIMITER ;
