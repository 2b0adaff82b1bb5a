-- Per-submission figures that every row of a processed result carries: the
-- totals per kind of ASN and the signing officials with name and rank.

-- Totals of the TPP after deductions per kind of ASN (sm_*) and of the
-- employees' BPJS share on TPP and service fee, per processed submission
-- (regular and TPP-13/14 alike).
CREATE OR REPLACE VIEW v_hasil_total AS
SELECT id_pengajuan,
       SUM(IF(jenis_asn = 'PNS', bk, 0)) AS sm_bk_pns, SUM(IF(jenis_asn = 'PNS', pk, 0)) AS sm_pk_pns,
       SUM(IF(jenis_asn = 'PNS', kk, 0)) AS sm_kk_pns, SUM(IF(jenis_asn = 'PNS', kp, 0)) AS sm_kp_pns,
       SUM(IF(jenis_asn = 'PNS', jumlah, 0)) AS sm_total_pns,
       SUM(IF(jenis_asn = 'PPPK', bk, 0)) AS sm_bk_pppk, SUM(IF(jenis_asn = 'PPPK', pk, 0)) AS sm_pk_pppk,
       SUM(IF(jenis_asn = 'PPPK', kk, 0)) AS sm_kk_pppk, SUM(IF(jenis_asn = 'PPPK', kp, 0)) AS sm_kp_pppk,
       SUM(IF(jenis_asn = 'PPPK', jumlah, 0)) AS sm_total_pppk,
       SUM(bk) AS sm_bk_asn, SUM(pk) AS sm_pk_asn, SUM(kk) AS sm_kk_asn, SUM(kp) AS sm_kp_asn,
       SUM(jumlah) AS sm_total_asn,
       SUM(IF(jenis_asn = 'PNS', bpjs, 0)) AS sm_bpjs_pns, SUM(IF(jenis_asn = 'PPPK', bpjs, 0)) AS sm_bpjs_pppk,
       SUM(bpjs) AS sm_bpjs_asn
  FROM (SELECT id_pengajuan, jenis_asn, tpp_dp_bk AS bk, tpp_dp_pk AS pk, tpp_dp_kk AS kk, tpp_dp_kp AS kp,
               tpp_dp_jumlah AS jumlah, bpjs_tpp_ppu_all AS bpjs
          FROM tpp_hasil_reguler
        UNION ALL
        SELECT id_pengajuan, jenis_asn, tpp_dp_bk, tpp_dp_pk, tpp_dp_kk, tpp_dp_kp, tpp_dp_jumlah, 0
          FROM tpp_hasil_1314) x
 GROUP BY id_pengajuan;


-- The signing officials of a submission: NIP and position as entered, name
-- with titles and rank ("Pembina Tingkat I (IV/b)") from the employee data.
CREATE OR REPLACE VIEW v_pengajuan_penandatangan AS
SELECT pj.pengajuan_id,
       pj.pa_nip, pj.pa_jabatan,
       IFNULL(tpp_nama_lengkap(pa.gelar_depan, pa.nama, pa.gelar_belakang), '') AS pa_nama,
       IFNULL(CONCAT(pg.nama_pangkat, ' (', pg.golru_formatted, ')'), '') AS pa_pangkat,
       pj.bendahara_nip AS bd_nip, pj.bendahara_jabatan AS bd_jabatan,
       IFNULL(tpp_nama_lengkap(bd.gelar_depan, bd.nama, bd.gelar_belakang), '') AS bd_nama,
       IFNULL(CONCAT(bg.nama_pangkat, ' (', bg.golru_formatted, ')'), '') AS bd_pangkat
  FROM pengajuan_pejabat pj
  LEFT JOIN asn pa ON pa.nip = pj.pa_nip
  LEFT JOIN asn_detail pad ON pad.nip = pj.pa_nip
  LEFT JOIN tpp_ref_golongan pg ON pg.kdpangkat = pad.golongan_kode
  LEFT JOIN asn bd ON bd.nip = pj.bendahara_nip
  LEFT JOIN asn_detail bdd ON bdd.nip = pj.bendahara_nip
  LEFT JOIN tpp_ref_golongan bg ON bg.kdpangkat = bdd.golongan_kode;

-- The per-submission values of the processed submissions that every row of
-- a result carries: the totals and the signing officials. The result reads
-- take the one row of their submission as a derived table with LIMIT 1, so
-- it is computed once, not once per employee (the submission's key is
-- pushed into the totals, which then sum that submission's rows only), and
-- no table is left in the caller's session.
CREATE OR REPLACE VIEW v_hasil_ringkasan AS
SELECT t.*, pj.pa_nip, pj.pa_jabatan, pj.pa_nama, pj.pa_pangkat, pj.bd_nip, pj.bd_jabatan, pj.bd_nama, pj.bd_pangkat
  FROM v_hasil_total t
  LEFT JOIN v_pengajuan_penandatangan pj ON pj.pengajuan_id = t.id_pengajuan;

-- An older database's procedure that made a session table for the same.
DROP PROCEDURE IF EXISTS tpp_hasil_total_siapkan;
