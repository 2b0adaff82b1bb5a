-- Helpers of the computation engine (docs/computation.md): reference
-- look-ups, the progressive tax, formatting and the shared checks of the two
-- processing procedures.

DELIMITER $$

-- A regulation constant (tpp_ref_konstanta) or a city-policy value
-- (tpp_kebijakan) by its key; signals when it is missing, so a broken
-- reference load never computes with a silent zero.
CREATE OR REPLACE FUNCTION tpp_nilai(p_kunci VARCHAR(60)) RETURNS DECIMAL(18,4)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v DECIMAL(18,4) DEFAULT NULL;
    DECLARE v_msg VARCHAR(300);
    SELECT nilai INTO v FROM (SELECT nilai FROM tpp_ref_konstanta WHERE kunci = p_kunci
                              UNION ALL SELECT nilai FROM tpp_kebijakan WHERE kunci = p_kunci) x LIMIT 1;
    IF v IS NULL THEN
        SET v_msg = CONCAT('Data referensi ', p_kunci, ' (tpp_ref_konstanta/tpp_kebijakan) belum tersedia, jalankan set-up database.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
    RETURN v;
END$$

-- Refuses a processing when a check found p_n employees: the message is
-- p_what, the count, up to five names (p_names) and ", dll" beyond five.
CREATE OR REPLACE PROCEDURE tpp_proses_tolak(p_n INT, p_what VARCHAR(300), p_names VARCHAR(2000))
BEGIN
    DECLARE v_msg VARCHAR(1000);
    IF p_n > 0 THEN
        SET v_msg = LEFT(CONCAT(p_what, ' untuk ', p_n, ' ASN: ', IFNULL(p_names, ''), IF(p_n > 5, ', dll', ''),
                                '. Proses dibatalkan.'), 500);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- Yearly income tax on a PKP by the progressive rates of Article 17
-- (tpp_ref_tarif_progresif), rounded down to whole rupiah.
CREATE OR REPLACE FUNCTION tpp_pph_progresif(p_pkp BIGINT) RETURNS BIGINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v DECIMAL(24,4) DEFAULT 0;
    IF p_pkp IS NULL OR p_pkp <= 0 THEN
        RETURN 0;
    END IF;
    SELECT IFNULL(SUM(GREATEST(0, LEAST(p_pkp, IFNULL(pkp_sampai, p_pkp)) - pkp_dari) * tarif / 100), 0)
      INTO v FROM tpp_ref_tarif_progresif;
    RETURN FLOOR(v);
END$$

-- TER rate in percent of a monthly gross in a category (tpp_ref_ter); 0 for
-- a gross of 0 or less.
CREATE OR REPLACE FUNCTION tpp_ter_tarif(p_kategori CHAR(1), p_bruto BIGINT) RETURNS DECIMAL(7,4)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v DECIMAL(7,4) DEFAULT 0;
    IF p_bruto IS NULL OR p_bruto <= 0 THEN
        RETURN 0;
    END IF;
    SELECT tarif INTO v FROM tpp_ref_ter
     WHERE kategori = p_kategori AND p_bruto > bruto_dari AND (bruto_sampai IS NULL OR p_bruto <= bruto_sampai)
     LIMIT 1;
    RETURN IFNULL(v, 0);
END$$

-- NIP as printed: birth date, appointment month, sex, serial number.
CREATE OR REPLACE FUNCTION tpp_nip_format(p_nip VARCHAR(18)) RETURNS VARCHAR(24)
DETERMINISTIC NO SQL
BEGIN
    IF p_nip IS NULL OR CHAR_LENGTH(p_nip) <> 18 THEN
        RETURN IFNULL(p_nip, '');
    END IF;
    RETURN CONCAT(SUBSTRING(p_nip, 1, 8), ' ', SUBSTRING(p_nip, 9, 6), ' ', SUBSTRING(p_nip, 15, 1), ' ',
                  SUBSTRING(p_nip, 16, 3));
END$$

-- The end-of-tax-period value of the TER inputs as a flag: 1 yes, 0 no,
-- NULL when the text is not one of the accepted values.
CREATE OR REPLACE FUNCTION tpp_akhir_periode_flag(p_text VARCHAR(20)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    DECLARE v VARCHAR(20) DEFAULT UPPER(TRIM(IFNULL(p_text, '')));
    IF v IN ('1', 'Y', 'YA', 'YES', 'TRUE') THEN
        RETURN 1;
    END IF;
    IF v IN ('', '0', 'N', 'T', 'TIDAK', 'NO', 'FALSE', '-') THEN
        RETURN 0;
    END IF;
    RETURN NULL;
END$$

-- Percentage as printed in texts: 5.00 -> "5", 12.50 -> "12.5".
CREATE OR REPLACE FUNCTION tpp_persen_teks(p DECIMAL(18,4)) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v VARCHAR(30);
    IF p IS NULL THEN
        RETURN '';
    END IF;
    SET v = CAST(p AS CHAR);
    IF LOCATE('.', v) > 0 THEN
        SET v = TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM v));
    END IF;
    RETURN v;
END$$

-- Checks the acting user of a processing: an active user of a level that may
-- process, and a unit administrator only for a submission of the own unit
-- that is not locked. Returns the level.
CREATE OR REPLACE PROCEDURE tpp_proses_cek_hak(p_nip VARCHAR(18), p_induk INT, p_lock TINYINT, OUT p_level VARCHAR(30))
BEGIN
    DECLARE v_induk INT DEFAULT NULL;
    CALL tpp_cek_hak(p_nip, 'super_admin,administrator,admin_skpd');
    SET p_level = tpp_level_aktif(p_nip);
    IF p_level = 'admin_skpd' THEN
        SELECT induk_id INTO v_induk FROM users WHERE nip = p_nip;
        IF v_induk IS NULL OR v_induk <> p_induk THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akses ditolak: pengajuan ini bukan milik unit Anda.';
        END IF;
        IF p_lock = 1 THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data pengajuan TPP masih dikunci!';
        END IF;
    END IF;
END$$

DELIMITER ;
