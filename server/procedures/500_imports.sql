-- Spreadsheet imports. The client sends all rows of a file in one call, as a
-- JSON array of rows; each row is an array whose first element is the row's
-- number in the file and whose further elements are the texts of the file's
-- columns 1, 2, 3, ... in order:
--     [[2, "198501012010011001", "Ayu Lestari", "4"], [3, ...], ...]
-- An import procedure loads the rows into the connection's staging table
-- (tpp_impor_muat), checks every column with tpp_impor_cek, whose refusal
-- names the file's row and column ("Baris 1 234, kolom Nilai: ..."), and then
-- deletes the rows it replaces and inserts the new ones in one transaction:
-- a refused or failed import leaves every stored row as it was.
--
-- Replace rules:
--   NIP list      the period's (or year's) rows of the NIPs in the file are
--                 replaced; a NIP given twice keeps its first row (the key-only
--                 ON DUPLICATE rule); other rows stay.
--   whole period  the period's rows (of the job kind and ASN kind, for the
--                 job-class amounts) are exactly the file's rows afterwards.
-- Adding a kind: one procedure that calls the two helpers with the kind's
-- columns and rules, and its delete and insert.

DELIMITER $$

-- "1 234 567": a row number as the messages write it.
CREATE OR REPLACE FUNCTION tpp_ribuan(p_n BIGINT) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
BEGIN
    RETURN REPLACE(FORMAT(p_n, 0, 'en_US'), ',', ' ');
END$$

-- Loads the JSON rows into the staging table tmp_impor (nr, c1 .. c20) of
-- this connection, replacing what an earlier import left there. Up to 20
-- file columns travel; an import needs no more. Only the file columns listed
-- in p_kolom ('1,2,3,4,9,10'; NULL: all 20) are taken out of the JSON, the
-- others are staged empty: an import lists the columns its checks and stored
-- rows read, and leaves out those that are in its file for the reader (the
-- names beside a code).
--
-- Speed: the text is parsed as few times as it can be (valid, then its
-- length once, then the rows); taking the cells out of the rows is most of
-- the cost (each column's path walks its row from the start, so a column
-- left out saves its whole walk). The staging table is an Aria table: it
-- lives only inside the call and needs no undo log or row locks.
CREATE OR REPLACE PROCEDURE tpp_impor_muat(p_data LONGTEXT, p_kolom VARCHAR(100))
BEGIN
    DECLARE v_n INT;
    DECLARE v_baris INT;
    DECLARE i INT DEFAULT 1;
    DECLARE v_pilih, v_jalur TEXT DEFAULT '';
    DECLARE v_disiapkan TINYINT DEFAULT 0;
    -- a failed statement leaves no prepared statement in the caller's session
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF v_disiapkan THEN
            DEALLOCATE PREPARE tpp_impor_muat_s;
        END IF;
        RESIGNAL;
    END;
    -- an array is the only valid JSON text whose first character (after
    -- blanks) is "["; the client's text begins with it, and only another
    -- text is matched against the pattern
    IF p_data IS NULL OR JSON_VALID(p_data) = 0
       OR (LEFT(p_data, 1) <> '[' AND p_data NOT REGEXP '^[[:space:]]*\\[') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data import tidak valid: baris-baris harus dikirim sebagai array JSON.';
    END IF;
    SET v_baris = JSON_LENGTH(p_data);
    IF v_baris = 0 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tidak ada data yang bisa di-Import!';
    END IF;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
    CREATE TEMPORARY TABLE tmp_impor (
        nr  INT NOT NULL PRIMARY KEY,
        c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT, c10 TEXT,
        c11 TEXT, c12 TEXT, c13 TEXT, c14 TEXT, c15 TEXT, c16 TEXT, c17 TEXT, c18 TEXT, c19 TEXT, c20 TEXT
    ) ENGINE=Aria;
    -- the statement names only the numbers 1 .. 20, whatever p_kolom holds;
    -- a missing element reads as an empty text (and is refused by the checks
    -- of a column that needs a value)
    WHILE i <= 20 DO
        IF p_kolom IS NULL OR FIND_IN_SET(i, p_kolom) > 0 THEN
            SET v_pilih = CONCAT(v_pilih, ', IFNULL(j.c', i, ', '''')'),
                v_jalur = CONCAT(v_jalur, ', c', i, ' TEXT PATH ''$[', i, ']''');
        ELSE
            SET v_pilih = CONCAT(v_pilih, ', ''''');
        END IF;
        SET i = i + 1;
    END WHILE;
    PREPARE tpp_impor_muat_s FROM CONCAT('INSERT IGNORE INTO tmp_impor SELECT j.nr', v_pilih,
                                         ' FROM JSON_TABLE(?, ''$[*]'' COLUMNS (nr INT PATH ''$[0]''', v_jalur,
                                         ')) AS j WHERE j.nr IS NOT NULL');
    SET v_disiapkan = 1;
    EXECUTE tpp_impor_muat_s USING p_data;
    SET v_disiapkan = 0;
    DEALLOCATE PREPARE tpp_impor_muat_s;
    SELECT COUNT(*) INTO v_n FROM tmp_impor;
    IF v_n <> v_baris THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data import tidak valid: setiap baris harus bernomor, tanpa nomor ganda.';
    END IF;
END$$

-- Checks one column of every staged row; refuses the first row that breaks
-- the rule, naming the file's row and the column's label. Rules:
--   'nip'        18 digits of an employee known to the system
--   'nip_akhir'  as 'nip', for the last 18 characters of the text
--   'teks'       at most p_panjang characters
--   'wajib'      not empty, at most p_panjang characters
--   'nilai'      a score 1 to 5 (blanks around it allowed)
--   'k'          first character 0 or 1
--   't'          first character 0, 1, 2 or 3
--   'akhir'      an end-of-period mark (1/0, Y/N, Ya/Tidak, or empty)
--   'angka'      a whole number 0 or more, at most 15 digits
--   'unit'       the id of a unit
--   'jabatan'    the code of a job
CREATE OR REPLACE PROCEDURE tpp_impor_cek(p_kolom INT, p_label VARCHAR(60), p_aturan VARCHAR(20), p_panjang INT)
BEGIN
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_nilai TEXT;
    DECLARE v_alasan VARCHAR(300);
    DECLARE v_msg VARCHAR(500);
    SELECT x.nr, x.v INTO v_nr, v_nilai
      FROM (SELECT t.nr,
                   CASE p_kolom WHEN 1 THEN t.c1 WHEN 2 THEN t.c2 WHEN 3 THEN t.c3 WHEN 4 THEN t.c4 WHEN 5 THEN t.c5
                                WHEN 6 THEN t.c6 WHEN 7 THEN t.c7 WHEN 8 THEN t.c8 WHEN 9 THEN t.c9 WHEN 10 THEN t.c10
                                WHEN 11 THEN t.c11 WHEN 12 THEN t.c12 WHEN 13 THEN t.c13 WHEN 14 THEN t.c14
                                WHEN 15 THEN t.c15 WHEN 16 THEN t.c16 WHEN 17 THEN t.c17 WHEN 18 THEN t.c18
                                WHEN 19 THEN t.c19 WHEN 20 THEN t.c20 END AS v
              FROM tmp_impor t) x
      -- a rule's look-up key is NULL under the other rules, so that no row
      -- is looked up in a table the rule does not need
      LEFT JOIN asn a ON a.nip = CASE p_aturan WHEN 'nip' THEN x.v WHEN 'nip_akhir' THEN RIGHT(x.v, 18) END
      LEFT JOIN unit u ON u.id = IF(p_aturan = 'unit' AND x.v REGEXP '^ *[0-9]{1,9} *$', CAST(TRIM(x.v) AS UNSIGNED), NULL)
      LEFT JOIN jabatan jb ON jb.kode = IF(p_aturan = 'jabatan', TRIM(x.v), NULL)
     WHERE CASE p_aturan
               WHEN 'nip' THEN a.nip IS NULL
               WHEN 'nip_akhir' THEN a.nip IS NULL
               WHEN 'teks' THEN CHAR_LENGTH(x.v) > p_panjang
               WHEN 'wajib' THEN TRIM(x.v) = '' OR CHAR_LENGTH(x.v) > p_panjang
               WHEN 'nilai' THEN TRIM(x.v) NOT REGEXP '^[1-5]$'
               WHEN 'k' THEN LEFT(x.v, 1) NOT IN ('0', '1')
               WHEN 't' THEN LEFT(x.v, 1) NOT IN ('0', '1', '2', '3')
               WHEN 'akhir' THEN CHAR_LENGTH(x.v) > 20 OR tpp_akhir_periode_flag(LEFT(x.v, 20)) IS NULL
               WHEN 'angka' THEN TRIM(x.v) NOT REGEXP '^[0-9]{1,15}$'
               WHEN 'unit' THEN u.id IS NULL
               WHEN 'jabatan' THEN jb.kode IS NULL
               ELSE 1 END
     ORDER BY x.nr
     LIMIT 1;
    IF v_nr IS NOT NULL THEN
        SET v_nilai = LEFT(v_nilai, 60);
        SET v_alasan = CASE
            WHEN p_aturan IN ('nip', 'nip_akhir') AND IF(p_aturan = 'nip', v_nilai, RIGHT(v_nilai, 18)) NOT REGEXP '^[0-9]{18}$'
                THEN CONCAT('"', v_nilai, '" bukan NIP 18 digit.')
            WHEN p_aturan IN ('nip', 'nip_akhir')
                THEN CONCAT('NIP ', IF(p_aturan = 'nip', v_nilai, RIGHT(v_nilai, 18)), ' tidak terdaftar sebagai ASN.')
            WHEN p_aturan = 'wajib' AND TRIM(v_nilai) = '' THEN 'tidak boleh kosong.'
            WHEN p_aturan IN ('teks', 'wajib') THEN CONCAT('teks terlalu panjang (paling banyak ', p_panjang, ' karakter).')
            WHEN p_aturan = 'nilai' THEN CONCAT('"', v_nilai, '" bukan nilai 1 sampai 5.')
            WHEN p_aturan = 'k' THEN CONCAT('status kawin harus 0 atau 1, tertulis "', v_nilai, '".')
            WHEN p_aturan = 't' THEN CONCAT('jumlah tanggungan harus 0, 1, 2 atau 3, tertulis "', v_nilai, '".')
            WHEN p_aturan = 'akhir' THEN CONCAT('"', v_nilai, '" bukan tanda akhir periode (1/0, Y/N, Ya/Tidak).')
            WHEN p_aturan = 'angka' THEN CONCAT('"', v_nilai, '" bukan angka bulat.')
            WHEN p_aturan = 'unit' THEN CONCAT('kode unit "', v_nilai, '" tidak dikenal.')
            WHEN p_aturan = 'jabatan' THEN CONCAT('kode jabatan "', v_nilai, '" tidak dikenal.')
            ELSE 'aturan pemeriksaan tidak dikenal.' END;
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom ', p_label, ': ', v_alasan);
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- Refuses a file that names the same key twice where the replace keeps
-- only one row per key (whole-period kinds): the later row is named.
CREATE OR REPLACE PROCEDURE tpp_impor_cek_ganda_nip(p_akhir TINYINT, p_label VARCHAR(60))
BEGIN
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_awal INT;
    DECLARE v_msg VARCHAR(300);
    SELECT nr, awal INTO v_nr, v_awal
      FROM (SELECT nr, MIN(nr) OVER (PARTITION BY IF(p_akhir = 1, RIGHT(c1, 18), c1)) AS awal FROM tmp_impor) x
     WHERE nr > awal ORDER BY nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom ', p_label, ': NIP ini sudah ada di baris ',
                           tpp_ribuan(v_awal), '.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- The common start of a period-keyed import (after the caller's rights
-- check): period, rows staged,
-- the NIP column checked (p_nip_aturan 'nip' or 'nip_akhir').
CREATE OR REPLACE PROCEDURE tpp_impor_mulai(p_periode VARCHAR(20), p_data LONGTEXT, p_nip_aturan VARCHAR(20))
BEGIN
    CALL tpp_cek_periode(p_periode);
    CALL tpp_impor_muat(p_data, NULL);
    CALL tpp_impor_cek(1, 'NIP', p_nip_aturan, 18);
END$$

-- The rows of table p_tabel that the condition p_kondisi selects, as the
-- log keeps a replaced or written set of rows: the condition, their number
-- and the SHA-256 of their values, each row written as JSON_ARRAY of all its
-- columns in the table's order, the rows in the order of the primary key,
-- joined by line feeds. A reviewer recomputes it on a copy of the database
-- to prove which rows an import replaced (docs/security.md). The condition
-- is a range of the table (a period, a year), read in one pass: rows the
-- same transaction has just written, looked up one by one through an index,
-- cost seconds per thousand. With p_kunci 1 the rows are locked for the rest
-- of the transaction (the rows about to be replaced). p_kondisi is built by
-- the routines (values through QUOTE), never taken from a caller.
CREATE OR REPLACE PROCEDURE tpp_impor_ringkas(p_tabel VARCHAR(64), p_kondisi TEXT, p_kunci TINYINT, OUT p_ringkas TEXT)
BEGIN
    DECLARE v_kolom, v_kunci TEXT;
    DECLARE v_batas BIGINT UNSIGNED DEFAULT @@SESSION.group_concat_max_len;
    SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION) INTO v_kolom
      FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = p_tabel;
    SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION) INTO v_kunci
      FROM information_schema.KEY_COLUMN_USAGE
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = p_tabel AND CONSTRAINT_NAME = 'PRIMARY';
    SET SESSION group_concat_max_len = 4294967295;
    SET @tpp_ringkas_n = NULL, @tpp_ringkas_sha = NULL;
    PREPARE tpp_ringkas_s FROM CONCAT('SELECT COUNT(*), SHA2(GROUP_CONCAT(JSON_ARRAY(', v_kolom, ') ORDER BY ', v_kunci,
                                      ' SEPARATOR ''\n''), 256) INTO @tpp_ringkas_n, @tpp_ringkas_sha FROM `', p_tabel,
                                      '` WHERE ', p_kondisi, IF(p_kunci = 1, ' FOR UPDATE', ''));
    EXECUTE tpp_ringkas_s;
    DEALLOCATE PREPARE tpp_ringkas_s;
    SET SESSION group_concat_max_len = v_batas;
    SET p_ringkas = JSON_OBJECT('tabel', p_tabel, 'kondisi', p_kondisi, 'baris', CAST(@tpp_ringkas_n AS UNSIGNED),
                                'sha256', IFNULL(@tpp_ringkas_sha, SHA2('', 256)));
    SET @tpp_ringkas_n = NULL, @tpp_ringkas_sha = NULL;
END$$

-- The common end: the log line of the import with its number of rows, the
-- rows of the period it changed as they were (p_lama, from
-- tpp_impor_ringkas before the delete) and as they are now.
CREATE OR REPLACE PROCEDURE tpp_impor_selesai(p_admin VARCHAR(18), p_prosedur VARCHAR(60), p_tabel VARCHAR(60),
                                              p_kunci VARCHAR(60), p_kondisi TEXT, p_lama TEXT)
BEGIN
    DECLARE v_n INT;
    DECLARE v_baru TEXT;
    SELECT COUNT(*) INTO v_n FROM tmp_impor;
    CALL tpp_impor_ringkas(p_tabel, p_kondisi, 0, v_baru);
    CALL tpp_log_nilai(p_admin, p_prosedur, p_tabel, CONCAT(p_kunci, ', ', v_n, ' baris'), p_lama, v_baru);
END$$

-- Functional officials paid 80 %: NIP-list replace for the period.
CREATE OR REPLACE PROCEDURE jf80_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('jf80_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip');
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_jf80', v_kondisi, 1, v_lama);
    DELETE FROM tpp_jf80 WHERE periode = var_periode AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_jf80 (periode, nip, nip_admin)
    SELECT var_periode, c1, v_nip FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'jf80_import', 'tpp_jf80', CONCAT('periode ', var_periode), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- CPNS and PPPK paid 80 %: NIP-list replace for the period.
CREATE OR REPLACE PROCEDURE cpnspppk80_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('cpnspppk80_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip');
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_cpnspppk80', v_kondisi, 1, v_lama);
    DELETE FROM tpp_cpnspppk80 WHERE periode = var_periode AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_cpnspppk80 (periode, nip, nip_admin)
    SELECT var_periode, c1, v_nip FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'cpnspppk80_import', 'tpp_cpnspppk80', CONCAT('periode ', var_periode), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- Exclusions with their reason (file column 3): NIP-list replace.
CREATE OR REPLACE PROCEDURE pengecualian_periodik_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('pengecualian_periodik_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip');
    CALL tpp_impor_cek(3, 'Alasan', 'wajib', 500);
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_pengecualian_periodik', v_kondisi, 1, v_lama);
    DELETE FROM tpp_pengecualian_periodik WHERE periode = var_periode AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan, created_by)
    SELECT var_periode, c1, c3, v_nip FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'pengecualian_periodik_import', 'tpp_pengecualian_periodik', CONCAT('periode ', var_periode), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- Performance scores 1..5 (file column 3, blanks around it dropped):
-- NIP-list replace.
CREATE OR REPLACE PROCEDURE kinerja_nilai_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('kinerja_nilai_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip');
    CALL tpp_impor_cek(3, 'Nilai', 'nilai', 1);
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_kinerja_nilai', v_kondisi, 1, v_lama);
    DELETE FROM tpp_kinerja_nilai WHERE periode = var_periode AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin)
    SELECT var_periode, c1, TRIM(c3), v_nip FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'kinerja_nilai_import', 'tpp_kinerja_nilai', CONCAT('periode ', var_periode), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- PTKP per tax year: K and T are the first characters of file columns 3
-- and 4; NIP-list replace for the year.
CREATE OR REPLACE PROCEDURE ptkp_import(var_tahun VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('ptkp_import', v_nip, v_level, v_induk);
    IF IFNULL(var_tahun, '') NOT REGEXP '^[0-9]{4}$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tahun pajak tidak valid: isikan empat angka tahun (misalnya 2025).';
    END IF;
    CALL tpp_impor_muat(var_data, NULL);
    CALL tpp_impor_cek(1, 'NIP', 'nip', 18);
    CALL tpp_impor_cek(3, 'K', 'k', 1);
    CALL tpp_impor_cek(4, 'T', 't', 1);
    START TRANSACTION;
    SET v_kondisi = CONCAT('tahun = ', QUOTE(var_tahun));
    CALL tpp_impor_ringkas('tpp_ptkp', v_kondisi, 1, v_lama);
    DELETE FROM tpp_ptkp WHERE tahun = var_tahun AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_ptkp (tahun, nip, k, t, created_by)
    SELECT var_tahun, c1, LEFT(c3, 1), LEFT(c4, 1), v_nip FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE tahun = VALUES (tahun), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'ptkp_import', 'tpp_ptkp', CONCAT('tahun ', var_tahun), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- TER supporting data: the NIP is the last 18 characters of file column 1;
-- whole-period replace.
CREATE OR REPLACE PROCEDURE ter_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('ter_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip_akhir');
    CALL tpp_impor_cek(3, 'Akhir Periode', 'akhir', 20);
    CALL tpp_impor_cek_ganda_nip(1, 'NIP');
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_ter', v_kondisi, 1, v_lama);
    DELETE FROM tpp_ter WHERE periode = var_periode;
    INSERT INTO tpp_ter (periode, nip, akhir_periode, nip_admin)
    SELECT var_periode, RIGHT(c1, 18), c3, v_nip FROM tmp_impor ORDER BY nr;
    CALL tpp_impor_selesai(v_nip, 'ter_import', 'tpp_ter', CONCAT('periode ', var_periode, ' (seluruh periode)'), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- Refuses a row whose column does not hold the expected text (blanks and
-- case ignored): the job kind and ASN kind of a job-class amount file must be
-- those of the table being imported.
CREATE OR REPLACE PROCEDURE tpp_impor_cek_sama(p_kolom INT, p_label VARCHAR(60), p_nilai VARCHAR(40))
BEGIN
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_nilai TEXT;
    DECLARE v_msg VARCHAR(500);
    SELECT nr, IF(p_kolom = 2, c2, c3) INTO v_nr, v_nilai FROM tmp_impor
     WHERE LOWER(TRIM(IF(p_kolom = 2, c2, c3))) <> p_nilai ORDER BY nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom ', p_label, ': "', LEFT(v_nilai, 40),
                           '" tidak sesuai dengan tabel yang di-import (', p_nilai, ').');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- Refuses a row whose total (column p_awal + 8) is not the sum of the eight
-- per-account amounts (columns p_awal .. p_awal + 7): BK, PK, KK, KP and their
-- additional twins. Amount columns are checked as whole numbers first.
CREATE OR REPLACE PROCEDURE tpp_impor_cek_total(p_awal INT)
BEGIN
    DECLARE v_nr INT;
    DECLARE v_total TEXT;
    DECLARE v_jumlah DECIMAL(20,0);
    DECLARE v_msg VARCHAR(500);
    CALL tpp_impor_besaran_cari(p_awal, 'total', v_nr, v_total, v_jumlah);
    IF v_nr IS NOT NULL THEN
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom TPP Total: ', TRIM(v_total),
                           ' tidak sama dengan jumlah delapan komponen BK, PK, KK, KP dan tambahannya (',
                           v_jumlah, ').');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- Refuses a file that names one unit twice (structural amounts) or one unit
-- and job twice (job-class amounts): the later row is named. Runs after the
-- unit and job checks: every job code is then a known one (at most 20
-- characters), so the short key below is the whole code, and the rows sort
-- on it several times faster than on the text column.
CREATE OR REPLACE PROCEDURE tpp_impor_cek_ganda_jabatan(p_dengan_jabatan TINYINT, p_label VARCHAR(60))
BEGIN
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_awal INT;
    DECLARE v_msg VARCHAR(300);
    SELECT nr, awal INTO v_nr, v_awal
      FROM (SELECT nr, MIN(nr) OVER (PARTITION BY CAST(TRIM(c1) AS UNSIGNED),
                                                  IF(p_dengan_jabatan = 1, CAST(TRIM(c4) AS CHAR(20)), '')) AS awal
              FROM tmp_impor) x
     WHERE nr > awal ORDER BY nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom ', p_label, ': sudah ada di baris ',
                           tpp_ribuan(v_awal), '.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- True when a staged row of a job-class amount file breaks one of the
-- rules the checks of its unit, job kind, ASN kind and job apply (the same
-- rules as tpp_impor_cek 'unit' and 'jabatan' and tpp_impor_cek_sama), in
-- one pass over the rows instead of four.
CREATE OR REPLACE FUNCTION tpp_impor_jabatan_salah(p_jabatan VARCHAR(20), p_asn VARCHAR(10)) RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_salah TINYINT DEFAULT 0;
    SELECT 1 INTO v_salah
      FROM tmp_impor t
      LEFT JOIN unit u ON u.id = IF(t.c1 REGEXP '^ *[0-9]{1,9} *$', CAST(TRIM(t.c1) AS UNSIGNED), NULL)
      LEFT JOIN jabatan jb ON jb.kode = TRIM(t.c4)
     WHERE u.id IS NULL OR jb.kode IS NULL OR LOWER(TRIM(t.c2)) <> p_jabatan OR LOWER(TRIM(t.c3)) <> p_asn
     LIMIT 1;
    RETURN v_salah;
END$$

-- The first staged row (p_nr, NULL when none) of an amount import that
-- breaks an amount rule, in one pass over the rows: p_aturan 'angka' an
-- amount column (p_awal - 1 basic .. p_awal + 8 total) that is no whole
-- number, 'total' a total that is not the sum of the eight per-account
-- amounts (columns p_awal .. p_awal + 7: BK, PK, KK, KP and their additional
-- twins), 'semua' either; with the row's total as written and that sum.
CREATE OR REPLACE PROCEDURE tpp_impor_besaran_cari(p_awal INT, p_aturan VARCHAR(10), OUT p_nr INT, OUT p_total TEXT,
                                                   OUT p_jumlah DECIMAL(20,0))
BEGIN
    SET p_nr = NULL, p_total = NULL, p_jumlah = NULL;
    -- (the sum is read only when every amount is a whole number: that of a
    -- row with a bad amount may not fit)
    SELECT nr, total, IF(p_aturan = 'total', jumlah, NULL) INTO p_nr, p_total, p_jumlah
      FROM (SELECT nr,
                   CASE p_awal
                       WHEN 6 THEN CONCAT_WS('|', TRIM(c5), TRIM(c6), TRIM(c7), TRIM(c8), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12), TRIM(c13), TRIM(c14))
                       WHEN 7 THEN CONCAT_WS('|', TRIM(c6), TRIM(c7), TRIM(c8), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12), TRIM(c13), TRIM(c14), TRIM(c15))
                       ELSE CONCAT_WS('|', TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12), TRIM(c13), TRIM(c14), TRIM(c15), TRIM(c16), TRIM(c17), TRIM(c18))
                   END AS angka,
                   CASE p_awal WHEN 6 THEN c14 WHEN 7 THEN c15 ELSE c18 END AS total,
                   CASE p_awal
                       WHEN 6 THEN CAST(c6 AS DECIMAL(20,0)) + c7 + c8 + c9 + c10 + c11 + c12 + c13
                       WHEN 7 THEN CAST(c7 AS DECIMAL(20,0)) + c8 + c9 + c10 + c11 + c12 + c13 + c14
                       ELSE CAST(c10 AS DECIMAL(20,0)) + c11 + c12 + c13 + c14 + c15 + c16 + c17 END AS jumlah
              FROM tmp_impor) x
     WHERE (p_aturan <> 'total' AND angka NOT REGEXP '^[0-9]{1,15}([|][0-9]{1,15}){9}$')
        OR (p_aturan <> 'angka' AND CAST(total AS DECIMAL(20,0)) <> jumlah)
     ORDER BY nr LIMIT 1;
END$$

-- Checks the amount columns p_awal - 1 (basic) .. p_awal + 8 (total) as
-- whole numbers and the total as the sum of the eight per-account amounts.
CREATE OR REPLACE PROCEDURE tpp_impor_cek_besaran(p_awal INT)
BEGIN
    DECLARE v_nr INT;
    DECLARE v_total TEXT;
    DECLARE v_jumlah DECIMAL(20,0);
    DECLARE i INT DEFAULT 0;
    -- the first row with a bad amount; the column check then names the
    -- first bad column of that row
    CALL tpp_impor_besaran_cari(p_awal, 'angka', v_nr, v_total, v_jumlah);
    IF v_nr IS NOT NULL THEN
        DELETE FROM tmp_impor WHERE nr > v_nr;   -- the import stops here anyway
        WHILE i < 10 DO
            CALL tpp_impor_cek(p_awal - 1 + i,
                               ELT(i + 1, 'Basic TPP', 'TPP BK', 'TPP PK', 'TPP KK', 'TPP KP', 'TPP BK Tambahan',
                                   'TPP PK Tambahan', 'TPP KK Tambahan', 'TPP KP Tambahan', 'TPP Total'),
                               'angka', 15);
            SET i = i + 1;
        END WHILE;
    END IF;
    CALL tpp_impor_cek_total(p_awal);
END$$

-- The checks of a whole-period amount file after its unit and job checks:
-- a key given twice (tpp_impor_cek_ganda_jabatan with p_dengan_jabatan and
-- p_label), then the amounts (tpp_impor_cek_besaran). A file whose amounts
-- are all right is read once here, and a key it gives twice is left to the
-- table's unique key: the import's insert, run after the period's rows are
-- deleted, then names it with the same check (a duplicate key can only come
-- from the file).
CREATE OR REPLACE PROCEDURE tpp_impor_cek_besaran_kunci(p_awal INT, p_dengan_jabatan TINYINT, p_label VARCHAR(60))
BEGIN
    DECLARE v_nr INT;
    DECLARE v_total TEXT;
    DECLARE v_jumlah DECIMAL(20,0);
    CALL tpp_impor_besaran_cari(p_awal, 'semua', v_nr, v_total, v_jumlah);
    IF v_nr IS NOT NULL THEN
        CALL tpp_impor_cek_ganda_jabatan(p_dengan_jabatan, p_label);
        CALL tpp_impor_cek_besaran(p_awal);
    END IF;
END$$

-- Structural amounts per unit (file: Kd Unit, Nama Unit, Nama Jabatan,
-- Kelas Jab., Keterangan, Basic TPP .. TPP Total): whole-period replace.
CREATE OR REPLACE PROCEDURE besaran_struktural_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('besaran_struktural_import', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    -- the name, class and remark columns (2 .. 5) are for the file's reader
    -- (the client sends them empty)
    CALL tpp_impor_muat(var_data, '1,6,7,8,9,10,11,12,13,14,15');
    CALL tpp_impor_cek(1, 'Kd Unit', 'unit', 0);
    CALL tpp_impor_cek_besaran_kunci(7, 0, 'Kd Unit');
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_besaran_struktural', v_kondisi, 1, v_lama);
    DELETE FROM tpp_besaran_struktural WHERE periode = var_periode;
    BEGIN
        -- the period's rows are deleted: a duplicate key is a unit the file
        -- gives twice, named as the check would have named it
        DECLARE EXIT HANDLER FOR 1062 BEGIN CALL tpp_impor_cek_ganda_jabatan(0, 'Kd Unit'); RESIGNAL; END;
        INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,
                                            tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, created_by)
        SELECT var_periode, CAST(TRIM(c1) AS UNSIGNED), TRIM(c6), TRIM(c7), TRIM(c8), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12),
               TRIM(c13), TRIM(c14), TRIM(c15), v_nip
          FROM tmp_impor ORDER BY nr;
    END;
    CALL tpp_impor_selesai(v_nip, 'besaran_struktural_import', 'tpp_besaran_struktural',
                           CONCAT('periode ', var_periode, ' (seluruh periode)'), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- Functional and executor amounts per unit and job (file: Kd Unit, Jenis
-- Jabatan, Jenis ASN, Kd Jabatan, four name columns, Basic TPP .. TPP
-- Total): the period's rows of the job kind and ASN kind are replaced whole.
CREATE OR REPLACE PROCEDURE besaran_jfjp_import(var_periode VARCHAR(20), var_jenis_jabatan VARCHAR(20),
                                                var_jenis_asn VARCHAR(10), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_jabatan VARCHAR(20) DEFAULT LOWER(TRIM(IFNULL(var_jenis_jabatan, '')));
    DECLARE v_asn VARCHAR(10) DEFAULT LOWER(TRIM(IFNULL(var_jenis_asn, '')));
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_import', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    IF v_jabatan NOT IN ('fungsional', 'pelaksana') OR v_asn NOT IN ('pns', 'pppk') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Jenis jabatan harus fungsional atau pelaksana, jenis ASN pns atau pppk.';
    END IF;
    -- the four name columns (5 .. 8) are for the file's reader (the client
    -- sends them empty)
    CALL tpp_impor_muat(var_data, '1,2,3,4,9,10,11,12,13,14,15,16,17,18');
    -- one pass tells whether any row breaks the unit, kind or job rules;
    -- only then do the checks run one by one to name the first fault
    IF tpp_impor_jabatan_salah(v_jabatan, v_asn) THEN
        CALL tpp_impor_cek(1, 'Kd Unit', 'unit', 0);
        CALL tpp_impor_cek_sama(2, 'Jenis Jabatan', v_jabatan);
        CALL tpp_impor_cek_sama(3, 'Jenis ASN', v_asn);
        CALL tpp_impor_cek(4, 'Kd Jabatan', 'jabatan', 0);
    END IF;
    CALL tpp_impor_cek_besaran_kunci(10, 1, 'Kd Jabatan');
    START TRANSACTION;
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode), ' AND jenis_jabatan_id = ', QUOTE(v_jabatan), ' AND jenis_asn = ', QUOTE(v_asn));
    CALL tpp_impor_ringkas('tpp_besaran_jfjp', v_kondisi, 1, v_lama);
    DELETE FROM tpp_besaran_jfjp WHERE periode = var_periode AND jenis_jabatan_id = v_jabatan AND jenis_asn = v_asn;
    BEGIN
        -- the rows of the kinds are deleted: a duplicate key is a unit and
        -- job the file gives twice, named as the check would have named it
        DECLARE EXIT HANDLER FOR 1062 BEGIN CALL tpp_impor_cek_ganda_jabatan(1, 'Kd Jabatan'); RESIGNAL; END;
        INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic, tpp_bk, tpp_pk,
                                      tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan,
                                      tpp_total, created_by)
        SELECT var_periode, CAST(TRIM(c1) AS UNSIGNED), v_jabatan, v_asn, TRIM(c4), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12),
               TRIM(c13), TRIM(c14), TRIM(c15), TRIM(c16), TRIM(c17), TRIM(c18), v_nip
          FROM tmp_impor ORDER BY nr;
    END;
    CALL tpp_impor_selesai(v_nip, 'besaran_jfjp_import', 'tpp_besaran_jfjp',
                           CONCAT('periode ', var_periode, ', ', v_jabatan, ' ', v_asn, ' (seluruh periode)'), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

-- Special amounts per employee (file: NIP, Nama Lengkap, Kelas Jabatan, Nama
-- OPD, TPP Basic .. TPP Total): NIP-list replace for the period. Lines
-- left at 0 for employees without an amount are skipped.
CREATE OR REPLACE PROCEDURE besaran_khusus_import(var_periode VARCHAR(20), var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kondisi TEXT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS tmp_impor; RESIGNAL; END;
    CALL tpp_akses('besaran_khusus_import', v_nip, v_level, v_induk);
    CALL tpp_impor_mulai(var_periode, var_data, 'nip');
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    CALL tpp_impor_cek_besaran(6);
    START TRANSACTION;
    -- a line of the exported form left at 0 for an employee without a
    -- special amount is not one: storing it would count the employee as
    -- provided for
    DELETE FROM tmp_impor
     WHERE CAST(TRIM(c5) AS DECIMAL(20,0)) + TRIM(c6) + TRIM(c7) + TRIM(c8) + TRIM(c9) + TRIM(c10) + TRIM(c11) + TRIM(c12)
           + TRIM(c13) + TRIM(c14) = 0
       AND c1 NOT IN (SELECT nip FROM tpp_besaran_khusus WHERE periode = var_periode);
    SET v_kondisi = CONCAT('periode = ', QUOTE(var_periode));
    CALL tpp_impor_ringkas('tpp_besaran_khusus', v_kondisi, 1, v_lama);
    DELETE FROM tpp_besaran_khusus WHERE periode = var_periode AND nip IN (SELECT c1 FROM tmp_impor);
    INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,
                                    tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, keterangan, created_by)
    SELECT var_periode, c1, TRIM(c5), TRIM(c6), TRIM(c7), TRIM(c8), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12), TRIM(c13),
           TRIM(c14), 'TPP Khusus Kelas Pengecualian', v_nip
      FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip);
    CALL tpp_impor_selesai(v_nip, 'besaran_khusus_import', 'tpp_besaran_khusus', CONCAT('periode ', var_periode), v_kondisi, v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

DELIMITER ;

CALL tpp_hak('jf80_import', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('cpnspppk80_import', 'administrator,super_admin,admin_jabatan,admin_mutasi');
CALL tpp_hak('pengecualian_periodik_import', 'administrator,super_admin,admin_mutasi');
CALL tpp_hak('kinerja_nilai_import', 'administrator,super_admin');
CALL tpp_hak('ptkp_import', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('ter_import', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('besaran_struktural_import', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_import', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_import', 'administrator,super_admin,admin_besaran');
