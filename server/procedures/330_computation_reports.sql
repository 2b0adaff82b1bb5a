-- Reads of the computation's inputs and results: the requirement check
-- before processing, the monitoring of the processed discipline inputs and
-- the gross-TPP export (docs/computation.md).

DELIMITER $$

-- What a submission still lacks before it can be processed. Counts and the
-- first three names of the employees without salary, TER or PTKP rows
-- (regular periods only); pengajuan_buka '1' while the period's window
-- (tanggal_buka .. tanggal_tutup) is open or not set.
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
    CALL tpp_akses('pengajuan_detail_cek_requirement', v_nip, v_level, v_induk);
    SELECT periode, status_lock INTO v_periode, v_lock FROM pengajuan WHERE id = v_id;
    IF v_periode IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 0);
    SET v_reguler = IFNULL(CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED) BETWEEN 1 AND 12, 0);
    -- Special amounts of TPP-13/14 come from the month of the Tanggal Aktif ASN.
    SELECT IF(v_reguler = 1 OR MAX(tanggal_aktif) IS NULL, v_periode, DATE_FORMAT(MAX(tanggal_aktif), '%Y%m'))
      INTO v_acuan FROM tpp_parameter_periodik WHERE periode = v_periode;

    SELECT
        (SELECT COUNT(*) FROM pengajuan_detail d
           JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip AND p.kelas_khusus = 1
           LEFT JOIN tpp_besaran_khusus k ON k.periode = v_acuan AND k.nip = d.nip
          WHERE d.pengajuan_id = v_id AND k.id IS NULL) AS jml_kelas_khusus,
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
      FROM (SELECT SUM(g.id IS NULL) AS jumlah_gaji_kosong,
                   GROUP_CONCAT(IF(g.id IS NULL, a.nama, NULL) ORDER BY a.nama SEPARATOR ', ' LIMIT 3) AS nama_gaji_kosong,
                   SUM(t.id IS NULL) AS jumlah_ter_kosong,
                   GROUP_CONCAT(IF(t.id IS NULL, a.nama, NULL) ORDER BY a.nama SEPARATOR ', ' LIMIT 3) AS nama_ter_kosong,
                   SUM(k.id IS NULL) AS jumlah_ptkp_kosong,
                   GROUP_CONCAT(IF(k.id IS NULL, a.nama, NULL) ORDER BY a.nama SEPARATOR ', ' LIMIT 3) AS nama_ptkp_kosong
              FROM pengajuan_detail d
              JOIN asn a ON a.nip = d.nip
              LEFT JOIN tpp_gaji g ON g.periode = d.periode AND g.nip = d.nip
              LEFT JOIN tpp_ter t ON t.periode = d.periode AND t.nip = d.nip
              LEFT JOIN tpp_ptkp k ON k.tahun = LEFT(d.periode, 4) AND k.nip = d.nip
             WHERE d.pengajuan_id = v_id) x;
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
-- the taxes, the employee's BPJS share and the amounts paid.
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
           x.id_pengajuan, x.tanggal_proses
      FROM (
        SELECT h.periode, h.nip, h.nama_lengkap, h.jenis_asn, h.golru_formatted AS golongan, h.nama_jabatan,
               h.kelas_jabatan, h.nama_opd, h.nama_unit, h.norek,
               h.tpp_dp_bk AS tpp_bk, h.tpp_dp_pk AS tpp_pk, h.tpp_dp_kk AS tpp_kk, h.tpp_dp_kp AS tpp_kp,
               h.tpp_dp_jumlah AS tpp_bruto, h.japel, h.bpjs_tpp_apbd_all AS bpjs_apbd_4persen,
               h.pph21_tpp, h.pph_final_japel, h.bpjs_tpp_ppu_all AS bpjs_ppu_1persen,
               h.tpp_diterima, h.japel_diterima, h.tpp_diterima + h.japel_diterima AS total_diterima,
               h.id_pengajuan, DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
               h.induk_id, h.urutan
          FROM tpp_hasil_reguler h
         WHERE h.periode = v_periode AND h.jenis_asn = v_jenis
        UNION ALL
        SELECT h.periode, h.nip, h.nama_lengkap, h.jenis_asn, h.golru_formatted, h.nama_jabatan,
               h.kelas_jabatan, h.nama_opd, '', h.norek,
               h.tpp_dp_bk, h.tpp_dp_pk, h.tpp_dp_kk, h.tpp_dp_kp,
               h.tpp_dp_jumlah, 0, 0, h.pajak_nominal, 0, 0,
               h.tpp_diterima, 0, h.tpp_diterima,
               h.id_pengajuan, DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s'),
               h.induk_id, h.urutan
          FROM tpp_hasil_1314 h
         WHERE h.periode = v_periode AND h.jenis_asn = v_jenis) x
     ORDER BY no;
END$$

DELIMITER ;

CALL tpp_hak('monitoring_dk', 'administrator,super_admin');
CALL tpp_hak('pengajuan_detail_cek_requirement', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('monitoring_dk_all', 'administrator,super_admin');
CALL tpp_hak('export_tpp_bruto', 'administrator,super_admin,admin_gaji');
