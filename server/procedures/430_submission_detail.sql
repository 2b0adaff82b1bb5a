-- The detail of a submission: its employees with their monthly inputs, the
-- search for employees to move into it, the move itself, and the monthly
-- individual inputs ("subdetail") of one employee.
--
-- Rights (declared at the end). The acting user is the session's. A unit
-- administrator ("admin_skpd") may read and change only the submissions of
-- the own unit, and changes nothing while a submission is locked. Only
-- "administrator" and "super_admin" move employees between submissions.

DELIMITER $$

-- Refuses a unit administrator who reaches a submission of another unit and,
-- for a change (p_tulis = 1), one that is locked.
CREATE OR REPLACE PROCEDURE tpp_pengajuan_cek_akses(p_id BIGINT, p_level VARCHAR(30), p_induk_user INT, p_tulis TINYINT)
BEGIN
    DECLARE v_induk INT DEFAULT NULL;
    DECLARE v_lock TINYINT DEFAULT 0;
    SELECT induk_id, status_lock INTO v_induk, v_lock FROM pengajuan WHERE id = p_id;
    IF v_induk IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    CALL tpp_cek_unit(p_level, p_induk_user, v_induk);
    IF tpp_level_unit(p_level) AND p_tulis = 1 AND v_lock = 1 THEN
        CALL tpp_tolak('Data pengajuan TPP masih dikunci!');
    END IF;
END$$

-- The employees of a submission with their monthly inputs and the signing
-- officials (on every row). var_sort: '0' name, '1' NIP, '2' unit.
--   kelas_khusus      'Ya' for an excepted job class, '-' otherwise
--   cpnsjf80_status   'CPNS/PPPK' on the 80 % list of candidates and PPPK,
--                     'JF' on the list of functional officials not yet
--                     appointed, '-' otherwise
--   korwil_status     'Ya' for a regional coordinator of the period
--   plt_status        'PLT' or 'PLH' for an acting official, '-' otherwise
--   hukdis_status     'Ringan', 'Sedang', 'Berat' or '-'
--   tpp_total         the allowance amount of the employee's position for
--                     the period before any deduction, chosen as the
--                     computation chooses it: special amount, coordinator
--                     amount, structural amount of the unit, functional or
--                     executor amount of unit, job kind, ASN kind and job;
--                     0 when none is stored
CREATE OR REPLACE PROCEDURE pengajuan_detail_tampildata(var_id VARCHAR(20), var_sort VARCHAR(4))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_sort CHAR(1) DEFAULT IF(TRIM(var_sort) IN ('1', '2'), TRIM(var_sort), '0');
    CALL tpp_akses('pengajuan_detail_tampildata', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 0);
    -- the name as tpp_nama_lengkap writes it, spelled out: a stored function
    -- called per row costs about a third of the time on a large submission
    SELECT d.id, d.nip,
           TRIM(CONCAT(IF(a.gelar_depan = '', '', CONCAT(a.gelar_depan, ' ')), a.nama,
                       IF(a.gelar_belakang = '', '', CONCAT(', ', a.gelar_belakang)))) AS nama_lengkap,
           IFNULL(CAST(r.kelas_jabatan AS CHAR), '') AS kelas_jabatan,
           IF(IFNULL(r.kelas_khusus, 0) = 1, 'Ya', '-') AS kelas_khusus,
           IFNULL(r.nama_jabatan, '') AS nama_jabatan,
           IFNULL(u.nama_unit, '') AS nama_unit,
           CASE WHEN c80.id IS NOT NULL THEN 'CPNS/PPPK' WHEN j80.id IS NOT NULL THEN 'JF' ELSE '-' END AS cpnsjf80_status,
           IF(kw.id IS NULL, '-', 'Ya') AS korwil_status,
           IFNULL(pl.jenis, '-') AS plt_status,
           IF(hd.id IS NULL, '-', CONCAT(UPPER(LEFT(hd.jenis_hukdis, 1)), LOWER(SUBSTRING(hd.jenis_hukdis, 2)))) AS hukdis_status,
           IFNULL(s.tl1, 0) AS tl1, IFNULL(s.tl2, 0) AS tl2, IFNULL(s.tl3, 0) AS tl3, IFNULL(s.tl4, 0) AS tl4,
           IFNULL(s.psw1, 0) AS psw1, IFNULL(s.psw2, 0) AS psw2, IFNULL(s.psw3, 0) AS psw3, IFNULL(s.psw4, 0) AS psw4,
           IFNULL(s.tmk, 0) AS tmk,
           IFNULL(s.jasa_medis, 0) AS jasa_medis,
           IFNULL(s.zakat, 0) AS zakat,
           COALESCE(bkh.tpp_total,
                    IF(kw.id IS NULL, NULL, bkw.tpp_total),
                    IF(r.jenis_jabatan_id = 'struktural', bst.tpp_total, bjf.tpp_total),
                    0) AS tpp_total,
           IFNULL(pj.pa_nip, '') AS pa_nip,
           IFNULL(pj.pa_jabatan, '') AS pa_jabatan,
           IFNULL(pj.bendahara_nip, '') AS bendahara_nip,
           IFNULL(pj.bendahara_jabatan, '') AS bendahara_jabatan
      FROM pengajuan_detail d
      JOIN asn a ON a.nip = d.nip
      LEFT JOIN tpp_penerima r ON r.periode = d.periode AND r.nip = d.nip
      LEFT JOIN unit u ON u.id = r.unit_id
      LEFT JOIN pengajuan_subdetail s ON s.periode = d.periode AND s.nip = d.nip
      LEFT JOIN tpp_cpnspppk80 c80 ON c80.periode = d.periode AND c80.nip = d.nip
      LEFT JOIN tpp_jf80 j80 ON j80.periode = d.periode AND j80.nip = d.nip
      LEFT JOIN tpp_korwil kw ON kw.periode = d.periode AND kw.nip = d.nip
      LEFT JOIN tpp_plt pl ON pl.periode = d.periode AND pl.nip = d.nip
      LEFT JOIN tpp_hukdis hd ON hd.periode = d.periode AND hd.nip = d.nip
      LEFT JOIN tpp_besaran_khusus bkh ON bkh.periode = d.periode AND bkh.nip = d.nip
      LEFT JOIN tpp_besaran_korwil bkw ON bkw.periode = d.periode
      LEFT JOIN tpp_besaran_struktural bst ON bst.periode = d.periode AND bst.unit_id = r.unit_id
      LEFT JOIN tpp_besaran_jfjp bjf ON bjf.periode = d.periode AND bjf.unit_id = r.unit_id
                                    AND bjf.jenis_jabatan_id = r.jenis_jabatan_id
                                    AND bjf.jenis_asn = r.jenis_asn AND bjf.jabatan_kode = r.jabatan_kode
      LEFT JOIN pengajuan_pejabat pj ON pj.pengajuan_id = d.pengajuan_id
     WHERE d.pengajuan_id = v_id
     ORDER BY CASE v_sort WHEN '1' THEN d.nip WHEN '2' THEN IFNULL(u.nama_unit, '') ELSE a.nama END,
              a.nama, d.nip;
END$$

-- Employees that may be moved into the submission: those of its period
-- whose recipient record names its unit (OPD) but who sit in another unit's
-- submission (their unit changed after that submission was made), found by
-- NIP, name or position. id is their row in the other submission.
CREATE OR REPLACE PROCEDURE asn_cari_per_periode(var_id VARCHAR(20), var_keyword VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_id BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_kw VARCHAR(1000) DEFAULT TRIM(IFNULL(var_keyword, ''));
    CALL tpp_akses('asn_cari_per_periode', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_cek_akses(v_id, v_level, v_induk, 0);
    SELECT d.id, d.nip,
           tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           IFNULL(r.nama_jabatan, '') AS nama_jabatan
      FROM pengajuan t
      JOIN tpp_penerima r ON r.periode = t.periode AND r.induk_id = t.induk_id
      JOIN pengajuan_detail d ON d.periode = r.periode AND d.nip = r.nip AND d.pengajuan_id <> t.id
      JOIN asn a ON a.nip = d.nip
     WHERE t.id = v_id
       AND (v_kw = '' OR INSTR(d.nip, v_kw) > 0 OR INSTR(a.nama, v_kw) > 0
            OR INSTR(IFNULL(r.nama_jabatan, ''), v_kw) > 0)
     ORDER BY a.nama, d.nip;
END$$

-- Moves the employee row var_id from its submission into submission
-- var_id_pengajuan: only into the submission of the unit (OPD) that the
-- employee's recipient record of the same period names; only central
-- administrators may move.
CREATE OR REPLACE PROCEDURE pengajuan_detail_pindahASN(var_id_pengajuan VARCHAR(20), var_id VARCHAR(20), var_nip VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_target BIGINT DEFAULT tpp_kunci(var_id_pengajuan);
    DECLARE v_row BIGINT DEFAULT tpp_kunci(var_id);
    DECLARE v_t_induk INT DEFAULT NULL;
    DECLARE v_t_periode CHAR(6) DEFAULT NULL;
    DECLARE v_s_id BIGINT DEFAULT NULL;
    DECLARE v_s_induk INT DEFAULT NULL;
    DECLARE v_s_periode CHAR(6) DEFAULT NULL;
    DECLARE v_nip_asn CHAR(18) DEFAULT NULL;
    DECLARE v_penerima INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL tpp_akses('pengajuan_detail_pindahASN', v_nip, v_level, v_induk);
    START TRANSACTION;
    SELECT induk_id, periode INTO v_t_induk, v_t_periode FROM pengajuan WHERE id = v_target FOR UPDATE;
    IF v_t_induk IS NULL THEN
        CALL tpp_tolak('Data pengajuan TPP tidak ditemukan!');
    END IF;
    SELECT d.pengajuan_id, p.induk_id, p.periode, d.nip INTO v_s_id, v_s_induk, v_s_periode, v_nip_asn
      FROM pengajuan_detail d JOIN pengajuan p ON p.id = d.pengajuan_id
     WHERE d.id = v_row FOR UPDATE;
    IF v_s_id IS NULL THEN
        CALL tpp_tolak('Data ASN yang akan dipindah sudah tidak tersedia!');
    END IF;
    IF v_s_id = v_target THEN
        CALL tpp_tolak('Data ASN tersebut sudah ada di pengajuan ini!');
    END IF;
    SELECT COUNT(*) INTO v_penerima FROM tpp_penerima r
     WHERE r.periode = v_t_periode AND r.nip = v_nip_asn AND r.induk_id = v_t_induk;
    IF v_s_periode <> v_t_periode OR v_penerima = 0 THEN
        CALL tpp_tolak('Data ASN hanya bisa dipindah ke pengajuan OPD tempat ASN tersebut terdaftar sebagai penerima TPP pada periode yang sama!');
    END IF;
    UPDATE pengajuan_detail
       SET pengajuan_id = v_target, updated_by = v_nip, updated_at = NOW()
     WHERE id = v_row;
    CALL tpp_log_nilai(v_nip, 'pengajuan_detail_pindahASN', CONCAT('pengajuan_detail ', v_row),
                       CONCAT('NIP ', v_nip_asn, ' dari pengajuan ', v_s_id, ' ke pengajuan ', v_target),
                       JSON_OBJECT('pengajuan_id', v_s_id, 'nip', v_nip_asn),
                       JSON_OBJECT('pengajuan_id', v_target, 'nip', v_nip_asn));
    COMMIT;
END$$

-- Refuses a unit administrator who reads or changes the monthly inputs of
-- an employee outside the own unit's submissions of that period (or, for a
-- change, in a locked one).
CREATE OR REPLACE PROCEDURE tpp_subdetail_cek_akses(p_nip_asn VARCHAR(18), p_periode VARCHAR(6), p_level VARCHAR(30),
                                                     p_induk_user INT, p_tulis TINYINT)
BEGIN
    DECLARE v_pengajuan BIGINT DEFAULT NULL;
    IF tpp_level_unit(p_level) THEN
        SELECT pengajuan_id INTO v_pengajuan FROM pengajuan_detail WHERE periode = p_periode AND nip = p_nip_asn;
        IF v_pengajuan IS NULL THEN
            CALL tpp_tolak_akses('Akses ditolak: ASN ini tidak ada di pengajuan unit Anda pada periode ini.');
        END IF;
        CALL tpp_pengajuan_cek_akses(v_pengajuan, p_level, p_induk_user, p_tulis);
    END IF;
END$$

-- A count of the monthly inputs as text, checked: a whole number 0..32767.
CREATE OR REPLACE FUNCTION tpp_subdetail_angka(p_text VARCHAR(40), p_label VARCHAR(40), p_kosong_nol TINYINT) RETURNS DECIMAL(15,0)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_msg VARCHAR(200);
    DECLARE v VARCHAR(40) DEFAULT TRIM(IFNULL(p_text, ''));
    IF v = '' AND p_kosong_nol = 1 THEN
        RETURN 0;
    END IF;
    IF v NOT REGEXP '^[0-9]{1,15}$' THEN
        SET v_msg = CONCAT('Nilai ', p_label, ' tidak valid: "', LEFT(IFNULL(p_text, ''), 40), '"');
        CALL tpp_tolak(v_msg);
    END IF;
    RETURN CAST(v AS DECIMAL(15,0));
END$$

CREATE OR REPLACE FUNCTION tpp_subdetail_jumlah(p_text VARCHAR(40), p_label VARCHAR(40)) RETURNS SMALLINT
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_msg VARCHAR(200);
    DECLARE v DECIMAL(15,0) DEFAULT tpp_subdetail_angka(p_text, p_label, 0);
    IF v > 32767 THEN
        SET v_msg = CONCAT('Nilai ', p_label, ' terlalu besar: ', v);
        CALL tpp_tolak(v_msg);
    END IF;
    RETURN v;
END$$

-- The monthly inputs of an employee for a period as the log keeps them
-- (NULL when there are none).
CREATE OR REPLACE FUNCTION tpp_subdetail_json(p_periode VARCHAR(6), p_nip VARCHAR(18)) RETURNS TEXT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v TEXT DEFAULT NULL;
    SELECT JSON_OBJECT('jasa_medis', jasa_medis, 'zakat', zakat, 'pol', pol, 'tmk', tmk, 'tl1', tl1, 'tl2', tl2,
                       'tl3', tl3, 'tl4', tl4, 'psw1', psw1, 'psw2', psw2, 'psw3', psw3, 'psw4', psw4)
      INTO v
      FROM pengajuan_subdetail WHERE periode = p_periode AND nip = p_nip;
    RETURN v;
END$$

-- The monthly inputs of one employee for one period (no row when none is
-- stored). The client calls it as pengajuan_subdetail_cekData and as
-- pengajuan_subdetail_cekdata: routine names are not case-sensitive, so this
-- one procedure answers both.
CREATE OR REPLACE PROCEDURE pengajuan_subdetail_cekData(var_nip VARCHAR(18), var_periode VARCHAR(6))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_subdetail_cekData', v_nip, v_level, v_induk);
    CALL tpp_subdetail_cek_akses(var_nip, var_periode, v_level, v_induk, 0);
    SELECT s.nip, s.periode,
           CAST(s.jasa_medis AS CHAR) AS jasa_medis, CAST(s.zakat AS CHAR) AS zakat,
           s.tmk, s.tl1, s.tl2, s.tl3, s.tl4, s.psw1, s.psw2, s.psw3, s.psw4,
           CAST(s.pol AS CHAR) AS pol
      FROM pengajuan_subdetail s
     WHERE s.nip = var_nip AND s.periode = var_periode;
END$$

-- Creates the empty record of monthly inputs of an employee for a period
-- (nothing happens when it exists). This procedure takes the three
-- parameters the adjustment dialog sends when it opens (NIP, period, acting
-- NIP); the dialog's save stores the values with pengajuan_subdetail_ubah,
-- which also creates a missing record, so the longer parameter list is never
-- needed under this name.
CREATE OR REPLACE PROCEDURE pengajuan_subdetail_tambah(var_nip VARCHAR(18), var_periode VARCHAR(6), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('pengajuan_subdetail_tambah', v_nip, v_level, v_induk);
    CALL tpp_subdetail_cek_akses(var_nip, var_periode, v_level, v_induk, 1);
    IF NOT tpp_asn_ada(var_nip) THEN
        CALL tpp_tolak('NIP ASN tidak ditemukan!');
    END IF;
    START TRANSACTION;
    INSERT IGNORE INTO pengajuan_subdetail (periode, nip, nip_admin) VALUES (var_periode, var_nip, v_nip);
    IF ROW_COUNT() > 0 THEN
        CALL tpp_log_nilai(v_nip, 'pengajuan_subdetail_tambah', CONCAT(var_periode, ' ', var_nip), '', NULL,
                           tpp_subdetail_json(var_periode, var_nip));
    END IF;
    COMMIT;
END$$

-- Stores the monthly inputs of an employee for a period; creates the record
-- when it is missing. Counts are whole numbers; an empty service fee, zakat
-- or POL amount is stored as 0.
CREATE OR REPLACE PROCEDURE pengajuan_subdetail_ubah(
    var_jasa_medis VARCHAR(20), var_zakat VARCHAR(20), var_tmk VARCHAR(20), var_pol VARCHAR(20),
    var_tl1 VARCHAR(20), var_tl2 VARCHAR(20), var_tl3 VARCHAR(20), var_tl4 VARCHAR(20),
    var_psw1 VARCHAR(20), var_psw2 VARCHAR(20), var_psw3 VARCHAR(20), var_psw4 VARCHAR(20),
    var_periode VARCHAR(6), var_nip VARCHAR(18), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    DECLARE v_jasa, v_zakat, v_pol DECIMAL(15,0);
    DECLARE v_tmk, v_tl1, v_tl2, v_tl3, v_tl4, v_psw1, v_psw2, v_psw3, v_psw4 SMALLINT;
    DECLARE v_lama TEXT DEFAULT NULL;
    DECLARE v_ada TINYINT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('pengajuan_subdetail_ubah', v_nip, v_level, v_induk);
    CALL tpp_subdetail_cek_akses(var_nip, var_periode, v_level, v_induk, 1);
    SET v_jasa = tpp_subdetail_angka(var_jasa_medis, 'Jasa Pelayanan', 1),
        v_zakat = tpp_subdetail_angka(var_zakat, 'Zakat', 1),
        v_pol = tpp_subdetail_angka(var_pol, 'TPP POL', 1),
        v_tmk = tpp_subdetail_jumlah(var_tmk, 'TMK'),
        v_tl1 = tpp_subdetail_jumlah(var_tl1, 'TL 1'),
        v_tl2 = tpp_subdetail_jumlah(var_tl2, 'TL 2'),
        v_tl3 = tpp_subdetail_jumlah(var_tl3, 'TL 3'),
        v_tl4 = tpp_subdetail_jumlah(var_tl4, 'TL 4'),
        v_psw1 = tpp_subdetail_jumlah(var_psw1, 'PSW 1'),
        v_psw2 = tpp_subdetail_jumlah(var_psw2, 'PSW 2'),
        v_psw3 = tpp_subdetail_jumlah(var_psw3, 'PSW 3'),
        v_psw4 = tpp_subdetail_jumlah(var_psw4, 'PSW 4');
    IF NOT tpp_asn_ada(var_nip) THEN
        CALL tpp_tolak('NIP ASN tidak ditemukan!');
    END IF;
    START TRANSACTION;
    SELECT 1 INTO v_ada FROM pengajuan_subdetail WHERE periode = var_periode AND nip = var_nip FOR UPDATE;
    SET v_lama = tpp_subdetail_json(var_periode, var_nip);
    INSERT INTO pengajuan_subdetail (periode, nip, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tmk,
                                     jasa_medis, zakat, pol, nip_admin)
    VALUES (var_periode, var_nip, v_tl1, v_tl2, v_tl3, v_tl4, v_psw1, v_psw2, v_psw3, v_psw4, v_tmk,
            v_jasa, v_zakat, v_pol, v_nip)
    ON DUPLICATE KEY UPDATE tl1 = v_tl1, tl2 = v_tl2, tl3 = v_tl3, tl4 = v_tl4,
                            psw1 = v_psw1, psw2 = v_psw2, psw3 = v_psw3, psw4 = v_psw4, tmk = v_tmk,
                            jasa_medis = v_jasa, zakat = v_zakat, pol = v_pol,
                            updated_by = v_nip, updated_at = NOW();
    CALL tpp_log_nilai(v_nip, 'pengajuan_subdetail_ubah', CONCAT(var_periode, ' ', var_nip), '', v_lama,
                       tpp_subdetail_json(var_periode, var_nip));
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('pengajuan_detail_tampildata', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('asn_cari_per_periode', 'administrator,super_admin');
CALL tpp_hak('pengajuan_detail_pindahASN', 'administrator,super_admin');
CALL tpp_hak('pengajuan_subdetail_cekData', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pengajuan_subdetail_tambah', 'administrator,super_admin,admin_skpd');
CALL tpp_hak('pengajuan_subdetail_ubah', 'administrator,super_admin,admin_skpd');
