-- Processing of a regular submission (periods 01-12): TPP, PPh 21 by the TER
-- method with the end-of-period recompute, BPJS on the TPP, the amount paid.
-- Every formula is documented field by field in docs/computation.md.
--
-- tpp_process_reguler_ter(var_id, var_nip): computes the whole submission
-- set-based in one session-local working table, checks the inputs, replaces
-- the stored result (tpp_hasil_reguler) and the month's tax history
-- (tpp_riwayat_pajak) inside one transaction that holds the submission row
-- FOR UPDATE, and returns the stored rows (tpp_hasil_reguler_tampil).
--
-- Speed: the working tables live in memory (no undo log, no row locks), the
-- inputs are joined once in the order written (submission rows first), no
-- stored function is called per row and every look-up of a rate table is a
-- join, never a subquery per row. docs/computation.md, "Performance".

DELIMITER $$

-- The stored result of a regular submission as dataset frxReport (250
-- fields), PNS first, then PPPK, by name and NIP: the order of the result's
-- key, read without sorting (the one row of the submission's totals and
-- officials is joined by a plain nested loop: a join buffer would lose that
-- order and sort the rows again, a third of the read).
CREATE OR REPLACE PROCEDURE tpp_hasil_reguler_tampil(var_id VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    SET STATEMENT join_cache_level = 0 FOR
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
           h.pph21_kurang_potong, h.keterangan_bayar,
           DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
           DATE_FORMAT(h.tanggal_proses, '%d-%m-%Y %H:%i:%s') AS tanggal_proses_formatted, s.sm_bk_pns,
           s.sm_pk_pns, s.sm_kk_pns, s.sm_kp_pns, s.sm_total_pns, s.sm_bk_pppk, s.sm_pk_pppk, s.sm_kk_pppk,
           s.sm_kp_pppk, s.sm_total_pppk, s.sm_bk_asn, s.sm_pk_asn, s.sm_kk_asn, s.sm_kp_asn, s.sm_total_asn,
           s.sm_bpjs_pns, s.sm_bpjs_pppk, s.sm_bpjs_asn, IFNULL(s.pa_nip, '') AS pa_nip, IFNULL(s.pa_jabatan, '') AS pa_jabatan, IFNULL(s.pa_nama, '') AS pa_nama, IFNULL(s.pa_pangkat, '') AS pa_pangkat,
           IFNULL(s.bd_nip, '') AS bd_nip, IFNULL(s.bd_jabatan, '') AS bd_jabatan, IFNULL(s.bd_nama, '') AS bd_nama, IFNULL(s.bd_pangkat, '') AS bd_pangkat
      FROM tpp_hasil_reguler h
      LEFT JOIN (SELECT * FROM v_hasil_ringkasan WHERE id_pengajuan = v_id LIMIT 1) s ON TRUE
     WHERE h.id_pengajuan = v_id
     ORDER BY h.jenis_urut, h.urutan, h.nip;
END$$

-- Step 8 of the processing, every write of it in one statement (the caller
-- runs SELECT tpp_hasil_reguler_simpan(...) INTO v): the submission's result is
-- replaced (with the long texts the working table leaves out: the name and
-- position, the units' names, the reason of an exclusion, the text of an
-- additional TPP, the note of the paid table), the month's
-- tax history too (rows of employees no longer in the submission are
-- removed, the others replaced in place), and the processing is logged.
-- Whatever interrupts the statement takes all of it back, so neither a kill
-- nor a COMMIT the caller sends afterwards can leave the results of one run
-- beside the tax history of another. Returns the number of results.
CREATE OR REPLACE FUNCTION tpp_hasil_reguler_simpan(p_id BIGINT, p_periode CHAR(6), p_nama_opd VARCHAR(200),
                                                   p_nip VARCHAR(18)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE v_n INT DEFAULT 0;
    DELETE FROM tpp_hasil_reguler WHERE id_pengajuan = p_id;
    INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, nip_formatted, nama_lengkap, nama_jabatan,
        nama_opd, jenis_asn, kelas_jabatan, golru_formatted, norek, cpns, korwil, jf_belum_diangkat,
        kapus_status, kapus_unit_id, kapus_unit_nama, hukdis, cuti_sakit, nilai_skp, tpp_basic, tpp_bk,
        tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total,
        japel, tambahan_keterangan, tambahan_bk, tambahan_pk, tambahan_kk, tambahan_kp, tambahan_jumlah,
        rasio_bkx, rasio_pkx, rasio_kkx, rasio_kpx, rasio_bk, rasio_pk, rasio_kk, rasio_kp, rasio_japel,
        tpp_dp1_bk, tpp_dp1_pk, tpp_dp1_kk, tpp_dp1_kp, tpp_dp1_jumlah, prk_awal, nrb, potongan_nrb,
        potongan_skp, potongan_atasan, prk, dk_awal, potongan_hukdis, potongan_tl1, potongan_tl2,
        potongan_tl3, potongan_tl4, potongan_psw1, potongan_psw2, potongan_psw3, potongan_psw4, potongan_tmk,
        dk, prosentase_tpp, tpp_dp_bk, tpp_dp_pk, tpp_dp_kk, tpp_dp_kp, tpp_dp_jumlah, pajak_keterangan,
        akhir_periode, akhir_periode_formatted, status_tunjangan, ter_level, ter_persen, ter_nominal,
        ter_akhir_nominal, jistri, janak, gapok, tjistri, tjanak, tjeselon, tjfungsi, tjumum, tjberas, tjkk,
        tjkm, paskes, kotor, tjaskes, ppajak, piwp, bersih, pembulatan_gaji, gaji_bruto, gaji_bruto_tpp,
        biaya_jabatan, iuran_pensiun, zakat, pengurang_gajitpp, netto_gajitpp, netto_gajitpp_12,
        gaji_bruto_tpp1, iuran_pensiun1, zakat1, gaji_pajak1, netto_gajitpp1, ter_nominal1, gaji_bruto_tpp2,
        iuran_pensiun2, zakat2, gaji_pajak2, netto_gajitpp2, ter_nominal2, gaji_bruto_tpp3, iuran_pensiun3,
        zakat3, gaji_pajak3, netto_gajitpp3, ter_nominal3, gaji_bruto_tpp4, iuran_pensiun4, zakat4,
        gaji_pajak4, netto_gajitpp4, ter_nominal4, gaji_bruto_tpp5, iuran_pensiun5, zakat5, gaji_pajak5,
        netto_gajitpp5, ter_nominal5, gaji_bruto_tpp6, iuran_pensiun6, zakat6, gaji_pajak6, netto_gajitpp6,
        ter_nominal6, gaji_bruto_tpp7, iuran_pensiun7, zakat7, gaji_pajak7, netto_gajitpp7, ter_nominal7,
        gaji_bruto_tpp8, iuran_pensiun8, zakat8, gaji_pajak8, netto_gajitpp8, ter_nominal8, gaji_bruto_tpp9,
        iuran_pensiun9, zakat9, gaji_pajak9, netto_gajitpp9, ter_nominal9, gaji_bruto_tpp10, iuran_pensiun10,
        zakat10, gaji_pajak10, netto_gajitpp10, ter_nominal10, gaji_bruto_tpp11, iuran_pensiun11, zakat11,
        gaji_pajak11, netto_gajitpp11, ter_nominal11, bruto_setahun, biaya_jabatan_setahun,
        iuran_pensiun_setahun, zakat_setahun, gaji_pajak_setahun, netto_setahun, ter_setahun, ptkp, pkp,
        pph21_setahunx, pph21_sebulanx, pph21_setahun, pph21_sebulan, pph21_tpp, pph21_tpp_bk, pph21_tpp_pk,
        pph21_tpp_kk, pph21_tpp_kp, pph_final_japel, pph21_lebih_bayar, bpjs_bruto, bpjs_bruto_tpp, paskesx,
        bpjs_netto_sebelum, bpjs_netto, bpjs_tpp_ppu, bpjs_tpp_ppu_bk, bpjs_tpp_ppu_pk, bpjs_tpp_ppu_kk,
        bpjs_tpp_ppu_kp, bpjs_tpp_ppu_japel, bpjs_tpp_ppu_all, bpjs_tpp_apbd, bpjs_tpp_apbd_bk,
        bpjs_tpp_apbd_pk, bpjs_tpp_apbd_kk, bpjs_tpp_apbd_kp, bpjs_tpp_apbd_japel, japel_diterima,
        tpp_diterima_bk, tpp_diterima_pk, tpp_diterima_kk, tpp_diterima_kp, tpp_diterima, nip_admin,
        hak_akses, tanggal_proses, urutan, jenis_urut, tahun, bulan, induk_id, unit_id, nama_unit,
        jenis_jabatan, jabatan_kode, kdpangkat, golongan, sumber_besaran, status_persen, cuti_persen,
        dikecualikan, alasan_pengecualian, plt_unit_id, plt_kelas_lebih_tinggi, jenis_cuti, jenis_hukdis,
        in_tl1, in_tl2, in_tl3, in_tl4, in_psw1, in_psw2, in_psw3, in_psw4, in_tmk, ptkp_k, ptkp_t,
        gaji_pajak, jumlah_bulan, pph21_tpp_all, gaji_bruto_setahun, biaya_jabatan_gaji_setahun,
        netto_gaji_setahun, pkp_gaji, pph_japel_ter, bpjs_tpp_apbd_all, japel_tarif_final, cek_input,
        pph21_kurang_potong, keterangan_bayar, hanya_pajak)
    SELECT STRAIGHT_JOIN
           t.id, t.periode, t.id_pengajuan, t.nip, t.nip_formatted, a.nama_lengkap,
           IFNULL(p.nama_jabatan, ''),
           IFNULL(p_nama_opd, ''),
           t.jenis_asn, t.kelas_jabatan, t.golru_formatted, t.norek, t.cpns, t.korwil, t.jf_belum_diangkat,
           t.kapus_status, t.kapus_unit_id, IFNULL(ku.nama_unit, '-'), t.hukdis, t.cuti_sakit, t.nilai_skp,
           t.tpp_basic, t.tpp_bk, t.tpp_pk, t.tpp_kk, t.tpp_kp, t.tpp_bk_tambahan, t.tpp_pk_tambahan,
           t.tpp_kk_tambahan, t.tpp_kp_tambahan, t.tpp_total, t.japel, IFNULL(k.keterangan, '-'), t.tambahan_bk,
           t.tambahan_pk, t.tambahan_kk, t.tambahan_kp, t.tambahan_jumlah, t.rasio_bkx, t.rasio_pkx,
           t.rasio_kkx, t.rasio_kpx, t.rasio_bk, t.rasio_pk, t.rasio_kk, t.rasio_kp, t.rasio_japel,
           t.tpp_dp1_bk, t.tpp_dp1_pk, t.tpp_dp1_kk, t.tpp_dp1_kp, t.tpp_dp1_jumlah, t.prk_awal, t.nrb,
           t.potongan_nrb, t.potongan_skp, t.potongan_atasan, t.prk, t.dk_awal, t.potongan_hukdis,
           t.potongan_tl1, t.potongan_tl2, t.potongan_tl3, t.potongan_tl4, t.potongan_psw1, t.potongan_psw2,
           t.potongan_psw3, t.potongan_psw4, t.potongan_tmk, t.dk, t.prosentase_tpp, t.tpp_dp_bk, t.tpp_dp_pk,
           t.tpp_dp_kk, t.tpp_dp_kp, t.tpp_dp_jumlah, t.pajak_keterangan, t.akhir_periode,
           t.akhir_periode_formatted, t.status_tunjangan, t.ter_level, t.ter_persen, t.ter_nominal,
           t.ter_akhir_nominal, t.jistri, t.janak, t.gapok, t.tjistri, t.tjanak, t.tjeselon, t.tjfungsi,
           t.tjumum, t.tjberas, t.tjkk, t.tjkm, t.paskes, t.kotor, t.tjaskes, t.ppajak, t.piwp, t.bersih,
           t.pembulatan_gaji, t.gaji_bruto, t.gaji_bruto_tpp, t.biaya_jabatan, t.iuran_pensiun, t.zakat,
           t.pengurang_gajitpp, t.netto_gajitpp, t.netto_gajitpp_12, t.gaji_bruto_tpp1, t.iuran_pensiun1,
           t.zakat1, t.gaji_pajak1, t.netto_gajitpp1, t.ter_nominal1, t.gaji_bruto_tpp2, t.iuran_pensiun2,
           t.zakat2, t.gaji_pajak2, t.netto_gajitpp2, t.ter_nominal2, t.gaji_bruto_tpp3, t.iuran_pensiun3,
           t.zakat3, t.gaji_pajak3, t.netto_gajitpp3, t.ter_nominal3, t.gaji_bruto_tpp4, t.iuran_pensiun4,
           t.zakat4, t.gaji_pajak4, t.netto_gajitpp4, t.ter_nominal4, t.gaji_bruto_tpp5, t.iuran_pensiun5,
           t.zakat5, t.gaji_pajak5, t.netto_gajitpp5, t.ter_nominal5, t.gaji_bruto_tpp6, t.iuran_pensiun6,
           t.zakat6, t.gaji_pajak6, t.netto_gajitpp6, t.ter_nominal6, t.gaji_bruto_tpp7, t.iuran_pensiun7,
           t.zakat7, t.gaji_pajak7, t.netto_gajitpp7, t.ter_nominal7, t.gaji_bruto_tpp8, t.iuran_pensiun8,
           t.zakat8, t.gaji_pajak8, t.netto_gajitpp8, t.ter_nominal8, t.gaji_bruto_tpp9, t.iuran_pensiun9,
           t.zakat9, t.gaji_pajak9, t.netto_gajitpp9, t.ter_nominal9, t.gaji_bruto_tpp10, t.iuran_pensiun10,
           t.zakat10, t.gaji_pajak10, t.netto_gajitpp10, t.ter_nominal10, t.gaji_bruto_tpp11,
           t.iuran_pensiun11, t.zakat11, t.gaji_pajak11, t.netto_gajitpp11, t.ter_nominal11, t.bruto_setahun,
           t.biaya_jabatan_setahun, t.iuran_pensiun_setahun, t.zakat_setahun, t.gaji_pajak_setahun,
           t.netto_setahun, t.ter_setahun, t.ptkp, t.pkp, t.pph21_setahunx, t.pph21_sebulanx, t.pph21_setahun,
           t.pph21_sebulan, t.pph21_tpp, t.pph21_tpp_bk, t.pph21_tpp_pk, t.pph21_tpp_kk, t.pph21_tpp_kp,
           t.pph_final_japel, t.pph21_lebih_bayar, t.bpjs_bruto, t.bpjs_bruto_tpp, t.paskesx,
           t.bpjs_netto_sebelum, t.bpjs_netto, t.bpjs_tpp_ppu, t.bpjs_tpp_ppu_bk, t.bpjs_tpp_ppu_pk,
           t.bpjs_tpp_ppu_kk, t.bpjs_tpp_ppu_kp, t.bpjs_tpp_ppu_japel, t.bpjs_tpp_ppu_all, t.bpjs_tpp_apbd,
           t.bpjs_tpp_apbd_bk, t.bpjs_tpp_apbd_pk, t.bpjs_tpp_apbd_kk, t.bpjs_tpp_apbd_kp,
           t.bpjs_tpp_apbd_japel, t.japel_diterima, t.tpp_diterima_bk, t.tpp_diterima_pk, t.tpp_diterima_kk,
           t.tpp_diterima_kp, t.tpp_diterima, t.nip_admin, t.hak_akses, t.tanggal_proses, t.urutan,
           t.jenis_urut, t.tahun, t.bulan, t.induk_id, t.unit_id,
           IFNULL(u.nama_unit, ''),
           t.jenis_jabatan, t.jabatan_kode, t.kdpangkat, t.golongan, t.sumber_besaran, t.status_persen,
           t.cuti_persen, t.dikecualikan,
           IFNULL(s.px_alasan, IF(p.id IS NULL, 'Bukan penerima TPP periode ini',
               IF(p.aktif = 0, 'Penerima tidak aktif', ''))),
           t.plt_unit_id, t.plt_kelas_lebih_tinggi, t.jenis_cuti, t.jenis_hukdis, t.in_tl1, t.in_tl2,
           t.in_tl3, t.in_tl4, t.in_psw1, t.in_psw2, t.in_psw3, t.in_psw4, t.in_tmk, t.ptkp_k, t.ptkp_t,
           t.gaji_pajak, t.jumlah_bulan, t.pph21_tpp_all, t.gaji_bruto_setahun, t.biaya_jabatan_gaji_setahun,
           t.netto_gaji_setahun, t.pkp_gaji, t.pph_japel_ter, t.bpjs_tpp_apbd_all, t.japel_tarif_final,
           t.cek_input, t.pph21_kurang_potong,
           -- the note of the paid table: to whom, and why a row pays nothing or less
           CONCAT('a.n. ', a.nama_lengkap,
                  IF(t.hanya_pajak = 1 AND t.akhir_periode = 1, ' (tanpa TPP: hitung ulang PPh 21 akhir periode)', ''),
                  IF(t.pph21_kurang_potong > 0,
                     CONCAT(' (kurang potong PPh 21: ', FORMAT(t.pph21_kurang_potong, 0, 'id_ID'), ')'), '')),
           t.hanya_pajak
      FROM tmp_hasil t
      -- (the name with titles, as tpp_nama_lengkap makes it, written out:
      -- a stored function call per row costs ten times the expression; a
      -- derived table the server merges into this statement, so that the
      -- expression is written once here)
      JOIN (SELECT nip, TRIM(CONCAT(IF(IFNULL(gelar_depan, '') = '', '', CONCAT(gelar_depan, ' ')), IFNULL(nama, ''),
                                    IF(IFNULL(gelar_belakang, '') = '', '', CONCAT(', ', gelar_belakang)))) AS nama_lengkap
              FROM asn) a ON a.nip = t.nip
      LEFT JOIN tpp_penerima p ON p.periode = t.periode AND p.nip = t.nip
      LEFT JOIN unit u ON u.id = p.unit_id
      LEFT JOIN unit ku ON ku.id = t.kapus_unit_id
      LEFT JOIN tmp_daftar s ON s.nip = t.nip
      LEFT JOIN tmp_tambahan k ON k.nip = t.nip
     -- (in the result's order: a range over the whole of the working table's
     -- ordered index is read in that order, where a plain scan was sorted)
     WHERE t.jenis_urut > 0
     ORDER BY t.jenis_urut, t.urutan, t.nip;
    -- (the rows to remove are looked for first in the index of the
    -- submission's rows alone, without locking: usually there is none, and
    -- the delete would lock and read every row of the submission to find so)
    SELECT COUNT(*) INTO v_n
      FROM tpp_riwayat_pajak r LEFT JOIN tmp_hasil t ON t.id_pengajuan = r.id_pengajuan AND t.nip = r.nip
     WHERE r.id_pengajuan = p_id AND r.periode = p_periode AND t.nip IS NULL;
    IF v_n > 0 THEN
        DELETE r FROM tpp_riwayat_pajak r LEFT JOIN tmp_hasil t ON t.id_pengajuan = r.id_pengajuan AND t.nip = r.nip
         WHERE r.id_pengajuan = p_id AND r.periode = p_periode AND t.nip IS NULL;
    END IF;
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
    CALL tpp_log(p_nip, 'ProsesTPP', CAST(p_id AS CHAR), CONCAT('Periode ', p_periode, ', ', v_n, ' ASN'));
    RETURN v_n;
END$$

-- Computes and stores the result of a submission (no result set).
CREATE OR REPLACE PROCEDURE tpp_proses_reguler(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_id BIGINT DEFAULT IF(TRIM(IFNULL(var_id, '')) REGEXP '^[0-9]+$', CAST(TRIM(var_id) AS UNSIGNED), 0);
    DECLARE v_nip VARCHAR(18) DEFAULT LEFT(TRIM(IFNULL(var_nip, '')), 18);
    DECLARE v_err VARCHAR(1000);
    DECLARE v_errno INT DEFAULT 0;
    DECLARE v_periode CHAR(6);
    DECLARE v_awal_tahun CHAR(6);
    DECLARE v_induk INT;
    DECLARE v_level VARCHAR(30);
    DECLARE v_tahun INT;
    DECLARE v_bulan INT;
    DECLARE v_now DATETIME DEFAULT NOW();
    DECLARE v_nama_opd VARCHAR(200);
    DECLARE v_n INT DEFAULT 0;
    -- period parameters
    DECLARE v_par INT DEFAULT 0;
    DECLARE p_tl1, p_tl2, p_tl3, p_tl4, p_psw1, p_psw2, p_psw3, p_psw4, p_tk, p_h1, p_h2, p_h3, p_nrbmin DECIMAL(7,2);
    DECLARE p_nrb_sumber TINYINT;
    -- city policy
    DECLARE k_prk, k_dk, k_s1, k_s2, k_s3, k_s4, k_s5, k_s0, k_atasan, k_80,
            k_sakit, k_lahir, k_besar, k_cltn, k_japelx, k_japel_bpjs DECIMAL(18,4);
    DECLARE t_sakit, t_lahir, t_besar, t_cltn VARCHAR(40);
    -- regulation constants
    DECLARE c_cap, c_ppu, c_apbd, c_bj, c_bj_bln, c_bj_thn, c_ip_pns, c_ip_pppk, c_pkp DECIMAL(18,4);
    DECLARE v_nrb DECIMAL(7,2) DEFAULT NULL;
    DECLARE v_heap BIGINT DEFAULT @@SESSION.max_heap_table_size;

    -- Whatever stops the processing (a refusal, a fault, KILL QUERY, the
    -- statement time limit, a lock wait), the working tables go first, in one
    -- statement, then everything the transaction holds; nothing was stored
    -- before the single statement of step 8, so the previous result stays.
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        GET DIAGNOSTICS CONDITION 1 v_errno = MYSQL_ERRNO;
        DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_riwayat, tmp_pph, tmp_sejarah, tmp_daftar, tmp_ter, tmp_tambahan;
        ROLLBACK;
        SET SESSION max_heap_table_size = v_heap;
        CALL tpp_proses_gagal(v_errno);
        RESIGNAL;
    END;

    -- The working tables live in this session's memory. They are removed
    -- first (a temporary table the caller holds under one of their names is
    -- never read as one) and made before the transaction begins: DDL on a
    -- temporary table (the ALTER below) commits implicitly, and inside the
    -- transaction it would release the submission's row lock. Their size
    -- limit is raised for this processing only.
    DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_riwayat, tmp_pph, tmp_sejarah, tmp_daftar, tmp_ter, tmp_tambahan;
    SET SESSION max_heap_table_size = GREATEST(v_heap, 1024 * 1024 * 1024);
    -- The working table has every column of the result but the eight long
    -- texts that come straight from the inputs or the final figures: they are
    -- filled by the store (step 8), the text of an additional TPP from
    -- tmp_tambahan (tpp_hitung_besaran). A MEMORY row is stored at its full
    -- declared width, so each of them would cost 800 to 1 600 bytes per
    -- employee to write and to carry through every pass (the last three
    -- left out took a row from 6.5 KB to 3.5 KB).
    -- Its rows are stored in the result's order (the result's key) through
    -- an ordered index, so that the store writes them in that order.
    CREATE TEMPORARY TABLE tmp_hasil LIKE tpp_hasil_reguler;
    ALTER TABLE tmp_hasil ENGINE = MEMORY, DROP COLUMN nama_jabatan, DROP COLUMN nama_opd,
        DROP COLUMN alasan_pengecualian, DROP COLUMN nama_unit, DROP COLUMN keterangan_bayar,
        DROP COLUMN nama_lengkap, DROP COLUMN kapus_unit_nama, DROP COLUMN tambahan_keterangan,
        DROP PRIMARY KEY, ADD KEY ix_urut USING BTREE (jenis_urut, urutan, nip);
    -- the earlier months of the year, one row per employee and month (step 1);
    -- cek: faults of a month read from the salary alone (512 a negative
    -- amount, 128 no TER rate for its gross)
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
        urutan          INT      NOT NULL DEFAULT 0,
        cek             INT      NOT NULL DEFAULT 0,
        PRIMARY KEY USING BTREE (nip, bulan)
    ) ENGINE=MEMORY;
    -- The period's lists hold a few employees each (all units): the rows of
    -- the submission's employees, read once into one look-up table instead of
    -- one look-up per employee and list.
    CREATE TEMPORARY TABLE tmp_daftar (
        nip           CHAR(18)     NOT NULL PRIMARY KEY,
        c80           TINYINT      NULL,   -- CPNS/PPPK 80 %
        j80           TINYINT      NULL,   -- JF not yet appointed 80 %
        kw            TINYINT      NULL,   -- regional coordinator
        px            TINYINT      NULL,   -- excluded, with the reason
        px_alasan     VARCHAR(200) NULL,
        pl_unit       INT          NULL,   -- acting post
        pl_kelas      TINYINT      NULL,
        kp_unit       INT          NULL,   -- health-centre head
        jenis_cuti    VARCHAR(12)  NULL,
        jenis_hukdis  VARCHAR(10)  NULL,
        kx            TINYINT      NULL,   -- exempt from the no-score deduction
        ka            TINYINT      NULL    -- superior who did not score
    ) ENGINE=MEMORY;

    START TRANSACTION;
    -- Holds the submission FOR UPDATE: concurrent processings are serialised.
    CALL tpp_proses_kunci(v_id, v_nip, v_periode, v_induk, v_level, v_nama_opd);
    SET v_tahun = CAST(LEFT(v_periode, 4) AS UNSIGNED);
    SET v_bulan = CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED);
    SET v_awal_tahun = CONCAT(LEFT(v_periode, 4), '01');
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
        k_cltn = tpp_nilai('persen_cuti_cltn'), k_japelx = tpp_nilai('persen_japel_pengecualian'),
        k_japel_bpjs = tpp_nilai('japel_upah_bpjs');
    SET c_cap = tpp_nilai('bpjs_batas_atas'), c_ppu = tpp_nilai('bpjs_persen_ppu'),
        c_apbd = tpp_nilai('bpjs_persen_apbd'), c_bj = tpp_nilai('biaya_jabatan_persen'),
        c_bj_bln = tpp_nilai('biaya_jabatan_maks_bulan'), c_bj_thn = tpp_nilai('biaya_jabatan_maks_tahun'),
        c_ip_pns = tpp_nilai('iuran_pensiun_persen_pns'), c_ip_pppk = tpp_nilai('iuran_pensiun_persen_pppk'),
        c_pkp = tpp_nilai('pkp_pembulatan');
    SET t_sakit = CONCAT('Cuti Sakit (', tpp_persen_teks(k_sakit), ' %)'),
        t_lahir = CONCAT('Cuti Melahirkan (', tpp_persen_teks(k_lahir), ' %)'),
        t_besar = CONCAT('Cuti Besar (', tpp_persen_teks(k_besar), ' %)'),
        t_cltn = CONCAT('CLTN (', tpp_persen_teks(k_cltn), ' %)');

    -- NRB of the submission's parent unit: the period's chosen source, else the unit's.
    SELECT CASE COALESCE(p_nrb_sumber, sumber, 0) WHEN 1 THEN nrb_pengecualian ELSE nrb_reguler END
      INTO v_nrb FROM tpp_nrb WHERE periode = v_periode AND unit_id = v_induk;

    -- the TER table in memory (a CREATE ... SELECT of a temporary table: no
    -- implicit commit)
    CALL tpp_ter_siapkan();

    -- 1. Earlier months of the year, per employee of the submission: the
    --    stored tax history, else (a month never processed) the salary alone;
    --    then the months side by side with the sums so far.
    -- every employee has a row of month 0, which carries the row order within
    -- the kind of ASN (by name, then NIP)
    INSERT INTO tmp_riwayat (nip, bulan, gaji_bruto, gaji_bruto_tpp, iuran_pensiun, zakat, netto_gajitpp, ter_nominal,
                             gaji_pajak, urutan)
    SELECT STRAIGHT_JOIN d.nip, 0, 0, 0, 0, 0, 0, 0, 0,
           ROW_NUMBER() OVER (PARTITION BY COALESCE(p.jenis_asn, a.jenis_asn) ORDER BY a.nama, d.nip)
      FROM pengajuan_detail d
      JOIN asn a ON a.nip = d.nip
      LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip
     WHERE d.pengajuan_id = v_id;
    INSERT INTO tmp_riwayat (nip, bulan, gaji_bruto, gaji_bruto_tpp, iuran_pensiun, zakat, netto_gajitpp, ter_nominal,
                             gaji_pajak)
    SELECT STRAIGHT_JOIN r.nip, r.bulan, r.gaji_bruto, r.gaji_bruto_tpp, r.iuran_pensiun, r.zakat, r.netto_gajitpp,
           r.ter_nominal, r.gaji_pajak
      FROM pengajuan_detail d
      JOIN tpp_riwayat_pajak r ON r.nip = d.nip AND r.periode >= v_awal_tahun AND r.periode < v_periode
                               AND r.tahun = v_tahun AND r.bulan < v_bulan
     WHERE d.pengajuan_id = v_id;
    -- the months never processed, from the salary alone: of the employees
    -- with a month missing from the stored history only (in the normal
    -- course every earlier month is stored, and the salary table is not
    -- searched at all)
    INSERT INTO tmp_riwayat (nip, bulan, gaji_bruto, gaji_bruto_tpp, iuran_pensiun, zakat, netto_gajitpp,
                             ter_nominal, gaji_pajak, cek)
    SELECT STRAIGHT_JOIN x.nip, x.bulan, x.bruto, x.bruto, x.pensiun, x.zakat,
           x.bruto - LEAST(ROUND(x.bruto * c_bj / 100), c_bj_bln) - x.pensiun - x.zakat,
           FLOOR(x.bruto * IFNULL(r.tarif, 0) / 100), FLOOR(x.bruto * IFNULL(r.tarif, 0) / 100),
           IF(x.negatif <> '', 512, 0) | IF(x.kategori_ter IS NOT NULL AND x.bruto > 0 AND r.kategori IS NULL, 128, 0)
      FROM (SELECT g.nip, MONTH(g.tglgaji) AS bulan, rp.kategori_ter, g.nilai_negatif AS negatif,
                   g.kotor + COALESCE(g.paskes, ROUND(LEAST(g.gapok + g.tjistri + g.tjanak + g.tjeselon
                             + g.tjfungsi + g.tjumum, c_cap) * c_apbd / 100)) AS bruto,
                   COALESCE(g.iuran_pensiun, g.piwp, ROUND((g.gapok + g.tjistri + g.tjanak)
                            * IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', c_ip_pppk, c_ip_pns) / 100)) AS pensiun,
                   COALESCE(NULLIF(sd.zakat, 0), g.zakat, 0) AS zakat
              FROM (SELECT nip FROM tmp_riwayat GROUP BY nip HAVING COUNT(*) < v_bulan) d
              JOIN tpp_gaji gk ON gk.nip = d.nip AND gk.periode >= v_awal_tahun AND gk.periode < v_periode
              LEFT JOIN tmp_riwayat rr ON rr.nip = gk.nip AND rr.bulan = CAST(SUBSTRING(gk.periode, 5, 2) AS UNSIGNED)
              JOIN tpp_gaji g ON g.periode = gk.periode AND g.nip = gk.nip
              JOIN asn a ON a.nip = d.nip
              LEFT JOIN pengajuan_subdetail sd ON sd.periode = g.periode AND sd.nip = g.nip
              LEFT JOIN tpp_penerima p ON p.periode = v_periode AND p.nip = d.nip
              LEFT JOIN tpp_ptkp pt ON pt.tahun = LEFT(v_periode, 4) AND pt.nip = d.nip
              LEFT JOIN tpp_ref_ptkp rp ON rp.k = pt.k AND rp.t = LEAST(pt.t, 3)
             WHERE rr.nip IS NULL) x
      LEFT JOIN tmp_ter r ON r.kategori = x.kategori_ter AND r.bruto_dari < x.bruto AND x.bruto <= r.bruto_sampai;

    -- (a month has one row per employee, so its value is the only non-NULL
    -- one of the group: MAX skips the NULLs of the other months, far cheaper
    -- than summing zeros)
    CREATE TEMPORARY TABLE tmp_sejarah (PRIMARY KEY (nip)) ENGINE=MEMORY
    SELECT r.nip, MAX(r.urutan) AS urutan,
               IFNULL(MAX(IF(r.bulan = 1, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp1,
               IFNULL(MAX(IF(r.bulan = 1, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun1,
               IFNULL(MAX(IF(r.bulan = 1, r.zakat, NULL)), 0) AS zakat1,
               IFNULL(MAX(IF(r.bulan = 1, r.gaji_pajak, NULL)), 0) AS gaji_pajak1,
               IFNULL(MAX(IF(r.bulan = 1, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp1,
               IFNULL(MAX(IF(r.bulan = 1, r.ter_nominal, NULL)), 0) AS ter_nominal1,
               IFNULL(MAX(IF(r.bulan = 2, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp2,
               IFNULL(MAX(IF(r.bulan = 2, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun2,
               IFNULL(MAX(IF(r.bulan = 2, r.zakat, NULL)), 0) AS zakat2,
               IFNULL(MAX(IF(r.bulan = 2, r.gaji_pajak, NULL)), 0) AS gaji_pajak2,
               IFNULL(MAX(IF(r.bulan = 2, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp2,
               IFNULL(MAX(IF(r.bulan = 2, r.ter_nominal, NULL)), 0) AS ter_nominal2,
               IFNULL(MAX(IF(r.bulan = 3, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp3,
               IFNULL(MAX(IF(r.bulan = 3, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun3,
               IFNULL(MAX(IF(r.bulan = 3, r.zakat, NULL)), 0) AS zakat3,
               IFNULL(MAX(IF(r.bulan = 3, r.gaji_pajak, NULL)), 0) AS gaji_pajak3,
               IFNULL(MAX(IF(r.bulan = 3, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp3,
               IFNULL(MAX(IF(r.bulan = 3, r.ter_nominal, NULL)), 0) AS ter_nominal3,
               IFNULL(MAX(IF(r.bulan = 4, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp4,
               IFNULL(MAX(IF(r.bulan = 4, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun4,
               IFNULL(MAX(IF(r.bulan = 4, r.zakat, NULL)), 0) AS zakat4,
               IFNULL(MAX(IF(r.bulan = 4, r.gaji_pajak, NULL)), 0) AS gaji_pajak4,
               IFNULL(MAX(IF(r.bulan = 4, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp4,
               IFNULL(MAX(IF(r.bulan = 4, r.ter_nominal, NULL)), 0) AS ter_nominal4,
               IFNULL(MAX(IF(r.bulan = 5, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp5,
               IFNULL(MAX(IF(r.bulan = 5, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun5,
               IFNULL(MAX(IF(r.bulan = 5, r.zakat, NULL)), 0) AS zakat5,
               IFNULL(MAX(IF(r.bulan = 5, r.gaji_pajak, NULL)), 0) AS gaji_pajak5,
               IFNULL(MAX(IF(r.bulan = 5, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp5,
               IFNULL(MAX(IF(r.bulan = 5, r.ter_nominal, NULL)), 0) AS ter_nominal5,
               IFNULL(MAX(IF(r.bulan = 6, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp6,
               IFNULL(MAX(IF(r.bulan = 6, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun6,
               IFNULL(MAX(IF(r.bulan = 6, r.zakat, NULL)), 0) AS zakat6,
               IFNULL(MAX(IF(r.bulan = 6, r.gaji_pajak, NULL)), 0) AS gaji_pajak6,
               IFNULL(MAX(IF(r.bulan = 6, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp6,
               IFNULL(MAX(IF(r.bulan = 6, r.ter_nominal, NULL)), 0) AS ter_nominal6,
               IFNULL(MAX(IF(r.bulan = 7, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp7,
               IFNULL(MAX(IF(r.bulan = 7, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun7,
               IFNULL(MAX(IF(r.bulan = 7, r.zakat, NULL)), 0) AS zakat7,
               IFNULL(MAX(IF(r.bulan = 7, r.gaji_pajak, NULL)), 0) AS gaji_pajak7,
               IFNULL(MAX(IF(r.bulan = 7, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp7,
               IFNULL(MAX(IF(r.bulan = 7, r.ter_nominal, NULL)), 0) AS ter_nominal7,
               IFNULL(MAX(IF(r.bulan = 8, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp8,
               IFNULL(MAX(IF(r.bulan = 8, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun8,
               IFNULL(MAX(IF(r.bulan = 8, r.zakat, NULL)), 0) AS zakat8,
               IFNULL(MAX(IF(r.bulan = 8, r.gaji_pajak, NULL)), 0) AS gaji_pajak8,
               IFNULL(MAX(IF(r.bulan = 8, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp8,
               IFNULL(MAX(IF(r.bulan = 8, r.ter_nominal, NULL)), 0) AS ter_nominal8,
               IFNULL(MAX(IF(r.bulan = 9, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp9,
               IFNULL(MAX(IF(r.bulan = 9, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun9,
               IFNULL(MAX(IF(r.bulan = 9, r.zakat, NULL)), 0) AS zakat9,
               IFNULL(MAX(IF(r.bulan = 9, r.gaji_pajak, NULL)), 0) AS gaji_pajak9,
               IFNULL(MAX(IF(r.bulan = 9, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp9,
               IFNULL(MAX(IF(r.bulan = 9, r.ter_nominal, NULL)), 0) AS ter_nominal9,
               IFNULL(MAX(IF(r.bulan = 10, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp10,
               IFNULL(MAX(IF(r.bulan = 10, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun10,
               IFNULL(MAX(IF(r.bulan = 10, r.zakat, NULL)), 0) AS zakat10,
               IFNULL(MAX(IF(r.bulan = 10, r.gaji_pajak, NULL)), 0) AS gaji_pajak10,
               IFNULL(MAX(IF(r.bulan = 10, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp10,
               IFNULL(MAX(IF(r.bulan = 10, r.ter_nominal, NULL)), 0) AS ter_nominal10,
               IFNULL(MAX(IF(r.bulan = 11, r.gaji_bruto_tpp, NULL)), 0) AS gaji_bruto_tpp11,
               IFNULL(MAX(IF(r.bulan = 11, r.iuran_pensiun, NULL)), 0) AS iuran_pensiun11,
               IFNULL(MAX(IF(r.bulan = 11, r.zakat, NULL)), 0) AS zakat11,
               IFNULL(MAX(IF(r.bulan = 11, r.gaji_pajak, NULL)), 0) AS gaji_pajak11,
               IFNULL(MAX(IF(r.bulan = 11, r.netto_gajitpp, NULL)), 0) AS netto_gajitpp11,
               IFNULL(MAX(IF(r.bulan = 11, r.ter_nominal, NULL)), 0) AS ter_nominal11,
               SUM(r.gaji_bruto_tpp) AS s_bruto, SUM(r.gaji_bruto) AS s_gaji_bruto, SUM(r.iuran_pensiun) AS s_pensiun,
               SUM(r.zakat) AS s_zakat, SUM(r.ter_nominal) AS s_ter, SUM(r.gaji_pajak) AS s_gaji_pajak,
               SUM(r.gaji_bruto_tpp > 0) AS s_bulan, BIT_OR(r.cek) AS cek
      FROM tmp_riwayat r
     GROUP BY r.nip;

    -- The period's lists, for the submission's employees. Each list is
    -- joined to the submission inside its own branch, so the server reads
    -- whichever side is smaller (a list of the whole city or the
    -- submission's employees) and only the matching rows are gathered.
    INSERT INTO tmp_daftar
    SELECT x.nip, MAX(x.c80), MAX(x.j80), MAX(x.kw), MAX(x.px), MAX(x.px_alasan), MAX(x.pl_unit), MAX(x.pl_kelas),
           MAX(x.kp_unit), MAX(x.jenis_cuti), MAX(x.jenis_hukdis), MAX(x.kx), MAX(x.ka)
      FROM (SELECT d.nip, 1 AS c80, NULL AS j80, NULL AS kw, NULL AS px, NULL AS px_alasan, NULL AS pl_unit,
                   NULL AS pl_kelas, NULL AS kp_unit, NULL AS jenis_cuti, NULL AS jenis_hukdis, NULL AS kx, NULL AS ka
                        FROM pengajuan_detail d JOIN tpp_cpnspppk80 l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_jf80 l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_korwil l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, 1, l.alasan, NULL, NULL, NULL, NULL, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_pengecualian_periodik l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, l.unit_id, l.kelas_lebih_tinggi, NULL, NULL, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_plt l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, NULL, NULL, l.unit_id, NULL, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_kapus l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, l.jenis_cuti, NULL, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_cuti l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, l.jenis_hukdis, NULL, NULL
                        FROM pengajuan_detail d JOIN tpp_hukdis l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL
                        FROM pengajuan_detail d JOIN tpp_kinerja_pengecualian l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode
            UNION ALL SELECT d.nip, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1
                        FROM pengajuan_detail d JOIN tpp_kinerja_potongan_atasan l ON l.periode = d.periode AND l.nip = d.nip
                        WHERE d.pengajuan_id = v_id AND d.periode = v_periode) x
     GROUP BY x.nip;

    -- 2. The employees with every input of the month and the months
    --    before, joined once, in the order written (the submission's rows
    --    drive every look-up).
    --    akhir_periode_formatted holds the TER input as entered until step 6,
    --    cek_input the faults the checks of step 3 report.
    INSERT INTO tmp_hasil (
        id, periode, id_pengajuan, nip, nip_formatted, jenis_asn,
        kelas_jabatan, golru_formatted, norek, kdpangkat, golongan,
        cpns, jf_belum_diangkat, korwil, kapus_status, kapus_unit_id,
        hukdis, jenis_hukdis, cuti_sakit, jenis_cuti, cuti_persen, nilai_skp,
        dikecualikan, hanya_pajak, plt_unit_id, plt_kelas_lebih_tinggi, status_persen,
        tahun, bulan, induk_id, unit_id, jenis_jabatan, jabatan_kode, jenis_urut, urutan,
        in_tl1, in_tl2, in_tl3, in_tl4, in_psw1, in_psw2, in_psw3, in_psw4, in_tmk, japel, zakat,
        ptkp_k, ptkp_t, status_tunjangan, ter_level, akhir_periode, akhir_periode_formatted, cek_input, ptkp,
        japel_tarif_final, pajak_keterangan,
        prk_awal, nrb, potongan_nrb, potongan_skp, potongan_atasan,
        dk_awal, potongan_hukdis, potongan_tl1, potongan_tl2, potongan_tl3, potongan_tl4,
        potongan_psw1, potongan_psw2, potongan_psw3, potongan_psw4, potongan_tmk,
        jistri, janak, gapok, tjistri, tjanak, tjeselon, tjfungsi, tjumum, tjberas, tjkk, tjkm,
        kotor, tjaskes, ppajak, bersih, pembulatan_gaji,
        bpjs_bruto, bpjs_netto_sebelum, paskes, paskesx, piwp, iuran_pensiun, gaji_bruto,
        gaji_bruto_tpp1, iuran_pensiun1, zakat1, gaji_pajak1, netto_gajitpp1, ter_nominal1, gaji_bruto_tpp2,
        iuran_pensiun2, zakat2, gaji_pajak2, netto_gajitpp2, ter_nominal2, gaji_bruto_tpp3, iuran_pensiun3,
        zakat3, gaji_pajak3, netto_gajitpp3, ter_nominal3, gaji_bruto_tpp4, iuran_pensiun4, zakat4,
        gaji_pajak4, netto_gajitpp4, ter_nominal4, gaji_bruto_tpp5, iuran_pensiun5, zakat5, gaji_pajak5,
        netto_gajitpp5, ter_nominal5, gaji_bruto_tpp6, iuran_pensiun6, zakat6, gaji_pajak6, netto_gajitpp6,
        ter_nominal6, gaji_bruto_tpp7, iuran_pensiun7, zakat7, gaji_pajak7, netto_gajitpp7, ter_nominal7,
        gaji_bruto_tpp8, iuran_pensiun8, zakat8, gaji_pajak8, netto_gajitpp8, ter_nominal8, gaji_bruto_tpp9,
        iuran_pensiun9, zakat9, gaji_pajak9, netto_gajitpp9, ter_nominal9, gaji_bruto_tpp10, iuran_pensiun10,
        zakat10, gaji_pajak10, netto_gajitpp10, ter_nominal10, gaji_bruto_tpp11, iuran_pensiun11, zakat11,
        gaji_pajak11, netto_gajitpp11, ter_nominal11, bruto_setahun, gaji_bruto_setahun,
        iuran_pensiun_setahun, zakat_setahun, ter_setahun, gaji_pajak_setahun, jumlah_bulan,
        nip_admin, hak_akses, tanggal_proses)
    SELECT STRAIGHT_JOIN d.id, v_periode, v_id, d.nip,
           IF(CHAR_LENGTH(d.nip) = 18, CONCAT(SUBSTRING(d.nip, 1, 8), ' ', SUBSTRING(d.nip, 9, 6), ' ',
                                              SUBSTRING(d.nip, 15, 1), ' ', SUBSTRING(d.nip, 16, 3)), d.nip),
           COALESCE(p.jenis_asn, a.jenis_asn),
           IFNULL(CAST(p.kelas_jabatan AS CHAR), ''), IFNULL(rg.golru_formatted, IFNULL(g.kdpangkat, '')),
           IFNULL(p.norek, ''), IFNULL(COALESCE(NULLIF(g.kdpangkat, ''), p.golru), ''), IFNULL(rg.golongan, ''),
           IF(s.c80 IS NULL, '-', 'Ya'), IF(s.j80 IS NULL, '-', 'Ya'), IF(s.kw IS NULL, '-', 'Ya'),
           IF(s.kp_unit IS NULL, '-', 'Ya'), s.kp_unit,
           CASE s.jenis_hukdis WHEN 'ringan' THEN 'Ringan' WHEN 'sedang' THEN 'Sedang' WHEN 'berat' THEN 'Berat'
                ELSE '-' END,
           IFNULL(s.jenis_hukdis, ''),
           CASE s.jenis_cuti WHEN 'sakit' THEN t_sakit WHEN 'melahirkan' THEN t_lahir WHEN 'besar' THEN t_besar
                WHEN 'cltn' THEN t_cltn ELSE '-' END,
           IFNULL(s.jenis_cuti, ''),
           CASE s.jenis_cuti WHEN 'sakit' THEN k_sakit WHEN 'melahirkan' THEN k_lahir WHEN 'besar' THEN k_besar
                WHEN 'cltn' THEN k_cltn ELSE 100 END,
           IFNULL(CAST(kn.nilai AS CHAR), '-'),
           -- no TPP for an employee on the exclusion list, nor for one who is
           -- no active recipient of the period (in the last month of the tax
           -- period such an employee is here for the annual recompute only)
           IF(s.px IS NOT NULL OR p.id IS NULL OR p.aktif = 0, 1, 0),
           IF(p.id IS NULL OR p.aktif = 0, 1, 0),
           s.pl_unit, IFNULL(s.pl_kelas, 0),
           IF(s.c80 IS NOT NULL OR s.j80 IS NOT NULL, k_80, 100),
           v_tahun, v_bulan, v_induk, p.unit_id, IFNULL(p.jenis_jabatan_id, ''),
           IFNULL(p.jabatan_kode, ''), IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 2, 1),
           h.urutan,
           IFNULL(sd.tl1, 0), IFNULL(sd.tl2, 0), IFNULL(sd.tl3, 0), IFNULL(sd.tl4, 0),
           IFNULL(sd.psw1, 0), IFNULL(sd.psw2, 0), IFNULL(sd.psw3, 0), IFNULL(sd.psw4, 0), IFNULL(sd.tmk, 0),
           IFNULL(sd.jasa_medis, 0), COALESCE(NULLIF(sd.zakat, 0), g.zakat, 0),
           pt.k, pt.t, IFNULL(rp.status_ptkp, ''), IFNULL(rp.kategori_ter, ''),
           IF(v_bulan = 12, 1, IFNULL(ak.flag, 0)), IFNULL(tr.akhir_periode, ''),
           -- (December is the last month for everyone: no TER row is needed
           -- there for an employee who is no active recipient)
           -- (the faults, named by tpp_proses_cek; h.cek: those of the months
           -- read from the salary alone)
           IF(g.id IS NULL, 1, 0) | IF(tr.id IS NULL AND NOT (v_bulan = 12 AND (p.id IS NULL OR p.aktif = 0)), 2, 0)
               | IF(tr.id IS NOT NULL AND ak.flag IS NULL, 4, 0) | IF(kn.nilai NOT BETWEEN 1 AND 5, 8, 0)
               | IF(pt.nip IS NULL, 16, 0) | IF(pt.nip IS NOT NULL AND (pt.k NOT IN (0, 1) OR pt.t < 0), 32, 0)
               | IF(pt.k IN (0, 1) AND pt.t >= 0 AND rp.k IS NULL, 256, 0)
               | IF(rg.golongan IS NULL, 64, 0) | IF(g.nilai_negatif <> '', 512, 0)
               | IF(sd.nilai_negatif <> '', 1024, 0) | h.cek,
           IF(v_bulan = 12 OR ak.flag = 1, IFNULL(rp.ptkp_setahun, 0), 0),
           IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 0, IFNULL(fj.tarif, 0)),
           IF(COALESCE(p.jenis_asn, a.jenis_asn) = 'PPPK', 'TER',
              CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(IFNULL(fj.tarif, 0) AS CHAR))), ' %')),
           k_prk, v_nrb, IF(v_nrb IS NULL, 0, GREATEST(0, p_nrbmin - v_nrb)),
           CASE WHEN kn.nilai IS NULL THEN IF(s.kx IS NULL, k_s0, 0)
                WHEN kn.nilai >= 5 THEN k_s5 WHEN kn.nilai = 4 THEN k_s4 WHEN kn.nilai = 3 THEN k_s3
                WHEN kn.nilai = 2 THEN k_s2 ELSE k_s1 END,
           IF(s.ka IS NULL, 0, k_atasan),
           k_dk,
           CASE s.jenis_hukdis WHEN 'ringan' THEN p_h1 WHEN 'sedang' THEN p_h2 WHEN 'berat' THEN p_h3 ELSE 0 END,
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
           h.netto_gajitpp11, h.ter_nominal11, h.s_bruto, h.s_gaji_bruto, h.s_pensiun, h.s_zakat, h.s_ter,
           h.s_gaji_pajak, h.s_bulan,
           v_nip, IFNULL(v_level, ''), v_now
      FROM pengajuan_detail d
      JOIN asn a ON a.nip = d.nip
      LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip
      LEFT JOIN tpp_gaji g ON g.periode = v_periode AND g.nip = d.nip
      LEFT JOIN tpp_ref_golongan rg ON rg.kdpangkat = COALESCE(NULLIF(g.kdpangkat, ''), p.golru)
      LEFT JOIN tpp_ref_pph_final fj ON fj.golongan = rg.golongan
      LEFT JOIN tmp_daftar s ON s.nip = d.nip
      LEFT JOIN tpp_kinerja_nilai kn ON kn.periode = v_periode AND kn.nip = d.nip
      LEFT JOIN pengajuan_subdetail sd ON sd.periode = v_periode AND sd.nip = d.nip
      LEFT JOIN tpp_ter tr ON tr.periode = v_periode AND tr.nip = d.nip
      LEFT JOIN tpp_ref_akhir_periode ak ON ak.teks = UPPER(TRIM(tr.akhir_periode))
      LEFT JOIN tpp_ptkp pt ON pt.tahun = LEFT(v_periode, 4) AND pt.nip = d.nip
      LEFT JOIN tpp_ref_ptkp rp ON rp.k = pt.k AND rp.t = LEAST(pt.t, 3)
      JOIN tmp_sejarah h ON h.nip = d.nip
     WHERE d.pengajuan_id = v_id;

    -- 3. Checks: nothing is stored unless all inputs are complete and valid.
    --    The faults were marked while joining (cek_input); a TER category
    --    without any rate is marked here; tpp_proses_cek names them, each kind
    --    in turn, the first refusing. (The amounts are checked after step 4,
    --    the TER brackets after step 6.)
    SELECT COUNT(*) INTO v_n FROM tmp_hasil;
    IF v_n = 0 THEN
        CALL tpp_tolak('Pengajuan tidak memiliki data ASN. Proses dibatalkan.');
    END IF;
    UPDATE tmp_hasil SET cek_input = cek_input | 128
     WHERE ter_level <> '' AND ter_level NOT IN (SELECT kategori FROM tmp_ter);
    CALL tpp_proses_cek(v_periode);

    -- 4. Allowance basis, acting officials, health-centre heads; an amount
    --    that would be paid but has no row refuses.
    CALL tpp_hitung_besaran(v_periode);
    CALL tpp_proses_cek(v_periode);

    -- 5. Ratios and amounts before deductions; productivity and discipline
    --    deductions and the amounts after them; BPJS on TPP and service fee
    --    (contribution on the capped wage with TPP minus that without, split by
    --    shares, remainder to BK); the month's tax base (PNS service fees bear
    --    the final tax instead); the year so far. One pass: a single-table
    --    UPDATE evaluates its assignments left to right, so later ones read
    --    the values set by earlier ones.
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
           -- the service fee is part of the BPJS wage while the city's policy says so
           bpjs_bruto_tpp = bpjs_bruto + tpp_dp_jumlah + IF(k_japel_bpjs = 1, japel, 0),
           bpjs_netto = LEAST(bpjs_bruto_tpp, c_cap),
           bpjs_tpp_ppu_all = ROUND(bpjs_netto * c_ppu / 100) - ROUND(bpjs_netto_sebelum * c_ppu / 100),
           bpjs_tpp_apbd_all = ROUND(bpjs_netto * c_apbd / 100) - ROUND(bpjs_netto_sebelum * c_apbd / 100),
           bpjs_tpp_ppu_japel = IF(k_japel_bpjs <> 1 OR tpp_dp_jumlah + japel = 0, 0,
                                   ROUND(bpjs_tpp_ppu_all * japel / (tpp_dp_jumlah + japel))),
           bpjs_tpp_ppu = bpjs_tpp_ppu_all - bpjs_tpp_ppu_japel,
           bpjs_tpp_ppu_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_pk / tpp_dp_jumlah)),
           bpjs_tpp_ppu_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_kk / tpp_dp_jumlah)),
           bpjs_tpp_ppu_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_ppu * tpp_dp_kp / tpp_dp_jumlah)),
           bpjs_tpp_ppu_bk = bpjs_tpp_ppu - bpjs_tpp_ppu_pk - bpjs_tpp_ppu_kk - bpjs_tpp_ppu_kp,
           bpjs_tpp_apbd_japel = IF(k_japel_bpjs <> 1 OR tpp_dp_jumlah + japel = 0, 0,
                                    ROUND(bpjs_tpp_apbd_all * japel / (tpp_dp_jumlah + japel))),
           bpjs_tpp_apbd = bpjs_tpp_apbd_all - bpjs_tpp_apbd_japel,
           bpjs_tpp_apbd_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_pk / tpp_dp_jumlah)),
           bpjs_tpp_apbd_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_kk / tpp_dp_jumlah)),
           bpjs_tpp_apbd_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(bpjs_tpp_apbd * tpp_dp_kp / tpp_dp_jumlah)),
           bpjs_tpp_apbd_bk = bpjs_tpp_apbd - bpjs_tpp_apbd_pk - bpjs_tpp_apbd_kk - bpjs_tpp_apbd_kp,
           -- the employer's BPJS share on TPP and service fee is income of every
           -- employee; the fee itself joins the TER gross of PPPK only (PNS fees
           -- bear the final tax)
           gaji_bruto_tpp = gaji_bruto + tpp_dp_jumlah + bpjs_tpp_apbd_all + IF(jenis_asn = 'PPPK', japel, 0),
           biaya_jabatan = LEAST(ROUND(gaji_bruto_tpp * c_bj / 100), c_bj_bln),
           pengurang_gajitpp = biaya_jabatan + iuran_pensiun + zakat,
           netto_gajitpp = gaji_bruto_tpp - pengurang_gajitpp,
           netto_gajitpp_12 = netto_gajitpp * 12,
           akhir_periode_formatted = IF(akhir_periode = 1, IF(bulan = 12, 'Ya (Desember)', 'Ya'), 'Tidak'),
           -- the year so far (earlier months joined in step 2) with this month
           bruto_setahun = bruto_setahun + gaji_bruto_tpp, gaji_bruto_setahun = gaji_bruto_setahun + gaji_bruto,
           iuran_pensiun_setahun = iuran_pensiun_setahun + iuran_pensiun, zakat_setahun = zakat_setahun + zakat,
           jumlah_bulan = jumlah_bulan + 1,
           biaya_jabatan_setahun = LEAST(ROUND(bruto_setahun * c_bj / 100), c_bj_bln * jumlah_bulan, c_bj_thn),
           netto_setahun = bruto_setahun - biaya_jabatan_setahun - iuran_pensiun_setahun - zakat_setahun,
           biaya_jabatan_gaji_setahun = LEAST(ROUND(gaji_bruto_setahun * c_bj / 100), c_bj_bln * jumlah_bulan, c_bj_thn),
           netto_gaji_setahun = gaji_bruto_setahun - biaya_jabatan_gaji_setahun - iuran_pensiun_setahun - zakat_setahun,
           -- in the last month of the tax period: the PKP of salary + TPP and of the salary alone
           pkp = IF(akhir_periode = 1, FLOOR(GREATEST(0, netto_setahun - ptkp) / c_pkp) * c_pkp, 0),
           pkp_gaji = IF(akhir_periode = 1, FLOOR(GREATEST(0, netto_gaji_setahun - ptkp) / c_pkp) * c_pkp, 0);

    -- 6. The year's tax by the Article 17 layers on both PKPs (rows in their
    --    last month only), rounded down; then in one pass with it the TER of
    --    the month on salary + TPP and on the salary alone (the bracket of the
    --    category that holds the gross; 0 for a gross of 0).
    CREATE TEMPORARY TABLE tmp_pph (PRIMARY KEY (nip)) ENGINE=MEMORY
    SELECT t.nip,
           FLOOR(SUM(GREATEST(0, LEAST(t.pkp, IFNULL(r.pkp_sampai, t.pkp)) - r.pkp_dari) * r.tarif / 100)) AS pph,
           FLOOR(SUM(GREATEST(0, LEAST(t.pkp_gaji, IFNULL(r.pkp_sampai, t.pkp_gaji)) - r.pkp_dari) * r.tarif / 100)) AS pphx
      FROM tmp_hasil t JOIN tpp_ref_tarif_progresif r
     WHERE t.akhir_periode = 1
     GROUP BY t.nip;
    UPDATE tmp_hasil t
      LEFT JOIN tmp_ter r1 ON r1.kategori = t.ter_level AND r1.bruto_dari < t.gaji_bruto_tpp
                          AND t.gaji_bruto_tpp <= r1.bruto_sampai
      LEFT JOIN tmp_ter r2 ON r2.kategori = t.ter_level AND r2.bruto_dari < t.gaji_bruto
                          AND t.gaji_bruto <= r2.bruto_sampai
      LEFT JOIN tmp_pph x ON x.nip = t.nip
       SET t.ter_persen = IFNULL(r1.tarif, 0),
           t.ter_nominal = FLOOR(t.gaji_bruto_tpp * IFNULL(r1.tarif, 0) / 100),
           t.gaji_pajak = FLOOR(t.gaji_bruto * IFNULL(r2.tarif, 0) / 100),
           t.pph21_setahun = IFNULL(x.pph, 0), t.pph21_setahunx = IFNULL(x.pphx, 0),
           -- a gross that no bracket of the category holds would be taxed at 0
           t.cek_input = t.cek_input | IF(t.akhir_periode = 0 AND ((t.gaji_bruto_tpp > 0 AND r1.kategori IS NULL)
                                                                 OR (t.gaji_bruto > 0 AND r2.kategori IS NULL)), 128, 0);
    CALL tpp_proses_cek(v_periode);

    -- 7. The last month's tax (year's tax minus what was withheld), the tax
    --     on the TPP (and, for PPPK, the service fee's share) split by
    --     shares; the final tax on PNS service fees by rank group; the amount
    --     paid. One pass, left to right.
    UPDATE tmp_hasil
       SET pph21_sebulan = IF(akhir_periode = 1, pph21_setahun - ter_setahun, pph21_sebulan),
           pph21_sebulanx = IF(akhir_periode = 1, pph21_setahunx - gaji_pajak_setahun, pph21_sebulanx),
           ter_akhir_nominal = IF(akhir_periode = 1, pph21_sebulan, ter_akhir_nominal),
           ter_persen = IF(akhir_periode = 1, 0, ter_persen),
           ter_nominal = IF(akhir_periode = 1, 0, ter_nominal),
           gaji_pajak = IF(akhir_periode = 1, pph21_sebulanx, gaji_pajak),
           pph21_tpp_all = IF(akhir_periode = 1, pph21_sebulan - pph21_sebulanx, ter_nominal - gaji_pajak),
           -- the service fee bears its own share of the tax due: of a PPPK the
           -- share of the fee in fee + TPP; of a PNS, in a month before the last,
           -- the share of the employer's BPJS premium on the fee in the gross
           -- added to the salary (the fee itself bears the final tax). At most
           -- what the fee holds after its BPJS share (and final tax): the rest
           -- stays with the TPP, whose own shortfall is kurang potong. A refund
           -- (the last month's negative tax) belongs to the TPP: it is never
           -- paid out through the fee.
           pph_japel_ter = CASE WHEN japel <= 0 OR pph21_tpp_all <= 0 THEN 0
                                WHEN jenis_asn = 'PPPK'
                                    THEN LEAST(ROUND(pph21_tpp_all * japel / (tpp_dp_jumlah + japel)),
                                               GREATEST(0, japel - bpjs_tpp_ppu_japel))
                                WHEN akhir_periode = 0 AND bpjs_tpp_apbd_japel <> 0
                                    THEN LEAST(ROUND(pph21_tpp_all * bpjs_tpp_apbd_japel / (tpp_dp_jumlah + bpjs_tpp_apbd_all)),
                                               GREATEST(0, japel - FLOOR(japel * japel_tarif_final / 100) - bpjs_tpp_ppu_japel))
                                ELSE 0 END,
           pph21_tpp = pph21_tpp_all - pph_japel_ter,
           pph21_tpp_pk = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_pk / tpp_dp_jumlah)),
           pph21_tpp_kk = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_kk / tpp_dp_jumlah)),
           pph21_tpp_kp = IF(tpp_dp_jumlah = 0, 0, ROUND(pph21_tpp * tpp_dp_kp / tpp_dp_jumlah)),
           pph21_tpp_bk = pph21_tpp - pph21_tpp_pk - pph21_tpp_kk - pph21_tpp_kp,
           pph21_lebih_bayar = GREATEST(0, -pph21_tpp),
           pph_final_japel = IF(jenis_asn = 'PPPK', pph_japel_ter, FLOOR(japel * japel_tarif_final / 100) + pph_japel_ter),
           pajak_keterangan = IF(jenis_asn <> 'PPPK' AND pph_japel_ter <> 0, CONCAT(pajak_keterangan, ' + TER'),
                                 pajak_keterangan),
           -- Nothing negative is paid: when the tax and BPJS exceed the TPP (a
           -- last month without TPP, a fee whose tax the fee cannot bear), 0 is
           -- paid and the tax not withheld stays as kurang potong. The amount
           -- paid is split like the TPP; a rounding rupiah that would make a
           -- component negative stays with the next one, so none is.
           pph21_kurang_potong = GREATEST(0, pph21_tpp + bpjs_tpp_ppu - tpp_dp_jumlah),
           tpp_diterima = tpp_dp_jumlah - pph21_tpp - bpjs_tpp_ppu + pph21_kurang_potong,
           tpp_diterima_pk = LEAST(GREATEST(0, tpp_dp_pk - pph21_tpp_pk - bpjs_tpp_ppu_pk), tpp_diterima),
           tpp_diterima_kk = LEAST(GREATEST(0, tpp_dp_kk - pph21_tpp_kk - bpjs_tpp_ppu_kk), tpp_diterima - tpp_diterima_pk),
           tpp_diterima_kp = LEAST(GREATEST(0, tpp_dp_kp - pph21_tpp_kp - bpjs_tpp_ppu_kp),
                                   tpp_diterima - tpp_diterima_pk - tpp_diterima_kk),
           tpp_diterima_bk = tpp_diterima - tpp_diterima_pk - tpp_diterima_kk - tpp_diterima_kp,
           japel_diterima = japel - pph_final_japel - bpjs_tpp_ppu_japel;

    -- 8. Store, in one statement (tpp_hasil_reguler_simpan), and commit.
    --    (SELECT ... INTO, not SET: a SET statement interrupted inside the
    --    function skips this procedure's exit handler.)
    SELECT tpp_hasil_reguler_simpan(v_id, v_periode, v_nama_opd, v_nip) INTO v_n;
    COMMIT;

    DROP TEMPORARY TABLE IF EXISTS tmp_hasil, tmp_riwayat, tmp_pph, tmp_sejarah, tmp_daftar, tmp_ter, tmp_tambahan;
    SET SESSION max_heap_table_size = v_heap;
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
