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
        CALL tpp_tolak(v_msg);
    END IF;
END$$

-- The checks of a processing: refuses when a row of the session's working
-- table tmp_hasil carries a fault (cek_input), naming the kind of fault, the
-- input to fix and up to five employees with what is wrong for each; the
-- kinds in a fixed order, the first found refusing. p_periode: the period
-- whose inputs are read (the reference month for TPP-13/14).
CREATE OR REPLACE PROCEDURE tpp_proses_cek(p_periode CHAR(6))
BEGIN
    DECLARE v_i INT DEFAULT 1;
    DECLARE v_bit INT;
    DECLARE v_n INT DEFAULT 0;
    DECLARE v_what VARCHAR(300);
    DECLARE v_names VARCHAR(2000);
    DECLARE v_status VARCHAR(200);
    DECLARE v_rusak INT DEFAULT 0;
    SELECT COUNT(*) INTO v_rusak FROM tmp_hasil WHERE cek_input <> 0;
    IF v_rusak > 0 THEN
        WHILE v_i <= 14 DO
            SET v_bit = ELT(v_i, 1, 512, 2, 16, 32, 256, 4, 8, 64, 128, 1024, 2048, 4096, 8192);
            SELECT COUNT(*),
                   GROUP_CONCAT(CONCAT(tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang), ' (', t.nip, ')',
                       CASE v_bit
                            WHEN 512 THEN CONCAT(': ', IFNULL((SELECT CONCAT(g.periode, ' ', g.nilai_negatif) FROM tpp_gaji g
                                                                WHERE g.nip = t.nip AND g.periode BETWEEN CONCAT(t.tahun, '01') AND p_periode
                                                                  AND g.nilai_negatif <> '' ORDER BY g.periode LIMIT 1), '-'))
                            WHEN 32 THEN CONCAT(' = K ', IFNULL(t.ptkp_k, '-'), ', T ', IFNULL(t.ptkp_t, '-'))
                            WHEN 256 THEN CONCAT(' = ', IF(t.ptkp_k = 1, 'K/', 'TK/'), LEAST(t.ptkp_t, 3))
                            WHEN 4 THEN CONCAT(' = "', t.akhir_periode_formatted, '"')
                            WHEN 8 THEN CONCAT(' = ', t.nilai_skp)
                            WHEN 64 THEN CONCAT(' = "', t.kdpangkat, '"')
                            WHEN 128 THEN CONCAT(': kategori ', t.ter_level,
                                                 IF(t.gaji_bruto_tpp > 0, CONCAT(', bruto ', FORMAT(t.gaji_bruto_tpp, 0, 'id_ID')), ''))
                            WHEN 1024 THEN CONCAT(': ', IFNULL((SELECT sd.nilai_negatif FROM pengajuan_subdetail sd
                                                                WHERE sd.periode = p_periode AND sd.nip = t.nip), '-'))
                            WHEN 2048 THEN CONCAT(': ', IF(t.jenis_jabatan = 'struktural', 'struktural',
                                                          CONCAT(t.jenis_jabatan, ' ', t.jabatan_kode, ' ', t.jenis_asn)),
                                                  ' unit ', IFNULL((SELECT u.nama_unit FROM unit u WHERE u.id = t.unit_id), '-'))
                            WHEN 4096 THEN CONCAT(': unit ', IFNULL((SELECT u.nama_unit FROM unit u WHERE u.id = t.plt_unit_id), '-'))
                            WHEN 8192 THEN CONCAT(': ', IFNULL((SELECT u.nama_unit FROM unit u WHERE u.id = t.kapus_unit_id), '-'))
                            ELSE '' END)
                       ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5),
                   GROUP_CONCAT(DISTINCT IF(t.ptkp_k = 1, 'K/', 'TK/'), LEAST(t.ptkp_t, 3) ORDER BY t.ptkp_k, t.ptkp_t SEPARATOR ', ')
              INTO v_n, v_names, v_status
              FROM tmp_hasil t LEFT JOIN asn a ON a.nip = t.nip
             WHERE t.cek_input & v_bit <> 0;
            SET v_what = CASE v_bit
                WHEN 1 THEN CONCAT('Data gaji periode ', p_periode, ' belum tersedia')
                WHEN 512 THEN 'Data gaji (tpp_gaji) bernilai negatif'
                WHEN 2 THEN CONCAT('Data pendukung PPh TER periode ', p_periode, ' belum tersedia')
                WHEN 16 THEN CONCAT('Data PTKP tahun ', LEFT(p_periode, 4), ' belum tersedia')
                WHEN 32 THEN CONCAT('Nilai tidak valid di tpp_ptkp.k/t (K harus 0/1, T 0 s/d 3) tahun ', LEFT(p_periode, 4))
                WHEN 256 THEN CONCAT('Data referensi PTKP (tpp_ref_ptkp) status ', IFNULL(v_status, ''),
                                     ' belum tersedia (nilai K/T pegawai sudah benar; lengkapi referensi dengan set-up database)')
                WHEN 4 THEN CONCAT('Nilai tidak valid di tpp_ter.akhir_periode (harus 1/0) periode ', p_periode)
                WHEN 8 THEN CONCAT('Nilai tidak valid di tpp_kinerja_nilai.nilai (harus 1 s/d 5) periode ', p_periode)
                WHEN 64 THEN CONCAT('Golongan ruang (tpp_gaji.kdpangkat) tidak dikenal periode ', p_periode)
                WHEN 128 THEN 'Tarif PPh TER (tpp_ref_ter) belum tersedia (lengkapi tarif dengan set-up database)'
                WHEN 1024 THEN CONCAT('Input bulanan (pengajuan_subdetail) periode ', p_periode, ' bernilai negatif')
                WHEN 2048 THEN CONCAT('Besaran TPP periode ', p_periode, ' belum tersedia (isi dulu tabel Besaran TPP)')
                WHEN 4096 THEN CONCAT('Besaran TPP Struktural periode ', p_periode,
                                      ' untuk unit yang dilaksanakan (Plt/Plh) belum tersedia')
                ELSE CONCAT('Besaran TPP Kepala Puskesmas periode ', p_periode, ' belum tersedia')
                END;
            CALL tpp_proses_tolak(v_n, v_what, v_names);
            SET v_i = v_i + 1;
        END WHILE;
    END IF;
END$$

-- What a processing or a generation says when it is stopped by something
-- other than a refusal (after its own rollback): a lock wait or a deadlock
-- on the submission or period, or (on a cluster) a conflicting commit of it
-- on another node, is another processing of it; KILL QUERY or the statement
-- time limit ended it before it was done. Any other fault keeps the server's
-- own error.
CREATE OR REPLACE PROCEDURE tpp_proses_gagal(p_errno INT)
BEGIN
    IF p_errno IN (1205, 1213) THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Pengajuan ini sedang diproses di tempat lain. Silakan coba lagi setelah proses tersebut selesai.';
    ELSEIF p_errno IN (1317, 1969, 3024) THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Proses dihentikan sebelum selesai; tidak ada data yang berubah. Silakan ulangi proses.';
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

-- The TER table in the session's memory (tmp_ter) for the range joins of a
-- processing: every bracket with its upper bound (the open last bracket up to
-- the largest BIGINT).
CREATE OR REPLACE PROCEDURE tpp_ter_siapkan()
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_ter;
    CREATE TEMPORARY TABLE tmp_ter (KEY USING BTREE (kategori, bruto_dari)) ENGINE=MEMORY
    SELECT kategori, bruto_dari, IFNULL(bruto_sampai, 9223372036854775807) AS bruto_sampai, tarif FROM tpp_ref_ter;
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

-- The end-of-tax-period value of the TER inputs as a flag (the accepted
-- texts are the rows of tpp_ref_akhir_periode): 1 yes, 0 no, NULL when the
-- text is not one of them.
CREATE OR REPLACE FUNCTION tpp_akhir_periode_flag(p_text VARCHAR(20)) RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v TINYINT DEFAULT NULL;
    SELECT flag INTO v FROM tpp_ref_akhir_periode WHERE teks = UPPER(TRIM(IFNULL(p_text, '')));
    RETURN v;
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

-- Start of a processing, inside the caller's transaction: holds the
-- submission row FOR UPDATE (a second processing of the same submission waits
-- here until the first commits) and checks the acting user (p_nip, from the
-- session of the public procedure that called): an active user of a level
-- that may process; a unit administrator only for an unlocked submission of
-- the own unit, inside the period's processing window, with the signing
-- officials stored.
CREATE OR REPLACE PROCEDURE tpp_proses_kunci(p_id BIGINT, p_nip VARCHAR(18), OUT p_periode CHAR(6), OUT p_induk INT,
                                              OUT p_level VARCHAR(30), OUT p_nama_opd VARCHAR(200))
BEGIN
    DECLARE v_lock TINYINT DEFAULT 0;
    DECLARE v_induk_user INT DEFAULT NULL;
    DECLARE v_n INT DEFAULT 0;
    SET p_periode = NULL, p_level = NULL;
    SELECT periode, induk_id, status_lock INTO p_periode, p_induk, v_lock FROM pengajuan WHERE id = p_id FOR UPDATE;
    IF p_periode IS NULL THEN
        CALL tpp_tolak('Pengajuan tidak ditemukan.');
    END IF;
    SELECT level_access, induk_id INTO p_level, v_induk_user FROM users WHERE nip = p_nip AND status_aktif = 1;
    IF p_level IS NULL OR p_level NOT IN ('super_admin', 'administrator', 'admin_skpd') THEN
        CALL tpp_tolak_akses('Akses ditolak: hak akses ini tidak dapat memproses pengajuan.');
    END IF;
    CALL tpp_cek_unit(p_level, v_induk_user, p_induk);
    IF tpp_level_unit(p_level) THEN
        IF v_lock = 1 THEN
            CALL tpp_tolak('Data pengajuan TPP masih dikunci!');
        END IF;
        SELECT COUNT(*) INTO v_n FROM tpp_parameter_periodik WHERE periode = p_periode
           AND NOW() NOT BETWEEN IFNULL(tanggal_buka, NOW()) AND IFNULL(tanggal_tutup, NOW());
        IF v_n > 0 THEN
            CALL tpp_tolak('Pengajuan diproses diluar pada tanggal yang ditetapkan!');
        END IF;
        SELECT COUNT(*) INTO v_n FROM pengajuan_pejabat WHERE pengajuan_id = p_id AND pa_nip <> '' AND bendahara_nip <> '';
        IF v_n = 0 THEN
            CALL tpp_tolak('Data pejabat penandatangan pengajuan TPP periode ini belum tersedia, silahkan lakukan update!');
        END IF;
    END IF;
    SELECT nama_opd INTO p_nama_opd FROM unit_induk WHERE id = p_induk;
END$$

-- Allowance basis of the employees in the session's table tmp_hasil for the
-- amount tables of period p_periode: the special amount, the coordinator
-- amount, the structural or the job amount; then the additional allowance
-- of acting officials (20 % of the acting post, or the higher post plus 20 %
-- of the lower) and of health-centre heads. Its text ("Plt Dinas X (20 %)",
-- "Kepala Puskesmas Y") goes to the session's table tmp_tambahan, made here
-- (a CREATE of a temporary table: no implicit commit), one row for each
-- employee who has one: a few rows, where a column of the wide working table
-- would be carried through every pass for every employee. Used by both
-- processings, which drop it with their other working tables.
CREATE OR REPLACE PROCEDURE tpp_hitung_besaran(p_periode CHAR(6))
BEGIN
    DECLARE k_plt DECIMAL(18,4) DEFAULT tpp_nilai('persen_plt');
    DECLARE v_korwil_ada INT DEFAULT 0;
    DROP TEMPORARY TABLE IF EXISTS tmp_tambahan;
    CREATE TEMPORARY TABLE tmp_tambahan (
        nip         CHAR(18)     NOT NULL PRIMARY KEY,
        keterangan  VARCHAR(300) NOT NULL
    ) ENGINE=MEMORY;
    SELECT COUNT(*) INTO v_korwil_ada FROM tpp_besaran_korwil WHERE periode = p_periode;

    -- Allowance basis: special amount, coordinator amount, structural or job amount.
    UPDATE tmp_hasil t
      LEFT JOIN tpp_besaran_khusus bkh ON bkh.periode = p_periode AND bkh.nip = t.nip
       SET t.sumber_besaran = CASE WHEN bkh.id IS NOT NULL THEN 'khusus'
                                   WHEN t.korwil = 'Ya' AND v_korwil_ada > 0 THEN 'korwil'
                                   ELSE t.jenis_jabatan END;
    UPDATE tmp_hasil t
      LEFT JOIN tpp_besaran_khusus bkh ON t.sumber_besaran = 'khusus' AND bkh.periode = p_periode AND bkh.nip = t.nip
      LEFT JOIN tpp_besaran_korwil bkw ON t.sumber_besaran = 'korwil' AND bkw.periode = p_periode
      LEFT JOIN tpp_besaran_struktural bs ON t.sumber_besaran = 'struktural' AND bs.periode = p_periode AND bs.unit_id = t.unit_id
      LEFT JOIN tpp_besaran_jfjp bj ON t.sumber_besaran IN ('fungsional', 'pelaksana') AND bj.periode = p_periode
            AND bj.unit_id = t.unit_id AND bj.jenis_jabatan_id = t.sumber_besaran
            AND bj.jenis_asn = LOWER(t.jenis_asn) AND bj.jabatan_kode = t.jabatan_kode
       SET t.tpp_basic = COALESCE(bkh.tpp_basic, bkw.tpp_basic, bs.tpp_basic, bj.tpp_basic, 0),
           t.tpp_bk = COALESCE(bkh.tpp_bk, bkw.tpp_bk, bs.tpp_bk, bj.tpp_bk, 0),
           t.tpp_pk = COALESCE(bkh.tpp_pk, bkw.tpp_pk, bs.tpp_pk, bj.tpp_pk, 0),
           t.tpp_kk = COALESCE(bkh.tpp_kk, bkw.tpp_kk, bs.tpp_kk, bj.tpp_kk, 0),
           t.tpp_kp = COALESCE(bkh.tpp_kp, bkw.tpp_kp, bs.tpp_kp, bj.tpp_kp, 0),
           t.tpp_bk_tambahan = COALESCE(bkh.tpp_bk_tambahan, IF(bkw.id IS NULL, NULL, 0), bs.tpp_bk_tambahan, bj.tpp_bk_tambahan, 0),
           t.tpp_pk_tambahan = COALESCE(bkh.tpp_pk_tambahan, IF(bkw.id IS NULL, NULL, 0), bs.tpp_pk_tambahan, bj.tpp_pk_tambahan, 0),
           t.tpp_kk_tambahan = COALESCE(bkh.tpp_kk_tambahan, IF(bkw.id IS NULL, NULL, 0), bs.tpp_kk_tambahan, bj.tpp_kk_tambahan, 0),
           t.tpp_kp_tambahan = COALESCE(bkh.tpp_kp_tambahan, IF(bkw.id IS NULL, NULL, 0), bs.tpp_kp_tambahan, bj.tpp_kp_tambahan, 0),
           -- no amount row for a position whose TPP would be paid: refused
           -- (tpp_proses_cek), not paid as 0
           t.cek_input = t.cek_input | IF(t.dikecualikan = 0 AND t.cuti_persen > 0
                                          AND COALESCE(bkh.id, bkw.id, bs.id, bj.id) IS NULL, 2048, 0);
    UPDATE tmp_hasil
       SET tpp_total = tpp_bk + tpp_pk + tpp_kk + tpp_kp + tpp_bk_tambahan + tpp_pk_tambahan + tpp_kk_tambahan + tpp_kp_tambahan;

    -- Acting officials: 20 % of the acting post (higher class), else the
    --    higher of the two plus 20 % of the lower.
    UPDATE tmp_hasil t
      JOIN tpp_plt pl ON pl.periode = p_periode AND pl.nip = t.nip
      JOIN tpp_besaran_struktural bp ON bp.periode = p_periode AND bp.unit_id = pl.unit_id
       SET t.tambahan_bk = ROUND(k_plt * IF(pl.kelas_lebih_tinggi = 1 OR bp.tpp_total <= t.tpp_total,
                                            bp.tpp_bk + bp.tpp_bk_tambahan, t.tpp_bk + t.tpp_bk_tambahan) / 100),
           t.tambahan_pk = ROUND(k_plt * IF(pl.kelas_lebih_tinggi = 1 OR bp.tpp_total <= t.tpp_total,
                                            bp.tpp_pk + bp.tpp_pk_tambahan, t.tpp_pk + t.tpp_pk_tambahan) / 100),
           t.tambahan_kk = ROUND(k_plt * IF(pl.kelas_lebih_tinggi = 1 OR bp.tpp_total <= t.tpp_total,
                                            bp.tpp_kk + bp.tpp_kk_tambahan, t.tpp_kk + t.tpp_kk_tambahan) / 100),
           t.tambahan_kp = ROUND(k_plt * IF(pl.kelas_lebih_tinggi = 1 OR bp.tpp_total <= t.tpp_total,
                                            bp.tpp_kp + bp.tpp_kp_tambahan, t.tpp_kp + t.tpp_kp_tambahan) / 100);
    INSERT INTO tmp_tambahan (nip, keterangan)
    SELECT t.nip, CONCAT(IFNULL(NULLIF(pl.jenis, ''), 'Plt'), ' ', IFNULL(pu.nama_unit, ''), ' (', tpp_persen_teks(k_plt), ' %)')
      FROM tmp_hasil t
      JOIN tpp_plt pl ON pl.periode = p_periode AND pl.nip = t.nip
      JOIN tpp_besaran_struktural bp ON bp.periode = p_periode AND bp.unit_id = pl.unit_id
      LEFT JOIN unit pu ON pu.id = pl.unit_id;
    UPDATE tmp_hasil t
      JOIN tpp_plt pl ON pl.periode = p_periode AND pl.nip = t.nip
      JOIN tpp_besaran_struktural bp ON bp.periode = p_periode AND bp.unit_id = pl.unit_id
       SET t.sumber_besaran = 'plt', t.tpp_basic = bp.tpp_basic,
           t.tpp_bk = bp.tpp_bk, t.tpp_pk = bp.tpp_pk, t.tpp_kk = bp.tpp_kk, t.tpp_kp = bp.tpp_kp,
           t.tpp_bk_tambahan = bp.tpp_bk_tambahan, t.tpp_pk_tambahan = bp.tpp_pk_tambahan,
           t.tpp_kk_tambahan = bp.tpp_kk_tambahan, t.tpp_kp_tambahan = bp.tpp_kp_tambahan, t.tpp_total = bp.tpp_total
     WHERE pl.kelas_lebih_tinggi = 0 AND bp.tpp_total > t.tpp_total;

    -- An acting post or a health-centre head whose amount row is missing
    -- would silently add nothing: refused as well.
    UPDATE tmp_hasil t
      JOIN tpp_plt pl ON pl.periode = p_periode AND pl.nip = t.nip
      LEFT JOIN tpp_besaran_struktural bp ON bp.periode = p_periode AND bp.unit_id = pl.unit_id
       SET t.cek_input = t.cek_input | 4096
     WHERE bp.id IS NULL AND t.dikecualikan = 0 AND t.cuti_persen > 0;
    UPDATE tmp_hasil t
      LEFT JOIN tpp_besaran_kapus bkp ON bkp.periode = p_periode
       SET t.cek_input = t.cek_input | 8192
     WHERE t.kapus_status = 'Ya' AND bkp.id IS NULL AND t.dikecualikan = 0 AND t.cuti_persen > 0;

    -- Health-centre heads: the period's amount as additional TPP.
    UPDATE tmp_hasil t
      JOIN tpp_besaran_kapus bkp ON bkp.periode = p_periode
       SET t.tambahan_bk = t.tambahan_bk + bkp.tpp_bk, t.tambahan_pk = t.tambahan_pk + bkp.tpp_pk,
           t.tambahan_kk = t.tambahan_kk + bkp.tpp_kk, t.tambahan_kp = t.tambahan_kp + bkp.tpp_kp
     WHERE t.kapus_status = 'Ya';
    INSERT INTO tmp_tambahan (nip, keterangan)
    SELECT t.nip, CONCAT('Kepala ', IFNULL(ku.nama_unit, '-'))
      FROM tmp_hasil t
      JOIN tpp_besaran_kapus bkp ON bkp.periode = p_periode
      LEFT JOIN unit ku ON ku.id = t.kapus_unit_id
     WHERE t.kapus_status = 'Ya'
        ON DUPLICATE KEY UPDATE keterangan = CONCAT(tmp_tambahan.keterangan, '; ', VALUES(keterangan));
END$$

DELIMITER ;
