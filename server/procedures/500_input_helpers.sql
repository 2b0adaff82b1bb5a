-- Helpers of the monthly inputs (leave, discipline, acting officials,
-- health-centre heads, NRB) and of the reference data (recipients, salaries,
-- period parameters): strict checks of the values that arrive as text, and
-- the employee as the lists describe it. The access check, keys and text
-- lengths are the common helpers' (010_common.sql).
--
-- Every business refusal is SQLSTATE 45001 with a message for the user.

DELIMITER $$

-- A period code "yyyymm" with month 01..14, refused otherwise.
CREATE OR REPLACE FUNCTION tpp_periode_input(p_periode TEXT) RETURNS CHAR(6)
DETERMINISTIC NO SQL
BEGIN
    IF tpp_periode_valid(LEFT(IFNULL(p_periode, ''), 20)) = 0 OR CHAR_LENGTH(p_periode) <> 6 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).';
    END IF;
    RETURN p_periode;
END$$

-- The keyword of a list: trimmed or as typed, refused when longer than 100.
CREATE OR REPLACE FUNCTION tpp_keyword_input(p_keyword TEXT, p_trim TINYINT) RETURNS VARCHAR(100)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_kw TEXT DEFAULT IF(p_trim = 1, TRIM(IFNULL(p_keyword, '')), IFNULL(p_keyword, ''));
    IF CHAR_LENGTH(v_kw) > 100 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isian Keyword terlalu panjang: paling banyak 100 karakter.';
    END IF;
    RETURN v_kw;
END$$

-- The NIP of an employee: 18 digits of an ASN the personnel data knows.
CREATE OR REPLACE FUNCTION tpp_nip_asn(p_nip TEXT) RETURNS CHAR(18)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    CALL tpp_cek_nip(p_nip, 'NIP');
    IF NOT tpp_asn_ada(p_nip) THEN
        CALL tpp_tolak(CONCAT('NIP ', p_nip, ' tidak terdaftar sebagai ASN.'));
    END IF;
    RETURN p_nip;
END$$

-- A percentage or score from 0 to 100 with at most two decimals ("12.5").
CREATE OR REPLACE FUNCTION tpp_persen_input(p_text TEXT, p_field VARCHAR(60)) RETURNS DECIMAL(6,2)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_msg VARCHAR(300);
    IF TRIM(IFNULL(p_text, '')) NOT REGEXP '^[0-9]{1,3}([.][0-9]{0,2})?$'
       OR CAST(TRIM(p_text) AS DECIMAL(8,2)) > 100 THEN
        SET v_msg = CONCAT('Isian ', p_field, ' harus angka 0 sampai 100 (paling banyak dua angka di belakang titik).');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
    RETURN CAST(TRIM(p_text) AS DECIMAL(6,2));
END$$

-- A date or date and time "yyyy-mm-dd[ hh:mm[:ss]]", refused otherwise
-- (also 30 February or 25:00).
CREATE OR REPLACE FUNCTION tpp_waktu_input(p_text TEXT, p_field VARCHAR(60)) RETURNS DATETIME
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_text VARCHAR(40) DEFAULT TRIM(LEFT(IFNULL(p_text, ''), 40));
    DECLARE v_ok TINYINT DEFAULT 0;
    DECLARE v_full CHAR(19);
    DECLARE v_msg VARCHAR(300);
    IF v_text REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}(:[0-9]{2})?)?$' THEN
        SET v_full = CONCAT(v_text, SUBSTRING(' 00:00:00', CHAR_LENGTH(v_text) - 9));
        SET v_ok = CAST(SUBSTRING(v_full, 1, 4) AS UNSIGNED) >= 1000
               AND CAST(SUBSTRING(v_full, 6, 2) AS UNSIGNED) BETWEEN 1 AND 12
               AND CAST(SUBSTRING(v_full, 9, 2) AS UNSIGNED)
                   BETWEEN 1 AND DAY(LAST_DAY(CONCAT(SUBSTRING(v_full, 1, 7), '-01')))
               AND CAST(SUBSTRING(v_full, 12, 2) AS UNSIGNED) <= 23
               AND CAST(SUBSTRING(v_full, 15, 2) AS UNSIGNED) <= 59
               AND CAST(SUBSTRING(v_full, 18, 2) AS UNSIGNED) <= 59;
    END IF;
    IF v_ok = 0 THEN
        SET v_msg = CONCAT('Isian ', p_field, ' bukan tanggal yang valid (format yyyy-mm-dd hh:mm:ss).');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
    RETURN CAST(v_full AS DATETIME);
END$$

-- A message of at most 512 characters (the most a refusal can carry):
-- p_awal, the items of the JSON array p_daftar joined by ", ", and p_akhir.
-- When the items do not all fit, as many as fit are named, followed by
-- "dan N <p_benda> lainnya" for the others.
CREATE OR REPLACE FUNCTION tpp_pesan_daftar(p_awal TEXT, p_daftar TEXT, p_akhir TEXT, p_benda VARCHAR(40))
RETURNS VARCHAR(512)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_awal TEXT DEFAULT IFNULL(p_awal, '');
    DECLARE v_akhir TEXT DEFAULT IFNULL(p_akhir, '');
    DECLARE v_n INT DEFAULT IFNULL(JSON_LENGTH(p_daftar), 0);
    DECLARE v_i INT DEFAULT 0;
    DECLARE v_item, v_lain TEXT;
    DECLARE v_teks TEXT DEFAULT '';
    WHILE v_i < v_n DO
        SET v_item = JSON_UNQUOTE(JSON_EXTRACT(p_daftar, CONCAT('$[', v_i, ']')));
        SET v_lain = IF(v_i + 1 < v_n, CONCAT(' dan ', v_n - v_i - 1, ' ', p_benda, ' lainnya'), '');
        IF CHAR_LENGTH(v_awal) + CHAR_LENGTH(v_teks) + 2 + CHAR_LENGTH(v_item) + CHAR_LENGTH(v_lain)
           + CHAR_LENGTH(v_akhir) > 512 THEN
            -- this item and the rest are counted, not named
            SET v_lain = CONCAT(v_n - v_i, ' ', p_benda, ' lainnya');
            RETURN LEFT(CONCAT(v_awal, IF(v_teks = '', v_lain, CONCAT(v_teks, ' dan ', v_lain)), v_akhir), 512);
        END IF;
        SET v_teks = IF(v_teks = '', v_item, CONCAT(v_teks, ', ', v_item));
        SET v_i = v_i + 1;
    END WHILE;
    RETURN LEFT(CONCAT(v_awal, v_teks, v_akhir), 512);
END$$

-- An employee as the lists of this subsystem describe them today: full name,
-- position and parent unit. A list of a period prefers the period's
-- recipient row (tpp_penerima), which holds the position of that month.
CREATE OR REPLACE VIEW v_asn_kini AS
SELECT a.nip,
       TRIM(CONCAT(IF(a.gelar_depan = '', '', CONCAT(a.gelar_depan, ' ')), a.nama,
                   IF(a.gelar_belakang = '', '', CONCAT(', ', a.gelar_belakang)))) AS nama_lengkap,
       COALESCE(s.nama_jabatan, j.nama_jabatan, '') AS nama_jabatan,
       a.induk_id, IFNULL(i.nama_opd, '') AS nama_opd
  FROM asn a
  LEFT JOIN asn_detail ad ON ad.nip = a.nip
  LEFT JOIN jabatan j ON j.kode = ad.jabatan_kode
  LEFT JOIN unit_struktural s ON j.jenis_jabatan_id = 'struktural' AND s.unit_id = a.unit_id
  LEFT JOIN unit_induk i ON i.id = a.induk_id$$

DELIMITER ;
