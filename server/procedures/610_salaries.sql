-- Salaries from the payroll application (tpp_gaji), one row per payroll
-- month and NIP: the list of a period, the recap per period, the entry of
-- one row, the delete, and the import of a payroll export (gaji_import).
--
-- Salaries exist for the regular months only: TPP-13 and TPP-14 use the
-- salary of the month their parameter names.
--
-- Rights: central administrators and "admin_gaji".

DELIMITER $$

CREATE OR REPLACE PROCEDURE gaji_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_kw VARCHAR(100);
    CALL tpp_akses('gaji_tampildata', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_kw = TRIM(tpp_keyword_input(var_keyword, 0));
    SELECT CAST(g.id AS CHAR) AS id, DATE_FORMAT(g.tglgaji, '%Y-%m-%d') AS tglgaji, g.nip, g.nama, g.kdpangkat,
           CAST(g.gapok AS CHAR) AS gapok, CAST(g.jistri AS CHAR) AS jistri, CAST(g.janak AS CHAR) AS janak,
           CAST(g.tjistri AS CHAR) AS tjistri, CAST(g.tjanak AS CHAR) AS tjanak, CAST(g.tjeselon AS CHAR) AS tjeselon,
           CAST(g.tjfungsi AS CHAR) AS tjfungsi, CAST(g.tjumum AS CHAR) AS tjumum, CAST(g.tjberas AS CHAR) AS tjberas,
           CAST(g.tjkk AS CHAR) AS tjkk, CAST(g.tjkm AS CHAR) AS tjkm, CAST(g.tbulat AS CHAR) AS tbulat,
           CAST(g.kotor AS CHAR) AS kotor, CAST(g.tjaskes AS CHAR) AS tjaskes, CAST(g.ppajak AS CHAR) AS ppajak,
           CAST(g.bersih AS CHAR) AS bersih, g.nmsatker, g.created_by,
           DATE_FORMAT(g.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_gaji g
     WHERE g.periode = v_periode
       AND (v_kw = '' OR LOCATE(v_kw, g.nip) > 0 OR LOCATE(v_kw, g.nama) > 0 OR LOCATE(v_kw, g.nmsatker) > 0)
     ORDER BY g.nama, g.nip;
END$$

-- How many salary rows each period holds, newest first.
CREATE OR REPLACE PROCEDURE gaji_rekap()
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('gaji_rekap', v_nip, v_level, v_induk);
    SELECT g.periode AS id, tpp_periode_nama(g.periode) AS periode, CAST(COUNT(*) AS CHAR) AS jumlah
      FROM tpp_gaji g
     GROUP BY g.periode
     ORDER BY g.periode DESC;
END$$

CREATE OR REPLACE PROCEDURE gaji_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('gaji_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_gaji WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

-- The salary row of an NIP in a period, if any (the duplicate check of the
-- entry dialog).
CREATE OR REPLACE PROCEDURE gaji_cek_nip(var_periode TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('gaji_cek_nip', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip
      FROM tpp_gaji WHERE periode = tpp_periode_input(var_periode) AND nip = LEFT(IFNULL(var_nip, ''), 18);
END$$

-- A salary row as the log keeps it (NULL when there is none).
CREATE OR REPLACE FUNCTION tpp_gaji_json(p_id BIGINT) RETURNS TEXT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v TEXT DEFAULT NULL;
    SELECT JSON_OBJECT('tglgaji', tglgaji, 'nip', nip, 'nmsatker', nmsatker, 'nama', nama, 'kdpangkat', kdpangkat,
                       'gapok', gapok, 'jistri', jistri, 'janak', janak, 'tjistri', tjistri, 'tjanak', tjanak,
                       'tjeselon', tjeselon, 'tjfungsi', tjfungsi, 'tjumum', tjumum, 'tjberas', tjberas,
                       'tjkk', tjkk, 'tjkm', tjkm, 'tbulat', tbulat, 'kotor', kotor, 'tjaskes', tjaskes,
                       'ppajak', ppajak, 'bersih', bersih, 'zakat', zakat)
      INTO v
      FROM tpp_gaji WHERE id = p_id;
    RETURN v;
END$$

CREATE OR REPLACE PROCEDURE gaji_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(300) DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('gaji_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', NIP ', nip) INTO v_ket FROM tpp_gaji WHERE id = v_id FOR UPDATE;
    SET v_lama = tpp_gaji_json(v_id);
    IF v_ket IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    DELETE FROM tpp_gaji WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'gaji_hapus', CONCAT('gaji ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

-- A whole-rupiah amount: digits only, at most 15.
CREATE OR REPLACE FUNCTION tpp_rupiah_input(p_text TEXT, p_field VARCHAR(60)) RETURNS DECIMAL(15,0)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_msg VARCHAR(300);
    IF TRIM(IFNULL(p_text, '')) NOT REGEXP '^[0-9]{1,15}$' THEN
        SET v_msg = CONCAT('Isian ', p_field, ' harus bilangan bulat rupiah (angka saja).');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
    RETURN CAST(TRIM(p_text) AS DECIMAL(15,0));
END$$

CREATE OR REPLACE PROCEDURE gaji_tambah(vperiode TEXT, vnip TEXT, vnmsatker TEXT, vnama TEXT, vkdpangkat TEXT,
    vgapok TEXT, vjistri TEXT, vjanak TEXT, vtjistri TEXT, vtjanak TEXT, vtjeselon TEXT, vtjfungsi TEXT, vtjumum TEXT,
    vtjberas TEXT, vtjkk TEXT, vtjkm TEXT, vtbulat TEXT, vkotor TEXT, vtjaskes TEXT, vppajak TEXT, vbersih TEXT,
    vnip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_golongan INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('gaji_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(vperiode);
    IF SUBSTRING(v_periode, 5, 2) > '12' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data gaji hanya untuk periode bulan Januari sampai Desember.';
    END IF;
    IF IFNULL(vnip, '') NOT REGEXP '^[0-9]{18}$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isikan NIP yang valid!';
    END IF;
    IF CHAR_LENGTH(TRIM(IFNULL(vnama, ''))) < 1 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isikan Nama yang valid!';
    END IF;
    CALL tpp_cek_panjang(TRIM(vnama), 150, 'Nama ASN');
    CALL tpp_cek_panjang(TRIM(vnmsatker), 200, 'Nama Unit');
    SELECT COUNT(*) INTO v_golongan FROM tpp_ref_golongan WHERE kdpangkat = LEFT(IFNULL(vkdpangkat, ''), 3);
    IF v_golongan = 0 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'GolRu tidak dikenal.';
    END IF;
    IF IFNULL(vjistri, '') NOT REGEXP '^[0-9]$' OR IFNULL(vjanak, '') NOT REGEXP '^[0-9]$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isian Jumlah Istri dan Jumlah Anak harus angka 0 sampai 9.';
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_gaji (tglgaji, nip, nmsatker, nama, kdpangkat, gapok, jistri, janak, tjistri, tjanak, tjeselon,
                          tjfungsi, tjumum, tjberas, tjkk, tjkm, tbulat, kotor, tjaskes, ppajak, bersih, created_by)
    VALUES (CONCAT(LEFT(v_periode, 4), '-', SUBSTRING(v_periode, 5, 2), '-01'), vnip, TRIM(IFNULL(vnmsatker, '')),
            TRIM(vnama), vkdpangkat, tpp_rupiah_input(vgapok, 'Gaji Pokok'), CAST(vjistri AS UNSIGNED),
            CAST(vjanak AS UNSIGNED), tpp_rupiah_input(vtjistri, 'Tunjangan Istri'),
            tpp_rupiah_input(vtjanak, 'Tunjangan Anak'), tpp_rupiah_input(vtjeselon, 'Tunjangan Struktural'),
            tpp_rupiah_input(vtjfungsi, 'Tunjangan Fungsional'), tpp_rupiah_input(vtjumum, 'Tunjangan Pelaksana'),
            tpp_rupiah_input(vtjberas, 'Tunjangan Beras'), tpp_rupiah_input(vtjkk, 'Tunjangan JKK'),
            tpp_rupiah_input(vtjkm, 'Tunjangan JKM'), tpp_rupiah_input(vtbulat, 'Tunjangan Pembulatan'),
            tpp_rupiah_input(vkotor, 'Penghasilan Kotor'), tpp_rupiah_input(vtjaskes, 'Potongan BPJS Gaji'),
            tpp_rupiah_input(vppajak, 'Potongan Pajak'), tpp_rupiah_input(vbersih, 'Penghasilan Bersih'), v_nip);
    CALL tpp_log_nilai(v_nip, 'gaji_tambah', CONCAT('gaji ', LAST_INSERT_ID()),
                       CONCAT('periode ', v_periode, ', NIP ', vnip, ', gapok ', vgapok, ', kotor ', vkotor, ', bersih ', vbersih),
                       NULL, tpp_gaji_json(LAST_INSERT_ID()));
    COMMIT;
END$$

-- The import of a payroll export. var_data: the file's rows as the import
-- engine sends them (500_imports.sql), each [file row, tglgaji, nip, nama,
-- kdpangkat, gapok, jistri, janak, tjistri, tjanak, tjeselon, tjfungsi,
-- tjumum, tjberas, tjkk, tjkm, tbulat, kotor, tjaskes, ppajak, bersih]:
-- the twenty fields in this order, whatever their order in the file, the
-- date already "yyyy-mm-dd".
--
-- Every value is checked first; the first refused one names the file's row
-- and the field, and nothing is stored. Then, in one transaction, each row
-- replaces the stored row of its month and NIP (all its values; the
-- columns the payroll file does not carry return to their defaults),
-- and the other stored rows stay. A NIP given twice for the same month keeps
-- the file's last row.
CREATE OR REPLACE PROCEDURE gaji_import(var_data LONGTEXT, var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_kolom INT DEFAULT NULL;
    DECLARE v_nilai TEXT;
    DECLARE v_msg VARCHAR(500) DEFAULT NULL;
    DECLARE v_n, v_ganti INT;
    DECLARE v_periode VARCHAR(200);
    DECLARE v_kondisi TEXT;
    DECLARE v_lama, v_baru TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        DROP TEMPORARY TABLE IF EXISTS tmp_impor;
        RESIGNAL;
    END;
    CALL tpp_akses('gaji_import', v_nip, v_level, v_induk);
    CALL tpp_impor_muat(var_data, NULL);

    -- One pass finds the first refused value (the file's first row with one,
    -- and in it the first field); its message is then worded. Fields: 1 the
    -- date ("yyyy-mm-dd"), 2 the NIP (18 digits: the payroll may hold
    -- employees the personnel data does not know yet, they are kept), 3 the
    -- name, 4 the rank code, 5..20 whole numbers, 21 the counts of spouses
    -- and children within reason.
    SELECT x.nr, x.kolom INTO v_nr, v_kolom
      FROM (SELECT nr,
                   CASE WHEN NOT (c1 REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' AND SUBSTRING(c1, 6, 2) BETWEEN '01' AND '12'
                                  AND CAST(SUBSTRING(c1, 9, 2) AS UNSIGNED)
                                      BETWEEN 1 AND DAY(LAST_DAY(CONCAT(LEFT(c1, 7), '-01')))) THEN 1
                        WHEN c2 NOT REGEXP '^[0-9]{18}$' THEN 2
                        WHEN TRIM(c3) = '' OR CHAR_LENGTH(c3) > 150 THEN 3
                        WHEN CHAR_LENGTH(c4) > 4 THEN 4
                        WHEN TRIM(c5) NOT REGEXP '^[0-9]{1,15}$' THEN 5
                        WHEN TRIM(c6) NOT REGEXP '^[0-9]{1,15}$' THEN 6
                        WHEN TRIM(c7) NOT REGEXP '^[0-9]{1,15}$' THEN 7
                        WHEN TRIM(c8) NOT REGEXP '^[0-9]{1,15}$' THEN 8
                        WHEN TRIM(c9) NOT REGEXP '^[0-9]{1,15}$' THEN 9
                        WHEN TRIM(c10) NOT REGEXP '^[0-9]{1,15}$' THEN 10
                        WHEN TRIM(c11) NOT REGEXP '^[0-9]{1,15}$' THEN 11
                        WHEN TRIM(c12) NOT REGEXP '^[0-9]{1,15}$' THEN 12
                        WHEN TRIM(c13) NOT REGEXP '^[0-9]{1,15}$' THEN 13
                        WHEN TRIM(c14) NOT REGEXP '^[0-9]{1,15}$' THEN 14
                        WHEN TRIM(c15) NOT REGEXP '^[0-9]{1,15}$' THEN 15
                        WHEN TRIM(c16) NOT REGEXP '^[0-9]{1,15}$' THEN 16
                        WHEN TRIM(c17) NOT REGEXP '^[0-9]{1,15}$' THEN 17
                        WHEN TRIM(c18) NOT REGEXP '^[0-9]{1,15}$' THEN 18
                        WHEN TRIM(c19) NOT REGEXP '^[0-9]{1,15}$' THEN 19
                        WHEN TRIM(c20) NOT REGEXP '^[0-9]{1,15}$' THEN 20
                        WHEN CAST(TRIM(c6) AS UNSIGNED) > 9 OR CAST(TRIM(c7) AS UNSIGNED) > 99 THEN 21
                   END AS kolom
              FROM tmp_impor) x
     WHERE x.kolom IS NOT NULL
     ORDER BY x.nr LIMIT 1;
    IF v_kolom = 1 THEN
        SELECT c1 INTO v_nilai FROM tmp_impor WHERE nr = v_nr;
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom tglgaji: "', LEFT(v_nilai, 60),
                           '" bukan tanggal (bulan/tanggal/tahun, misalnya 3/1/2025).');
    ELSEIF v_kolom = 2 THEN
        SELECT c2 INTO v_nilai FROM tmp_impor WHERE nr = v_nr;
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom nip: "', LEFT(v_nilai, 60), '" bukan NIP 18 digit.');
    ELSEIF v_kolom = 21 THEN
        SET v_msg = CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom jistri/janak: jumlah istri atau anak tidak masuk akal.');
    ELSEIF v_kolom IS NOT NULL THEN
        -- worded by the import engine's check of that field
        CALL tpp_impor_cek(v_kolom, ELT(v_kolom, 'tglgaji', 'nip', 'nama', 'kdpangkat', 'gapok', 'jistri', 'janak', 'tjistri',
                                        'tjanak', 'tjeselon', 'tjfungsi', 'tjumum', 'tjberas', 'tjkk', 'tjkm', 'tbulat',
                                        'kotor', 'tjaskes', 'ppajak', 'bersih'),
                           CASE v_kolom WHEN 3 THEN 'wajib' WHEN 4 THEN 'teks' ELSE 'angka' END,
                           CASE v_kolom WHEN 3 THEN 150 WHEN 4 THEN 4 ELSE 15 END);
    END IF;
    IF v_msg IS NOT NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;

    START TRANSACTION;
    SELECT COUNT(*), GROUP_CONCAT(DISTINCT CONCAT(LEFT(c1, 4), SUBSTRING(c1, 6, 2)) ORDER BY c1 SEPARATOR ', ')
      INTO v_n, v_periode FROM tmp_impor;
    -- the stored rows the file replaces (the log keeps the months they are
    -- in), locked until the commit; the staged rows drive the join (their
    -- fresh table may look empty to the optimizer, which would then scan
    -- them once per stored row)
    SELECT CONCAT('periode IN (', GROUP_CONCAT(DISTINCT QUOTE(CONCAT(LEFT(c1, 4), SUBSTRING(c1, 6, 2)))), ')')
      INTO v_kondisi FROM tmp_impor;
    CALL tpp_impor_ringkas('tpp_gaji', v_kondisi, 1, v_lama);
    SELECT COUNT(*) INTO v_ganti
      FROM (SELECT DISTINCT CONCAT(LEFT(c1, 4), SUBSTRING(c1, 6, 2)) AS periode, c2 AS nip FROM tmp_impor) t
      STRAIGHT_JOIN tpp_gaji g ON g.periode = t.periode AND g.nip = t.nip;
    -- a stored row of the month and NIP takes every value of the file's row;
    -- the columns the file does not carry return to their defaults
    INSERT INTO tpp_gaji (tglgaji, nip, nama, kdpangkat, gapok, jistri, janak, tjistri, tjanak, tjeselon, tjfungsi, tjumum,
                          tjberas, tjkk, tjkm, tbulat, kotor, tjaskes, ppajak, bersih, created_by)
    SELECT c1, c2, TRIM(c3), TRIM(c4), TRIM(c5), TRIM(c6), TRIM(c7), TRIM(c8), TRIM(c9), TRIM(c10), TRIM(c11), TRIM(c12),
           TRIM(c13), TRIM(c14), TRIM(c15), TRIM(c16), TRIM(c17), TRIM(c18), TRIM(c19), TRIM(c20), v_nip
      FROM tmp_impor ORDER BY nr
        ON DUPLICATE KEY UPDATE tglgaji = VALUES(tglgaji), nama = VALUES(nama), kdpangkat = VALUES(kdpangkat),
           gapok = VALUES(gapok), jistri = VALUES(jistri), janak = VALUES(janak), tjistri = VALUES(tjistri),
           tjanak = VALUES(tjanak), tjeselon = VALUES(tjeselon), tjfungsi = VALUES(tjfungsi), tjumum = VALUES(tjumum),
           tjberas = VALUES(tjberas), tjkk = VALUES(tjkk), tjkm = VALUES(tjkm), tbulat = VALUES(tbulat),
           kotor = VALUES(kotor), tjaskes = VALUES(tjaskes), ppajak = VALUES(ppajak), bersih = VALUES(bersih),
           nmsatker = DEFAULT(nmsatker), paskes = DEFAULT(paskes), piwp = DEFAULT(piwp),
           iuran_pensiun = DEFAULT(iuran_pensiun), zakat = DEFAULT(zakat), created_by = VALUES(created_by),
           created_at = NOW();
    CALL tpp_impor_ringkas('tpp_gaji', v_kondisi, 0, v_baru);
    CALL tpp_log_nilai(v_nip, 'gaji_import', 'tpp_gaji',
                       LEFT(CONCAT('periode ', v_periode, ': ', v_n, ' baris, ', v_ganti, ' baris tersimpan diganti'), 1000),
                       v_lama, v_baru);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

DELIMITER ;

CALL tpp_hak('gaji_tampildata', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_rekap', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_cek_id', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_cek_nip', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_hapus', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_tambah', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('gaji_import', 'administrator,super_admin,admin_gaji');
