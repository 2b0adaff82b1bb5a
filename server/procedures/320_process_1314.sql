-- Processing of a TPP-13 or TPP-14 submission: one month's TPP (the amounts
-- before deductions of the month of the period's "Tanggal Aktif ASN"),
-- without productivity or discipline deduction, PPPK with less than a year
-- of service pro rata per full month, the final tax by rank group, no BPJS.
-- Formulas: docs/computation.md, section TPP-13 and TPP-14.

DELIMITER $$

-- The stored result of a TPP-13/14 submission as dataset frx1314 (92 fields).
CREATE OR REPLACE PROCEDURE tpp_hasil_1314_tampil(var_id VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    SELECT h.id, h.periode, h.id_pengajuan, h.nip, h.nip_formatted, h.nama_lengkap, h.nama_jabatan,
           h.nama_opd, h.jenis_asn, h.cpns, h.korwil, h.jf_belum_diangkat, h.kelas_jabatan, h.tpp_basic,
           h.tpp_bk, h.tpp_pk, h.tpp_kk, h.tpp_kp, h.tpp_bk_tambahan, h.tpp_pk_tambahan, h.tpp_kk_tambahan,
           h.tpp_kp_tambahan, h.tpp_total, h.japel, h.cuti_sakit, h.hukdis, h.norek, h.nilai_skp,
           h.kapus_status, h.kapus_unit_id, h.kapus_unit_nama, h.tambahan_keterangan, h.tambahan_bk,
           h.tambahan_pk, h.tambahan_kk, h.tambahan_kp, h.tambahan_jumlah, h.rasio_bkx, h.rasio_pkx,
           h.rasio_kkx, h.rasio_kpx, h.rasio_bk, h.rasio_pk, h.rasio_kk, h.rasio_kp, h.rasio_japel,
           h.tpp_dp1_bk, h.tpp_dp1_pk, h.tpp_dp1_kk, h.tpp_dp1_kp, h.tpp_dp1_jumlah, h.prosentase_tpp,
           h.tpp_dp_bk, h.tpp_dp_pk, h.tpp_dp_kk, h.tpp_dp_kp, h.tpp_dp_jumlah, h.golru_formatted,
           h.pajak_keterangan, h.pajak_nominal, h.tpp_diterima_bk, h.tpp_diterima_kk, h.tpp_diterima,
           h.pppk_kurang_dari_setahun_status, h.pppk_masa_kerja_keterangan, h.nip_admin, h.hak_akses,
           DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses, s.sm_bk_pns, s.sm_pk_pns,
           s.sm_kk_pns, s.sm_kp_pns, s.sm_total_pns, s.sm_bk_pppk, s.sm_pk_pppk, s.sm_kk_pppk, s.sm_kp_pppk,
           s.sm_total_pppk, s.sm_bk_asn, s.sm_pk_asn, s.sm_kk_asn, s.sm_kp_asn, s.sm_total_asn, IFNULL(s.pa_nip, '') AS pa_nip,
           IFNULL(s.pa_jabatan, '') AS pa_jabatan, IFNULL(s.pa_nama, '') AS pa_nama, IFNULL(s.pa_pangkat, '') AS pa_pangkat, IFNULL(s.bd_nip, '') AS bd_nip, IFNULL(s.bd_jabatan, '') AS bd_jabatan, IFNULL(s.bd_nama, '') AS bd_nama, IFNULL(s.bd_pangkat, '') AS bd_pangkat,
           DATE_FORMAT(h.tanggal_proses, '%d-%m-%Y %H:%i:%s') AS tanggal_proses_formatted
      FROM tpp_hasil_1314 h
      LEFT JOIN (SELECT * FROM v_hasil_ringkasan WHERE id_pengajuan = v_id LIMIT 1) s ON TRUE
     WHERE h.id_pengajuan = v_id
     ORDER BY h.jenis_urut, h.urutan, h.nip;
END$$

-- Step 5 of the processing, every write of it in one statement (the caller
-- runs SELECT tpp_hasil_1314_simpan(...) INTO v): the submission's result is
-- replaced and the processing logged; whatever interrupts the statement takes
-- all of it back. Returns the number of results.
CREATE OR REPLACE FUNCTION tpp_hasil_1314_simpan(p_id BIGINT, p_periode CHAR(6), p_nip VARCHAR(18)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE v_n INT DEFAULT 0;
    DELETE FROM tpp_hasil_1314 WHERE id_pengajuan = p_id;
    INSERT INTO tpp_hasil_1314 SELECT * FROM tmp_1314;
    SET v_n = ROW_COUNT();
    CALL tpp_log(p_nip, 'ProsesTPP1314', CAST(p_id AS CHAR), CONCAT('Periode ', p_periode, ', ', v_n, ' ASN'));
    RETURN v_n;
END$$

-- Computes and stores the result of a submission (no result set).
CREATE OR REPLACE PROCEDURE tpp_proses_1314(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    DECLARE v_nip VARCHAR(18) DEFAULT LEFT(TRIM(IFNULL(var_nip, '')), 18);
    DECLARE v_err VARCHAR(1000);
    DECLARE v_errno INT DEFAULT 0;
    DECLARE v_periode CHAR(6);
    DECLARE v_acuan CHAR(6);
    DECLARE v_aktif DATE;
    DECLARE v_induk INT;
    DECLARE v_level VARCHAR(30);
    DECLARE v_bulan INT;
    DECLARE v_now DATETIME DEFAULT NOW();
    DECLARE v_nama_opd VARCHAR(200);
    DECLARE v_par INT DEFAULT 0;
    DECLARE v_n INT DEFAULT 0;
    DECLARE v_names VARCHAR(2000);
    DECLARE k_80 DECIMAL(18,4);
    DECLARE v_heap BIGINT DEFAULT @@SESSION.max_heap_table_size;

    -- Whatever stops the processing, the working tables go first, then
    -- everything the transaction holds (nothing is stored before the single
    -- statement of step 5).
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        GET DIAGNOSTICS CONDITION 1 v_errno = MYSQL_ERRNO;
        DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_1314, tmp_tambahan;
        ROLLBACK;
        SET SESSION max_heap_table_size = v_heap;
        CALL tpp_proses_gagal(v_errno);
        RESIGNAL;
    END;

    -- The working tables, session-local and in memory, made anew before the
    -- transaction begins (DDL on a temporary table commits implicitly).
    DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_1314, tmp_tambahan;
    SET SESSION max_heap_table_size = GREATEST(v_heap, 1024 * 1024 * 1024);
    CREATE TEMPORARY TABLE tmp_hasil LIKE tpp_hasil_reguler;
    ALTER TABLE tmp_hasil ENGINE = MEMORY;
    CREATE TEMPORARY TABLE tmp_1314 LIKE tpp_hasil_1314;
    ALTER TABLE tmp_1314 ENGINE = MEMORY;

    START TRANSACTION;
    -- Holds the submission FOR UPDATE: concurrent processings are serialised.
    CALL tpp_proses_kunci(v_id, v_nip, v_periode, v_induk, v_level, v_nama_opd);
    SET v_bulan = CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED);
    IF v_bulan NOT IN (13, 14) THEN
        CALL tpp_tolak('Pengajuan ini bukan periode TPP-13/14; gunakan proses TPP reguler.');
    END IF;
    SELECT COUNT(*), MAX(tanggal_aktif) INTO v_par, v_aktif FROM tpp_parameter_periodik WHERE periode = v_periode;
    IF v_par = 0 THEN
        SET v_err = CONCAT('Data parameter proses TPP periode ', v_periode, ' belum tersedia. Proses dibatalkan.');
        CALL tpp_tolak(v_err);
    END IF;
    IF v_aktif IS NULL THEN
        SET v_err = CONCAT('Tanggal Aktif ASN pada parameter periode ', v_periode, ' belum diisi. Proses dibatalkan.');
        CALL tpp_tolak(v_err);
    END IF;
    SET v_acuan = DATE_FORMAT(v_aktif, '%Y%m');
    SET k_80 = tpp_nilai('persen_cpns_pppk_jf');

    -- 1. The employees with the statuses of the reference month (the month of
    --    the Tanggal Aktif ASN); the exclusion list of the 13/14 period itself;
    --    no TPP-13/14 for an employee not active on the Tanggal Aktif ASN
    --    (service ended before it, or started after it).
    INSERT INTO tmp_hasil (
        id, periode, id_pengajuan, nip, nip_formatted, nama_lengkap, nama_jabatan, nama_opd, jenis_asn,
        kelas_jabatan, golru_formatted, norek, kdpangkat, golongan,
        cpns, jf_belum_diangkat, korwil, kapus_status, kapus_unit_id, kapus_unit_nama,
        dikecualikan, alasan_pengecualian, plt_unit_id, plt_kelas_lebih_tinggi, status_persen,
        tahun, bulan, induk_id, unit_id, nama_unit, jenis_jabatan, jabatan_kode, jenis_urut, urutan,
        nip_admin, hak_akses, tanggal_proses)
    SELECT STRAIGHT_JOIN d.id, v_periode, v_id, d.nip,
           IF(CHAR_LENGTH(d.nip) = 18, CONCAT(SUBSTRING(d.nip, 1, 8), ' ', SUBSTRING(d.nip, 9, 6), ' ',
                                              SUBSTRING(d.nip, 15, 1), ' ', SUBSTRING(d.nip, 16, 3)), d.nip),
           TRIM(CONCAT(IF(IFNULL(a.gelar_depan, '') = '', '', CONCAT(a.gelar_depan, ' ')), IFNULL(a.nama, ''),
                       IF(IFNULL(a.gelar_belakang, '') = '', '', CONCAT(', ', a.gelar_belakang)))),
           IFNULL(p.nama_jabatan, ''), IFNULL(v_nama_opd, ''), COALESCE(p.jenis_asn, a.jenis_asn),
           IFNULL(CAST(p.kelas_jabatan AS CHAR), ''), IFNULL(rg.golru_formatted, ''), IFNULL(p.norek, ''),
           IFNULL(rg.kdpangkat, ''), IFNULL(rg.golongan, ''),
           IF(c80.id IS NULL, '-', 'Ya'), IF(j80.id IS NULL, '-', 'Ya'), IF(kw.id IS NULL, '-', 'Ya'),
           IF(kp.id IS NULL, '-', 'Ya'), kp.unit_id, IFNULL(ku.nama_unit, '-'),
           IF(px.id IS NOT NULL OR IFNULL(p.aktif, 1) = 0 OR ad.tmt_berhenti < v_aktif
              OR COALESCE(p.tmt_kerja, IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', ad.tmt_pppk, ad.tmt_cpns)) > v_aktif, 1, 0),
           CASE WHEN px.id IS NOT NULL THEN px.alasan
                WHEN IFNULL(p.aktif, 1) = 0 THEN 'Penerima tidak aktif'
                WHEN ad.tmt_berhenti < v_aktif OR COALESCE(p.tmt_kerja, IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK',
                     ad.tmt_pppk, ad.tmt_cpns)) > v_aktif THEN 'Tidak aktif pada Tanggal Aktif ASN'
                ELSE '' END,
           pl.unit_id, IFNULL(pl.kelas_lebih_tinggi, 0),
           IF(c80.id IS NOT NULL OR j80.id IS NOT NULL, k_80, 100),
           LEFT(v_periode, 4), v_bulan, v_induk, p.unit_id, IFNULL(u.nama_unit, ''), IFNULL(p.jenis_jabatan_id, ''),
           IFNULL(p.jabatan_kode, ''), IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 2, 1),
           ROW_NUMBER() OVER (PARTITION BY COALESCE(p.jenis_asn, a.jenis_asn) ORDER BY a.nama, d.nip),
           v_nip, IFNULL(v_level, ''), v_now
      FROM pengajuan_detail d
      JOIN asn a ON a.nip = d.nip
      LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip
      LEFT JOIN asn_detail ad ON ad.nip = d.nip
      LEFT JOIN unit u ON u.id = p.unit_id
      LEFT JOIN tpp_gaji g ON g.periode = v_acuan AND g.nip = d.nip
      LEFT JOIN tpp_ref_golongan rg ON rg.kdpangkat = COALESCE(NULLIF(g.kdpangkat, ''), NULLIF(p.golru, ''))
      LEFT JOIN tpp_cpnspppk80 c80 ON c80.periode = v_acuan AND c80.nip = d.nip
      LEFT JOIN tpp_jf80 j80 ON j80.periode = v_acuan AND j80.nip = d.nip
      LEFT JOIN tpp_korwil kw ON kw.periode = v_acuan AND kw.nip = d.nip
      LEFT JOIN tpp_plt pl ON pl.periode = v_acuan AND pl.nip = d.nip
      LEFT JOIN tpp_kapus kp ON kp.periode = v_acuan AND kp.nip = d.nip
      LEFT JOIN unit ku ON ku.id = kp.unit_id
      LEFT JOIN tpp_pengecualian_periodik px ON px.periode = v_periode AND px.nip = d.nip
     WHERE d.pengajuan_id = v_id;

    SELECT COUNT(*) INTO v_n FROM tmp_hasil;
    IF v_n = 0 THEN
        CALL tpp_tolak('Pengajuan tidak memiliki data ASN. Proses dibatalkan.');
    END IF;
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ')') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names FROM tmp_hasil t WHERE t.golongan = '';
    CALL tpp_proses_tolak(v_n, CONCAT('Golongan ruang (gaji periode ', v_acuan, ' atau data penerima) tidak dikenal'), v_names);

    -- 2. Amounts of the reference month; an amount that would be paid but
    --    has no row refuses.
    CALL tpp_hitung_besaran(v_acuan);
    CALL tpp_proses_cek(v_acuan);

    INSERT INTO tmp_1314 (id, periode, id_pengajuan, nip, nip_formatted, nama_lengkap, nama_jabatan, nama_opd, jenis_asn,
        cpns, korwil, jf_belum_diangkat, kelas_jabatan, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp,
        tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, japel,
        cuti_sakit, hukdis, norek, nilai_skp, kapus_status, kapus_unit_id, kapus_unit_nama,
        tambahan_keterangan, tambahan_bk, tambahan_pk, tambahan_kk, tambahan_kp, tambahan_jumlah,
        rasio_bkx, rasio_pkx, rasio_kkx, rasio_kpx, rasio_bk, rasio_pk, rasio_kk, rasio_kp,
        rasio_japel, tpp_dp1_bk, tpp_dp1_pk, tpp_dp1_kk, tpp_dp1_kp, tpp_dp1_jumlah, prosentase_tpp,
        tpp_dp_bk, tpp_dp_pk, tpp_dp_kk, tpp_dp_kp, tpp_dp_jumlah, golru_formatted, pajak_keterangan,
        tpp_diterima_bk, tpp_diterima_kk, tpp_diterima, nip_admin, hak_akses, tanggal_proses,
        tpp_diterima_pk, tpp_diterima_kp, urutan, jenis_urut, tahun, bulan, induk_id, unit_id,
        jenis_jabatan, jabatan_kode, kdpangkat, golongan, sumber_besaran, status_persen, dikecualikan,
        alasan_pengecualian, plt_unit_id, plt_kelas_lebih_tinggi, periode_acuan, tanggal_aktif, tmt)
    SELECT t.id, t.periode, t.id_pengajuan, t.nip, t.nip_formatted, t.nama_lengkap, t.nama_jabatan,
        t.nama_opd, t.jenis_asn, t.cpns, t.korwil, t.jf_belum_diangkat, t.kelas_jabatan, t.tpp_basic,
        t.tpp_bk, t.tpp_pk, t.tpp_kk, t.tpp_kp, t.tpp_bk_tambahan, t.tpp_pk_tambahan,
        t.tpp_kk_tambahan, t.tpp_kp_tambahan, t.tpp_total, t.japel, t.cuti_sakit, t.hukdis, t.norek,
        t.nilai_skp, t.kapus_status, t.kapus_unit_id, t.kapus_unit_nama, IFNULL(k.keterangan, '-'),
        t.tambahan_bk, t.tambahan_pk, t.tambahan_kk, t.tambahan_kp, t.tambahan_jumlah, t.rasio_bkx,
        t.rasio_pkx, t.rasio_kkx, t.rasio_kpx, t.rasio_bk, t.rasio_pk, t.rasio_kk, t.rasio_kp,
        t.rasio_japel, t.tpp_dp1_bk, t.tpp_dp1_pk, t.tpp_dp1_kk, t.tpp_dp1_kp, t.tpp_dp1_jumlah,
        t.prosentase_tpp, t.tpp_dp_bk, t.tpp_dp_pk, t.tpp_dp_kk, t.tpp_dp_kp, t.tpp_dp_jumlah,
        t.golru_formatted, t.pajak_keterangan, t.tpp_diterima_bk, t.tpp_diterima_kk, t.tpp_diterima,
        t.nip_admin, t.hak_akses, t.tanggal_proses, t.tpp_diterima_pk, t.tpp_diterima_kp, t.urutan,
        t.jenis_urut, t.tahun, t.bulan, t.induk_id, t.unit_id, t.jenis_jabatan, t.jabatan_kode,
        t.kdpangkat, t.golongan, t.sumber_besaran, t.status_persen, t.dikecualikan,
        t.alasan_pengecualian, t.plt_unit_id, t.plt_kelas_lebih_tinggi, v_acuan, v_aktif,
           IF(t.jenis_asn = 'PPPK', COALESCE(p.tmt_kerja, ad.tmt_pppk), NULL)
      FROM tmp_hasil t
      LEFT JOIN tmp_tambahan k ON k.nip = t.nip
      LEFT JOIN tpp_penerima p ON p.periode = v_periode AND p.nip = t.nip
      LEFT JOIN asn_detail ad ON ad.nip = t.nip;

    -- 3. Service of PPPK, ratios, amounts (no deduction: prosentase 100 %).
    --    (Single-table UPDATEs evaluate their assignments left to right.)
    UPDATE tmp_1314
       SET masa_kerja_bulan = IF(tmt IS NULL, NULL, GREATEST(0, TIMESTAMPDIFF(MONTH, tmt, tanggal_aktif))),
           pppk_kurang_dari_setahun_status = IF(masa_kerja_bulan < 12, 'Ya', '-'),
           pppk_masa_kerja_keterangan = IF(masa_kerja_bulan IS NULL, '-',
                                          IF(masa_kerja_bulan < 12, CONCAT(masa_kerja_bulan, ' bulan'),
                                             CONCAT(FLOOR(masa_kerja_bulan / 12), ' tahun ', MOD(masa_kerja_bulan, 12), ' bulan'))),
           masa_kerja_persen = IF(masa_kerja_bulan < 12, masa_kerja_bulan * 100 / 12, 100),
           tambahan_jumlah = tambahan_bk + tambahan_pk + tambahan_kk + tambahan_kp,
           rasio_bkx = status_persen, rasio_pkx = status_persen, rasio_kkx = status_persen, rasio_kpx = status_persen,
           rasio_bk = IF(dikecualikan = 1, 0, status_persen * IF(masa_kerja_bulan < 12, masa_kerja_bulan / 12, 1)),
           rasio_pk = rasio_bk, rasio_kk = rasio_bk, rasio_kp = rasio_bk, rasio_japel = 0;
    -- The amounts use the exact fraction of months, not the rounded ratio.
    UPDATE tmp_1314
       SET tpp_dp1_jumlah = IF(dikecualikan = 1, 0,
                               ROUND((tpp_bk + tpp_bk_tambahan + tambahan_bk + tpp_pk + tpp_pk_tambahan + tambahan_pk
                                      + tpp_kk + tpp_kk_tambahan + tambahan_kk + tpp_kp + tpp_kp_tambahan + tambahan_kp)
                                     * status_persen / 100 * IF(masa_kerja_bulan < 12, masa_kerja_bulan, 12) / 12)),
           tpp_dp1_pk = IF(dikecualikan = 1, 0, ROUND((tpp_pk + tpp_pk_tambahan + tambahan_pk)
                                     * status_persen / 100 * IF(masa_kerja_bulan < 12, masa_kerja_bulan, 12) / 12)),
           tpp_dp1_kk = IF(dikecualikan = 1, 0, ROUND((tpp_kk + tpp_kk_tambahan + tambahan_kk)
                                     * status_persen / 100 * IF(masa_kerja_bulan < 12, masa_kerja_bulan, 12) / 12)),
           tpp_dp1_kp = IF(dikecualikan = 1, 0, ROUND((tpp_kp + tpp_kp_tambahan + tambahan_kp)
                                     * status_persen / 100 * IF(masa_kerja_bulan < 12, masa_kerja_bulan, 12) / 12)),
           tpp_dp1_bk = tpp_dp1_jumlah - tpp_dp1_pk - tpp_dp1_kk - tpp_dp1_kp,
           prosentase_tpp = 100,
           tpp_dp_bk = tpp_dp1_bk, tpp_dp_pk = tpp_dp1_pk, tpp_dp_kk = tpp_dp1_kk, tpp_dp_kp = tpp_dp1_kp,
           tpp_dp_jumlah = tpp_dp1_jumlah;

    -- 4. Final tax by rank group, split by shares (remainder to BK); no BPJS.
    UPDATE tmp_1314 t
      JOIN tpp_ref_pph_final f ON f.golongan = t.golongan
       SET t.pajak_persen = f.tarif,
           t.pajak_keterangan = CONCAT('PPh Final ', tpp_persen_teks(f.tarif), ' %'),
           t.pajak_nominal = FLOOR(t.tpp_dp_jumlah * f.tarif / 100);
    UPDATE tmp_1314
       SET pajak_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(pajak_nominal * tpp_dp_pk / tpp_dp_jumlah)),
           pajak_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(pajak_nominal * tpp_dp_kk / tpp_dp_jumlah)),
           pajak_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(pajak_nominal * tpp_dp_kp / tpp_dp_jumlah)),
           pajak_bk = pajak_nominal - pajak_pk - pajak_kk - pajak_kp,
           tpp_diterima_bk = tpp_dp_bk - pajak_bk, tpp_diterima_pk = tpp_dp_pk - pajak_pk,
           tpp_diterima_kk = tpp_dp_kk - pajak_kk, tpp_diterima_kp = tpp_dp_kp - pajak_kp,
           tpp_diterima = tpp_dp_jumlah - pajak_nominal;

    -- 5. Store, in one statement (tpp_hasil_1314_simpan), and commit.
    SELECT tpp_hasil_1314_simpan(v_id, v_periode, v_nip) INTO v_n;
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_1314, tmp_tambahan;
    SET SESSION max_heap_table_size = v_heap;
END$$

-- The processing call of the submission screen: computes, stores and
-- returns the stored rows.
CREATE OR REPLACE PROCEDURE tpp_process_1314_final(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('tpp_process_1314_final', v_nip, v_level, v_induk);
    CALL tpp_proses_1314(var_id, v_nip);
    CALL tpp_hasil_1314_tampil(var_id);
END$$

DELIMITER ;

CALL tpp_hak('tpp_process_1314_final', 'administrator,super_admin,admin_skpd');
