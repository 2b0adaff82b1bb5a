-- Regulation constants of the computation engine (docs/computation.md).
-- Re-runnable upserts: the set-up tool applies this file on every run.

-- PTKP per year (PMK 101/PMK.010/2016): 54 000 000 for the employee,
-- 4 500 000 if married, 4 500 000 per dependant (at most 3); TER category of
-- each status (PP 58/2023): A = TK/0, TK/1, K/0; B = TK/2, TK/3, K/1, K/2;
-- C = K/3.
INSERT INTO tpp_ref_ptkp (k, t, status_ptkp, ptkp_setahun, kategori_ter) VALUES
    (0, 0, 'TK/0', 54000000, 'A'),
    (0, 1, 'TK/1', 58500000, 'A'),
    (0, 2, 'TK/2', 63000000, 'B'),
    (0, 3, 'TK/3', 67500000, 'B'),
    (1, 0, 'K/0',  58500000, 'A'),
    (1, 1, 'K/1',  63000000, 'B'),
    (1, 2, 'K/2',  67500000, 'B'),
    (1, 3, 'K/3',  72000000, 'C')
ON DUPLICATE KEY UPDATE status_ptkp = VALUES(status_ptkp), ptkp_setahun = VALUES(ptkp_setahun),
    kategori_ter = VALUES(kategori_ter);

-- Accepted texts of the TER input's end-of-tax-period value.
INSERT INTO tpp_ref_akhir_periode (teks, flag) VALUES
    ('1', 1), ('Y', 1), ('YA', 1), ('YES', 1), ('TRUE', 1),
    ('', 0), ('0', 0), ('N', 0), ('T', 0), ('TIDAK', 0), ('NO', 0), ('FALSE', 0), ('-', 0)
ON DUPLICATE KEY UPDATE flag = VALUES(flag);

-- Article 17 UU PPh as amended by UU 7/2021 (HPP).
INSERT INTO tpp_ref_tarif_progresif (lapisan, pkp_dari, pkp_sampai, tarif) VALUES
    (1,          0,   60000000,  5),
    (2,   60000000,  250000000, 15),
    (3,  250000000,  500000000, 25),
    (4,  500000000, 5000000000, 30),
    (5, 5000000000,       NULL, 35)
ON DUPLICATE KEY UPDATE pkp_dari = VALUES(pkp_dari), pkp_sampai = VALUES(pkp_sampai), tarif = VALUES(tarif);

-- PP 80/2010: final tax on honoraria and fees of PNS from a regional budget.
INSERT INTO tpp_ref_pph_final (golongan, tarif) VALUES
    ('I', 0), ('II', 0), ('III', 5), ('IV', 15)
ON DUPLICATE KEY UPDATE tarif = VALUES(tarif);

-- Rank codes of the payroll: PNS "1A".."4E"; PPPK grades "1".."17", whose
-- salary-equivalent group is I (I-IV), II (V-VIII), III (IX-XII), IV (XIII-XVII).
INSERT INTO tpp_ref_golongan (kdpangkat, jenis_asn, golongan, golru_formatted, nama_pangkat) VALUES
    ('1A', 'PNS', 'I', 'I/a', 'Juru Muda'),
    ('1B', 'PNS', 'I', 'I/b', 'Juru Muda Tingkat I'),
    ('1C', 'PNS', 'I', 'I/c', 'Juru'),
    ('1D', 'PNS', 'I', 'I/d', 'Juru Tingkat I'),
    ('2A', 'PNS', 'II', 'II/a', 'Pengatur Muda'),
    ('2B', 'PNS', 'II', 'II/b', 'Pengatur Muda Tingkat I'),
    ('2C', 'PNS', 'II', 'II/c', 'Pengatur'),
    ('2D', 'PNS', 'II', 'II/d', 'Pengatur Tingkat I'),
    ('3A', 'PNS', 'III', 'III/a', 'Penata Muda'),
    ('3B', 'PNS', 'III', 'III/b', 'Penata Muda Tingkat I'),
    ('3C', 'PNS', 'III', 'III/c', 'Penata'),
    ('3D', 'PNS', 'III', 'III/d', 'Penata Tingkat I'),
    ('4A', 'PNS', 'IV', 'IV/a', 'Pembina'),
    ('4B', 'PNS', 'IV', 'IV/b', 'Pembina Tingkat I'),
    ('4C', 'PNS', 'IV', 'IV/c', 'Pembina Utama Muda'),
    ('4D', 'PNS', 'IV', 'IV/d', 'Pembina Utama Madya'),
    ('4E', 'PNS', 'IV', 'IV/e', 'Pembina Utama'),
    ('1', 'PPPK', 'I', 'I', 'PPPK Golongan I'),
    ('2', 'PPPK', 'I', 'II', 'PPPK Golongan II'),
    ('3', 'PPPK', 'I', 'III', 'PPPK Golongan III'),
    ('4', 'PPPK', 'I', 'IV', 'PPPK Golongan IV'),
    ('5', 'PPPK', 'II', 'V', 'PPPK Golongan V'),
    ('6', 'PPPK', 'II', 'VI', 'PPPK Golongan VI'),
    ('7', 'PPPK', 'II', 'VII', 'PPPK Golongan VII'),
    ('8', 'PPPK', 'II', 'VIII', 'PPPK Golongan VIII'),
    ('9', 'PPPK', 'III', 'IX', 'PPPK Golongan IX'),
    ('10', 'PPPK', 'III', 'X', 'PPPK Golongan X'),
    ('11', 'PPPK', 'III', 'XI', 'PPPK Golongan XI'),
    ('12', 'PPPK', 'III', 'XII', 'PPPK Golongan XII'),
    ('13', 'PPPK', 'IV', 'XIII', 'PPPK Golongan XIII'),
    ('14', 'PPPK', 'IV', 'XIV', 'PPPK Golongan XIV'),
    ('15', 'PPPK', 'IV', 'XV', 'PPPK Golongan XV'),
    ('16', 'PPPK', 'IV', 'XVI', 'PPPK Golongan XVI'),
    ('17', 'PPPK', 'IV', 'XVII', 'PPPK Golongan XVII')
ON DUPLICATE KEY UPDATE jenis_asn = VALUES(jenis_asn), golongan = VALUES(golongan),
    golru_formatted = VALUES(golru_formatted), nama_pangkat = VALUES(nama_pangkat);

INSERT INTO tpp_ref_konstanta (kunci, nilai, keterangan, dasar_hukum) VALUES
    ('bpjs_batas_atas',          12000000, 'Batas atas upah iuran BPJS Kesehatan per bulan', 'Perpres 64/2020'),
    ('bpjs_persen_apbd',                4, 'Iuran BPJS Kesehatan dibayar pemberi kerja (APBD), persen upah', 'Perpres 64/2020'),
    ('bpjs_persen_ppu',                 1, 'Iuran BPJS Kesehatan dibayar pegawai (PPU), persen upah', 'Perpres 64/2020'),
    ('biaya_jabatan_persen',            5, 'Biaya jabatan, persen penghasilan bruto', 'PMK 168/2023'),
    ('biaya_jabatan_maks_bulan',   500000, 'Biaya jabatan paling banyak per bulan', 'PMK 168/2023'),
    ('biaya_jabatan_maks_tahun',  6000000, 'Biaya jabatan paling banyak per tahun', 'PMK 168/2023'),
    ('iuran_pensiun_persen_pns',        8, 'Iuran pensiun (4,75 %) dan THT (3,25 %) PNS, persen gaji pokok + tunjangan keluarga', 'PP 25/1981'),
    ('iuran_pensiun_persen_pppk',       0, 'Iuran pensiun/JHT PPPK yang dipotong dari gaji, persen gaji pokok + tunjangan keluarga', ''),
    ('pkp_pembulatan',               1000, 'PKP dibulatkan ke bawah ke ribuan penuh', 'PMK 168/2023')
ON DUPLICATE KEY UPDATE nilai = VALUES(nilai), keterangan = VALUES(keterangan), dasar_hukum = VALUES(dasar_hukum);
