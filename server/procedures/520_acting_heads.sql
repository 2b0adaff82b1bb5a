-- Acting officials (tpp_plt: PLT/PLH running the structural head post of a
-- unit for the period, with the flag "the post's class is higher than the
-- employee's own") and heads of health centres (tpp_kapus: the health
-- centre an employee heads in the period). One assignment per employee and
-- period in each list, and one holder per post and period.
--
-- Rights: central administrators and "admin_jabatan".

DELIMITER $$

-- One holder of a post in a period ---------------------------------------------
--
-- A post's amount is paid once a period: a health centre has one head
-- (tpp_kapus), and the structural head post of a unit one acting official,
-- PLT or PLH (tpp_plt). A second holder is refused, naming the one who holds
-- the post; the list entry is deleted first when the holder changes. (An
-- acting official beside the post's definitive holder stays allowed: a PLH
-- stands in while the definitive official is away.) The unit's row is
-- locked first, so that inside the write's transaction two workstations
-- cannot both add a holder.
CREATE OR REPLACE PROCEDURE tpp_pemegang_tunggal(p_daftar VARCHAR(10), p_periode CHAR(6), p_unit INT, p_jabatan VARCHAR(300))
BEGIN
    DECLARE v_pemegang VARCHAR(300) DEFAULT NULL;
    DECLARE v_msg VARCHAR(1000);
    DECLARE v_kunci INT;
    SELECT id INTO v_kunci FROM unit WHERE id = p_unit FOR UPDATE;
    IF p_daftar = 'kapus' THEN
        SELECT CONCAT(IFNULL(k.nama_lengkap, '-'), ' (NIP ', p.nip, ')') INTO v_pemegang
          FROM tpp_kapus p LEFT JOIN v_asn_kini k ON k.nip = p.nip
         WHERE p.periode = p_periode AND p.unit_id = p_unit ORDER BY p.id LIMIT 1;
    ELSE
        SELECT CONCAT(IFNULL(k.nama_lengkap, '-'), ' (NIP ', p.nip, ')') INTO v_pemegang
          FROM tpp_plt p LEFT JOIN v_asn_kini k ON k.nip = p.nip
         WHERE p.periode = p_periode AND p.unit_id = p_unit ORDER BY p.id LIMIT 1;
    END IF;
    IF v_pemegang IS NOT NULL THEN
        SET v_msg = IF(p_daftar = 'kapus',
                       CONCAT(p_jabatan, ' periode ', SUBSTRING(p_periode, 5, 2), '-', LEFT(p_periode, 4),
                              ' sudah dijabat oleh ', v_pemegang,
                              '. Satu puskesmas hanya memiliki satu kepala dalam satu periode; ',
                              'hapus data kepala puskesmas tersebut dahulu bila kepalanya berganti.'),
                       CONCAT('Jabatan ', p_jabatan, ' periode ', SUBSTRING(p_periode, 5, 2), '-', LEFT(p_periode, 4),
                              ' sudah dilaksanakan oleh PLT/PLH ', v_pemegang,
                              '. Satu jabatan hanya dilaksanakan oleh satu PLT/PLH dalam satu periode; ',
                              'hapus data PLT/PLH tersebut dahulu bila pelaksananya berganti.'));
        CALL tpp_tolak(v_msg);
    END IF;
END$$

-- Acting officials ---------------------------------------------------------------

-- nama_jabatan: the employee's own position in the period; nama_induk: the
-- unit whose head post the employee runs, with its OPD.
CREATE OR REPLACE PROCEDURE plt_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_kw VARCHAR(100);
    CALL tpp_akses('plt_tampildata', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_kw = TRIM(tpp_keyword_input(var_keyword, 0));
    SELECT CAST(p.id AS CHAR) AS id, p.periode, p.nip, k.nama_lengkap,
           COALESCE(r.nama_jabatan, k.nama_jabatan) AS nama_jabatan,
           IF(u.nama_unit = i.nama_opd, u.nama_unit, CONCAT(u.nama_unit, ' - ', i.nama_opd)) AS nama_induk,
           p.created_by, DATE_FORMAT(p.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_plt p
      JOIN v_asn_kini k ON k.nip = p.nip
      JOIN unit u ON u.id = p.unit_id
      JOIN unit_induk i ON i.id = u.induk_id
      LEFT JOIN tpp_penerima r ON r.periode = p.periode AND r.nip = p.nip
     WHERE p.periode = v_periode
       AND (v_kw = '' OR LOCATE(v_kw, p.nip) > 0 OR LOCATE(v_kw, k.nama_lengkap) > 0
            OR LOCATE(v_kw, u.nama_unit) > 0 OR LOCATE(v_kw, i.nama_opd) > 0)
     ORDER BY i.kode, u.kode, k.nama_lengkap;
END$$

CREATE OR REPLACE PROCEDURE plt_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('plt_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_plt WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

CREATE OR REPLACE PROCEDURE plt_cek_nip(var_periode TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('plt_cek_nip', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip, CAST(unit_id AS CHAR) AS unit_id
      FROM tpp_plt WHERE periode = tpp_periode_input(var_periode) AND nip = LEFT(IFNULL(var_nip, ''), 18);
END$$

-- The unit must have an active structural head post: that post is the one
-- the acting official runs. var_kelas: "1" when its class is higher than the
-- employee's own post, "0" otherwise.
CREATE OR REPLACE PROCEDURE plt_tambah(var_periode TEXT, var_nip TEXT, var_unit_id TEXT, var_kelas TEXT,
                                       var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_asn CHAR(18);
    DECLARE v_unit INT DEFAULT NULL;
    DECLARE v_jabatan VARCHAR(300);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('plt_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_asn = tpp_nip_asn(var_nip);
    SELECT s.unit_id, s.nama_jabatan INTO v_unit, v_jabatan
      FROM unit_struktural s JOIN unit u ON u.id = s.unit_id
     WHERE s.unit_id = tpp_kunci(LEFT(IFNULL(var_unit_id, ''), 40)) AND s.aktif = 1 AND u.aktif = 1;
    IF v_unit IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Unit tugas tidak valid: pilih unit yang memiliki jabatan struktural aktif.';
    END IF;
    IF IFNULL(var_kelas, '') NOT IN ('0', '1') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tanda kelas jabatan tidak valid: gunakan 1 (lebih tinggi) atau 0.';
    END IF;
    START TRANSACTION;
    -- one holder a post: checked under the unit's row lock, in the write's transaction
    CALL tpp_pemegang_tunggal('plt', v_periode, v_unit, v_jabatan);
    INSERT INTO tpp_plt (periode, nip, unit_id, kelas_lebih_tinggi, created_by)
    VALUES (v_periode, v_asn, v_unit, CAST(var_kelas AS UNSIGNED), v_nip);
    CALL tpp_log_nilai(v_nip, 'plt_tambah', CONCAT('plt ', LAST_INSERT_ID()),
                       CONCAT('periode ', v_periode, ', NIP ', v_asn, ', unit ', v_unit, ', kelas lebih tinggi ', var_kelas),
                       NULL, JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', v_periode, 'nip', v_asn, 'unit_id', v_unit,
                                         'kelas_lebih_tinggi', CAST(var_kelas AS UNSIGNED)));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE plt_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(200) DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('plt_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', NIP ', nip, ', unit ', unit_id),
           JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'unit_id', unit_id, 'kelas_lebih_tinggi', kelas_lebih_tinggi)
      INTO v_ket, v_lama FROM tpp_plt WHERE id = v_id FOR UPDATE;
    IF v_ket IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    DELETE FROM tpp_plt WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'plt_hapus', CONCAT('plt ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

-- Heads of health centres -----------------------------------------------------------

CREATE OR REPLACE PROCEDURE kapus_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_kw VARCHAR(100);
    CALL tpp_akses('kapus_tampildata', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_kw = tpp_keyword_input(var_keyword, 1);
    SELECT CAST(p.id AS CHAR) AS id, p.periode, p.nip, k.nama_lengkap,
           COALESCE(r.nama_jabatan, k.nama_jabatan) AS nama_jabatan,
           CONCAT('Kepala ', u.nama_unit) AS nama_jabatan_kapus_text,
           p.nip_admin, DATE_FORMAT(p.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_kapus p
      JOIN v_asn_kini k ON k.nip = p.nip
      JOIN unit u ON u.id = p.unit_id
      LEFT JOIN tpp_penerima r ON r.periode = p.periode AND r.nip = p.nip
     WHERE p.periode = v_periode
       AND (v_kw = '' OR LOCATE(v_kw, p.nip) > 0 OR LOCATE(v_kw, k.nama_lengkap) > 0 OR LOCATE(v_kw, u.nama_unit) > 0)
     ORDER BY u.kode, k.nama_lengkap;
END$$

CREATE OR REPLACE PROCEDURE kapus_cek_id(var_id TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('kapus_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_kapus WHERE id = tpp_kunci_wajib(var_id, 'Kunci data');
END$$

CREATE OR REPLACE PROCEDURE kapus_cek_nip(var_periode TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('kapus_cek_nip', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip, CAST(unit_id AS CHAR) AS unit_id
      FROM tpp_kapus WHERE periode = tpp_periode_input(var_periode) AND nip = LEFT(IFNULL(var_nip, ''), 18);
END$$

-- The unit must be an active health centre.
CREATE OR REPLACE PROCEDURE kapus_tambah(var_periode TEXT, var_nip TEXT, var_unit_id TEXT, var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_asn CHAR(18);
    DECLARE v_unit INT DEFAULT NULL;
    DECLARE v_jabatan VARCHAR(300);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('kapus_tambah', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_asn = tpp_nip_asn(var_nip);
    SELECT id, CONCAT('Kepala ', nama_unit) INTO v_unit, v_jabatan FROM unit
     WHERE id = tpp_kunci(LEFT(IFNULL(var_unit_id, ''), 40)) AND jenis_unit = 'puskesmas' AND aktif = 1;
    IF v_unit IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Unit tugas tidak valid: pilih puskesmas yang aktif.';
    END IF;
    START TRANSACTION;
    -- one holder a post: checked under the unit's row lock, in the write's transaction
    CALL tpp_pemegang_tunggal('kapus', v_periode, v_unit, v_jabatan);
    INSERT INTO tpp_kapus (periode, nip, unit_id, nip_admin) VALUES (v_periode, v_asn, v_unit, v_nip);
    CALL tpp_log_nilai(v_nip, 'kapus_tambah', CONCAT('kapus ', LAST_INSERT_ID()),
                       CONCAT('periode ', v_periode, ', NIP ', v_asn, ', puskesmas ', v_unit), NULL,
                       JSON_OBJECT('id', LAST_INSERT_ID(), 'periode', v_periode, 'nip', v_asn, 'unit_id', v_unit));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE kapus_hapus(var_id TEXT, var_nip TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_ket VARCHAR(200) DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('kapus_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT CONCAT('periode ', periode, ', NIP ', nip, ', puskesmas ', unit_id),
           JSON_OBJECT('id', id, 'periode', periode, 'nip', nip, 'unit_id', unit_id)
      INTO v_ket, v_lama FROM tpp_kapus WHERE id = v_id FOR UPDATE;
    IF v_ket IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    DELETE FROM tpp_kapus WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'kapus_hapus', CONCAT('kapus ', v_id), v_ket, v_lama, NULL);
    COMMIT;
END$$

DELIMITER ;

CALL tpp_hak('plt_tampildata', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('plt_cek_id', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('plt_cek_nip', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('plt_tambah', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('plt_hapus', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kapus_tampildata', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kapus_cek_id', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kapus_cek_nip', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kapus_tambah', 'administrator,super_admin,admin_jabatan');
CALL tpp_hak('kapus_hapus', 'administrator,super_admin,admin_jabatan');
