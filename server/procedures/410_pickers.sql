-- The search lists of the unit, job and recipient pickers. Every list takes
-- a keyword (blank = everything) that matches anywhere in the names shown.

DELIMITER $$

-- Parent units (OPD): new submissions, monitoring.
CREATE OR REPLACE PROCEDURE pilih_unit_induk(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_unit_induk', v_nip, v_level, v_induk);
    SELECT CAST(i.id AS CHAR) AS unit_id, i.nama_opd AS nama_unit
      FROM unit_induk i
     WHERE i.aktif = 1
       AND (v_kw = '' OR LOCATE(v_kw, i.nama_opd) > 0 OR LOCATE(v_kw, i.singkatan) > 0)
     ORDER BY i.kode;
END$$

-- Active structural head posts with their unit and the unit's OPD.
CREATE OR REPLACE VIEW v_pilih_unit_struktural AS
SELECT u.id AS unit_id, s.eselon, s.kelas_jabatan, s.nama_jabatan, u.nama_unit, i.nama_opd,
       i.kode AS kode_induk, u.kode AS kode_unit
  FROM unit_struktural s
  JOIN unit u ON u.id = s.unit_id
  JOIN unit_induk i ON i.id = u.induk_id
 WHERE s.aktif = 1 AND u.aktif = 1$$

-- Units with a structural head post, for acting officials (PLT/PLH): the
-- post's echelon and job class, the unit and its OPD.
CREATE OR REPLACE PROCEDURE pilih_unit_plt(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_unit_plt', v_nip, v_level, v_induk);
    SELECT CAST(v.unit_id AS CHAR) AS unit_id, v.eselon, CAST(v.kelas_jabatan AS CHAR) AS kelas, v.nama_unit,
           v.nama_opd AS unit_induk
      FROM v_pilih_unit_struktural v
     WHERE v_kw = '' OR LOCATE(v_kw, v.nama_unit) > 0 OR LOCATE(v_kw, v.nama_jabatan) > 0 OR LOCATE(v_kw, v.nama_opd) > 0
     ORDER BY v.kode_induk, v.kode_unit;
END$$

-- Health centres, for their heads.
CREATE OR REPLACE PROCEDURE pilih_unit_kapus(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_unit_kapus', v_nip, v_level, v_induk);
    SELECT CAST(u.id AS CHAR) AS unit_id, u.nama_unit, i.nama_opd AS unit_induk
      FROM unit u
      JOIN unit_induk i ON i.id = u.induk_id
     WHERE u.jenis_unit = 'puskesmas' AND u.aktif = 1
       AND (v_kw = '' OR LOCATE(v_kw, u.nama_unit) > 0 OR LOCATE(v_kw, i.nama_opd) > 0)
     ORDER BY i.kode, u.kode;
END$$

-- Structural head posts, for structural amounts: the post's title
-- (nama_jabatan), its unit and the unit's OPD.
CREATE OR REPLACE PROCEDURE pilih_unit_struktural(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_unit_struktural', v_nip, v_level, v_induk);
    SELECT CAST(v.unit_id AS CHAR) AS unit_id, v.nama_jabatan, v.nama_unit, v.nama_opd AS nama_induk
      FROM v_pilih_unit_struktural v
     WHERE v_kw = '' OR LOCATE(v_kw, v.nama_unit) > 0 OR LOCATE(v_kw, v.nama_jabatan) > 0 OR LOCATE(v_kw, v.nama_opd) > 0
     ORDER BY v.kode_induk, v.kode_unit;
END$$

-- Every active unit, for functional and executor amounts (per unit and job);
-- nama_jabatan is the unit's head post where it has one.
CREATE OR REPLACE PROCEDURE pilih_unit_fungsional(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_unit_fungsional', v_nip, v_level, v_induk);
    SELECT CAST(u.id AS CHAR) AS unit_id, IFNULL(s.nama_jabatan, '') AS nama_jabatan, u.nama_unit,
           i.nama_opd AS nama_induk
      FROM unit u
      JOIN unit_induk i ON i.id = u.induk_id
      LEFT JOIN unit_struktural s ON s.unit_id = u.id
     WHERE u.aktif = 1
       AND (v_kw = '' OR LOCATE(v_kw, u.nama_unit) > 0 OR LOCATE(v_kw, i.nama_opd) > 0)
     ORDER BY i.kode, u.kode;
END$$

CREATE OR REPLACE PROCEDURE tpp_pilih_jabatan(p_jenis VARCHAR(12), p_keyword VARCHAR(1000))
BEGIN
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(p_keyword, ''));
    SELECT j.kode AS jabatan_id, j.nama_jabatan
      FROM jabatan j
     WHERE j.jenis_jabatan_id = p_jenis AND j.aktif = 1
       AND (v_kw = '' OR LOCATE(v_kw, j.nama_jabatan) > 0 OR LOCATE(v_kw, j.kode) > 0)
     ORDER BY j.nama_jabatan, j.kode;
END$$

CREATE OR REPLACE PROCEDURE pilih_fungsional(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pilih_fungsional', v_nip, v_level, v_induk);
    CALL tpp_pilih_jabatan('fungsional', var_keyword);
END$$

CREATE OR REPLACE PROCEDURE pilih_pelaksana(var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pilih_pelaksana', v_nip, v_level, v_induk);
    CALL tpp_pilih_jabatan('pelaksana', var_keyword);
END$$

-- Active recipients of a period, for special amounts per employee.
CREATE OR REPLACE PROCEDURE pilih_penerima(var_periode VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('pilih_penerima', v_nip, v_level, v_induk);
    SELECT CAST(r.id AS CHAR) AS id, r.nip, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           r.nama_jabatan
      FROM tpp_penerima r
      JOIN asn a ON a.nip = r.nip
     WHERE r.periode = var_periode AND r.aktif = 1
       AND (v_kw = '' OR LOCATE(v_kw, r.nip) > 0 OR LOCATE(v_kw, a.nama) > 0 OR LOCATE(v_kw, r.nama_jabatan) > 0)
     ORDER BY a.nama, r.nip;
END$$

DELIMITER ;

CALL tpp_hak('pilih_unit_induk', 'administrator,super_admin');
CALL tpp_hak('pilih_unit_plt', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('pilih_unit_kapus', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('pilih_unit_struktural', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('pilih_unit_fungsional', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('pilih_fungsional', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('pilih_pelaksana', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('pilih_penerima', 'administrator,super_admin,admin_besaran');
