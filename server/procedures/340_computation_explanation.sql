-- "Rincian Perhitungan": one processed employee's figures of a period as a
-- readable sequence of steps, for the employee and the unit's treasurer.
--
-- tpp_rincian_perhitungan(var_id, var_nip_asn) returns, for the employee
-- var_nip_asn of the processed submission var_id, one row per step:
--   no          order of the step; the hundreds are the part of the
--               computation (bagian)
--   bagian      "1. Besaran TPP", "2. Potongan", ...
--   uraian      what the step is
--   aturan      the rule and where its figures come from
--   nilai       the amount, percentage or points (NULL for a step of text)
--   nilai_teks  the same as printed: "4.000.000", "97.75 %", "10 poin"
--   kolom       the field of the stored result (tpp_hasil_reguler /
--               tpp_hasil_1314) that holds the amount; '' for a figure
--               derived for the reader (a layer of the progressive tax)
-- and on every row the employee's and the processing's identity (dataset
-- frxRincian of report/tpp_rincian.json).
--
-- Every amount is read from the stored result of the processing, never
-- computed again: the explanation cannot disagree with the attachment. The
-- texts say why (the amount row chosen, the source of each deduction, the
-- caps and rates applied); rates and caps that the stored row does not hold
-- are those of the reference tables (the same the processing used unless
-- they were changed since). Formulas: docs/computation.md.

DELIMITER $$

-- A whole-rupiah amount as printed (Indonesian grouping): 4000000 -> "4.000.000".
CREATE OR REPLACE FUNCTION tpp_rp(p DECIMAL(20,2)) RETURNS VARCHAR(40)
DETERMINISTIC NO SQL
BEGIN
    RETURN IF(p IS NULL, '', FORMAT(p, 0, 'id_ID'));
END$$

-- Older databases had the steps made by two procedures into a session table.
DROP PROCEDURE IF EXISTS tpp_rincian_reguler$$
DROP PROCEDURE IF EXISTS tpp_rincian_1314$$

CREATE OR REPLACE PROCEDURE tpp_rincian_perhitungan(var_id VARCHAR(30), var_nip_asn VARCHAR(30))
BEGIN
    DECLARE v_user VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_nip VARCHAR(30) DEFAULT TRIM(IFNULL(var_nip_asn, ''));
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_reguler TINYINT DEFAULT 1;
    DECLARE v_ada INT DEFAULT 0;
    -- rates and caps the stored row does not hold (reference tables)
    DECLARE c_plt DECIMAL(18,4) DEFAULT tpp_nilai('persen_plt');
    DECLARE c_cap DECIMAL(18,4) DEFAULT tpp_nilai('bpjs_batas_atas');
    DECLARE c_bj DECIMAL(18,4) DEFAULT tpp_nilai('biaya_jabatan_persen');
    DECLARE c_bj_bln DECIMAL(18,4) DEFAULT tpp_nilai('biaya_jabatan_maks_bulan');
    DECLARE c_bj_thn DECIMAL(18,4) DEFAULT tpp_nilai('biaya_jabatan_maks_tahun');
    CALL tpp_akses('tpp_rincian_perhitungan', v_user, v_level, v_induk);
    IF v_id IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    CALL tpp_cek_nip(v_nip, 'NIP ASN');
    -- a unit administrator explains only employees of the own unit's submissions
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 0);
    SELECT periode INTO v_periode FROM pengajuan WHERE id = v_id;
    SET v_reguler = CAST(SUBSTRING(v_periode, 5, 2) AS UNSIGNED) BETWEEN 1 AND 12;
    IF v_reguler THEN
        SELECT COUNT(*) INTO v_ada FROM tpp_hasil_reguler WHERE id_pengajuan = v_id AND nip = v_nip;
    ELSE
        SELECT COUNT(*) INTO v_ada FROM tpp_hasil_1314 WHERE id_pengajuan = v_id AND nip = v_nip;
    END IF;
    IF v_ada = 0 THEN
        CALL tpp_tolak('ASN ini belum diproses pada pengajuan ini. Klik Proses Cetakan terlebih dahulu.');
    END IF;

    -- One statement: the steps of the regular or the TPP-13/14 result (the
    -- other yields no row), with the employee's and the processing's
    -- identity; nothing is left in the session.
    SELECT r.no,
           CASE r.no DIV 100 WHEN 1 THEN '1. Besaran TPP' WHEN 2 THEN '2. Potongan produktivitas dan disiplin'
                WHEN 3 THEN '3. TPP setelah potongan' WHEN 4 THEN '4. BPJS Kesehatan'
                WHEN 5 THEN IF(v_reguler, '5. PPh 21 bulan ini', '5. PPh final')
                WHEN 6 THEN IF(x.akhir_periode = 1, '6. Perhitungan ulang PPh 21 akhir periode', '6. PPh 21 atas TPP')
                ELSE '7. Yang diterima' END AS bagian,
           r.uraian, r.aturan, CAST(r.nilai AS DECIMAL(20,2)) AS nilai,
           CASE WHEN r.nilai IS NULL THEN ''
                WHEN r.satuan = 'Rp' THEN tpp_rp(r.nilai)
                WHEN r.satuan = '%' THEN CONCAT(tpp_persen_teks(r.nilai), ' %')
                ELSE CONCAT(tpp_persen_teks(r.nilai), ' poin') END AS nilai_teks,
           r.satuan, r.kolom,
           x.periode, x.nama_opd, x.nip, x.nip_formatted, x.nama_lengkap, x.nama_jabatan, x.jenis_asn,
           x.golru_formatted, x.nip_admin,
           DATE_FORMAT(x.tanggal_proses, '%Y-%m-%d %H:%i:%s') AS tanggal_proses,
           DATE_FORMAT(x.tanggal_proses, '%d-%m-%Y %H:%i:%s') AS tanggal_proses_formatted
      FROM (SELECT * FROM (
                WITH h AS (
                    SELECT r.*, IFNULL(pu.nama_unit, '') AS plt_unit_nama
                      FROM tpp_hasil_reguler r
                      LEFT JOIN unit pu ON pu.id = r.plt_unit_id
                     WHERE r.id_pengajuan = v_id AND r.nip = v_nip)
                -- 1. The amount row of the position and the percentages applied (an
                --    employee who is no active recipient, there for the annual recompute
                --    only, has none: the steps say so instead of showing an amount)
                SELECT 101 AS no, 'Dasar besaran' AS uraian,
                       CASE WHEN h.hanya_pajak = 1 THEN 'Bukan penerima TPP aktif periode ini: tidak ada besaran TPP yang dibayar'
                            ELSE CASE h.sumber_besaran
                            WHEN 'khusus' THEN 'Besaran TPP khusus pegawai ini (kelas jabatan pengecualian)'
                            WHEN 'korwil' THEN 'Besaran koordinator wilayah periode ini (daftar koordinator wilayah)'
                            WHEN 'struktural' THEN CONCAT('Besaran jabatan struktural unit ', h.nama_unit)
                            WHEN 'plt' THEN CONCAT('Besaran jabatan yang dilaksanakan (', h.plt_unit_nama,
                                                   '): lebih tinggi dari besaran jabatan definitif')
                            WHEN 'fungsional' THEN CONCAT('Besaran jabatan fungsional ', h.nama_jabatan, ' (', h.jenis_asn, ') unit ', h.nama_unit)
                            WHEN 'pelaksana' THEN CONCAT('Besaran jabatan pelaksana ', h.nama_jabatan, ' (', h.jenis_asn, ') unit ', h.nama_unit)
                            ELSE 'Tidak ada besaran TPP untuk jabatan ini' END END AS aturan,
                       NULL AS nilai, '' AS satuan, '' AS kolom FROM h
                UNION ALL SELECT 102, 'TPP dasar (acuan, tidak dibayar)', 'tabel besaran', h.tpp_basic, 'Rp', 'tpp_basic' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 111, 'Beban Kerja', 'tabel besaran', h.tpp_bk, 'Rp', 'tpp_bk' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 112, 'Prestasi Kerja', 'tabel besaran', h.tpp_pk, 'Rp', 'tpp_pk' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 113, 'Kondisi Kerja', 'tabel besaran', h.tpp_kk, 'Rp', 'tpp_kk' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 114, 'Kelangkaan Profesi', 'tabel besaran', h.tpp_kp, 'Rp', 'tpp_kp' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 115, 'Beban Kerja tambahan', 'tabel besaran', h.tpp_bk_tambahan, 'Rp', 'tpp_bk_tambahan' FROM h WHERE h.tpp_bk_tambahan <> 0 AND h.hanya_pajak = 0
                UNION ALL SELECT 116, 'Prestasi Kerja tambahan', 'tabel besaran', h.tpp_pk_tambahan, 'Rp', 'tpp_pk_tambahan' FROM h WHERE h.tpp_pk_tambahan <> 0 AND h.hanya_pajak = 0
                UNION ALL SELECT 117, 'Kondisi Kerja tambahan', 'tabel besaran', h.tpp_kk_tambahan, 'Rp', 'tpp_kk_tambahan' FROM h WHERE h.tpp_kk_tambahan <> 0 AND h.hanya_pajak = 0
                UNION ALL SELECT 118, 'Kelangkaan Profesi tambahan', 'tabel besaran', h.tpp_kp_tambahan, 'Rp', 'tpp_kp_tambahan' FROM h WHERE h.tpp_kp_tambahan <> 0 AND h.hanya_pajak = 0
                UNION ALL SELECT 119, 'Jumlah besaran', 'jumlah komponen dan tambahannya', h.tpp_total, 'Rp', 'tpp_total' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 121, CONCAT('Tambahan TPP: ', h.tambahan_keterangan),
                       CONCAT_WS('; ',
                           IF(h.plt_unit_id IS NULL, NULL,
                              IF(h.plt_kelas_lebih_tinggi = 1,
                                 CONCAT('Plt/Plh jabatan kelas lebih tinggi: ', tpp_persen_teks(c_plt), ' % dari besaran jabatan yang dilaksanakan'),
                                 CONCAT('Plt/Plh: besaran yang lebih tinggi, ditambah ', tpp_persen_teks(c_plt), ' % dari yang lebih rendah'))),
                           IF(h.kapus_status = 'Ya', 'Kepala puskesmas: besaran kepala puskesmas periode ini', NULL)),
                       h.tambahan_jumlah, 'Rp', 'tambahan_jumlah' FROM h WHERE h.tambahan_jumlah <> 0 AND h.hanya_pajak = 0
                UNION ALL SELECT 131, 'Persentase status',
                       CASE WHEN h.cpns = 'Ya' THEN 'CPNS/PPPK dalam daftar 80 %'
                            WHEN h.jf_belum_diangkat = 'Ya' THEN 'Jabatan fungsional belum diangkat, daftar 80 %'
                            ELSE 'dibayar penuh' END,
                       h.rasio_bkx, '%', 'rasio_bkx' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 132, h.cuti_sakit, 'persen TPP yang tetap dibayar selama cuti bulan ini', h.cuti_persen, '%', 'cuti_persen'
                  FROM h WHERE h.jenis_cuti <> '' AND h.hanya_pajak = 0
                UNION ALL SELECT 133, 'Tidak menerima TPP bulan ini',
                       CASE WHEN h.hanya_pajak = 1 AND h.akhir_periode = 1
                                THEN CONCAT(h.alasan_pengecualian, ': hanya perhitungan ulang PPh 21 akhir periode')
                            ELSE h.alasan_pengecualian END,
                       NULL, '', '' FROM h WHERE h.dikecualikan = 1
                UNION ALL SELECT 134, 'Persentase yang diterapkan',
                       IF(h.dikecualikan = 1, '0: tidak menerima TPP', 'persentase status × persen cuti / 100'),
                       h.rasio_bk, '%', 'rasio_bk' FROM h WHERE h.hanya_pajak = 0
                UNION ALL SELECT 141, 'TPP sebelum potongan',
                       IF(h.dikecualikan = 1, 'tidak menerima TPP bulan ini',
                          '(besaran + tambahan) × persentase yang diterapkan, dibulatkan'),
                       h.tpp_dp1_jumlah, 'Rp', 'tpp_dp1_jumlah' FROM h
                -- 2. Deductions in points, each with its source; without TPP in the
                --    month there is nothing to deduct from, and no points are shown
                UNION ALL SELECT 200, 'Potongan produktivitas dan disiplin', 'tidak dihitung: tidak menerima TPP bulan ini', NULL, '', ''
                  FROM h WHERE h.dikecualikan = 1
                UNION ALL SELECT 201, 'Produktivitas kerja, nilai awal', 'kebijakan kota', h.prk_awal, 'poin', 'prk_awal' FROM h
                 WHERE h.dikecualikan = 0
                UNION ALL SELECT 202, 'Potongan NRB',
                       CASE WHEN h.nrb IS NULL THEN 'NRB perangkat daerah belum diisi: tanpa potongan'
                            WHEN h.potongan_nrb > 0 THEN CONCAT('NRB perangkat daerah ', tpp_persen_teks(h.nrb), ' di bawah nilai minimal ',
                                                                tpp_persen_teks(h.nrb + h.potongan_nrb), ': selisihnya')
                            ELSE CONCAT('NRB perangkat daerah ', tpp_persen_teks(h.nrb), ' memenuhi nilai minimal') END,
                       h.potongan_nrb, 'poin', 'potongan_nrb' FROM h WHERE h.dikecualikan = 0
                UNION ALL SELECT 203, 'Potongan nilai kinerja',
                       CASE WHEN h.nilai_skp <> '-' THEN CONCAT('Nilai kinerja ', h.nilai_skp, ' bulan ini')
                            WHEN h.potongan_skp = 0 THEN 'Tanpa nilai kinerja, dalam daftar pengecualian'
                            ELSE 'Tanpa nilai kinerja bulan ini' END,
                       h.potongan_skp, 'poin', 'potongan_skp' FROM h WHERE h.dikecualikan = 0
                UNION ALL SELECT 204, 'Potongan atasan', 'Atasan yang tidak menilai kinerja bawahannya', h.potongan_atasan, 'poin',
                       'potongan_atasan' FROM h WHERE h.potongan_atasan <> 0 AND h.dikecualikan = 0
                UNION ALL SELECT 205, 'Produktivitas kerja (PRK)', 'nilai awal − potongan, paling sedikit 0', h.prk, 'poin', 'prk' FROM h
                 WHERE h.dikecualikan = 0
                UNION ALL SELECT 211, 'Disiplin kerja, nilai awal', 'kebijakan kota', h.dk_awal, 'poin', 'dk_awal' FROM h
                 WHERE h.dikecualikan = 0
                -- lateness TL1-4, early departures PSW1-4 and days absent: count × points each
                UNION ALL SELECT 211 + k.n,
                       ELT(k.n, 'Terlambat TL1', 'Terlambat TL2', 'Terlambat TL3', 'Terlambat TL4', 'Pulang sebelum waktunya PSW1',
                           'Pulang sebelum waktunya PSW2', 'Pulang sebelum waktunya PSW3', 'Pulang sebelum waktunya PSW4', 'Tidak masuk kerja'),
                       CONCAT(k.jumlah, IF(k.n = 9, ' hari × ', ' kali × '), tpp_persen_teks(k.potongan / k.jumlah), ' poin'),
                       k.potongan, 'poin',
                       ELT(k.n, 'potongan_tl1', 'potongan_tl2', 'potongan_tl3', 'potongan_tl4', 'potongan_psw1', 'potongan_psw2',
                           'potongan_psw3', 'potongan_psw4', 'potongan_tmk')
                  FROM (SELECT n.n,
                               ELT(n.n, h.in_tl1, h.in_tl2, h.in_tl3, h.in_tl4, h.in_psw1, h.in_psw2, h.in_psw3, h.in_psw4, h.in_tmk) + 0 AS jumlah,
                               ELT(n.n, h.potongan_tl1, h.potongan_tl2, h.potongan_tl3, h.potongan_tl4, h.potongan_psw1, h.potongan_psw2,
                                   h.potongan_psw3, h.potongan_psw4, h.potongan_tmk) + 0 AS potongan
                          FROM h JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
                                       UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) n
                         WHERE h.dikecualikan = 0) k
                 WHERE k.jumlah <> 0
                UNION ALL SELECT 221, CONCAT('Hukuman disiplin ', LOWER(h.hukdis)), 'hukuman disiplin bulan ini', h.potongan_hukdis, 'poin',
                       'potongan_hukdis' FROM h WHERE h.hukdis <> '-' AND h.dikecualikan = 0
                UNION ALL SELECT 225, 'Disiplin kerja (DK)', 'nilai awal − potongan, paling sedikit 0', h.dk, 'poin', 'dk' FROM h
                 WHERE h.dikecualikan = 0
                UNION ALL SELECT 230, 'Persentase TPP', 'PRK + DK', h.prosentase_tpp, '%', 'prosentase_tpp' FROM h WHERE h.dikecualikan = 0
                -- 3. The TPP after deductions, per component
                UNION ALL SELECT 301, 'Beban Kerja', 'sisa pembulatan ke Beban Kerja', h.tpp_dp_bk, 'Rp', 'tpp_dp_bk' FROM h
                 WHERE h.dikecualikan = 0
                UNION ALL SELECT 302, 'Prestasi Kerja', '', h.tpp_dp_pk, 'Rp', 'tpp_dp_pk' FROM h WHERE h.dikecualikan = 0
                UNION ALL SELECT 303, 'Kondisi Kerja', '', h.tpp_dp_kk, 'Rp', 'tpp_dp_kk' FROM h WHERE h.dikecualikan = 0
                UNION ALL SELECT 304, 'Kelangkaan Profesi', '', h.tpp_dp_kp, 'Rp', 'tpp_dp_kp' FROM h WHERE h.dikecualikan = 0
                UNION ALL SELECT 305, 'TPP setelah potongan',
                       IF(h.dikecualikan = 1, 'tidak menerima TPP bulan ini',
                          CONCAT('TPP sebelum potongan × ', tpp_persen_teks(h.prosentase_tpp), ' %, per komponen dibulatkan')),
                       h.tpp_dp_jumlah, 'Rp', 'tpp_dp_jumlah' FROM h
                UNION ALL SELECT 311, 'Jasa pelayanan',
                       IF(h.rasio_japel = 100, 'jasa pelayanan bulan ini',
                          CONCAT(tpp_persen_teks(h.rasio_japel), ' % dari jasa pelayanan bulan ini')),
                       h.japel, 'Rp', 'japel' FROM h WHERE h.japel <> 0
                -- 4. BPJS Kesehatan on TPP and service fee
                UNION ALL SELECT 401, 'Upah BPJS tanpa TPP', 'gaji pokok + tunjangan istri, anak, jabatan, fungsional atau umum',
                       h.bpjs_bruto, 'Rp', 'bpjs_bruto' FROM h
                UNION ALL SELECT 402, 'Upah BPJS dengan TPP',
                       IF(h.bpjs_bruto_tpp > h.bpjs_bruto + h.tpp_dp_jumlah, '+ TPP setelah potongan + jasa pelayanan',
                          '+ TPP setelah potongan'),
                       h.bpjs_bruto_tpp, 'Rp', 'bpjs_bruto_tpp' FROM h
                UNION ALL SELECT 403, 'Upah BPJS dibatasi', CONCAT('paling banyak ', tpp_rp(c_cap), ' sebulan'), h.bpjs_netto, 'Rp',
                       'bpjs_netto' FROM h
                UNION ALL SELECT 404, 'Iuran 1 % pegawai atas TPP',
                       '1 % upah dibatasi − 1 % upah tanpa TPP dibatasi, bagian TPP; dipotong', h.bpjs_tpp_ppu, 'Rp', 'bpjs_tpp_ppu' FROM h
                UNION ALL SELECT 405, 'Iuran 1 % pegawai atas jasa pelayanan', 'bagian jasa pelayanan; dipotong', h.bpjs_tpp_ppu_japel,
                       'Rp', 'bpjs_tpp_ppu_japel' FROM h WHERE h.bpjs_tpp_ppu_japel <> 0
                UNION ALL SELECT 406, 'Iuran 4 % pemerintah (APBD) atas TPP',
                       'dibayar APBD, tidak dipotong; penghasilan pegawai untuk PPh 21', h.bpjs_tpp_apbd, 'Rp', 'bpjs_tpp_apbd' FROM h
                UNION ALL SELECT 407, 'Iuran 4 % pemerintah (APBD) atas jasa pelayanan',
                       'dibayar APBD, tidak dipotong; penghasilan pegawai untuk PPh 21', h.bpjs_tpp_apbd_japel, 'Rp', 'bpjs_tpp_apbd_japel'
                  FROM h WHERE h.bpjs_tpp_apbd_japel <> 0
                -- 5. The month's tax
                UNION ALL SELECT 501, CONCAT('Status PTKP ', h.status_tunjangan), CONCAT('kategori TER ', h.ter_level), NULL, '', '' FROM h
                UNION ALL SELECT 502, 'Bruto gaji', 'gaji kotor + iuran BPJS 4 % pemerintah atas gaji', h.gaji_bruto, 'Rp', 'gaji_bruto' FROM h
                UNION ALL SELECT 503, 'Bruto gaji + TPP',
                       IF(h.jenis_asn = 'PPPK', 'bruto gaji + TPP + jasa pelayanan + iuran BPJS 4 % pemerintah atas keduanya',
                          IF(h.bpjs_tpp_apbd_japel <> 0,
                             'bruto gaji + TPP + iuran BPJS 4 % pemerintah atas TPP dan jasa pelayanan (jasa pelayanan PNS kena PPh final)',
                             'bruto gaji + TPP + iuran BPJS 4 % pemerintah atas TPP')),
                       h.gaji_bruto_tpp, 'Rp', 'gaji_bruto_tpp' FROM h
                UNION ALL SELECT 504, 'Biaya jabatan', CONCAT(tpp_persen_teks(c_bj), ' % bruto, paling banyak ', tpp_rp(c_bj_bln), ' sebulan'),
                       h.biaya_jabatan, 'Rp', 'biaya_jabatan' FROM h
                UNION ALL SELECT 505, 'Iuran pensiun dan THT', 'dipotong dari gaji (IWP)', h.iuran_pensiun, 'Rp', 'iuran_pensiun' FROM h
                UNION ALL SELECT 506, 'Zakat', 'dipotong dari gaji melalui amil resmi', h.zakat, 'Rp', 'zakat' FROM h WHERE h.zakat <> 0
                UNION ALL SELECT 507, 'Netto bulan ini', 'bruto − biaya jabatan − iuran pensiun − zakat', h.netto_gajitpp, 'Rp',
                       'netto_gajitpp' FROM h
                UNION ALL SELECT 511, 'Tarif TER',
                       CONCAT('TER kategori ', h.ter_level, ' untuk bruto ', tpp_rp(h.gaji_bruto_tpp)), h.ter_persen, '%', 'ter_persen'
                  FROM h WHERE h.akhir_periode = 0
                UNION ALL SELECT 512, 'PPh TER atas gaji + TPP', 'tarif × bruto, dibulatkan ke bawah', h.ter_nominal, 'Rp', 'ter_nominal'
                  FROM h WHERE h.akhir_periode = 0
                UNION ALL SELECT 513, 'PPh TER atas gaji saja', 'tarif kategori yang sama × bruto gaji; dibayar pada gaji', h.gaji_pajak,
                       'Rp', 'gaji_pajak' FROM h WHERE h.akhir_periode = 0
                UNION ALL SELECT 514, 'PPh 21 atas TPP dan jasa pelayanan', 'PPh TER atas gaji + TPP − PPh atas gaji saja', h.pph21_tpp_all,
                       'Rp', 'pph21_tpp_all' FROM h WHERE h.akhir_periode = 0 AND h.pph_japel_ter <> 0
                UNION ALL SELECT 515, 'Bulan terakhir masa pajak', CONCAT(h.akhir_periode_formatted, ': PPh dihitung ulang setahun (bagian 6)'),
                       NULL, '', '' FROM h WHERE h.akhir_periode = 1
                -- 6. The annual recompute in the last month of the tax period
                UNION ALL SELECT 601, 'Bruto setahun', CONCAT('Januari s.d. bulan ini, ', h.jumlah_bulan, ' bulan berpenghasilan'),
                       h.bruto_setahun, 'Rp', 'bruto_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 602, 'Biaya jabatan setahun',
                       CONCAT(tpp_persen_teks(c_bj), ' % bruto setahun, paling banyak ', h.jumlah_bulan, ' × ', tpp_rp(c_bj_bln),
                              ' dan ', tpp_rp(c_bj_thn)),
                       h.biaya_jabatan_setahun, 'Rp', 'biaya_jabatan_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 603, 'Iuran pensiun dan THT setahun', 'jumlah Januari s.d. bulan ini', h.iuran_pensiun_setahun, 'Rp',
                       'iuran_pensiun_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 604, 'Zakat setahun', 'jumlah Januari s.d. bulan ini', h.zakat_setahun, 'Rp', 'zakat_setahun'
                  FROM h WHERE h.akhir_periode = 1 AND h.zakat_setahun <> 0
                UNION ALL SELECT 605, 'Netto setahun', 'bruto − biaya jabatan − iuran pensiun − zakat', h.netto_setahun, 'Rp',
                       'netto_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 606, CONCAT('PTKP ', h.status_tunjangan), 'penghasilan tidak kena pajak setahun', h.ptkp, 'Rp', 'ptkp'
                  FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 607, 'PKP', 'netto setahun − PTKP, dibulatkan ke bawah ke ribuan penuh', h.pkp, 'Rp', 'pkp'
                  FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 610 + t.lapisan, CONCAT('Lapisan ', t.lapisan, ' Pasal 17: ', tpp_persen_teks(t.tarif), ' %'),
                       CONCAT(tpp_persen_teks(t.tarif), ' % × ', tpp_rp(LEAST(h.pkp, IFNULL(t.pkp_sampai, h.pkp)) - t.pkp_dari)),
                       (LEAST(h.pkp, IFNULL(t.pkp_sampai, h.pkp)) - t.pkp_dari) * t.tarif / 100, 'Rp', ''
                  FROM h JOIN tpp_ref_tarif_progresif t ON t.pkp_dari < h.pkp WHERE h.akhir_periode = 1
                UNION ALL SELECT 630, 'PPh 21 setahun', 'jumlah lapisan, dibulatkan ke bawah', h.pph21_setahun, 'Rp', 'pph21_setahun'
                  FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 631, 'PPh TER yang sudah dipotong', 'Januari s.d. bulan lalu, atas gaji + TPP', h.ter_setahun, 'Rp',
                       'ter_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 632, 'PPh 21 bulan ini atas gaji + TPP', 'PPh 21 setahun − yang sudah dipotong', h.pph21_sebulan, 'Rp',
                       'pph21_sebulan' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 641, 'PPh 21 setahun atas gaji saja',
                       CONCAT('perhitungan yang sama tanpa TPP: PKP ', tpp_rp(h.pkp_gaji)), h.pph21_setahunx, 'Rp', 'pph21_setahunx'
                  FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 642, 'PPh atas gaji yang sudah dipotong', 'Januari s.d. bulan lalu, pada gaji', h.gaji_pajak_setahun, 'Rp',
                       'gaji_pajak_setahun' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 643, 'PPh 21 bulan ini atas gaji saja', 'PPh 21 setahun atas gaji − yang sudah dipotong', h.pph21_sebulanx,
                       'Rp', 'pph21_sebulanx' FROM h WHERE h.akhir_periode = 1
                UNION ALL SELECT 644, 'PPh 21 atas TPP dan jasa pelayanan', 'bulan ini atas gaji + TPP − atas gaji saja', h.pph21_tpp_all,
                       'Rp', 'pph21_tpp_all' FROM h WHERE h.akhir_periode = 1 AND h.pph_japel_ter <> 0
                -- 5./6. The tax on the TPP and the service fee's share
                UNION ALL SELECT 651, 'Bagian jasa pelayanan',
                       CONCAT(IF(h.jenis_asn = 'PPPK', 'bagian jasa pelayanan dalam TPP + jasa pelayanan',
                                 'bagian iuran 4 % atas jasa pelayanan dalam bruto'),
                              IF(h.japel_diterima = 0,
                                 ', paling banyak sisa jasa pelayanan setelah potongannya; selebihnya ditanggung TPP',
                                 '; dipotong dari jasa pelayanan')),
                       h.pph_japel_ter, 'Rp', 'pph_japel_ter' FROM h WHERE h.pph_japel_ter <> 0
                UNION ALL SELECT 652, 'PPh 21 atas TPP',
                       CASE WHEN h.pph_japel_ter <> 0 THEN 'PPh 21 atas TPP dan jasa pelayanan − bagian jasa pelayanan'
                            WHEN h.akhir_periode = 1 THEN 'bulan ini atas gaji + TPP − atas gaji saja'
                            ELSE 'PPh TER atas gaji + TPP − PPh atas gaji saja' END,
                       h.pph21_tpp, 'Rp', 'pph21_tpp' FROM h
                UNION ALL SELECT 653, 'Kelebihan potong dikembalikan',
                       IF(h.tpp_dp_jumlah = 0, 'PPh 21 atas TPP negatif: dibayar meskipun tanpa TPP bulan ini',
                          'PPh 21 atas TPP negatif: dibayar bersama TPP'), h.pph21_lebih_bayar,
                       'Rp', 'pph21_lebih_bayar' FROM h WHERE h.pph21_lebih_bayar <> 0
                -- 7. What is paid
                UNION ALL SELECT 701, 'TPP setelah potongan', '', h.tpp_dp_jumlah, 'Rp', 'tpp_dp_jumlah' FROM h
                UNION ALL SELECT 702, 'PPh 21 atas TPP', IF(h.pph21_tpp < 0, 'dikembalikan', 'dipotong'), h.pph21_tpp, 'Rp', 'pph21_tpp' FROM h
                UNION ALL SELECT 703, 'Iuran BPJS 1 %', 'dipotong', h.bpjs_tpp_ppu, 'Rp', 'bpjs_tpp_ppu' FROM h
                UNION ALL SELECT 704, 'Kurang potong PPh 21',
                       'PPh melebihi TPP: TPP dibayar 0, sisa PPh tidak dipotong dan diselesaikan di luar TPP', h.pph21_kurang_potong, 'Rp',
                       'pph21_kurang_potong' FROM h WHERE h.pph21_kurang_potong <> 0
                UNION ALL SELECT 705, 'TPP diterima',
                       CASE WHEN h.pph21_kurang_potong <> 0 THEN 'tidak dibayar negatif'
                            WHEN h.tpp_dp_jumlah = 0 AND h.pph21_tpp < 0 THEN 'tanpa TPP: hanya kelebihan PPh 21 yang dikembalikan'
                            ELSE 'TPP − PPh 21 − iuran BPJS 1 %' END, h.tpp_diterima, 'Rp',
                       'tpp_diterima' FROM h
                UNION ALL SELECT 711, 'Jasa pelayanan', '', h.japel, 'Rp', 'japel' FROM h WHERE h.japel <> 0
                UNION ALL SELECT 712, 'PPh atas jasa pelayanan',
                       IF(h.jenis_asn = 'PPPK', 'bagian TER jasa pelayanan',
                          CONCAT('PPh final ', tpp_persen_teks(h.japel_tarif_final), ' % golongan ', h.golongan,
                                 IF(h.pph_japel_ter <> 0, ' + bagian TER iuran 4 %', ''))),
                       h.pph_final_japel, 'Rp', 'pph_final_japel' FROM h WHERE h.japel <> 0
                UNION ALL SELECT 713, 'Iuran BPJS 1 % atas jasa pelayanan', 'dipotong', h.bpjs_tpp_ppu_japel, 'Rp', 'bpjs_tpp_ppu_japel'
                  FROM h WHERE h.japel <> 0
                UNION ALL SELECT 714, 'Jasa pelayanan diterima', 'jasa pelayanan − PPh − iuran BPJS 1 %', h.japel_diterima, 'Rp',
                       'japel_diterima' FROM h WHERE h.japel <> 0
                ) steps_reguler WHERE v_reguler
            UNION ALL
            SELECT * FROM (
                WITH h AS (SELECT * FROM tpp_hasil_1314 WHERE id_pengajuan = v_id AND nip = v_nip)
                SELECT 101 AS no, 'Dasar besaran' AS uraian,
                       CONCAT('Besaran bulan acuan ', h.periode_acuan, ' (bulan Tanggal Aktif ASN ', DATE_FORMAT(h.tanggal_aktif, '%d-%m-%Y'),
                              '): ', CASE h.sumber_besaran WHEN 'khusus' THEN 'besaran khusus pegawai ini'
                                          WHEN 'korwil' THEN 'besaran koordinator wilayah'
                                          WHEN 'plt' THEN 'jabatan yang dilaksanakan (Plt/Plh)'
                                          WHEN '' THEN 'tidak ada besaran untuk jabatan ini'
                                          ELSE CONCAT('jabatan ', h.sumber_besaran) END) AS aturan,
                       NULL AS nilai, '' AS satuan, '' AS kolom FROM h
                UNION ALL SELECT 102, 'TPP dasar (acuan, tidak dibayar)', 'tabel besaran', h.tpp_basic, 'Rp', 'tpp_basic' FROM h
                UNION ALL SELECT 119, 'Jumlah besaran', 'jumlah komponen dan tambahannya', h.tpp_total, 'Rp', 'tpp_total' FROM h
                UNION ALL SELECT 121, CONCAT('Tambahan TPP: ', h.tambahan_keterangan), 'Plt/Plh atau kepala puskesmas bulan acuan',
                       h.tambahan_jumlah, 'Rp', 'tambahan_jumlah' FROM h WHERE h.tambahan_jumlah <> 0
                UNION ALL SELECT 131, 'Persentase status', IF(h.status_persen <> 100, 'CPNS/PPPK atau JF belum diangkat bulan acuan', 'dibayar penuh'),
                       h.rasio_bkx, '%', 'rasio_bkx' FROM h
                UNION ALL SELECT 132, 'Masa kerja PPPK kurang dari setahun',
                       CONCAT(h.pppk_masa_kerja_keterangan, ': ', h.masa_kerja_bulan, '/12 dari TPP sebulan'),
                       h.masa_kerja_persen, '%', 'masa_kerja_persen' FROM h WHERE h.pppk_kurang_dari_setahun_status = 'Ya'
                UNION ALL SELECT 133, 'Tidak menerima TPP-13/14', h.alasan_pengecualian, NULL, '', '' FROM h WHERE h.dikecualikan = 1
                UNION ALL SELECT 141, 'TPP sebelum potongan', 'tanpa potongan produktivitas dan disiplin', h.tpp_dp_jumlah, 'Rp',
                       'tpp_dp_jumlah' FROM h
                UNION ALL SELECT 501, 'PPh final', CONCAT('golongan ', h.golongan, ' (', h.golru_formatted, '); tanpa BPJS'),
                       h.pajak_persen, '%', 'pajak_persen' FROM h
                UNION ALL SELECT 502, 'PPh final dipotong', 'tarif × TPP, dibulatkan ke bawah', h.pajak_nominal, 'Rp', 'pajak_nominal' FROM h
                UNION ALL SELECT 705, 'TPP diterima', 'TPP − PPh final', h.tpp_diterima, 'Rp', 'tpp_diterima' FROM h
                ) steps_1314 WHERE NOT v_reguler) r
      CROSS JOIN (SELECT periode, nama_opd, nip, nip_formatted, nama_lengkap, nama_jabatan, jenis_asn, golru_formatted,
                         nip_admin, tanggal_proses, akhir_periode
                    FROM tpp_hasil_reguler WHERE v_reguler AND id_pengajuan = v_id AND nip = v_nip
                  UNION ALL
                  SELECT periode, nama_opd, nip, nip_formatted, nama_lengkap, nama_jabatan, jenis_asn, golru_formatted,
                         nip_admin, tanggal_proses, 0
                    FROM tpp_hasil_1314 WHERE NOT v_reguler AND id_pengajuan = v_id AND nip = v_nip) x
     ORDER BY r.no;
END$$

DELIMITER ;

CALL tpp_hak('tpp_rincian_perhitungan', 'administrator,super_admin,admin_skpd');
