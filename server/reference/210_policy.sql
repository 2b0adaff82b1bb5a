-- City policy on TPP (defaults of the city's regulation; docs/computation.md
-- "Where city policy is configured"). INSERT IGNORE: a value a city changed
-- in tpp_kebijakan is never overwritten by a later set-up.
INSERT IGNORE INTO tpp_kebijakan (kunci, nilai, keterangan) VALUES
    ('prk_awal',                 70, 'Bobot produktivitas kerja (poin persen)'),
    ('dk_awal',                  30, 'Bobot disiplin kerja (poin persen)'),
    ('potongan_skp_5',            0, 'Potongan nilai kinerja 5 (Sangat Baik)'),
    ('potongan_skp_4',            0, 'Potongan nilai kinerja 4 (Baik)'),
    ('potongan_skp_3',           10, 'Potongan nilai kinerja 3 (Cukup)'),
    ('potongan_skp_2',           20, 'Potongan nilai kinerja 2 (Kurang)'),
    ('potongan_skp_1',           30, 'Potongan nilai kinerja 1 (Sangat Kurang)'),
    ('potongan_skp_kosong',      30, 'Potongan bila tidak ada nilai kinerja (kecuali daftar pengecualian)'),
    ('potongan_atasan',          10, 'Potongan atasan yang tidak menilai kinerja bawahan'),
    ('persen_cpns_pppk_jf',      80, 'Persen TPP CPNS, PPPK dan JF belum diangkat'),
    ('persen_plt',               20, 'Persen TPP jabatan Plt/Plh yang ditambahkan'),
    ('persen_cuti_sakit',        75, 'Persen TPP selama cuti sakit'),
    ('persen_cuti_melahirkan',  100, 'Persen TPP selama cuti melahirkan'),
    ('persen_cuti_besar',         0, 'Persen TPP selama cuti besar'),
    ('persen_cuti_cltn',          0, 'Persen TPP selama cuti di luar tanggungan negara'),
    ('persen_japel_pengecualian', 100, 'Persen jasa pelayanan yang tetap dibayar bagi ASN dikecualikan'),
    ('japel_upah_bpjs',            1, 'Jasa pelayanan termasuk upah iuran BPJS Kesehatan (1 = ya, 0 = tidak)');
