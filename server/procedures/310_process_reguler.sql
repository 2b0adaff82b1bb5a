-- Processing of a regular submission (periods 01-12): TPP, PPh 21 by the TER
-- method with the end-of-period recompute, BPJS on the TPP, the amount paid.
-- Every formula is documented field by field in docs/computation.md.
--
-- tpp_process_reguler_ter(var_id, var_nip): computes the whole submission
-- set-based in one temporary table, checks the inputs, replaces the stored
-- result (tpp_hasil_reguler) and the month's tax history (tpp_riwayat_pajak)
-- inside one transaction that holds the submission row FOR UPDATE, and
-- returns the stored rows (tpp_hasil_reguler_tampil).

DELIMITER $$

-- The stored result of a regular submission as dataset frxReport (250
-- fields), PNS first, then PPPK, by name and NIP.
CREATE OR REPLACE PROCEDURE tpp_hasil_reguler_tampil(var_id VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    SELECT h.id, h.periode, h.id_pengajuan, h.nip, h.nip_formatted, h.nama_lengkap, h.nama_jabatan,
           h.nama_opd, h.jenis_asn, h.kelas_jabatan, h.golru_formatted, h.norek, h.cpns, h.korwil,
           h.jf_belum_diangkat, h.kapus_status, h.kapus_unit_id, h.kapus_unit_nama, h.hukdis, h.cuti_sakit,
           h.nilai_skp, h.tpp_basic, h.tpp_bk, h.tpp_pk, h.tpp_kk, h.tpp_kp, h.tpp_bk_tambahan,
           h.tpp_pk_tambahan, h.tpp_kk_tambahan, h.tpp_kp_tambahan, h.tpp_total, h.japel,
           h.tambahan_keterangan, h.tambahan_bk, h.tambahan_pk, h.tambahan_kk, h.tambahan_kp,
           h.tambahan_jumlah, h.rasio_bkx, h.rasio_pkx, h.rasio_kkx, h.rasio_kpx, h.rasio_bk, h.rasio_pk,
           h.rasio_kk, h.rasio_kp, h.rasio_japel, h.tpp_dp1_bk, h.tpp_dp1_pk, h.tpp_dp1_kk, h.tpp_dp1_kp,
           h.tpp_dp1_jumlah, h.prk_awal, h.nrb, h.potongan_nrb, h.potongan_skp, h.potongan_atasan, h.prk,
           h.dk_awal, h.potongan_hukdis, h.potongan_tl1, h.potongan_tl2, h.potongan_tl3, h.potongan_tl4,
           h.potongan_psw1, h.potongan_psw2, h.potongan_psw3, h.potongan_psw4, h.potongan_tmk, h.dk,
           h.prosentase_tpp, h.tpp_dp_bk, h.tpp_dp_pk, h.tpp_dp_kk, h.tpp_dp_kp, h.tpp_dp_jumlah,
           h.pajak_keterangan, h.akhir_periode, h.akhir_periode_formatted, h.status_tunjangan, h.ter_level,
           h.ter_persen, h.ter_nominal, h.ter_akhir_nominal, h.jistri, h.janak, h.gapok, h.tjistri, h.tjanak,
           h.tjeselon, h.tjfungsi, h.tjumum, h.tjberas, h.tjkk, h.tjkm, h.paskes, h.kotor, h.tjaskes,
           h.ppajak, h.piwp, h.bersih, h.pembulatan_gaji, h.gaji_bruto, h.gaji_bruto_tpp, h.biaya_jabatan,
           h.iuran_pensiun, h.zakat, h.pengurang_gajitpp, h.netto_gajitpp, h.netto_gajitpp_12,
           h.gaji_bruto_tpp1, h.iuran_pensiun1, h.zakat1, h.gaji_pajak1, h.netto_gajitpp1, h.ter_nominal1,
           h.gaji_bruto_tpp2, h.iuran_pensiun2, h.zakat2, h.gaji_pajak2, h.netto_gajitpp2, h.ter_nominal2,
           h.gaji_bruto_tpp3, h.iuran_pensiun3, h.zakat3, h.gaji_pajak3, h.netto_gajitpp3, h.ter_nominal3,
           h.gaji_bruto_tpp4, h.iuran_pensiun4, h.zakat4, h.gaji_pajak4, h.netto_gajitpp4, h.ter_nominal4,
           h.gaji_bruto_tpp5, h.iuran_pensiun5, h.zakat5, h.gaji_pajak5, h.netto_gajitpp5, h.ter_nominal5,
           h.gaji_bruto_tpp6, h.iuran_pensiun6, h.zakat6, h.gaji_pajak6, h.netto_gajitpp6, h.ter_nominal6,
           h.gaji_bruto_tpp7, h.iuran_pensiun7, h.zakat7, h.gaji_pajak7, h.netto_gajitpp7, h.ter_nominal7,
           h.gaji_bruto_tpp8, h.iuran_pensiun8, h.zakat8, h.gaji_pajak8, h.netto_gajitpp8, h.ter_nominal8,
           h.gaji_bruto_tpp9, h.iuran_pensiun9, h.zakat9, h.gaji_pajak9, h.netto_gajitpp9, h.ter_nominal9,
           h.gaji_bruto_tpp10, h.iuran_pensiun10, h.zakat10, h.gaji_pajak10, h.netto_gajitpp10,
           h.ter_nominal10, h.gaji_bruto_tpp11, h.iuran_pensiun11, h.zakat11, h.gaji_pajak11,
           h.netto_gajitpp11, h.ter_nominal11, h.bruto_setahun, h.biaya_jabatan_setahun,
           h.iuran_pensiun_setahun, h.zakat_setahun, h.gaji_pajak_setahun, h.netto_setahun, h.ter_setahun,
           h.ptkp, h.pkp, h.pph21_setahunx, h.pph21_sebulanx, h.pph21_setahun, h.pph21_sebulan, h.pph21_tpp,
           h.pph21_tpp_bk, h.pph21_tpp_pk, h.pph21_tpp_kk, h.pph21_tpp_kp, h.pph_final_japel,
           h.pph21_lebih_bayar, h.bpjs_bruto, h.bpjs_bruto_tpp, h.paskesx, h.bpjs_netto_sebelum, h.bpjs_netto,
           h.bpjs_tpp_ppu, h.bpjs_tpp_ppu_bk, h.bpjs_tpp_ppu_pk, h.bpjs_tpp_ppu_kk, h.bpjs_tpp_ppu_kp,
           h.bpjs_tpp_ppu_japel, h.bpjs_tpp_ppu_all, h.bpjs_tpp_apbd, h.bpjs_tpp_apbd_bk, h.bpjs_tpp_apbd_pk,
           h.bpjs_tpp_apbd_kk, h.bpjs_tpp_apbd_kp, h.bpjs_tpp_apbd_japel, h.japel_diterima, h.tpp_diterima_bk,
           h.tpp_diterima_pk, h.tpp_diterima_kk, h.tpp_diterima_kp, h.tpp_diterima, h.nip_admin, h.hak_akses,
           DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
           DATE_FORMAT(h.tanggal_proses, '%d-%m-%Y %H:%i:%s') AS tanggal_proses_formatted, s.sm_bk_pns,
           s.sm_pk_pns, s.sm_kk_pns, s.sm_kp_pns, s.sm_total_pns, s.sm_bk_pppk, s.sm_pk_pppk, s.sm_kk_pppk,
           s.sm_kp_pppk, s.sm_total_pppk, s.sm_bk_asn, s.sm_pk_asn, s.sm_kk_asn, s.sm_kp_asn, s.sm_total_asn,
           s.sm_bpjs_pns, s.sm_bpjs_pppk, s.sm_bpjs_asn, IFNULL(pj.pa_nip, '') AS pa_nip, IFNULL(pj.pa_jabatan, '') AS pa_jabatan, IFNULL(pj.pa_nama, '') AS pa_nama, IFNULL(pj.pa_pangkat, '') AS pa_pangkat,
           IFNULL(pj.bd_nip, '') AS bd_nip, IFNULL(pj.bd_jabatan, '') AS bd_jabatan, IFNULL(pj.bd_nama, '') AS bd_nama, IFNULL(pj.bd_pangkat, '') AS bd_pangkat
      FROM tpp_hasil_reguler h
      LEFT JOIN v_hasil_total s ON s.id_pengajuan = h.id_pengajuan
      LEFT JOIN v_pengajuan_penandatangan pj ON pj.pengajuan_id = h.id_pengajuan
     WHERE h.id_pengajuan = v_id
     ORDER BY h.jenis_urut, h.urutan, h.nip;
END$$

-- Computes and stores the result of a submission (no result set).
CREATE OR REPLACE PROCEDURE tpp_proses_reguler(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    DECLARE v_nip VARCHAR(18) DEFAULT LEFT(TRIM(IFNULL(var_nip, '')), 18);
    DECLARE v_err VARCHAR(1000);
    DECLARE v_errno INT DEFAULT 0;
    DECLARE v_periode CHAR(6);
    DECLARE v_induk INT;
    DECLARE v_level VARCHAR(30);
    DECLARE v_tahun INT;
    DECLARE v_bulan INT;
    DECLARE v_now DATETIME DEFAULT NOW();
    DECLARE v_nama_opd VARCHAR(200);
    DECLARE v_n INT DEFAULT 0;
    DECLARE v_names VARCHAR(2000);
    -- period parameters
    DECLARE v_par INT DEFAULT 0;
    DECLARE p_tl1, p_tl2, p_tl3, p_tl4, p_psw1, p_psw2, p_psw3, p_psw4, p_tk, p_h1, p_h2, p_h3, p_nrbmin DECIMAL(7,2);
    DECLARE p_nrb_sumber TINYINT;
    -- city policy
    DECLARE k_prk, k_dk, k_s1, k_s2, k_s3, k_s4, k_s5, k_s0, k_atasan, k_80,
            k_sakit, k_lahir, k_besar, k_cltn, k_japelx DECIMAL(18,4);
    -- regulation constants
    DECLARE c_cap, c_ppu, c_apbd, c_bj, c_bj_bln, c_bj_thn, c_ip_pns, c_ip_pppk, c_pkp DECIMAL(18,4);
    DECLARE v_nrb DECIMAL(7,2) DEFAULT NULL;

    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        GET DIAGNOSTICS CONDITION 1 v_errno = MYSQL_ERRNO;
        ROLLBACK;
        -- a deadlock, a lock wait or (on a cluster) a conflicting commit of
        -- the same submission on another node
        IF v_errno IN (1205, 1213, 1317) THEN
            SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Pengajuan ini sedang diproses di tempat lain. Silakan coba lagi setelah proses tersebut selesai.';
        END IF;
        RESIGNAL;
    END;

    DROP TEMPORARY TABLE IF EXISTS tmp_hasil;
    DROP TEMPORARY TABLE IF EXISTS tmp_riwayat;

    START TRANSACTION;
    -- Holds the submission FOR UPDATE: concurrent processings are serialised.
    CALL tpp_proses_kunci(v_id, v_nip, v_periode, v_induk, v_level, v_nama_opd);
    SET v_tahun = CAST(LEFT(v_periode, 4) AS UNSIGNED);
    SET v_bulan = CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED);
    IF v_bulan NOT BETWEEN 1 AND 12 THEN
        CALL tpp_tolak('Pengajuan ini bukan periode reguler (01-12); gunakan proses TPP-13/14.');
    END IF;

    SELECT COUNT(*), MAX(tl1), MAX(tl2), MAX(tl3), MAX(tl4), MAX(psw1), MAX(psw2), MAX(psw3), MAX(psw4), MAX(tk),
           MAX(hukdis1), MAX(hukdis2), MAX(hukdis3), MAX(nrb_minimal), MAX(nrb_sumber)
      INTO v_par, p_tl1, p_tl2, p_tl3, p_tl4, p_psw1, p_psw2, p_psw3, p_psw4, p_tk, p_h1, p_h2, p_h3, p_nrbmin, p_nrb_sumber
      FROM tpp_parameter_periodik WHERE periode = v_periode;
    IF v_par = 0 THEN
        SET v_err = CONCAT('Data parameter proses TPP periode ', v_periode, ' belum tersedia. Proses dibatalkan.');
        CALL tpp_tolak(v_err);
    END IF;

    SET k_prk = tpp_nilai('prk_awal'), k_dk = tpp_nilai('dk_awal'),
        k_s1 = tpp_nilai('potongan_skp_1'), k_s2 = tpp_nilai('potongan_skp_2'),
        k_s3 = tpp_nilai('potongan_skp_3'), k_s4 = tpp_nilai('potongan_skp_4'),
        k_s5 = tpp_nilai('potongan_skp_5'), k_s0 = tpp_nilai('potongan_skp_kosong'),
        k_atasan = tpp_nilai('potongan_atasan'), k_80 = tpp_nilai('persen_cpns_pppk_jf'),
        k_sakit = tpp_nilai('persen_cuti_sakit'),
        k_lahir = tpp_nilai('persen_cuti_melahirkan'), k_besar = tpp_nilai('persen_cuti_besar'),
        k_cltn = tpp_nilai('persen_cuti_cltn'), k_japelx = tpp_nilai('persen_japel_pengecualian');
    SET c_cap = tpp_nilai('bpjs_batas_atas'), c_ppu = tpp_nilai('bpjs_persen_ppu'),
        c_apbd = tpp_nilai('bpjs_persen_apbd'), c_bj = tpp_nilai('biaya_jabatan_persen'),
        c_bj_bln = tpp_nilai('biaya_jabatan_maks_bulan'), c_bj_thn = tpp_nilai('biaya_jabatan_maks_tahun'),
        c_ip_pns = tpp_nilai('iuran_pensiun_persen_pns'), c_ip_pppk = tpp_nilai('iuran_pensiun_persen_pppk'),
        c_pkp = tpp_nilai('pkp_pembulatan');

    -- NRB of the submission's parent unit: the period's chosen source, else the unit's.
    SELECT CASE COALESCE(p_nrb_sumber, sumber, 0) WHEN 1 THEN nrb_pengecualian ELSE nrb_reguler END
      INTO v_nrb FROM tpp_nrb WHERE periode = v_periode AND unit_id = v_induk;

    CREATE TEMPORARY TABLE tmp_hasil LIKE tpp_hasil_reguler;

    -- 1. The employees with every input of the month, joined once.
    INSERT INTO tmp_hasil (
        id, periode, id_pengajuan, nip, nip_formatted, nama_lengkap, nama_jabatan, nama_opd, jenis_asn,
        kelas_jabatan, golru_formatted, norek, kdpangkat, golongan,
        cpns, jf_belum_diangkat, korwil, kapus_status, kapus_unit_id, kapus_unit_nama,
        hukdis, jenis_hukdis, cuti_sakit, jenis_cuti, cuti_persen, nilai_skp,
        dikecualikan, alasan_pengecualian, plt_unit_id, plt_kelas_lebih_tinggi, status_persen,
        tahun, bulan, induk_id, unit_id, nama_unit, jenis_jabatan, jabatan_kode, jenis_urut, urutan,
        in_tl1, in_tl2, in_tl3, in_tl4, in_psw1, in_psw2, in_psw3, in_psw4, in_tmk, japel, zakat,
        ptkp_k, ptkp_t, status_tunjangan, ter_level, akhir_periode, ptkp, japel_tarif_final, pajak_keterangan,
        prk_awal, nrb, potongan_nrb, potongan_skp, potongan_atasan,
        dk_awal, potongan_hukdis, potongan_tl1, potongan_tl2, potongan_tl3, potongan_tl4,
        potongan_psw1, potongan_psw2, potongan_psw3, potongan_psw4, potongan_tmk,
        jistri, janak, gapok, tjistri, tjanak, tjeselon, tjfungsi, tjumum, tjberas, tjkk, tjkm,
        kotor, tjaskes, ppajak, bersih, pembulatan_gaji,
        bpjs_bruto, bpjs_netto_sebelum, paskes, paskesx, piwp, iuran_pensiun, gaji_bruto,
        nip_admin, hak_akses, tanggal_proses)
    SELECT d.id, v_periode, v_id, d.nip, tpp_nip_format(d.nip),
           tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang),
           IFNULL(p.nama_jabatan, ''), IFNULL(v_nama_opd, ''), COALESCE(p.jenis_asn, a.jenis_asn),
           IFNULL(CAST(p.kelas_jabatan AS CHAR), ''), IFNULL(rg.golru_formatted, IFNULL(g.kdpangkat, '')),
           IFNULL(p.norek, ''), IFNULL(COALESCE(NULLIF(g.kdpangkat, ''), p.golru), ''), IFNULL(rg.golongan, ''),
           IF(c80.id IS NULL, '-', 'Ya'), IF(j80.id IS NULL, '-', 'Ya'), IF(kw.id IS NULL, '-', 'Ya'),
           IF(kp.id IS NULL, '-', 'Ya'), kp.unit_id, IFNULL(ku.nama_unit, '-'),
           CASE hd.jenis_hukdis WHEN 'ringan' THEN 'Ringan' WHEN 'sedang' THEN 'Sedang' WHEN 'berat' THEN 'Berat'
                ELSE '-' END,
           IFNULL(hd.jenis_hukdis, ''),
           CASE ct.jenis_cuti
                WHEN 'sakit' THEN CONCAT('Cuti Sakit (', tpp_persen_teks(k_sakit), ' %)')
                WHEN 'melahirkan' THEN CONCAT('Cuti Melahirkan (', tpp_persen_teks(k_lahir), ' %)')
                WHEN 'besar' THEN CONCAT('Cuti Besar (', tpp_persen_teks(k_besar), ' %)')
                WHEN 'cltn' THEN CONCAT('CLTN (', tpp_persen_teks(k_cltn), ' %)')
                ELSE '-' END,
           IFNULL(ct.jenis_cuti, ''),
           CASE ct.jenis_cuti WHEN 'sakit' THEN k_sakit WHEN 'melahirkan' THEN k_lahir WHEN 'besar' THEN k_besar
                WHEN 'cltn' THEN k_cltn ELSE 100 END,
           IFNULL(CAST(kn.nilai AS CHAR), '-'),
           IF(px.id IS NOT NULL OR IFNULL(p.aktif, 1) = 0, 1, 0),
           IFNULL(px.alasan, IF(IFNULL(p.aktif, 1) = 0, 'Penerima tidak aktif', '')),
           pl.unit_id, IFNULL(pl.kelas_lebih_tinggi, 0),
           IF(c80.id IS NOT NULL OR j80.id IS NOT NULL, k_80, 100),
           v_tahun, v_bulan, v_induk, p.unit_id, IFNULL(u.nama_unit, ''), IFNULL(p.jenis_jabatan_id, ''),
           IFNULL(p.jabatan_kode, ''), IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 2, 1),
           ROW_NUMBER() OVER (PARTITION BY COALESCE(p.jenis_asn, a.jenis_asn) ORDER BY a.nama, d.nip),
           IFNULL(sd.tl1, 0), IFNULL(sd.tl2, 0), IFNULL(sd.tl3, 0), IFNULL(sd.tl4, 0),
           IFNULL(sd.psw1, 0), IFNULL(sd.psw2, 0), IFNULL(sd.psw3, 0), IFNULL(sd.psw4, 0), IFNULL(sd.tmk, 0),
           IFNULL(sd.jasa_medis, 0), COALESCE(NULLIF(sd.zakat, 0), g.zakat, 0),
           pt.k, pt.t, IFNULL(rp.status_ptkp, ''), IFNULL(rp.kategori_ter, ''),
           IF(v_bulan = 12, 1, IFNULL(tpp_akhir_periode_flag(tr.akhir_periode), 0)),
           IF(v_bulan = 12 OR tpp_akhir_periode_flag(tr.akhir_periode) = 1, IFNULL(rp.ptkp_setahun, 0), 0),
           IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 0, IFNULL(fj.tarif, 0)),
           IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 'TER', CONCAT(tpp_persen_teks(IFNULL(fj.tarif, 0)), ' %')),
           k_prk, v_nrb, IF(v_nrb IS NULL, 0, GREATEST(0, p_nrbmin - v_nrb)),
           CASE WHEN kn.nilai IS NULL THEN IF(kx.id IS NULL, k_s0, 0)
                WHEN kn.nilai >= 5 THEN k_s5 WHEN kn.nilai = 4 THEN k_s4 WHEN kn.nilai = 3 THEN k_s3
                WHEN kn.nilai = 2 THEN k_s2 ELSE k_s1 END,
           IF(ka.id IS NULL, 0, k_atasan),
           k_dk,
           CASE hd.jenis_hukdis WHEN 'ringan' THEN p_h1 WHEN 'sedang' THEN p_h2 WHEN 'berat' THEN p_h3 ELSE 0 END,
           IFNULL(sd.tl1, 0) * p_tl1, IFNULL(sd.tl2, 0) * p_tl2, IFNULL(sd.tl3, 0) * p_tl3, IFNULL(sd.tl4, 0) * p_tl4,
           IFNULL(sd.psw1, 0) * p_psw1, IFNULL(sd.psw2, 0) * p_psw2, IFNULL(sd.psw3, 0) * p_psw3,
           IFNULL(sd.psw4, 0) * p_psw4, IFNULL(sd.tmk, 0) * p_tk,
           IFNULL(g.jistri, 0), IFNULL(g.janak, 0), IFNULL(g.gapok, 0), IFNULL(g.tjistri, 0), IFNULL(g.tjanak, 0),
           IFNULL(g.tjeselon, 0), IFNULL(g.tjfungsi, 0), IFNULL(g.tjumum, 0), IFNULL(g.tjberas, 0),
           IFNULL(g.tjkk, 0), IFNULL(g.tjkm, 0), IFNULL(g.kotor, 0), IFNULL(g.tjaskes, 0), IFNULL(g.ppajak, 0),
           IFNULL(g.bersih, 0), IFNULL(g.tbulat, 0),
           -- BPJS wage without TPP, capped; the employer's 4 % and the employee's 1 % on it
           IFNULL(g.gapok + g.tjistri + g.tjanak + g.tjeselon + g.tjfungsi + g.tjumum, 0),
           LEAST(IFNULL(g.gapok + g.tjistri + g.tjanak + g.tjeselon + g.tjfungsi + g.tjumum, 0), c_cap),
           COALESCE(g.paskes, ROUND(LEAST(IFNULL(g.gapok + g.tjistri + g.tjanak + g.tjeselon + g.tjfungsi + g.tjumum, 0), c_cap) * c_apbd / 100)),
           ROUND(LEAST(IFNULL(g.gapok + g.tjistri + g.tjanak + g.tjeselon + g.tjfungsi + g.tjumum, 0), c_cap) * c_ppu / 100),
           -- pension and THT contribution
           COALESCE(g.piwp, ROUND(IFNULL(g.gapok + g.tjistri + g.tjanak, 0)
                                  * IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', c_ip_pppk, c_ip_pns) / 100)),
           COALESCE(g.iuran_pensiun, g.piwp, ROUND(IFNULL(g.gapok + g.tjistri + g.tjanak, 0)
                                  * IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', c_ip_pppk, c_ip_pns) / 100)),
           -- salary income for tax: gross pay plus the employer's health premium
           IFNULL(g.kotor, 0) + COALESCE(g.paskes, ROUND(LEAST(IFNULL(g.gapok + g.tjistri + g.tjanak + g.tjeselon + g.tjfungsi + g.tjumum, 0), c_cap) * c_apbd / 100)),
           v_nip, IFNULL(v_level, ''), v_now
      FROM pengajuan_detail d
      JOIN asn a ON a.nip = d.nip
      LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip
      LEFT JOIN unit u ON u.id = p.unit_id
      LEFT JOIN tpp_gaji g ON g.periode = v_periode AND g.nip = d.nip
      LEFT JOIN tpp_ref_golongan rg ON rg.kdpangkat = COALESCE(NULLIF(g.kdpangkat, ''), p.golru)
      LEFT JOIN tpp_ref_pph_final fj ON fj.golongan = rg.golongan
      LEFT JOIN tpp_cpnspppk80 c80 ON c80.periode = v_periode AND c80.nip = d.nip
      LEFT JOIN tpp_jf80 j80 ON j80.periode = v_periode AND j80.nip = d.nip
      LEFT JOIN tpp_korwil kw ON kw.periode = v_periode AND kw.nip = d.nip
      LEFT JOIN tpp_pengecualian_periodik px ON px.periode = v_periode AND px.nip = d.nip
      LEFT JOIN tpp_plt pl ON pl.periode = v_periode AND pl.nip = d.nip
      LEFT JOIN tpp_kapus kp ON kp.periode = v_periode AND kp.nip = d.nip
      LEFT JOIN unit ku ON ku.id = kp.unit_id
      LEFT JOIN tpp_cuti ct ON ct.periode = v_periode AND ct.nip = d.nip
      LEFT JOIN tpp_hukdis hd ON hd.periode = v_periode AND hd.nip = d.nip
      LEFT JOIN tpp_kinerja_nilai kn ON kn.periode = v_periode AND kn.nip = d.nip
      LEFT JOIN tpp_kinerja_pengecualian kx ON kx.periode = v_periode AND kx.nip = d.nip
      LEFT JOIN tpp_kinerja_potongan_atasan ka ON ka.periode = v_periode AND ka.nip = d.nip
      LEFT JOIN pengajuan_subdetail sd ON sd.periode = v_periode AND sd.nip = d.nip
      LEFT JOIN tpp_ter tr ON tr.periode = v_periode AND tr.nip = d.nip
      LEFT JOIN tpp_ptkp pt ON pt.tahun = LEFT(v_periode, 4) AND pt.nip = d.nip
      LEFT JOIN tpp_ref_ptkp rp ON rp.k = pt.k AND rp.t = LEAST(pt.t, 3)
     WHERE d.pengajuan_id = v_id;

    -- 2. Checks: nothing is written before all inputs are complete and valid.
    SELECT COUNT(*) INTO v_n FROM tmp_hasil;
    IF v_n = 0 THEN
        CALL tpp_tolak('Pengajuan tidak memiliki data ASN. Proses dibatalkan.');
    END IF;
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ')') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names
      FROM tmp_hasil t LEFT JOIN tpp_gaji g ON g.periode = v_periode AND g.nip = t.nip WHERE g.id IS NULL;
    CALL tpp_proses_tolak(v_n, CONCAT('Data gaji periode ', v_periode, ' belum tersedia'), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ')') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names
      FROM tmp_hasil t LEFT JOIN tpp_ter tr ON tr.periode = v_periode AND tr.nip = t.nip WHERE tr.id IS NULL;
    CALL tpp_proses_tolak(v_n, CONCAT('Data pendukung PPh TER periode ', v_periode, ' belum tersedia'), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ')') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names FROM tmp_hasil t WHERE t.ptkp_k IS NULL;
    CALL tpp_proses_tolak(v_n, CONCAT('Data PTKP tahun ', v_tahun, ' belum tersedia'), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ')') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names FROM tmp_hasil t WHERE t.ptkp_k NOT IN (0, 1) OR t.ptkp_t < 0 OR t.ter_level = '';
    CALL tpp_proses_tolak(v_n, CONCAT('Nilai tidak valid di tpp_ptkp.k/t (K harus 0/1, T 0 s/d 3) tahun ', v_tahun), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ') = "', tr.akhir_periode, '"') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names
      FROM tmp_hasil t JOIN tpp_ter tr ON tr.periode = v_periode AND tr.nip = t.nip
     WHERE tpp_akhir_periode_flag(tr.akhir_periode) IS NULL;
    CALL tpp_proses_tolak(v_n, CONCAT('Nilai tidak valid di tpp_ter.akhir_periode (harus 1/0) periode ', v_periode), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ') = ', kn.nilai) ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names
      FROM tmp_hasil t JOIN tpp_kinerja_nilai kn ON kn.periode = v_periode AND kn.nip = t.nip
     WHERE kn.nilai NOT BETWEEN 1 AND 5;
    CALL tpp_proses_tolak(v_n, CONCAT('Nilai tidak valid di tpp_kinerja_nilai.nilai (harus 1 s/d 5) periode ', v_periode), v_names);
    SELECT COUNT(*), GROUP_CONCAT(CONCAT(t.nama_lengkap, ' (', t.nip, ') = "', t.kdpangkat, '"') ORDER BY t.jenis_urut, t.urutan SEPARATOR ', ' LIMIT 5)
      INTO v_n, v_names FROM tmp_hasil t WHERE t.golongan = '';
    CALL tpp_proses_tolak(v_n, CONCAT('Golongan ruang (tpp_gaji.kdpangkat) tidak dikenal periode ', v_periode), v_names);

    -- 3.-5. Allowance basis, acting officials, health-centre heads.
    CALL tpp_hitung_besaran(v_periode);

    -- 6.-10. Ratios and amounts before deductions; productivity and discipline
    --     deductions and the amounts after them; BPJS on TPP and service fee
    --     (contribution on the capped wage with TPP minus that without, split by
    --     shares, remainder to BK); the month's tax base (PNS service fees bear
    --     the final tax instead); TER on salary + TPP and on the salary alone (the
    --     bracket with the highest lower bound below the gross). One pass: a
    --     single-table UPDATE evaluates its assignments left to right, so later
    --     ones read the values set by earlier ones.
    UPDATE tmp_hasil
       SET tambahan_jumlah = tambahan_bk + tambahan_pk + tambahan_kk + tambahan_kp,
           rasio_bkx = status_persen, rasio_pkx = status_persen, rasio_kkx = status_persen, rasio_kpx = status_persen,
           rasio_bk = IF(dikecualikan = 1, 0, status_persen * cuti_persen / 100),
           rasio_pk = rasio_bk, rasio_kk = rasio_bk, rasio_kp = rasio_bk,
           rasio_japel = IF(dikecualikan = 1, k_japelx, 100),
           japel = ROUND(japel * rasio_japel / 100),
           tpp_dp1_jumlah = ROUND(((tpp_bk + tpp_bk_tambahan + tambahan_bk) * rasio_bk
                                 + (tpp_pk + tpp_pk_tambahan + tambahan_pk) * rasio_pk
                                 + (tpp_kk + tpp_kk_tambahan + tambahan_kk) * rasio_kk
                                 + (tpp_kp + tpp_kp_tambahan + tambahan_kp) * rasio_kp) / 100),
           tpp_dp1_pk = ROUND((tpp_pk + tpp_pk_tambahan + tambahan_pk) * rasio_pk / 100),
           tpp_dp1_kk = ROUND((tpp_kk + tpp_kk_tambahan + tambahan_kk) * rasio_kk / 100),
           tpp_dp1_kp = ROUND((tpp_kp + tpp_kp_tambahan + tambahan_kp) * rasio_kp / 100),
           tpp_dp1_bk = tpp_dp1_jumlah - tpp_dp1_pk - tpp_dp1_kk - tpp_dp1_kp,
           prk = GREATEST(0, prk_awal - potongan_nrb - potongan_skp - potongan_atasan),
           dk = GREATEST(0, dk_awal - potongan_hukdis - potongan_tl1 - potongan_tl2 - potongan_tl3 - potongan_tl4
                         - potongan_psw1 - potongan_psw2 - potongan_psw3 - potongan_psw4 - potongan_tmk),
           prosentase_tpp = prk + dk,
           tpp_dp_jumlah = ROUND(tpp_dp1_jumlah * prosentase_tpp / 100),
           tpp_dp_pk = ROUND(tpp_dp1_pk * prosentase_tpp / 100),
           tpp_dp_kk = ROUND(tpp_dp1_kk * prosentase_tpp / 100),
           tpp_dp_kp = ROUND(tpp_dp1_kp * prosentase_tpp / 100),
           tpp_dp_bk = tpp_dp_jumlah - tpp_dp_pk - tpp_dp_kk - tpp_dp_kp,
           bpjs_bruto_tpp = bpjs_bruto + tpp_dp_jumlah + japel,
           bpjs_netto = LEAST(bpjs_bruto_tpp, c_cap),
           bpjs_tpp_ppu_all = ROUND(bpjs_netto * c_ppu / 100) - ROUND(bpjs_netto_sebelum * c_ppu / 100),
           bpjs_tpp_apbd_all = ROUND(bpjs_netto * c_apbd / 100) - ROUND(bpjs_netto_sebelum * c_apbd / 100),
           bpjs_tpp_ppu_japel = IF(tpp_dp_jumlah + japel = 0, 0, ROUND(bpjs_tpp_ppu_all * japel / (tpp_dp_jumlah + japel))),
           bpjs_tpp_ppu = bpjs_tpp_ppu_all - bpjs_tpp_ppu_japel,
           bpjs_tpp_ppu_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_pk / tpp_dp_jumlah)),
           bpjs_tpp_ppu_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_kk / tpp_dp_jumlah)),
           bpjs_tpp_ppu_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_kp / tpp_dp_jumlah)),
           bpjs_tpp_ppu_bk = bpjs_tpp_ppu - bpjs_tpp_ppu_pk - bpjs_tpp_ppu_kk - bpjs_tpp_ppu_kp,
           bpjs_tpp_apbd_japel = IF(tpp_dp_jumlah + japel = 0, 0, ROUND(bpjs_tpp_apbd_all * japel / (tpp_dp_jumlah + japel))),
           bpjs_tpp_apbd = bpjs_tpp_apbd_all - bpjs_tpp_apbd_japel,
           bpjs_tpp_apbd_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_pk / tpp_dp_jumlah)),
           bpjs_tpp_apbd_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_kk / tpp_dp_jumlah)),
           bpjs_tpp_apbd_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_kp / tpp_dp_jumlah)),
           bpjs_tpp_apbd_bk = bpjs_tpp_apbd - bpjs_tpp_apbd_pk - bpjs_tpp_apbd_kk - bpjs_tpp_apbd_kp,
           gaji_bruto_tpp = gaji_bruto + tpp_dp_jumlah + bpjs_tpp_apbd
                            + IF(jenis_asn = 'PPPK', japel + bpjs_tpp_apbd_japel, 0),
           biaya_jabatan = LEAST(ROUND(gaji_bruto_tpp * c_bj / 100), c_bj_bln),
           pengurang_gajitpp = biaya_jabatan + iuran_pensiun + zakat,
           netto_gajitpp = gaji_bruto_tpp - pengurang_gajitpp,
           netto_gajitpp_12 = netto_gajitpp * 12,
           akhir_periode_formatted = IF(akhir_periode = 1, IF(bulan = 12, 'Ya (Desember)', 'Ya'), 'Tidak'),
           ter_persen = IFNULL((SELECT r.tarif FROM tpp_ref_ter r
                                   WHERE r.kategori = ter_level AND r.bruto_dari < gaji_bruto_tpp
                                   ORDER BY r.bruto_dari DESC LIMIT 1), 0),
           ter_nominal = FLOOR(gaji_bruto_tpp * ter_persen / 100),
           gaji_pajak = FLOOR(gaji_bruto * IFNULL((SELECT r.tarif FROM tpp_ref_ter r
                                   WHERE r.kategori = ter_level AND r.bruto_dari < gaji_bruto
                                   ORDER BY r.bruto_dari DESC LIMIT 1), 0) / 100),
           bruto_setahun = gaji_bruto_tpp, gaji_bruto_setahun = gaji_bruto, iuran_pensiun_setahun = iuran_pensiun,
           zakat_setahun = zakat, ter_setahun = 0, gaji_pajak_setahun = 0, jumlah_bulan = 1;

    -- 11. Earlier months of the year: the stored tax history, else the salary alone.
    CREATE TEMPORARY TABLE tmp_riwayat (
        nip             CHAR(18) NOT NULL,
        bulan           TINYINT  NOT NULL,
        gaji_bruto      BIGINT   NOT NULL,
        gaji_bruto_tpp  BIGINT   NOT NULL,
        iuran_pensiun   BIGINT   NOT NULL,
        zakat           BIGINT   NOT NULL,
        netto_gajitpp   BIGINT   NOT NULL,
        ter_nominal     BIGINT   NOT NULL,
        gaji_pajak      BIGINT   NOT NULL,
        PRIMARY KEY (nip, bulan)
    ) ENGINE=MEMORY;
    INSERT INTO tmp_riwayat
    SELECT r.nip, r.bulan, r.gaji_bruto, r.gaji_bruto_tpp, r.iuran_pensiun, r.zakat, r.netto_gajitpp,
           r.ter_nominal, r.gaji_pajak
      FROM tmp_hasil t JOIN tpp_riwayat_pajak r ON r.nip = t.nip AND r.tahun = v_tahun AND r.bulan < v_bulan;
    INSERT IGNORE INTO tmp_riwayat
    SELECT x.nip, x.bulan, x.bruto, x.bruto, x.pensiun, 0,
           x.bruto - LEAST(ROUND(x.bruto * c_bj / 100), c_bj_bln) - x.pensiun,
           FLOOR(x.bruto * x.tarif / 100), FLOOR(x.bruto * x.tarif / 100)
      FROM (SELECT y.*, IFNULL((SELECT r.tarif FROM tpp_ref_ter r
                                 WHERE r.kategori = y.ter_level AND r.bruto_dari < y.bruto
                                 ORDER BY r.bruto_dari DESC LIMIT 1), 0) AS tarif
              FROM (SELECT g.nip, MONTH(g.tglgaji) AS bulan, t.ter_level,
                           g.kotor + COALESCE(g.paskes, ROUND(LEAST(g.gapok + g.tjistri + g.tjanak + g.tjeselon
                                     + g.tjfungsi + g.tjumum, c_cap) * c_apbd / 100)) AS bruto,
                           COALESCE(g.iuran_pensiun, g.piwp, ROUND((g.gapok + g.tjistri + g.tjanak)
                                    * IF(t.jenis_asn = 'PPPK', c_ip_pppk, c_ip_pns) / 100)) AS pensiun
                      FROM tmp_hasil t
                      JOIN tpp_gaji g ON g.nip = t.nip AND g.periode >= CONCAT(v_tahun, '01') AND g.periode < v_periode
                      LEFT JOIN tpp_riwayat_pajak rr ON rr.nip = g.nip AND rr.periode = g.periode
                     WHERE rr.nip IS NULL) y) x;

    UPDATE tmp_hasil t
      JOIN (SELECT nip,
               SUM(IF(bulan = 1, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp1,
               SUM(IF(bulan = 1, iuran_pensiun, 0)) AS iuran_pensiun1,
               SUM(IF(bulan = 1, zakat, 0)) AS zakat1,
               SUM(IF(bulan = 1, gaji_pajak, 0)) AS gaji_pajak1,
               SUM(IF(bulan = 1, netto_gajitpp, 0)) AS netto_gajitpp1,
               SUM(IF(bulan = 1, ter_nominal, 0)) AS ter_nominal1,
               SUM(IF(bulan = 2, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp2,
               SUM(IF(bulan = 2, iuran_pensiun, 0)) AS iuran_pensiun2,
               SUM(IF(bulan = 2, zakat, 0)) AS zakat2,
               SUM(IF(bulan = 2, gaji_pajak, 0)) AS gaji_pajak2,
               SUM(IF(bulan = 2, netto_gajitpp, 0)) AS netto_gajitpp2,
               SUM(IF(bulan = 2, ter_nominal, 0)) AS ter_nominal2,
               SUM(IF(bulan = 3, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp3,
               SUM(IF(bulan = 3, iuran_pensiun, 0)) AS iuran_pensiun3,
               SUM(IF(bulan = 3, zakat, 0)) AS zakat3,
               SUM(IF(bulan = 3, gaji_pajak, 0)) AS gaji_pajak3,
               SUM(IF(bulan = 3, netto_gajitpp, 0)) AS netto_gajitpp3,
               SUM(IF(bulan = 3, ter_nominal, 0)) AS ter_nominal3,
               SUM(IF(bulan = 4, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp4,
               SUM(IF(bulan = 4, iuran_pensiun, 0)) AS iuran_pensiun4,
               SUM(IF(bulan = 4, zakat, 0)) AS zakat4,
               SUM(IF(bulan = 4, gaji_pajak, 0)) AS gaji_pajak4,
               SUM(IF(bulan = 4, netto_gajitpp, 0)) AS netto_gajitpp4,
               SUM(IF(bulan = 4, ter_nominal, 0)) AS ter_nominal4,
               SUM(IF(bulan = 5, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp5,
               SUM(IF(bulan = 5, iuran_pensiun, 0)) AS iuran_pensiun5,
               SUM(IF(bulan = 5, zakat, 0)) AS zakat5,
               SUM(IF(bulan = 5, gaji_pajak, 0)) AS gaji_pajak5,
               SUM(IF(bulan = 5, netto_gajitpp, 0)) AS netto_gajitpp5,
               SUM(IF(bulan = 5, ter_nominal, 0)) AS ter_nominal5,
               SUM(IF(bulan = 6, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp6,
               SUM(IF(bulan = 6, iuran_pensiun, 0)) AS iuran_pensiun6,
               SUM(IF(bulan = 6, zakat, 0)) AS zakat6,
               SUM(IF(bulan = 6, gaji_pajak, 0)) AS gaji_pajak6,
               SUM(IF(bulan = 6, netto_gajitpp, 0)) AS netto_gajitpp6,
               SUM(IF(bulan = 6, ter_nominal, 0)) AS ter_nominal6,
               SUM(IF(bulan = 7, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp7,
               SUM(IF(bulan = 7, iuran_pensiun, 0)) AS iuran_pensiun7,
               SUM(IF(bulan = 7, zakat, 0)) AS zakat7,
               SUM(IF(bulan = 7, gaji_pajak, 0)) AS gaji_pajak7,
               SUM(IF(bulan = 7, netto_gajitpp, 0)) AS netto_gajitpp7,
               SUM(IF(bulan = 7, ter_nominal, 0)) AS ter_nominal7,
               SUM(IF(bulan = 8, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp8,
               SUM(IF(bulan = 8, iuran_pensiun, 0)) AS iuran_pensiun8,
               SUM(IF(bulan = 8, zakat, 0)) AS zakat8,
               SUM(IF(bulan = 8, gaji_pajak, 0)) AS gaji_pajak8,
               SUM(IF(bulan = 8, netto_gajitpp, 0)) AS netto_gajitpp8,
               SUM(IF(bulan = 8, ter_nominal, 0)) AS ter_nominal8,
               SUM(IF(bulan = 9, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp9,
               SUM(IF(bulan = 9, iuran_pensiun, 0)) AS iuran_pensiun9,
               SUM(IF(bulan = 9, zakat, 0)) AS zakat9,
               SUM(IF(bulan = 9, gaji_pajak, 0)) AS gaji_pajak9,
               SUM(IF(bulan = 9, netto_gajitpp, 0)) AS netto_gajitpp9,
               SUM(IF(bulan = 9, ter_nominal, 0)) AS ter_nominal9,
               SUM(IF(bulan = 10, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp10,
               SUM(IF(bulan = 10, iuran_pensiun, 0)) AS iuran_pensiun10,
               SUM(IF(bulan = 10, zakat, 0)) AS zakat10,
               SUM(IF(bulan = 10, gaji_pajak, 0)) AS gaji_pajak10,
               SUM(IF(bulan = 10, netto_gajitpp, 0)) AS netto_gajitpp10,
               SUM(IF(bulan = 10, ter_nominal, 0)) AS ter_nominal10,
               SUM(IF(bulan = 11, gaji_bruto_tpp, 0)) AS gaji_bruto_tpp11,
               SUM(IF(bulan = 11, iuran_pensiun, 0)) AS iuran_pensiun11,
               SUM(IF(bulan = 11, zakat, 0)) AS zakat11,
               SUM(IF(bulan = 11, gaji_pajak, 0)) AS gaji_pajak11,
               SUM(IF(bulan = 11, netto_gajitpp, 0)) AS netto_gajitpp11,
               SUM(IF(bulan = 11, ter_nominal, 0)) AS ter_nominal11,
               SUM(gaji_bruto_tpp) AS s_bruto, SUM(gaji_bruto) AS s_gaji_bruto, SUM(iuran_pensiun) AS s_pensiun,
               SUM(zakat) AS s_zakat, SUM(ter_nominal) AS s_ter, SUM(gaji_pajak) AS s_gaji_pajak,
               SUM(gaji_bruto_tpp > 0) AS s_bulan
              FROM tmp_riwayat GROUP BY nip) h ON h.nip = t.nip
       SET t.gaji_bruto_tpp1 = h.gaji_bruto_tpp1,
           t.iuran_pensiun1 = h.iuran_pensiun1,
           t.zakat1 = h.zakat1,
           t.gaji_pajak1 = h.gaji_pajak1,
           t.netto_gajitpp1 = h.netto_gajitpp1,
           t.ter_nominal1 = h.ter_nominal1,
           t.gaji_bruto_tpp2 = h.gaji_bruto_tpp2,
           t.iuran_pensiun2 = h.iuran_pensiun2,
           t.zakat2 = h.zakat2,
           t.gaji_pajak2 = h.gaji_pajak2,
           t.netto_gajitpp2 = h.netto_gajitpp2,
           t.ter_nominal2 = h.ter_nominal2,
           t.gaji_bruto_tpp3 = h.gaji_bruto_tpp3,
           t.iuran_pensiun3 = h.iuran_pensiun3,
           t.zakat3 = h.zakat3,
           t.gaji_pajak3 = h.gaji_pajak3,
           t.netto_gajitpp3 = h.netto_gajitpp3,
           t.ter_nominal3 = h.ter_nominal3,
           t.gaji_bruto_tpp4 = h.gaji_bruto_tpp4,
           t.iuran_pensiun4 = h.iuran_pensiun4,
           t.zakat4 = h.zakat4,
           t.gaji_pajak4 = h.gaji_pajak4,
           t.netto_gajitpp4 = h.netto_gajitpp4,
           t.ter_nominal4 = h.ter_nominal4,
           t.gaji_bruto_tpp5 = h.gaji_bruto_tpp5,
           t.iuran_pensiun5 = h.iuran_pensiun5,
           t.zakat5 = h.zakat5,
           t.gaji_pajak5 = h.gaji_pajak5,
           t.netto_gajitpp5 = h.netto_gajitpp5,
           t.ter_nominal5 = h.ter_nominal5,
           t.gaji_bruto_tpp6 = h.gaji_bruto_tpp6,
           t.iuran_pensiun6 = h.iuran_pensiun6,
           t.zakat6 = h.zakat6,
           t.gaji_pajak6 = h.gaji_pajak6,
           t.netto_gajitpp6 = h.netto_gajitpp6,
           t.ter_nominal6 = h.ter_nominal6,
           t.gaji_bruto_tpp7 = h.gaji_bruto_tpp7,
           t.iuran_pensiun7 = h.iuran_pensiun7,
           t.zakat7 = h.zakat7,
           t.gaji_pajak7 = h.gaji_pajak7,
           t.netto_gajitpp7 = h.netto_gajitpp7,
           t.ter_nominal7 = h.ter_nominal7,
           t.gaji_bruto_tpp8 = h.gaji_bruto_tpp8,
           t.iuran_pensiun8 = h.iuran_pensiun8,
           t.zakat8 = h.zakat8,
           t.gaji_pajak8 = h.gaji_pajak8,
           t.netto_gajitpp8 = h.netto_gajitpp8,
           t.ter_nominal8 = h.ter_nominal8,
           t.gaji_bruto_tpp9 = h.gaji_bruto_tpp9,
           t.iuran_pensiun9 = h.iuran_pensiun9,
           t.zakat9 = h.zakat9,
           t.gaji_pajak9 = h.gaji_pajak9,
           t.netto_gajitpp9 = h.netto_gajitpp9,
           t.ter_nominal9 = h.ter_nominal9,
           t.gaji_bruto_tpp10 = h.gaji_bruto_tpp10,
           t.iuran_pensiun10 = h.iuran_pensiun10,
           t.zakat10 = h.zakat10,
           t.gaji_pajak10 = h.gaji_pajak10,
           t.netto_gajitpp10 = h.netto_gajitpp10,
           t.ter_nominal10 = h.ter_nominal10,
           t.gaji_bruto_tpp11 = h.gaji_bruto_tpp11,
           t.iuran_pensiun11 = h.iuran_pensiun11,
           t.zakat11 = h.zakat11,
           t.gaji_pajak11 = h.gaji_pajak11,
           t.netto_gajitpp11 = h.netto_gajitpp11,
           t.ter_nominal11 = h.ter_nominal11,
           t.bruto_setahun = t.bruto_setahun + h.s_bruto,
           t.gaji_bruto_setahun = t.gaji_bruto_setahun + h.s_gaji_bruto,
           t.iuran_pensiun_setahun = t.iuran_pensiun_setahun + h.s_pensiun,
           t.zakat_setahun = t.zakat_setahun + h.s_zakat,
           t.ter_setahun = h.s_ter, t.gaji_pajak_setahun = h.s_gaji_pajak,
           t.jumlah_bulan = t.jumlah_bulan + h.s_bulan;

    -- 12.-14. Yearly figures and, in the last month of the tax period, the
    --     annual recompute; the tax on the TPP (and, for PPPK, the service
    --     fee's share) split by shares; the final tax on PNS service fees by
    --     rank group; the amount paid. One pass, left to right.
    UPDATE tmp_hasil
       SET biaya_jabatan_setahun = LEAST(ROUND(bruto_setahun * c_bj / 100), c_bj_bln * jumlah_bulan, c_bj_thn),
           netto_setahun = bruto_setahun - biaya_jabatan_setahun - iuran_pensiun_setahun - zakat_setahun,
           biaya_jabatan_gaji_setahun = LEAST(ROUND(gaji_bruto_setahun * c_bj / 100), c_bj_bln * jumlah_bulan, c_bj_thn),
           netto_gaji_setahun = gaji_bruto_setahun - biaya_jabatan_gaji_setahun - iuran_pensiun_setahun - zakat_setahun,
           pkp = IF(akhir_periode = 1, FLOOR(GREATEST(0, netto_setahun - ptkp) / c_pkp) * c_pkp, pkp),
           pkp_gaji = IF(akhir_periode = 1, FLOOR(GREATEST(0, netto_gaji_setahun - ptkp) / c_pkp) * c_pkp, pkp_gaji),
           pph21_setahun = IF(akhir_periode = 1, tpp_pph_progresif(pkp), pph21_setahun),
           pph21_setahunx = IF(akhir_periode = 1, tpp_pph_progresif(pkp_gaji), pph21_setahunx),
           pph21_sebulan = IF(akhir_periode = 1, pph21_setahun - ter_setahun, pph21_sebulan),
           pph21_sebulanx = IF(akhir_periode = 1, pph21_setahunx - gaji_pajak_setahun, pph21_sebulanx),
           ter_akhir_nominal = IF(akhir_periode = 1, pph21_sebulan, ter_akhir_nominal),
           ter_persen = IF(akhir_periode = 1, 0, ter_persen),
           ter_nominal = IF(akhir_periode = 1, 0, ter_nominal),
           gaji_pajak = IF(akhir_periode = 1, pph21_sebulanx, gaji_pajak),
           pph21_tpp_all = IF(akhir_periode = 1, pph21_sebulan - pph21_sebulanx, ter_nominal - gaji_pajak),
           pph_japel_ter = IF(jenis_asn = 'PPPK' AND japel > 0,
                              ROUND(pph21_tpp_all * japel / (tpp_dp_jumlah + japel)), 0),
           pph21_tpp = pph21_tpp_all - pph_japel_ter,
           pph21_tpp_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_pk / tpp_dp_jumlah)),
           pph21_tpp_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_kk / tpp_dp_jumlah)),
           pph21_tpp_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_kp / tpp_dp_jumlah)),
           pph21_tpp_bk = pph21_tpp - pph21_tpp_pk - pph21_tpp_kk - pph21_tpp_kp,
           pph21_lebih_bayar = GREATEST(0, -pph21_tpp),
           pph_final_japel = IF(jenis_asn = 'PPPK', pph_japel_ter, FLOOR(japel * japel_tarif_final / 100)),
           tpp_diterima_bk = tpp_dp_bk - pph21_tpp_bk - bpjs_tpp_ppu_bk,
           tpp_diterima_pk = tpp_dp_pk - pph21_tpp_pk - bpjs_tpp_ppu_pk,
           tpp_diterima_kk = tpp_dp_kk - pph21_tpp_kk - bpjs_tpp_ppu_kk,
           tpp_diterima_kp = tpp_dp_kp - pph21_tpp_kp - bpjs_tpp_ppu_kp,
           tpp_diterima = tpp_dp_jumlah - pph21_tpp - bpjs_tpp_ppu,
           japel_diterima = japel - pph_final_japel - bpjs_tpp_ppu_japel;

    -- 15. Store: replace the submission's result and the month's tax history.
    DELETE FROM tpp_hasil_reguler WHERE id_pengajuan = v_id;
    INSERT INTO tpp_hasil_reguler SELECT * FROM tmp_hasil;
    DELETE FROM tpp_riwayat_pajak WHERE id_pengajuan = v_id AND periode = v_periode;
    INSERT INTO tpp_riwayat_pajak (nip, periode, tahun, bulan, id_pengajuan, gaji_bruto, gaji_bruto_tpp, biaya_jabatan,
                                   iuran_pensiun, zakat, netto_gajitpp, ter_nominal, gaji_pajak, akhir_periode,
                                   tanggal_proses)
    SELECT nip, periode, tahun, bulan, id_pengajuan, gaji_bruto, gaji_bruto_tpp, biaya_jabatan, iuran_pensiun, zakat,
           netto_gajitpp, IF(akhir_periode = 1, ter_akhir_nominal, ter_nominal), gaji_pajak, akhir_periode, tanggal_proses
      FROM tmp_hasil
        ON DUPLICATE KEY UPDATE id_pengajuan = VALUES(id_pengajuan), gaji_bruto = VALUES(gaji_bruto),
           gaji_bruto_tpp = VALUES(gaji_bruto_tpp), biaya_jabatan = VALUES(biaya_jabatan),
           iuran_pensiun = VALUES(iuran_pensiun), zakat = VALUES(zakat), netto_gajitpp = VALUES(netto_gajitpp),
           ter_nominal = VALUES(ter_nominal), gaji_pajak = VALUES(gaji_pajak), akhir_periode = VALUES(akhir_periode),
           tanggal_proses = VALUES(tanggal_proses);
    SELECT COUNT(*) INTO v_n FROM tmp_hasil;
    CALL tpp_log(v_nip, 'ProsesTPP', CAST(v_id AS CHAR), CONCAT('Periode ', v_periode, ', ', v_n, ' ASN'));
    COMMIT;

    DROP TEMPORARY TABLE IF EXISTS tmp_hasil;
    DROP TEMPORARY TABLE IF EXISTS tmp_riwayat;
END$$

-- The processing call of the submission screen: computes, stores and
-- returns the stored rows.
CREATE OR REPLACE PROCEDURE tpp_process_reguler_ter(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('tpp_process_reguler_ter', v_nip, v_level, v_induk);
    CALL tpp_proses_reguler(var_id, v_nip);
    CALL tpp_hasil_reguler_tampil(var_id);
END$$

DELIMITER ;

CALL tpp_hak('tpp_process_reguler_ter', 'administrator,super_admin,admin_skpd');
