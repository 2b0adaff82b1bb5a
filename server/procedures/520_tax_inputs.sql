-- Tax inputs: the TER supporting data per period and the PTKP status per tax
-- year (both replaced by spreadsheet import, 500_imports.sql), and the
-- personnel system's view of a period that starts a TER import file.
-- Rights: administrator, super_admin, admin_gaji.

DELIMITER $$

CREATE OR REPLACE PROCEDURE ter_tampildata(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword(var_keyword);
    CALL tpp_cek_hak(tpp_nip_sesi(), 'administrator,super_admin,admin_gaji');
    SELECT t.id, t.periode, t.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           tpp_jabatan_periode(t.periode, t.nip) AS nama_jabatan, tpp_opd_periode(t.periode, t.nip) AS nama_induk,
           CASE WHEN SUBSTRING(t.periode, 5, 2) = '12' THEN 'Ya (Desember)'
                WHEN tpp_akhir_periode_flag(t.akhir_periode) = 1 THEN 'Ya'
                ELSE 'Tidak' END AS akhir_periode_formatted,
           t.nip_admin, DATE_FORMAT(t.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_ter t JOIN asn a ON a.nip = t.nip
     WHERE t.periode = var_periode
       AND (v_kw = '' OR t.nip LIKE CONCAT('%', v_kw, '%') OR a.nama LIKE CONCAT('%', v_kw, '%'))
     ORDER BY nama_induk, a.nama, t.nip;
END$$

-- The period's active recipients as the personnel data knows them, in the
-- layout of the TER import file: NIP, name, end-of-period mark ('1' when the
-- employee leaves service within the month, otherwise '0'), then columns to
-- verify it by (job, unit, last day of service and its reason), which the
-- import does not read.
CREATE OR REPLACE PROCEDURE ter_ambildata_simpeg_export(var_periode VARCHAR(20))
BEGIN
    CALL tpp_cek_hak(tpp_nip_sesi(), 'administrator,super_admin,admin_gaji');
    CALL tpp_cek_periode(var_periode);
    SELECT p.nip AS nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           IF(d.tmt_berhenti IS NOT NULL AND DATE_FORMAT(d.tmt_berhenti, '%Y%m') = var_periode, '1', '0') AS akhir_periode,
           p.nama_jabatan, i.nama_opd, IFNULL(DATE_FORMAT(d.tmt_berhenti, '%Y-%m-%d'), '') AS tmt_berhenti,
           IFNULL(d.alasan_berhenti, '') AS alasan_berhenti
      FROM tpp_penerima p
      JOIN asn a ON a.nip = p.nip
      JOIN unit_induk i ON i.id = p.induk_id
      LEFT JOIN asn_detail d ON d.nip = p.nip
     WHERE p.periode = var_periode AND p.aktif = 1
     ORDER BY i.nama_opd, a.nama, p.nip;
END$$

CREATE OR REPLACE PROCEDURE ptkp_tampildata(var_tahun VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_kw VARCHAR(100) DEFAULT tpp_keyword(var_keyword);
    CALL tpp_cek_hak(tpp_nip_sesi(), 'administrator,super_admin,admin_gaji');
    SELECT t.id, t.tahun, t.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           t.k, t.t, t.created_by AS nip_admin, DATE_FORMAT(t.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_ptkp t JOIN asn a ON a.nip = t.nip
     WHERE t.tahun = var_tahun
       AND (v_kw = '' OR t.nip LIKE CONCAT('%', v_kw, '%') OR a.nama LIKE CONCAT('%', v_kw, '%'))
     ORDER BY a.nama, t.nip;
END$$

DELIMITER ;
