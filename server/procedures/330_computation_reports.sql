-- Reads of the computation's inputs and results: the requirement check
-- before processing, the monitoring of the processed discipline inputs and
-- the gross-TPP export (docs/computation.md).

DELIMITER $$

-- What a submission still lacks before it can be processed ("Cek
-- Persyaratan"), in the fields the submission screens read: the counts and
-- the first three names of the employees whose inputs the processing would
-- refuse. Regular periods: without a salary row or with a negative amount
-- in the month's or an unprocessed earlier month's salary row
-- (jumlah_gaji_kosong); without a TER row (in December not needed by an
-- employee who is no active recipient, there for the annual recompute only)
-- or whose TER category has no rates (jumlah_ter_kosong); without a PTKP row,
-- with invalid K/T values or a status missing from the PTKP reference
-- (jumlah_ptkp_kosong). Every period: employees whose TPP would be paid but
-- whose special amount (excepted classes), amount of the position, of the
-- acting post or of the health-centre head has no row (jml_kelas_khusus; the
-- amounts of TPP-13/14 are those of the month of the Tanggal Aktif ASN).
-- Names carry the reason after them when it is not a missing row.
-- pengajuan_buka '1' while the period's window (tanggal_buka ..
-- tanggal_tutup) is open or not set.
CREATE OR REPLACE PROCEDURE pengajuan_detail_cek_requirement(var_id VARCHAR(30))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    DECLARE v_periode CHAR(6);
    DECLARE v_lock TINYINT DEFAULT 0;
    DECLARE v_reguler TINYINT DEFAULT 0;
    DECLARE v_acuan CHAR(6);
    DECLARE k_sakit, k_lahir, k_besar, k_cltn DECIMAL(18,4);
    CALL tpp_akses('pengajuan_detail_cek_requirement', v_nip, v_level, v_induk);
    SELECT periode, status_lock INTO v_periode, v_lock FROM pengajuan WHERE id = v_id;
    IF v_periode IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 0);
    SET v_reguler = IFNULL(CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED) BETWEEN 1 AND 12, 0);
    -- Amounts of TPP-13/14 come from the month of the Tanggal Aktif ASN.
    SELECT IF(v_reguler = 1 OR MAX(tanggal_aktif) IS NULL, v_periode, DATE_FORMAT(MAX(tanggal_aktif), '%Y%m'))
      INTO v_acuan FROM tpp_parameter_periodik WHERE periode = v_periode;
    SET k_sakit = tpp_nilai('persen_cuti_sakit'), k_lahir = tpp_nilai('persen_cuti_melahirkan'),
        k_besar = tpp_nilai('persen_cuti_besar'), k_cltn = tpp_nilai('persen_cuti_cltn');

    SELECT
        b.jml_besaran_kosong AS jml_kelas_khusus,
        (SELECT COUNT(*) FROM tpp_parameter_periodik WHERE periode = v_periode) AS jml_parameter,
        (SELECT COUNT(*) FROM pengajuan_pejabat
          WHERE pengajuan_id = v_id AND pa_nip <> '' AND bendahara_nip <> '') AS jml_pejabat,
        IFNULL(v_lock, 0) AS status_lock,
        IF(v_reguler = 0, 0, x.jumlah_gaji_kosong) AS jumlah_gaji_kosong,
        IF(v_reguler = 0, '', IFNULL(x.nama_gaji_kosong, '')) AS nama_gaji_kosong,
        IF(v_reguler = 0, 0, x.jumlah_ter_kosong) AS jumlah_ter_kosong,
        IF(v_reguler = 0, '', IFNULL(x.nama_ter_kosong, '')) AS nama_ter_kosong,
        IF(v_reguler = 0, 0, x.jumlah_ptkp_kosong) AS jumlah_ptkp_kosong,
        IF(v_reguler = 0, '', IFNULL(x.nama_ptkp_kosong, '')) AS nama_ptkp_kosong,
        (SELECT IF(COUNT(*) = 0 OR NOW() BETWEEN IFNULL(MAX(tanggal_buka), NOW()) AND IFNULL(MAX(tanggal_tutup), NOW()), '1', '0')
           FROM tpp_parameter_periodik WHERE periode = v_periode) AS pengajuan_buka
      FROM (SELECT SUM(y.gaji <> '') AS jumlah_gaji_kosong,
                   GROUP_CONCAT(IF(y.gaji <> '', CONCAT(y.nama, IF(y.gaji = '-', '', y.gaji)), NULL) ORDER BY y.nama SEPARATOR ', ' LIMIT 3)
                       AS nama_gaji_kosong,
                   SUM(y.ter <> '') AS jumlah_ter_kosong,
                   GROUP_CONCAT(IF(y.ter <> '', CONCAT(y.nama, IF(y.ter = '-', '', y.ter)), NULL) ORDER BY y.nama SEPARATOR ', ' LIMIT 3)
                       AS nama_ter_kosong,
                   SUM(y.ptkp <> '') AS jumlah_ptkp_kosong,
                   GROUP_CONCAT(IF(y.ptkp <> '', CONCAT(y.nama, IF(y.ptkp = '-', '', y.ptkp)), NULL) ORDER BY y.nama SEPARATOR ', ' LIMIT 3)
                       AS nama_ptkp_kosong
              -- per employee: '' when the input is fine, else '-' (a missing
              -- row: the name alone) or the reason in brackets
              FROM (SELECT a.nama,
                           CASE WHEN g.id IS NULL THEN '-'
                                WHEN ng.negatif IS NOT NULL THEN CONCAT(' (gaji ', ng.negatif, ')')
                                ELSE '' END AS gaji,
                           CASE WHEN t.id IS NULL AND NOT (SUBSTRING(d.periode, 5, 2) = '12' AND (p.id IS NULL OR p.aktif = 0))
                                    THEN '-'
                                WHEN rp.kategori_ter IS NOT NULL
                                     AND NOT EXISTS (SELECT 1 FROM tpp_ref_ter rt WHERE rt.kategori = rp.kategori_ter)
                                    THEN CONCAT(' (tarif TER kategori ', rp.kategori_ter, ' belum tersedia)')
                                ELSE '' END AS ter,
                           CASE WHEN k.id IS NULL THEN '-'
                                WHEN k.k NOT IN (0, 1) OR k.t < 0 THEN ' (nilai K/T tidak valid)'
                                WHEN rp.k IS NULL THEN CONCAT(' (referensi PTKP ', IF(k.k = 1, 'K/', 'TK/'), LEAST(k.t, 3),
                                                              ' belum tersedia)')
                                ELSE '' END AS ptkp
                      FROM pengajuan_detail d
                      JOIN asn a ON a.nip = d.nip
                      LEFT JOIN tpp_gaji g ON g.periode = d.periode AND g.nip = d.nip
                      LEFT JOIN tpp_ter t ON t.periode = d.periode AND t.nip = d.nip
                      LEFT JOIN tpp_ptkp k ON k.tahun = LEFT(d.periode, 4) AND k.nip = d.nip
                      LEFT JOIN tpp_ref_ptkp rp ON rp.k = k.k AND rp.t = LEAST(k.t, 3)
                      LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip
                      -- the first negative salary row the processing would read: this
                      -- month's, or an earlier month's of the year never processed
                      LEFT JOIN (SELECT gn.nip, MIN(CONCAT(gn.periode, ' negatif: ', gn.nilai_negatif)) AS negatif
                                   FROM pengajuan_detail dn
                                   JOIN tpp_gaji gn ON gn.nip = dn.nip AND gn.periode BETWEEN CONCAT(LEFT(v_periode, 4), '01')
                                                                                         AND v_periode
                                   LEFT JOIN tpp_riwayat_pajak rn ON rn.nip = gn.nip AND rn.periode = gn.periode
                                  WHERE dn.pengajuan_id = v_id AND gn.nilai_negatif <> ''
                                    AND (gn.periode = v_periode OR rn.nip IS NULL)
                                  GROUP BY gn.nip) ng ON ng.nip = d.nip
                     WHERE d.pengajuan_id = v_id) y) x
      -- employees whose TPP would be paid but whose amount has no row (the
      -- processing refuses them): not excluded, an active recipient, not on
      -- leave at 0 %; a special class without its special amount
      CROSS JOIN (SELECT COUNT(DISTINCT d.nip) AS jml_besaran_kosong
                    FROM pengajuan_detail d
                    JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip AND p.aktif = 1
                    LEFT JOIN tpp_pengecualian_periodik px ON px.periode = d.periode AND px.nip = d.nip
                    LEFT JOIN tpp_cuti c ON v_reguler = 1 AND c.periode = d.periode AND c.nip = d.nip
                    LEFT JOIN tpp_besaran_khusus bkh ON bkh.periode = v_acuan AND bkh.nip = d.nip
                    LEFT JOIN tpp_korwil kw ON kw.periode = v_acuan AND kw.nip = d.nip
                    LEFT JOIN tpp_besaran_korwil bkw ON kw.id IS NOT NULL AND bkw.periode = v_acuan
                    LEFT JOIN tpp_besaran_struktural bs ON p.jenis_jabatan_id = 'struktural' AND bs.periode = v_acuan
                                                       AND bs.unit_id = p.unit_id
                    LEFT JOIN tpp_besaran_jfjp bj ON p.jenis_jabatan_id IN ('fungsional', 'pelaksana') AND bj.periode = v_acuan
                                                 AND bj.unit_id = p.unit_id AND bj.jenis_jabatan_id = p.jenis_jabatan_id
                                                 AND bj.jenis_asn = LOWER(p.jenis_asn) AND bj.jabatan_kode = p.jabatan_kode
                    LEFT JOIN tpp_plt pl ON pl.periode = v_acuan AND pl.nip = d.nip
                    LEFT JOIN tpp_besaran_struktural bp ON bp.periode = v_acuan AND bp.unit_id = pl.unit_id
                    LEFT JOIN tpp_kapus kp ON kp.periode = v_acuan AND kp.nip = d.nip
                    LEFT JOIN tpp_besaran_kapus bkp ON bkp.periode = v_acuan
                   WHERE d.pengajuan_id = v_id
                     AND ((p.kelas_khusus = 1 AND bkh.id IS NULL)
                          OR (px.id IS NULL
                              AND CASE c.jenis_cuti WHEN 'sakit' THEN k_sakit WHEN 'melahirkan' THEN k_lahir
                                       WHEN 'besar' THEN k_besar WHEN 'cltn' THEN k_cltn ELSE 100 END > 0
                              AND ((bkh.id IS NULL AND bkw.id IS NULL AND bs.id IS NULL AND bj.id IS NULL)
                                   OR (pl.id IS NOT NULL AND bp.id IS NULL)
                                   OR (kp.id IS NOT NULL AND bkp.id IS NULL))))) b;
END$$

-- The processed discipline inputs of a period (dataset frxMonitoringDK),
-- for one parent unit or (p_induk NULL) for all.
CREATE OR REPLACE PROCEDURE tpp_monitoring_dk_rows(p_periode VARCHAR(10), p_induk INT)
BEGIN
    SELECT h.periode, h.nama_opd, h.nip, h.nama_lengkap,
           h.in_tl1 AS tl1, h.in_tl2 AS tl2, h.in_tl3 AS tl3, h.in_tl4 AS tl4,
           h.in_psw1 AS psw1, h.in_psw2 AS psw2, h.in_psw3 AS psw3, h.in_psw4 AS psw4, h.in_tmk AS tmk,
           h.hukdis AS jenis_hukdis,
           DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
           DATE_FORMAT(h.tanggal_proses, '%d-%m-%Y %H:%i:%s') AS tanggal_proses_formatted
      FROM tpp_hasil_reguler h
     WHERE h.periode = TRIM(p_periode) AND (p_induk IS NULL OR h.induk_id = p_induk)
     ORDER BY h.nama_opd, h.induk_id, h.jenis_urut, h.urutan, h.nip;
END$$

CREATE OR REPLACE PROCEDURE monitoring_dk(var_periode VARCHAR(10), var_induk VARCHAR(30))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('monitoring_dk', v_nip, v_level, v_induk);
    CALL tpp_cek_unit(v_level, v_induk, tpp_kunci(var_induk));
    CALL tpp_monitoring_dk_rows(var_periode, IFNULL(tpp_kunci(var_induk), -1));
END$$

CREATE OR REPLACE PROCEDURE monitoring_dk_all(var_periode VARCHAR(10))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('monitoring_dk_all', v_nip, v_level, v_induk);
    CALL tpp_monitoring_dk_rows(var_periode, NULL);
END$$

-- Processed gross TPP of one kind of ASN for a period, one row per employee,
-- in the order a finance office books it: identity and unit, the four
-- components after deductions, the service fee, the employer's BPJS share,
-- the taxes, the employee's BPJS share, the amounts paid and the tax that
-- could not be withheld (kurang potong, docs/computation.md "Amount paid").
CREATE OR REPLACE PROCEDURE export_tpp_bruto(var_periode VARCHAR(10), var_jenis VARCHAR(10))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_jenis VARCHAR(10) DEFAULT UPPER(TRIM(IFNULL(var_jenis, '')));
    DECLARE v_periode VARCHAR(10) DEFAULT TRIM(IFNULL(var_periode, ''));
    CALL tpp_akses('export_tpp_bruto', v_nip, v_level, v_induk);
    IF v_jenis NOT IN ('PNS', 'PPPK') THEN
        CALL tpp_tolak('Jenis ASN harus PNS atau PPPK.');
    END IF;
    SELECT ROW_NUMBER() OVER (ORDER BY x.nama_opd, x.induk_id, x.urutan, x.nip) AS no,
           x.periode, x.nip, x.nama_lengkap, x.jenis_asn, x.golongan, x.nama_jabatan, x.kelas_jabatan, x.nama_opd,
           x.nama_unit, x.norek, x.tpp_bk, x.tpp_pk, x.tpp_kk, x.tpp_kp, x.tpp_bruto, x.japel, x.bpjs_apbd_4persen,
           x.pph21_tpp, x.pph_final_japel, x.bpjs_ppu_1persen, x.tpp_diterima, x.japel_diterima, x.total_diterima,
           x.pph21_kurang_potong,
           x.id_pengajuan, x.tanggal_proses
      FROM (
        SELECT h.periode, h.nip, h.nama_lengkap, h.jenis_asn, h.golru_formatted AS golongan, h.nama_jabatan,
               h.kelas_jabatan, h.nama_opd, h.nama_unit, h.norek,
               h.tpp_dp_bk AS tpp_bk, h.tpp_dp_pk AS tpp_pk, h.tpp_dp_kk AS tpp_kk, h.tpp_dp_kp AS tpp_kp,
               h.tpp_dp_jumlah AS tpp_bruto, h.japel, h.bpjs_tpp_apbd_all AS bpjs_apbd_4persen,
               h.pph21_tpp, h.pph_final_japel, h.bpjs_tpp_ppu_all AS bpjs_ppu_1persen,
               h.tpp_diterima, h.japel_diterima, h.tpp_diterima + h.japel_diterima AS total_diterima,
               h.pph21_kurang_potong, h.id_pengajuan, DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
               h.induk_id, h.urutan
          FROM tpp_hasil_reguler h
         WHERE h.periode = v_periode AND h.jenis_asn = v_jenis
        UNION ALL
        SELECT h.periode, h.nip, h.nama_lengkap, h.jenis_asn, h.golru_formatted, h.nama_jabatan,
               h.kelas_jabatan, h.nama_opd, '', h.norek,
               h.tpp_dp_bk, h.tpp_dp_pk, h.tpp_dp_kk, h.tpp_dp_kp,
               h.tpp_dp_jumlah, 0, 0, h.pajak_nominal, 0, 0,
               h.tpp_diterima, 0, h.tpp_diterima,
               0, h.id_pengajuan, DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s'),
               h.induk_id, h.urutan
          FROM tpp_hasil_1314 h
         WHERE h.periode = v_periode AND h.jenis_asn = v_jenis) x
     ORDER BY no;
END$$

-- The finance office's list of a period: every employee whose tax of the
-- month could not be withheld in full because it exceeded the month's TPP
-- (nothing negative is paid; the remainder is pph21_kurang_potong, to be
-- settled outside the TPP), by unit and name, with the submission it came
-- from.
CREATE OR REPLACE PROCEDURE tpp_kurang_potong_tampil(var_periode VARCHAR(10))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_periode VARCHAR(10) DEFAULT TRIM(IFNULL(var_periode, ''));
    CALL tpp_akses('tpp_kurang_potong_tampil', v_nip, v_level, v_induk);
    IF v_periode NOT REGEXP '^[0-9]{4}(0[1-9]|1[0-2])$' THEN
        CALL tpp_tolak('Periode harus bulan reguler (yyyymm, bulan 01 s/d 12).');
    END IF;
    SELECT ROW_NUMBER() OVER (ORDER BY h.nama_opd, h.induk_id, h.jenis_urut, h.urutan, h.nip) AS no,
           h.periode, h.nama_opd, h.nip, h.nama_lengkap, h.jenis_asn, h.nama_jabatan, h.norek,
           h.tpp_dp_jumlah, h.pph21_tpp, h.bpjs_tpp_ppu, h.tpp_diterima, h.pph21_kurang_potong,
           h.id_pengajuan, DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses
      FROM tpp_hasil_reguler h
     WHERE h.periode = v_periode AND h.pph21_kurang_potong > 0
     ORDER BY no;
END$$

DELIMITER ;

CALL tpp_hak('monitoring_dk', 'administrator,super_admin');
CALL tpp_hak('pengajuan_detail_cek_requirement', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('monitoring_dk_all', 'administrator,super_admin');
CALL tpp_hak('export_tpp_bruto', 'administrator,super_admin,admin_gaji');
CALL tpp_hak('tpp_kurang_potong_tampil', 'administrator,super_admin,admin_gaji');
