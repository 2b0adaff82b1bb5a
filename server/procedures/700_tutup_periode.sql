-- The month of the whole city in one place ("Tutup Periode",
-- docs/period-close.md): the status board of a period, the city's monthly
-- totals over a year, the checks that span the units of a period, the stored
-- result of one submission for printing and the record of that print, the
-- income tax withheld per withholding unit for the tax office, and the
-- withholders' master data with its import.
--
-- The requirement check of each submission and the processing stay where
-- they are (pengajuan_detail_cek_requirement, tpp_process_reguler_ter,
-- tpp_process_1314_final): the client calls them one submission at a time.
--
-- Rights (declared at the end): the central administrators do everything;
-- the salary administrator ("admin_gaji") reads, prints and exports (and the
-- print is recorded), and changes no master data. A unit administrator
-- reaches none of it.

DELIMITER $$

-- A period code of a regular month (01..12), or a refusal.
CREATE OR REPLACE PROCEDURE tpp_cek_periode_reguler(p_periode VARCHAR(20))
BEGIN
    IF IFNULL(p_periode, '') NOT REGEXP '^[0-9]{4}(0[1-9]|1[0-2])$' THEN
        CALL tpp_tolak('Periode harus bulan reguler (yyyymm, bulan 01 s/d 12).');
    END IF;
END$$

-- A tax number as the tax office's files carry it: the digits of the text
-- (dots, dashes and blanks dropped); the older 15 digits get the leading 0
-- of the 16-digit form; anything else is '' (not a tax number).
CREATE OR REPLACE FUNCTION tpp_npwp16(p_text VARCHAR(100)) RETURNS VARCHAR(16)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v VARCHAR(100) DEFAULT REGEXP_REPLACE(IFNULL(p_text, ''), '[ .\\-]', '');
    IF v REGEXP '^[0-9]{16}$' THEN
        RETURN v;
    END IF;
    IF v REGEXP '^[0-9]{15}$' THEN
        RETURN CONCAT('0', v);
    END IF;
    RETURN '';
END$$

-- The rows of one period on the status board: every active parent unit (and
-- any other that has a submission in the period), its submission, how far
-- it went, and the sums of its stored result.
--   dibuat           'Generate' (bulk generation), 'Manual', '-' (none)
--   jumlah_penerima  active recipients of the period in the unit
--   jumlah_asn       employees in the submission
--   jumlah_diproses  rows of the stored result
--   tpp              TPP after deductions (tpp_dp_jumlah)
--   pph21            PPh 21 on the TPP (pph21_tpp; TPP-13/14: the final tax)
--   kurang_potong    the part of it the TPP could not bear (not withheld)
--   bpjs             the employees' 1 % BPJS on the TPP (bpjs_tpp_ppu)
--   dibayar          TPP paid (tpp_diterima, the bank list's amount):
--                    tpp - pph21 - bpjs + kurang_potong
--   status           'Tidak ada penerima', 'Belum ada pengajuan', 'Kosong',
--                    'Belum diproses', 'Diproses' (printed before the last
--                    processing or never), 'Dicetak'
CREATE OR REPLACE PROCEDURE tutup_papan(var_periode VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('tutup_papan', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    SELECT CAST(i.id AS CHAR) AS induk_id, i.kode, i.nama_opd,
           IFNULL(CAST(p.id AS CHAR), '') AS id_pengajuan,
           CASE WHEN p.id IS NULL THEN '-' WHEN p.digenerate = 1 THEN 'Generate' ELSE 'Manual' END AS dibuat,
           IFNULL(p.tanggal_pengajuan, '') AS tanggal_pengajuan,
           IFNULL(r.jumlah, 0) AS jumlah_penerima,
           IFNULL(d.jumlah, 0) AS jumlah_asn,
           IFNULL(h.jumlah, 0) AS jumlah_diproses,
           IFNULL(DATE_FORMAT(h.waktu, '%Y-%m-%d %H:%i:%s'), '') AS diproses_pada,
           IFNULL(h.nip_admin, '') AS diproses_oleh,
           IFNULL(TRIM(CONCAT(IF(a.gelar_depan = '', '', CONCAT(a.gelar_depan, ' ')), a.nama,
                              IF(a.gelar_belakang = '', '', CONCAT(', ', a.gelar_belakang)))), '') AS diproses_oleh_nama,
           IF(p.status_lock = 1, 'Ya', '-') AS dikunci,
           IFNULL(DATE_FORMAT(c.dicetak_pada, '%Y-%m-%d %H:%i:%s'), '') AS dicetak_pada,
           IFNULL(c.dicetak_oleh, '') AS dicetak_oleh,
           IFNULL(h.tpp, 0) AS tpp, IFNULL(h.pph21, 0) AS pph21, IFNULL(h.kurang_potong, 0) AS kurang_potong,
           IFNULL(h.bpjs, 0) AS bpjs, IFNULL(h.dibayar, 0) AS dibayar,
           CASE WHEN p.id IS NULL AND IFNULL(r.jumlah, 0) = 0 THEN 'Tidak ada penerima'
                WHEN p.id IS NULL THEN 'Belum ada pengajuan'
                WHEN IFNULL(d.jumlah, 0) = 0 THEN 'Kosong'
                WHEN h.jumlah IS NULL THEN 'Belum diproses'
                WHEN c.dicetak_pada IS NULL OR c.dicetak_pada < h.waktu THEN 'Diproses'
                ELSE 'Dicetak' END AS status
      FROM unit_induk i
      LEFT JOIN pengajuan p ON p.periode = var_periode AND p.induk_id = i.id
      LEFT JOIN (SELECT induk_id, COUNT(*) AS jumlah FROM tpp_penerima
                  WHERE periode = var_periode AND aktif = 1 GROUP BY induk_id) r ON r.induk_id = i.id
      LEFT JOIN (SELECT pengajuan_id, COUNT(*) AS jumlah FROM pengajuan_detail
                  WHERE periode = var_periode GROUP BY pengajuan_id) d ON d.pengajuan_id = p.id
      LEFT JOIN (SELECT id_pengajuan, COUNT(*) AS jumlah, MAX(tanggal_proses) AS waktu, MAX(nip_admin) AS nip_admin,
                        SUM(tpp) AS tpp, SUM(pph21) AS pph21, SUM(kurang_potong) AS kurang_potong, SUM(bpjs) AS bpjs,
                        SUM(dibayar) AS dibayar
                   FROM (SELECT id_pengajuan, tanggal_proses, nip_admin, tpp_dp_jumlah AS tpp, pph21_tpp AS pph21,
                                pph21_kurang_potong AS kurang_potong, bpjs_tpp_ppu AS bpjs, tpp_diterima AS dibayar
                           FROM tpp_hasil_reguler WHERE periode = var_periode
                         UNION ALL
                         SELECT id_pengajuan, tanggal_proses, nip_admin, tpp_dp_jumlah, pajak_nominal, 0, 0, tpp_diterima
                           FROM tpp_hasil_1314 WHERE periode = var_periode) x
                  GROUP BY id_pengajuan) h ON h.id_pengajuan = p.id
      LEFT JOIN asn a ON a.nip = h.nip_admin
      LEFT JOIN tpp_pengajuan_cetak c ON c.pengajuan_id = p.id
     WHERE i.aktif = 1 OR p.id IS NOT NULL
     ORDER BY i.kode, i.id;
END$$

-- The city's totals of every processed period of a year (01..12, TPP-13,
-- TPP-14), for the chart: TPP after deductions, the PPh 21 on it, and the
-- BPJS premium on TPP and service fee (the employees' 1 % and the
-- employer's 4 %; none on TPP-13/14).
CREATE OR REPLACE PROCEDURE tutup_tren(var_tahun VARCHAR(10))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_tahun VARCHAR(10) DEFAULT TRIM(IFNULL(var_tahun, ''));
    CALL tpp_akses('tutup_tren', v_nip, v_level, v_induk);
    IF v_tahun NOT REGEXP '^[0-9]{4}$' THEN
        CALL tpp_tolak('Tahun tidak valid: gunakan empat angka (misalnya 2025).');
    END IF;
    SELECT x.periode, CAST(SUBSTRING(x.periode, 5, 2) AS UNSIGNED) AS bulan, tpp_periode_nama(x.periode) AS nama_periode,
           SUM(x.tpp) AS tpp, SUM(x.pph21) AS pph21, SUM(x.bpjs) AS bpjs,
           COUNT(*) AS jumlah_asn, COUNT(DISTINCT x.id_pengajuan) AS jumlah_pengajuan
      FROM (SELECT periode, id_pengajuan, tpp_dp_jumlah AS tpp, pph21_tpp AS pph21,
                   bpjs_tpp_ppu_all + bpjs_tpp_apbd_all AS bpjs
              FROM tpp_hasil_reguler
             WHERE periode BETWEEN CONCAT(v_tahun, '01') AND CONCAT(v_tahun, '12')
            UNION ALL
            SELECT periode, id_pengajuan, tpp_dp_jumlah, pajak_nominal, 0
              FROM tpp_hasil_1314
             WHERE periode IN (CONCAT(v_tahun, '13'), CONCAT(v_tahun, '14'))) x
     GROUP BY x.periode
     ORDER BY x.periode;
END$$

-- The checks of a period that no single submission's requirement check can
-- make, one line per finding (the requirement check of every submission is
-- called beside it):
--   1. a unit with active recipients and no submission;
--   2. an active recipient in no submission of the period;
--   3. an employee in the submission of another unit than the one the
--      recipient row of the period names (claimed by the wrong unit);
--   4. (regular months) a unit with a submission and no withholder, and
--   5. (regular months) an employee of a submission without a valid tax
--      number (NPWP/NIK, 15 or 16 digits): both needed only for the tax
--      office's file, so they are warnings ('Peringatan'), not faults
--      ('Wajib').
-- layar names the screen where the finding is fixed.
CREATE OR REPLACE PROCEDURE tutup_cek_periode(var_periode VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_reguler TINYINT;
    CALL tpp_akses('tutup_cek_periode', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    SET v_reguler = SUBSTRING(var_periode, 5, 2) <= '12';
    SELECT CAST(x.induk_id AS CHAR) AS induk_id, x.nama_opd, x.id_pengajuan, x.nip, x.nama_lengkap, x.sifat,
           x.masalah, x.layar
      FROM (
        SELECT i.id AS induk_id, i.kode, i.nama_opd, '' AS id_pengajuan, '' AS nip, '' AS nama_lengkap,
               'Wajib' AS sifat,
               CONCAT('Belum ada pengajuan: ', r.jumlah, ' penerima TPP aktif belum diajukan') AS masalah,
               'Pengajuan TPP' AS layar, 1 AS urut
          FROM unit_induk i
          JOIN (SELECT induk_id, COUNT(*) AS jumlah FROM tpp_penerima
                 WHERE periode = var_periode AND aktif = 1 GROUP BY induk_id) r ON r.induk_id = i.id
         WHERE NOT EXISTS (SELECT 1 FROM pengajuan p WHERE p.periode = var_periode AND p.induk_id = i.id)
        UNION ALL
        SELECT i.id, i.kode, i.nama_opd, CAST(p.id AS CHAR), r.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang),
               'Wajib', 'Penerima TPP aktif belum masuk pengajuan mana pun', 'Pengajuan TPP', 2
          FROM tpp_penerima r
          JOIN unit_induk i ON i.id = r.induk_id
          JOIN pengajuan p ON p.periode = r.periode AND p.induk_id = r.induk_id
          JOIN asn a ON a.nip = r.nip
         WHERE r.periode = var_periode AND r.aktif = 1
           AND NOT EXISTS (SELECT 1 FROM pengajuan_detail d WHERE d.periode = r.periode AND d.nip = r.nip)
        UNION ALL
        SELECT i.id, i.kode, i.nama_opd, CAST(p.id AS CHAR), d.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang),
               'Wajib', CONCAT('Terdaftar sebagai penerima TPP di ', ri.nama_opd, ', tetapi ada di pengajuan unit ini'),
               'Pengajuan TPP', 3
          FROM pengajuan_detail d
          JOIN pengajuan p ON p.id = d.pengajuan_id
          JOIN unit_induk i ON i.id = p.induk_id
          JOIN tpp_penerima r ON r.periode = d.periode AND r.nip = d.nip
          JOIN unit_induk ri ON ri.id = r.induk_id
          JOIN asn a ON a.nip = d.nip
         WHERE d.periode = var_periode AND r.induk_id <> p.induk_id
        UNION ALL
        SELECT i.id, i.kode, i.nama_opd, CAST(p.id AS CHAR), '', '', 'Peringatan',
               'NPWP dan NITKU pemotong pajak unit ini belum diisi (dibutuhkan file PPh 21 untuk kantor pajak)',
               'Pemotong Pajak', 4
          FROM pengajuan p
          JOIN unit_induk i ON i.id = p.induk_id
          LEFT JOIN tpp_pemotong_pajak w ON w.induk_id = p.induk_id
         WHERE p.periode = var_periode AND v_reguler = 1 AND w.induk_id IS NULL
        UNION ALL
        SELECT i.id, i.kode, i.nama_opd, CAST(p.id AS CHAR), d.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang),
               'Peringatan',
               IF(TRIM(COALESCE(NULLIF(TRIM(r.npwp), ''), ad.npwp, '')) = '',
                  'NPWP/NIK ASN belum ada (dibutuhkan file PPh 21 untuk kantor pajak)',
                  CONCAT('NPWP/NIK ASN tidak valid: "', LEFT(COALESCE(NULLIF(TRIM(r.npwp), ''), ad.npwp), 30),
                         '" (harus 15 atau 16 angka)')),
               'Penerima TPP', 5
          FROM pengajuan_detail d
          JOIN pengajuan p ON p.id = d.pengajuan_id
          JOIN unit_induk i ON i.id = p.induk_id
          JOIN asn a ON a.nip = d.nip
          LEFT JOIN tpp_penerima r ON r.periode = d.periode AND r.nip = d.nip
          LEFT JOIN asn_detail ad ON ad.nip = d.nip
         WHERE d.periode = var_periode AND v_reguler = 1
           AND tpp_npwp16(COALESCE(NULLIF(TRIM(r.npwp), ''), ad.npwp, '')) = ''
      ) x
     ORDER BY x.kode, x.induk_id, x.urut, x.nama_lengkap, x.nip;
END$$

-- The stored result of one submission as its attachment prints it (dataset
-- frxReport for months 01..12, frx1314 for TPP-13/14), read without
-- computing anything.
CREATE OR REPLACE PROCEDURE tutup_hasil_tampil(var_id VARCHAR(30))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    CALL tpp_akses('tutup_hasil_tampil', v_nip, v_level, v_induk);
    SELECT periode INTO v_periode FROM pengajuan WHERE id = tpp_kunci(var_id);
    IF v_periode IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    IF SUBSTRING(v_periode, 5, 2) <= '12' THEN
        CALL tpp_hasil_reguler_tampil(var_id);
    ELSE
        CALL tpp_hasil_1314_tampil(var_id);
    END IF;
END$$

-- Records that the attachment of a processed submission was written (PDF or
-- printer) by the period close.
CREATE OR REPLACE PROCEDURE tutup_cetak_catat(var_id VARCHAR(30), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_reguler, v_1314 INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_akses('tutup_cetak_catat', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci(var_id);
    SELECT COUNT(*) INTO v_reguler FROM tpp_hasil_reguler WHERE id_pengajuan = v_id;
    SELECT COUNT(*) INTO v_1314 FROM tpp_hasil_1314 WHERE id_pengajuan = v_id;
    IF v_reguler = 0 AND v_1314 = 0 THEN
        CALL tpp_tolak('Pengajuan ini belum diproses: belum ada lampiran yang bisa dicetak.');
    END IF;
    START TRANSACTION;
    INSERT INTO tpp_pengajuan_cetak (pengajuan_id, dicetak_pada, dicetak_oleh)
    VALUES (v_id, NOW(), v_nip)
        ON DUPLICATE KEY UPDATE dicetak_pada = VALUES(dicetak_pada), dicetak_oleh = VALUES(dicetak_oleh),
                                jumlah = jumlah + 1;
    CALL tpp_log(v_nip, 'tutup_cetak_catat', CONCAT('pengajuan ', v_id), 'lampiran dicetak');
    COMMIT;
END$$

-- The PPh 21 of a regular period per withholding unit and employee, for the
-- tax office (the xlsx list and the monthly withholding slips, XML). One row
-- per employee of the stored results, by unit:
--   npwp_pemotong, nitku   the unit's withholder ('' when not entered)
--   npwp_asn               the employee's tax number in the 16-digit form,
--                          '' when missing or invalid (npwp_asn_tercatat:
--                          as recorded)
--   status_ptkp, kategori_ter, tarif_ter (percent)
--   bruto_gaji             the salary's gross for tax (gaji_bruto)
--   tpp                    TPP after deductions
--   bruto                  the month's gross under TER (gaji_bruto_tpp)
--   pph21_sebulan          the month's tax on that gross (TER; in the last
--                          month of the tax period the annual recompute)
--   pph21_gaji             its part on the salary alone (the payroll's)
--   pph21_tpp              its part on the TPP; pph21_tpp_dipotong what the
--                          TPP withheld of it (pph21_tpp - kurang_potong)
--   pph21_jasa_pelayanan   tax withheld from the service fee
--   akhir_periode          1 in the last month of the tax period (the annual
--                          slip, not a monthly one)
--   tanggal_potong         the processing date, within the period's month
CREATE OR REPLACE PROCEDURE tutup_pajak_daftar(var_periode VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_awal DATE;
    CALL tpp_akses('tutup_pajak_daftar', v_nip, v_level, v_induk);
    CALL tpp_cek_periode_reguler(var_periode);
    SET v_awal = STR_TO_DATE(CONCAT(var_periode, '01'), '%Y%m%d');
    SELECT CAST(h.induk_id AS CHAR) AS induk_id, i.kode AS kode_unit, h.nama_opd,
           IFNULL(tpp_npwp16(w.npwp), '') AS npwp_pemotong, IFNULL(w.nitku, '') AS nitku,
           h.nip, h.nama_lengkap, h.jenis_asn, h.nama_jabatan,
           tpp_npwp16(COALESCE(NULLIF(TRIM(r.npwp), ''), ad.npwp, '')) AS npwp_asn,
           IFNULL(COALESCE(NULLIF(TRIM(r.npwp), ''), ad.npwp), '') AS npwp_asn_tercatat,
           h.status_tunjangan AS status_ptkp, h.ter_level AS kategori_ter, h.ter_persen AS tarif_ter,
           h.gaji_bruto AS bruto_gaji, h.tpp_dp_jumlah AS tpp, h.gaji_bruto_tpp AS bruto,
           IF(h.akhir_periode = 1, h.pph21_sebulan, h.ter_nominal) AS pph21_sebulan,
           h.gaji_pajak AS pph21_gaji, h.pph21_tpp, h.pph21_kurang_potong AS kurang_potong,
           h.pph21_tpp - h.pph21_kurang_potong AS pph21_tpp_dipotong,
           h.pph_final_japel AS pph21_jasa_pelayanan, h.akhir_periode,
           DATE_FORMAT(LEAST(GREATEST(DATE(h.tanggal_proses), v_awal), LAST_DAY(v_awal)), '%Y-%m-%d') AS tanggal_potong,
           CAST(h.id_pengajuan AS CHAR) AS id_pengajuan
      FROM tpp_hasil_reguler h
      JOIN unit_induk i ON i.id = h.induk_id
      LEFT JOIN tpp_pemotong_pajak w ON w.induk_id = h.induk_id
      LEFT JOIN tpp_penerima r ON r.periode = h.periode AND r.nip = h.nip
      LEFT JOIN asn_detail ad ON ad.nip = h.nip
     WHERE h.periode = var_periode
     ORDER BY i.kode, h.induk_id, h.jenis_urut, h.urutan, h.nip;
END$$

-- ---------------------------------------------------------------------------
-- The withholders (master data).

-- Every active parent unit with its withholder ('' where none is entered).
CREATE OR REPLACE PROCEDURE pemotong_pajak_tampildata(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword_input(var_keyword, 1);
    CALL tpp_akses('pemotong_pajak_tampildata', v_nip, v_level, v_induk);
    SELECT CAST(i.id AS CHAR) AS id, i.kode, i.nama_opd, IFNULL(w.npwp, '') AS npwp, IFNULL(w.nitku, '') AS nitku,
           IFNULL(w.updated_by, '') AS updated_by, IFNULL(DATE_FORMAT(w.updated_at, '%Y-%m-%d %H:%i:%s'), '') AS updated_at
      FROM unit_induk i
      LEFT JOIN tpp_pemotong_pajak w ON w.induk_id = i.id
     WHERE (i.aktif = 1 OR w.induk_id IS NOT NULL)
       AND (v_kw = '' OR LOCATE(v_kw, i.nama_opd) > 0 OR LOCATE(v_kw, i.kode) > 0 OR LOCATE(v_kw, IFNULL(w.npwp, '')) > 0)
     ORDER BY i.kode, i.id;
END$$

-- The same in the layout of the import file (edit and import it back).
CREATE OR REPLACE PROCEDURE pemotong_pajak_ambildata_export()
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pemotong_pajak_ambildata_export', v_nip, v_level, v_induk);
    SELECT i.kode AS kode_unit_induk, i.nama_opd AS nama_unit_induk, IFNULL(w.npwp, '') AS npwp_pemotong,
           IFNULL(w.nitku, '') AS nitku
      FROM unit_induk i
      LEFT JOIN tpp_pemotong_pajak w ON w.induk_id = i.id
     WHERE i.aktif = 1 OR w.induk_id IS NOT NULL
     ORDER BY i.kode, i.id;
END$$

-- Why a withholder's numbers are refused ('' when they are right). The
-- place of business may be left empty: the head office's, the tax number in
-- the 16-digit form followed by 000000, is taken.
CREATE OR REPLACE FUNCTION tpp_pemotong_salah(p_npwp VARCHAR(1000), p_nitku VARCHAR(1000)) RETURNS VARCHAR(200)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_npwp VARCHAR(16) DEFAULT tpp_npwp16(LEFT(p_npwp, 100));
    DECLARE v_nitku VARCHAR(1000) DEFAULT REGEXP_REPLACE(IFNULL(p_nitku, ''), '[ .\\-]', '');
    IF v_npwp = '' THEN
        RETURN CONCAT('NPWP Pemotong "', LEFT(IFNULL(p_npwp, ''), 40), '" bukan NPWP 15 atau 16 angka.');
    END IF;
    IF v_nitku <> '' AND v_nitku NOT REGEXP '^[0-9]{22}$' THEN
        RETURN CONCAT('NITKU "', LEFT(IFNULL(p_nitku, ''), 40), '" bukan NITKU 22 angka.');
    END IF;
    IF v_nitku <> '' AND LEFT(v_nitku, 16) <> v_npwp THEN
        RETURN CONCAT('NITKU ', v_nitku, ' tidak diawali NPWP pemotong ', v_npwp, '.');
    END IF;
    RETURN '';
END$$

CREATE OR REPLACE FUNCTION tpp_pemotong_nitku(p_npwp VARCHAR(1000), p_nitku VARCHAR(1000)) RETURNS CHAR(22)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_nitku VARCHAR(1000) DEFAULT REGEXP_REPLACE(IFNULL(p_nitku, ''), '[ .\\-]', '');
    RETURN IF(v_nitku = '', CONCAT(tpp_npwp16(LEFT(p_npwp, 100)), '000000'), v_nitku);
END$$

-- Stores the withholder of one parent unit (adds or replaces).
CREATE OR REPLACE PROCEDURE pemotong_pajak_ubah(var_induk VARCHAR(20), var_npwp VARCHAR(100), var_nitku VARCHAR(100),
                                                var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_unit INT DEFAULT NULL;
    DECLARE v_salah VARCHAR(200);
    DECLARE v_lama TEXT DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_akses('pemotong_pajak_ubah', v_nip, v_level, v_induk);
    SELECT id INTO v_unit FROM unit_induk WHERE id = tpp_kunci(var_induk);
    IF v_unit IS NULL THEN
        CALL tpp_tolak('Unit induk tidak ditemukan.');
    END IF;
    SET v_salah = tpp_pemotong_salah(var_npwp, var_nitku);
    IF v_salah <> '' THEN
        CALL tpp_tolak(v_salah);
    END IF;
    START TRANSACTION;
    SELECT JSON_OBJECT('npwp', npwp, 'nitku', nitku) INTO v_lama FROM tpp_pemotong_pajak WHERE induk_id = v_unit FOR UPDATE;
    INSERT INTO tpp_pemotong_pajak (induk_id, npwp, nitku, updated_by, updated_at)
    VALUES (v_unit, tpp_npwp16(var_npwp), tpp_pemotong_nitku(var_npwp, var_nitku), v_nip, NOW())
        ON DUPLICATE KEY UPDATE npwp = VALUES(npwp), nitku = VALUES(nitku), updated_by = VALUES(updated_by),
                                updated_at = VALUES(updated_at);
    CALL tpp_log_nilai(v_nip, 'pemotong_pajak_ubah', CONCAT('unit_induk ', v_unit), '', v_lama,
                       JSON_OBJECT('npwp', tpp_npwp16(var_npwp), 'nitku', tpp_pemotong_nitku(var_npwp, var_nitku)));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE pemotong_pajak_hapus(var_induk VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_lama TEXT DEFAULT NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_akses('pemotong_pajak_hapus', v_nip, v_level, v_induk);
    START TRANSACTION;
    SELECT JSON_OBJECT('npwp', npwp, 'nitku', nitku) INTO v_lama
      FROM tpp_pemotong_pajak WHERE induk_id = tpp_kunci(var_induk) FOR UPDATE;
    IF v_lama IS NULL THEN
        CALL tpp_tolak('Data pemotong pajak unit ini tidak ada.');
    END IF;
    DELETE FROM tpp_pemotong_pajak WHERE induk_id = tpp_kunci(var_induk);
    CALL tpp_log_nilai(v_nip, 'pemotong_pajak_hapus', CONCAT('unit_induk ', tpp_kunci(var_induk)), '', v_lama, NULL);
    COMMIT;
END$$

-- Import (file: Kode Unit Induk, Nama Unit Induk, NPWP Pemotong, NITKU; the
-- name is not read): the withholders of the units in the file are replaced,
-- the other units keep theirs. A unit given twice, an unknown unit code or
-- a wrong number refuses the whole file, naming its row.
CREATE OR REPLACE PROCEDURE pemotong_pajak_import(var_data LONGTEXT, var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_nr INT DEFAULT NULL;
    DECLARE v_awal INT;
    DECLARE v_msg VARCHAR(500);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        DROP TEMPORARY TABLE IF EXISTS tmp_impor;
        RESIGNAL;
    END;
    CALL tpp_akses('pemotong_pajak_import', v_nip, v_level, v_induk);
    CALL tpp_impor_muat(var_data, NULL);
    SELECT t.nr, LEFT(t.c1, 40) INTO v_nr, v_msg
      FROM tmp_impor t LEFT JOIN unit_induk i ON i.kode = TRIM(t.c1)
     WHERE i.id IS NULL ORDER BY t.nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        CALL tpp_tolak(CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom Kode Unit Induk: kode unit induk "', LEFT(v_msg, 40),
                              '" tidak dikenal.'));
    END IF;
    SELECT nr, awal INTO v_nr, v_awal
      FROM (SELECT nr, MIN(nr) OVER (PARTITION BY TRIM(c1)) AS awal FROM tmp_impor) x
     WHERE nr > awal ORDER BY nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        CALL tpp_tolak(CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom Kode Unit Induk: unit ini sudah ada di baris ',
                              tpp_ribuan(v_awal), '.'));
    END IF;
    SELECT nr, tpp_pemotong_salah(LEFT(c3, 100), LEFT(c4, 100)) INTO v_nr, v_msg
      FROM tmp_impor WHERE tpp_pemotong_salah(LEFT(c3, 100), LEFT(c4, 100)) <> '' ORDER BY nr LIMIT 1;
    IF v_nr IS NOT NULL THEN
        CALL tpp_tolak(CONCAT('Baris ', tpp_ribuan(v_nr), ', kolom ',
                              IF(v_msg LIKE 'NPWP%', 'NPWP Pemotong', 'NITKU'), ': ', v_msg));
    END IF;
    START TRANSACTION;
    -- the table is one row per main unit: the log keeps all of it, before
    -- and after
    CALL tpp_impor_ringkas('tpp_pemotong_pajak', 'TRUE', 1, v_lama);
    INSERT INTO tpp_pemotong_pajak (induk_id, npwp, nitku, updated_by, updated_at)
    SELECT i.id, tpp_npwp16(LEFT(t.c3, 100)), tpp_pemotong_nitku(LEFT(t.c3, 100), LEFT(t.c4, 100)), v_nip, NOW()
      FROM tmp_impor t JOIN unit_induk i ON i.kode = TRIM(t.c1)
     ORDER BY t.nr
        ON DUPLICATE KEY UPDATE npwp = VALUES(npwp), nitku = VALUES(nitku), updated_by = VALUES(updated_by),
                                updated_at = VALUES(updated_at);
    CALL tpp_impor_selesai(v_nip, 'pemotong_pajak_import', 'tpp_pemotong_pajak', 'pemotong pajak', 'TRUE', v_lama);
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_impor;
END$$

DELIMITER ;

CALL tpp_hak('tutup_papan', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tutup_tren', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tutup_cek_periode', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tutup_hasil_tampil', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tutup_cetak_catat', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tutup_pajak_daftar', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('pemotong_pajak_tampildata', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('pemotong_pajak_ambildata_export', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('pemotong_pajak_ubah', 'administrator,super_admin');
CALL tpp_hak('pemotong_pajak_hapus', 'administrator,super_admin');
CALL tpp_hak('pemotong_pajak_import', 'administrator,super_admin');
