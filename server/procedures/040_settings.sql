-- Settings of the deployment that the client reads at login.

DELIMITER $$

-- The city's name (one row, `nama_kota`); the default when the setting is
-- missing or empty. Any logged-in user may read it.
CREATE OR REPLACE PROCEDURE pengaturan_kota()
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengaturan_kota', v_nip, v_level, v_induk);
    SELECT IFNULL(NULLIF(TRIM((SELECT nilai FROM pengaturan WHERE kunci = 'nama_kota')), ''), 'Lorindah') AS nama_kota;
END$$

DELIMITER ;

CALL tpp_hak('pengaturan_kota', '*');
