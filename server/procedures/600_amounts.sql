-- The TPP amount tables: structural amounts per unit, functional and
-- executor amounts per unit and job for PNS and PPPK, the one amount per
-- period of health-centre heads and of regional coordinators, and special
-- amounts per employee. Lists, existence checks, add, change, delete and the
-- spreadsheet exports (whose columns are the layouts the imports of
-- 500_imports.sql read back). See docs/amounts.md.
--
-- Rules every write follows:
--   rights     administrator, super_admin and admin_besaran, for reads too
--              (declared at the end of this file)
--   amounts    whole rupiah, 0 or more, at most 15 digits; an empty text is 0
--   total      recomputed here as BK + PK + KK + KP and their four additional
--              twins (the basic is a reference figure, not part of it); a
--              total sent that differs is refused, never stored
--   keys       a unit, job or employee that exists (and is active where a
--              new amount is written); no second row for the same key
--   processed  once a submission of the period has been processed, only the
--              central administrators (administrator, super_admin) may still
--              change the period's amounts (they re-process afterwards);
--              admin_besaran is refused
--   log        every write records who, the keys, and the old and new amounts

DELIMITER $$

-- ---------------------------------------------------------------------------
-- Helpers

-- An amount sent as text: a whole number of rupiah (an empty text is 0), or
-- a refusal naming the field.
CREATE OR REPLACE FUNCTION tpp_besaran_angka(p_text VARCHAR(1000), p_field VARCHAR(60)) RETURNS DECIMAL(15,0)
NOT DETERMINISTIC NO SQL
BEGIN
    DECLARE v_msg VARCHAR(300);
    DECLARE v VARCHAR(1000) DEFAULT TRIM(IFNULL(p_text, ''));
    IF v = '' THEN
        RETURN 0;
    END IF;
    IF v NOT REGEXP '^[0-9]{1,15}$' THEN
        SET v_msg = CONCAT(p_field, ' tidak valid: "', LEFT(v, 40),
                           '". Isikan nominal rupiah berupa angka bulat 0 atau lebih, tanpa titik atau koma.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
    RETURN CAST(v AS DECIMAL(15,0));
END$$

-- Refuses a total that is not the sum of the per-account amounts (a sum
-- beyond 15 digits never equals a total that passed as an amount).
CREATE OR REPLACE PROCEDURE tpp_besaran_cek_total(p_total DECIMAL(15,0), p_jumlah DECIMAL(20,0))
BEGIN
    DECLARE v_msg VARCHAR(300);
    IF p_total <> p_jumlah THEN
        SET v_msg = CONCAT('Total TPP (', p_total, ') tidak sama dengan jumlah nominal per-rekening (', p_jumlah,
                           '). Total dihitung dari BK, PK, KK, KP dan tambahannya; Basic TPP tidak termasuk.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- The amounts of an amount with its additional twins, checked: every field
-- a whole number, the total the sum of the eight.
CREATE OR REPLACE PROCEDURE tpp_besaran_nilai(p_basic VARCHAR(1000), p_bk VARCHAR(1000), p_pk VARCHAR(1000),
                                              p_kk VARCHAR(1000), p_kp VARCHAR(1000), p_bk_t VARCHAR(1000),
                                              p_pk_t VARCHAR(1000), p_kk_t VARCHAR(1000), p_kp_t VARCHAR(1000),
                                              p_total VARCHAR(1000),
                                              OUT o_basic DECIMAL(15,0), OUT o_bk DECIMAL(15,0), OUT o_pk DECIMAL(15,0),
                                              OUT o_kk DECIMAL(15,0), OUT o_kp DECIMAL(15,0), OUT o_bk_t DECIMAL(15,0),
                                              OUT o_pk_t DECIMAL(15,0), OUT o_kk_t DECIMAL(15,0), OUT o_kp_t DECIMAL(15,0),
                                              OUT o_total DECIMAL(15,0))
BEGIN
    SET o_basic = tpp_besaran_angka(p_basic, 'Basic TPP'),
        o_bk = tpp_besaran_angka(p_bk, 'Beban Kerja'),
        o_pk = tpp_besaran_angka(p_pk, 'Prestasi Kerja'),
        o_kk = tpp_besaran_angka(p_kk, 'Kondisi Kerja'),
        o_kp = tpp_besaran_angka(p_kp, 'Kelangkaan Profesi'),
        o_bk_t = tpp_besaran_angka(p_bk_t, 'Tambahan Beban Kerja'),
        o_pk_t = tpp_besaran_angka(p_pk_t, 'Tambahan Prestasi Kerja'),
        o_kk_t = tpp_besaran_angka(p_kk_t, 'Tambahan Kondisi Kerja'),
        o_kp_t = tpp_besaran_angka(p_kp_t, 'Tambahan Kelangkaan Profesi'),
        o_total = tpp_besaran_angka(p_total, 'Total TPP');
    CALL tpp_besaran_cek_total(o_total, CAST(o_bk AS DECIMAL(20,0)) + o_pk + o_kk + o_kp + o_bk_t + o_pk_t + o_kk_t + o_kp_t);
END$$

-- An amount as the log keeps it (JSON).
CREATE OR REPLACE FUNCTION tpp_besaran_rincian(p_basic DECIMAL(15,0), p_bk DECIMAL(15,0), p_pk DECIMAL(15,0),
                                               p_kk DECIMAL(15,0), p_kp DECIMAL(15,0), p_bk_t DECIMAL(15,0),
                                               p_pk_t DECIMAL(15,0), p_kk_t DECIMAL(15,0), p_kp_t DECIMAL(15,0),
                                               p_total DECIMAL(15,0)) RETURNS TEXT
DETERMINISTIC NO SQL
BEGIN
    IF p_total IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN JSON_OBJECT('tpp_basic', p_basic, 'tpp_bk', p_bk, 'tpp_pk', p_pk, 'tpp_kk', p_kk, 'tpp_kp', p_kp,
                       'tpp_bk_tambahan', p_bk_t, 'tpp_pk_tambahan', p_pk_t, 'tpp_kk_tambahan', p_kk_t,
                       'tpp_kp_tambahan', p_kp_t, 'tpp_total', p_total);
END$$

-- True once a submission whose computation reads the period's amounts has
-- been processed: a regular submission of the period, or a TPP-13/14
-- submission of the period or taking its amounts from it.
CREATE OR REPLACE FUNCTION tpp_periode_diproses(p_periode VARCHAR(20)) RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_reguler INT DEFAULT 0;
    DECLARE v_1314 INT DEFAULT 0;
    SELECT COUNT(*) INTO v_reguler FROM tpp_hasil_reguler WHERE periode = p_periode;
    SELECT COUNT(*) INTO v_1314 FROM tpp_hasil_1314 WHERE periode = p_periode OR periode_acuan = p_periode;
    RETURN v_reguler > 0 OR v_1314 > 0;
END$$

-- Refuses a change of a processed period's amounts to a level other than
-- the central administrators.
CREATE OR REPLACE PROCEDURE tpp_besaran_cek_diproses(p_periode VARCHAR(20), p_level VARCHAR(30))
BEGIN
    DECLARE v_msg VARCHAR(300);
    IF IFNULL(p_level, '') NOT IN ('administrator', 'super_admin') AND tpp_periode_diproses(p_periode) THEN
        SET v_msg = CONCAT('Pengajuan TPP periode ', tpp_periode_nama(p_periode),
                           ' sudah diproses: besaran TPP periode ini hanya bisa diubah oleh Admin Utama.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;
END$$

-- A filter text of the lists (unit or job name): blanks around it dropped,
-- at most 100 characters.
CREATE OR REPLACE FUNCTION tpp_besaran_filter(p_text TEXT) RETURNS VARCHAR(100)
DETERMINISTIC NO SQL
BEGIN
    RETURN LEFT(TRIM(IFNULL(p_text, '')), 100);
END$$

-- The job kind and ASN kind of a functional or executor table, checked and
-- written as stored (lower case, no blanks around).
CREATE OR REPLACE PROCEDURE tpp_besaran_cek_jenis(INOUT p_jabatan VARCHAR(1000), INOUT p_asn VARCHAR(1000))
BEGIN
    SET p_jabatan = LOWER(TRIM(p_jabatan)), p_asn = LOWER(TRIM(p_asn));
    IF IFNULL(p_jabatan, '') NOT IN ('fungsional', 'pelaksana') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Jenis jabatan tidak valid: fungsional atau pelaksana.';
    END IF;
    IF IFNULL(p_asn, '') NOT IN ('pns', 'pppk') THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Jenis ASN tidak valid: pns atau pppk.';
    END IF;
END$$

-- ---------------------------------------------------------------------------
-- Structural amounts: one per period and unit (the unit's head post).

-- The head post of a unit, with the unit's superior and its OPD.
CREATE OR REPLACE VIEW v_besaran_unit_struktural AS
SELECT s.unit_id, s.nama_jabatan, s.eselon, CAST(s.kelas_jabatan AS CHAR) AS kelas, s.keterangan, s.aktif AS aktif_jabatan,
       u.nama_unit, u.kode AS kode_unit, u.aktif AS aktif_unit, i.nama_opd AS nama_induk, i.kode AS kode_induk,
       IFNULL(ua.nama_unit, '') AS nama_unit_atasan
  FROM unit_struktural s
  JOIN unit u ON u.id = s.unit_id
  JOIN unit_induk i ON i.id = u.induk_id
  LEFT JOIN unit ua ON ua.id = s.unit_atasan_id$$

CREATE OR REPLACE PROCEDURE besaran_struktural_tampildata(var_periode VARCHAR(1000), var_unit TEXT, var_jabatan TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit VARCHAR(100) DEFAULT tpp_besaran_filter(var_unit);
    DECLARE v_jabatan VARCHAR(100) DEFAULT tpp_besaran_filter(var_jabatan);
    CALL tpp_akses('besaran_struktural_tampildata', v_nip, v_level, v_induk);
    SELECT CAST(b.id AS CHAR) AS id, b.periode, IFNULL(v.nama_induk, '') AS nama_induk,
           IFNULL(v.nama_jabatan, '') AS nama_jabatan, IFNULL(v.eselon, '') AS eselon, IFNULL(v.kelas, '') AS kelas,
           IFNULL(v.keterangan, '') AS keterangan,
           b.tpp_basic, b.tpp_bk, b.tpp_pk, b.tpp_kk, b.tpp_kp, b.tpp_bk_tambahan, b.tpp_pk_tambahan,
           b.tpp_kk_tambahan, b.tpp_kp_tambahan, b.tpp_total, b.created_by,
           DATE_FORMAT(b.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_besaran_struktural b
      LEFT JOIN v_besaran_unit_struktural v ON v.unit_id = b.unit_id
     WHERE b.periode = var_periode
       AND (v_unit = '' OR LOCATE(v_unit, v.nama_unit) > 0 OR LOCATE(v_unit, v.nama_induk) > 0)
       AND (v_jabatan = '' OR LOCATE(v_jabatan, v.nama_jabatan) > 0)
     ORDER BY v.kode_induk, v.kode_unit, b.unit_id;
END$$

-- Active head posts of active units that have no amount in the period.
CREATE OR REPLACE PROCEDURE besaran_struktural_tampildata_nominal_kosong(var_periode VARCHAR(1000), var_unit TEXT,
                                                                         var_jabatan TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit VARCHAR(100) DEFAULT tpp_besaran_filter(var_unit);
    DECLARE v_jabatan VARCHAR(100) DEFAULT tpp_besaran_filter(var_jabatan);
    CALL tpp_akses('besaran_struktural_tampildata_nominal_kosong', v_nip, v_level, v_induk);
    SELECT CAST(v.unit_id AS CHAR) AS id, LEFT(IFNULL(var_periode, ''), 6) AS periode, v.nama_induk, v.nama_jabatan,
           v.nama_unit_atasan, v.eselon, v.kelas, v.keterangan, '0' AS tpp_total
      FROM v_besaran_unit_struktural v
     WHERE v.aktif_jabatan = 1 AND v.aktif_unit = 1
       AND NOT EXISTS (SELECT 1 FROM tpp_besaran_struktural b WHERE b.periode = var_periode AND b.unit_id = v.unit_id)
       AND (v_unit = '' OR LOCATE(v_unit, v.nama_unit) > 0 OR LOCATE(v_unit, v.nama_induk) > 0)
       AND (v_jabatan = '' OR LOCATE(v_jabatan, v.nama_jabatan) > 0)
     ORDER BY v.kode_induk, v.kode_unit;
END$$

-- The unit of a head post, for an amount added from the list of units
-- without one.
CREATE OR REPLACE PROCEDURE unit_struktural_get(var_unit VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('unit_struktural_get', v_nip, v_level, v_induk);
    SELECT v.nama_unit, v.nama_induk, v.nama_jabatan
      FROM v_besaran_unit_struktural v
     WHERE v.unit_id = tpp_kunci(var_unit);
END$$

-- One stored amount, with its additional amounts (which the editor keeps).
CREATE OR REPLACE PROCEDURE besaran_struktural_cek_id(var_id VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_struktural_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(b.id AS CHAR) AS id, b.periode, CAST(b.unit_id AS CHAR) AS unit_id, IFNULL(v.nama_unit, '') AS nama_unit,
           IFNULL(v.nama_jabatan, '') AS nama_jabatan, b.tpp_basic, b.tpp_bk, b.tpp_pk, b.tpp_kk, b.tpp_kp,
           b.tpp_total, b.tpp_bk_tambahan, b.tpp_pk_tambahan, b.tpp_kk_tambahan, b.tpp_kp_tambahan
      FROM tpp_besaran_struktural b
      LEFT JOIN v_besaran_unit_struktural v ON v.unit_id = b.unit_id
     WHERE b.id = tpp_kunci(var_id);
END$$

-- Duplicate check of the editor: the period's amount of the unit.
CREATE OR REPLACE PROCEDURE besaran_struktural_cek(var_periode VARCHAR(1000), var_unit VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_struktural_cek', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id FROM tpp_besaran_struktural WHERE periode = var_periode AND unit_id = tpp_kunci(var_unit);
END$$

CREATE OR REPLACE PROCEDURE besaran_struktural_tambah(var_periode VARCHAR(1000), var_unit VARCHAR(1000),
                                                      var_basic VARCHAR(1000), var_bk VARCHAR(1000), var_pk VARCHAR(1000),
                                                      var_kk VARCHAR(1000), var_kp VARCHAR(1000),
                                                      var_bk_tambahan VARCHAR(1000), var_pk_tambahan VARCHAR(1000),
                                                      var_kk_tambahan VARCHAR(1000), var_kp_tambahan VARCHAR(1000),
                                                      var_total VARCHAR(1000), var_nip_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit BIGINT;
    DECLARE v_n INT DEFAULT 0;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total DECIMAL(15,0);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_struktural_tambah', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    SET v_unit = tpp_kunci_wajib(var_unit, 'Unit');
    SELECT COUNT(*) INTO v_n FROM v_besaran_unit_struktural WHERE unit_id = v_unit AND aktif_jabatan = 1 AND aktif_unit = 1;
    IF v_n = 0 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Unit tidak ditemukan atau tidak memiliki jabatan struktural aktif.';
    END IF;
    CALL tpp_besaran_nilai(var_basic, var_bk, var_pk, var_kk, var_kp, var_bk_tambahan, var_pk_tambahan, var_kk_tambahan,
                           var_kp_tambahan, var_total, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    START TRANSACTION;
    INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,
                                        tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, created_by)
    VALUES (var_periode, v_unit, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total, v_nip);
    CALL tpp_log_nilai(v_nip, 'besaran_struktural_tambah', CONCAT('periode ', var_periode, ', unit ', v_unit), '',
                       NULL, tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total));
    COMMIT;
END$$

-- Changes the amount of a period and unit.
CREATE OR REPLACE PROCEDURE besaran_struktural_ubah(var_periode VARCHAR(1000), var_unit VARCHAR(1000),
                                                    var_basic VARCHAR(1000), var_bk VARCHAR(1000), var_pk VARCHAR(1000),
                                                    var_kk VARCHAR(1000), var_kp VARCHAR(1000),
                                                    var_bk_tambahan VARCHAR(1000), var_pk_tambahan VARCHAR(1000),
                                                    var_kk_tambahan VARCHAR(1000), var_kp_tambahan VARCHAR(1000),
                                                    var_total VARCHAR(1000), var_nip_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit BIGINT;
    DECLARE v_id BIGINT DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total DECIMAL(15,0);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_struktural_ubah', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    SET v_unit = tpp_kunci_wajib(var_unit, 'Unit');
    CALL tpp_besaran_nilai(var_basic, var_bk, var_pk, var_kk, var_kp, var_bk_tambahan, var_pk_tambahan, var_kk_tambahan,
                           var_kp_tambahan, var_total, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    START TRANSACTION;
    SELECT id, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan,
                                   tpp_kk_tambahan, tpp_kp_tambahan, tpp_total)
      INTO v_id, v_lama
      FROM tpp_besaran_struktural WHERE periode = var_periode AND unit_id = v_unit FOR UPDATE;
    IF v_id IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    UPDATE tpp_besaran_struktural
       SET tpp_basic = v_basic, tpp_bk = v_bk, tpp_pk = v_pk, tpp_kk = v_kk, tpp_kp = v_kp, tpp_bk_tambahan = v_bkt,
           tpp_pk_tambahan = v_pkt, tpp_kk_tambahan = v_kkt, tpp_kp_tambahan = v_kpt, tpp_total = v_total,
           created_by = v_nip, created_at = NOW()
     WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'besaran_struktural_ubah', CONCAT('periode ', var_periode, ', unit ', v_unit), '',
                       v_lama, tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE besaran_struktural_hapus(var_id VARCHAR(1000), var_nip VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_unit INT;
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_struktural_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Id data');
    START TRANSACTION;
    SELECT periode, unit_id, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,
                                                 tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total)
      INTO v_periode, v_unit, v_lama
      FROM tpp_besaran_struktural WHERE id = v_id FOR UPDATE;
    IF v_periode IS NOT NULL THEN
        CALL tpp_besaran_cek_diproses(v_periode, v_level);
        DELETE FROM tpp_besaran_struktural WHERE id = v_id;
        CALL tpp_log_nilai(v_nip, 'besaran_struktural_hapus', CONCAT('periode ', v_periode, ', unit ', v_unit), '',
                           v_lama, NULL);
    END IF;
    COMMIT;
END$$

-- The period's amounts in the layout the import "tppstruktural" reads back
-- (15 columns; the header row is the import grid's titles). The unit and
-- job filters are accepted but not applied: an export is always the whole
-- period, so that importing it back replaces nothing it does not hold.
CREATE OR REPLACE PROCEDURE besaran_struktural_ambildata_export(var_periode VARCHAR(1000), var_unit TEXT, var_jabatan TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_struktural_ambildata_export', v_nip, v_level, v_induk);
    SELECT CAST(b.unit_id AS CHAR) AS `Kd Unit`, IFNULL(v.nama_unit, '') AS `Nama Unit`,
           IFNULL(v.nama_jabatan, '') AS `Nama Jabatan`, IFNULL(v.kelas, '') AS `Kelas Jab.`,
           IFNULL(v.keterangan, '') AS `Keterangan`,
           b.tpp_basic AS `Basic TPP`, b.tpp_bk AS `TPP BK`, b.tpp_pk AS `TPP PK`, b.tpp_kk AS `TPP KK`,
           b.tpp_kp AS `TPP KP`, b.tpp_bk_tambahan AS `TPP BK Tambahan`, b.tpp_pk_tambahan AS `TPP PK Tambahan`,
           b.tpp_kk_tambahan AS `TPP KK Tambahan`, b.tpp_kp_tambahan AS `TPP KP Tambahan`, b.tpp_total AS `TPP Total`
      FROM tpp_besaran_struktural b
      LEFT JOIN v_besaran_unit_struktural v ON v.unit_id = b.unit_id
     WHERE b.periode = var_periode
     ORDER BY v.kode_induk, v.kode_unit, b.unit_id;
END$$

-- ---------------------------------------------------------------------------
-- Functional and executor amounts: one per period, unit, job kind, ASN kind
-- and job.

-- A unit with its OPD, its superior unit and its head post's title.
CREATE OR REPLACE VIEW v_besaran_unit AS
SELECT u.id AS unit_id, u.nama_unit, u.kode AS kode_unit, u.aktif, i.nama_opd AS nama_induk, i.kode AS kode_induk,
       IFNULL(ua.nama_unit, '') AS nama_unit_atasan, IFNULL(s.nama_jabatan, '') AS nama_jabatan_kepala
  FROM unit u
  JOIN unit_induk i ON i.id = u.induk_id
  LEFT JOIN unit_struktural s ON s.unit_id = u.id
  LEFT JOIN unit ua ON ua.id = s.unit_atasan_id$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_tampildata(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                                    var_asn VARCHAR(1000), var_nama_unit TEXT, var_nama_jabatan TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit VARCHAR(100) DEFAULT tpp_besaran_filter(var_nama_unit);
    DECLARE v_jab VARCHAR(100) DEFAULT tpp_besaran_filter(var_nama_jabatan);
    CALL tpp_akses('besaran_jfjp_tampildata', v_nip, v_level, v_induk);
    SELECT CAST(b.id AS CHAR) AS id, b.periode, j.nama_jabatan, CAST(j.kelas_jabatan AS CHAR) AS kelas, u.nama_unit,
           u.nama_unit_atasan, u.nama_induk, b.tpp_basic, b.tpp_bk, b.tpp_pk, b.tpp_kk, b.tpp_kp, b.tpp_total,
           b.tpp_bk_tambahan, b.tpp_pk_tambahan, b.tpp_kk_tambahan, b.tpp_kp_tambahan, b.created_by,
           DATE_FORMAT(b.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_besaran_jfjp b
      JOIN v_besaran_unit u ON u.unit_id = b.unit_id
      JOIN jabatan j ON j.kode = b.jabatan_kode
     WHERE b.periode = var_periode AND b.jenis_jabatan_id = var_jabatan AND b.jenis_asn = var_asn
       AND (v_unit = '' OR LOCATE(v_unit, u.nama_unit) > 0 OR LOCATE(v_unit, u.nama_induk) > 0)
       AND (v_jab = '' OR LOCATE(v_jab, j.nama_jabatan) > 0)
     ORDER BY u.kode_induk, u.kode_unit, j.nama_jabatan, b.jabatan_kode;
END$$

-- The posts of the job kind that need an amount of the ASN kind in the
-- period and have none, into the session's table tmp_besaran_kosong in list
-- order: posts held by an active recipient of that ASN kind in the period,
-- and vacant posts of the formation (held by no recipient of the period, so
-- either kind may fill them). Excepted job classes take special amounts per
-- employee and are not listed.
CREATE OR REPLACE PROCEDURE tpp_besaran_jfjp_kosong(p_periode VARCHAR(1000), p_jabatan VARCHAR(1000), p_asn VARCHAR(1000))
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_besaran_kosong;
    CREATE TEMPORARY TABLE tmp_besaran_kosong (
        nr INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        unit_id INT NOT NULL, jabatan_kode VARCHAR(20) NOT NULL, nama_opd VARCHAR(200), nama_unit VARCHAR(200),
        nama_jabatan VARCHAR(200), kelas_jabatan VARCHAR(4), nama_jabatan_kepala VARCHAR(200)
    ) ENGINE=InnoDB;
    INSERT INTO tmp_besaran_kosong (unit_id, jabatan_kode, nama_opd, nama_unit, nama_jabatan, kelas_jabatan,
                                    nama_jabatan_kepala)
    SELECT k.unit_id, k.jabatan_kode, u.nama_induk, u.nama_unit, j.nama_jabatan, CAST(j.kelas_jabatan AS CHAR),
           u.nama_jabatan_kepala
      FROM (SELECT r.unit_id, r.jabatan_kode
              FROM tpp_penerima r
             WHERE r.periode = p_periode AND r.aktif = 1 AND r.jenis_jabatan_id = p_jabatan
               AND LOWER(r.jenis_asn) = p_asn AND r.unit_id IS NOT NULL AND r.jabatan_kode IS NOT NULL
            UNION
            SELECT f.unit_id, f.jabatan_kode
              FROM unit_jabatan f
             WHERE f.aktif = 1
               AND NOT EXISTS (SELECT 1 FROM tpp_penerima r
                                WHERE r.periode = p_periode AND r.aktif = 1 AND r.unit_id = f.unit_id
                                  AND r.jabatan_kode = f.jabatan_kode)) k
      JOIN jabatan j ON j.kode = k.jabatan_kode AND j.jenis_jabatan_id = p_jabatan AND j.kelas_khusus = 0
      JOIN v_besaran_unit u ON u.unit_id = k.unit_id AND u.aktif = 1
     WHERE NOT EXISTS (SELECT 1 FROM tpp_besaran_jfjp b
                        WHERE b.periode = p_periode AND b.jenis_jabatan_id = p_jabatan AND b.jenis_asn = p_asn
                          AND b.unit_id = k.unit_id AND b.jabatan_kode = k.jabatan_kode)
     ORDER BY u.kode_induk, u.kode_unit, j.nama_jabatan, k.jabatan_kode;
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_tampildata_nominal_kosong(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                                                   var_asn VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN DROP TEMPORARY TABLE IF EXISTS tmp_besaran_kosong; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_tampildata_nominal_kosong', v_nip, v_level, v_induk);
    CALL tpp_besaran_cek_jenis(var_jabatan, var_asn);
    CALL tpp_besaran_jfjp_kosong(var_periode, var_jabatan, var_asn);
    SELECT CONCAT(unit_id, '-', jabatan_kode) AS id, CAST(unit_id AS CHAR) AS unit_id, jabatan_kode,
           LEFT(IFNULL(var_periode, ''), 6) AS periode, nama_opd, nama_unit, nama_jabatan, kelas_jabatan
      FROM tmp_besaran_kosong ORDER BY nr;
    DROP TEMPORARY TABLE IF EXISTS tmp_besaran_kosong;
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_cek_id(var_id VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_jfjp_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(b.id AS CHAR) AS id, b.periode, CAST(b.unit_id AS CHAR) AS unit_id, b.jabatan_kode,
           b.jenis_jabatan_id, b.jenis_asn, IFNULL(u.nama_unit, '') AS nama_unit, IFNULL(j.nama_jabatan, '') AS nama_jabatan,
           b.tpp_basic, b.tpp_bk, b.tpp_pk, b.tpp_kk, b.tpp_kp, b.tpp_total,
           b.tpp_bk_tambahan, b.tpp_pk_tambahan, b.tpp_kk_tambahan, b.tpp_kp_tambahan
      FROM tpp_besaran_jfjp b
      LEFT JOIN unit u ON u.id = b.unit_id
      LEFT JOIN jabatan j ON j.kode = b.jabatan_kode
     WHERE b.id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_cek(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                             var_jenis_asn VARCHAR(1000), var_jabatan_id VARCHAR(1000),
                                             var_unit VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_jfjp_cek', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id FROM tpp_besaran_jfjp
     WHERE periode = var_periode AND jenis_jabatan_id = var_jabatan AND jenis_asn = var_jenis_asn
       AND jabatan_kode = var_jabatan_id AND unit_id = tpp_kunci(var_unit);
END$$

-- The key of a functional or executor amount, checked: kinds, an active
-- unit and an active job of the job kind.
CREATE OR REPLACE PROCEDURE tpp_besaran_jfjp_kunci(p_periode VARCHAR(1000), INOUT p_jabatan VARCHAR(1000),
                                                   INOUT p_asn VARCHAR(1000),
                                                   p_unit VARCHAR(1000), p_kode VARCHAR(1000), OUT o_unit BIGINT)
BEGIN
    DECLARE v_n INT DEFAULT 0;
    CALL tpp_cek_periode(p_periode);
    CALL tpp_besaran_cek_jenis(p_jabatan, p_asn);
    SET o_unit = tpp_kunci_wajib(p_unit, 'Unit');
    SELECT COUNT(*) INTO v_n FROM unit WHERE id = o_unit AND aktif = 1;
    IF v_n = 0 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Unit tidak ditemukan atau tidak aktif.';
    END IF;
    SELECT COUNT(*) INTO v_n FROM jabatan WHERE kode = p_kode AND jenis_jabatan_id = p_jabatan AND aktif = 1;
    IF v_n = 0 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Jabatan tidak ditemukan, tidak aktif, atau bukan jenis jabatan tabel ini.';
    END IF;
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_tambah(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                                var_jenis_asn VARCHAR(1000), var_unit VARCHAR(1000),
                                                var_jabatan_id VARCHAR(1000), var_basic VARCHAR(1000),
                                                var_bk VARCHAR(1000), var_pk VARCHAR(1000), var_kk VARCHAR(1000),
                                                var_kp VARCHAR(1000), var_bk_tambahan VARCHAR(1000),
                                                var_pk_tambahan VARCHAR(1000), var_kk_tambahan VARCHAR(1000),
                                                var_kp_tambahan VARCHAR(1000), var_total VARCHAR(1000),
                                                var_nip_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit BIGINT;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total DECIMAL(15,0);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_tambah', v_nip, v_level, v_induk);
    CALL tpp_besaran_jfjp_kunci(var_periode, var_jabatan, var_jenis_asn, var_unit, var_jabatan_id, v_unit);
    CALL tpp_besaran_nilai(var_basic, var_bk, var_pk, var_kk, var_kp, var_bk_tambahan, var_pk_tambahan, var_kk_tambahan,
                           var_kp_tambahan, var_total, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    START TRANSACTION;
    INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic, tpp_bk, tpp_pk,
                                  tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan,
                                  tpp_total, created_by)
    VALUES (var_periode, v_unit, var_jabatan, var_jenis_asn, var_jabatan_id, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt,
            v_kkt, v_kpt, v_total, v_nip);
    CALL tpp_log_nilai(v_nip, 'besaran_jfjp_tambah',
                       CONCAT('periode ', var_periode, ', ', var_jabatan, ' ', var_jenis_asn, ', unit ', v_unit,
                              ', jabatan ', var_jabatan_id),
                       '', NULL, tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_ubah(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                              var_jenis_asn VARCHAR(1000), var_unit VARCHAR(1000),
                                              var_jabatan_id VARCHAR(1000), var_basic VARCHAR(1000),
                                              var_bk VARCHAR(1000), var_pk VARCHAR(1000), var_kk VARCHAR(1000),
                                              var_kp VARCHAR(1000), var_bk_tambahan VARCHAR(1000),
                                              var_pk_tambahan VARCHAR(1000), var_kk_tambahan VARCHAR(1000),
                                              var_kp_tambahan VARCHAR(1000), var_total VARCHAR(1000),
                                              var_nip_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_unit BIGINT;
    DECLARE v_id BIGINT DEFAULT NULL;
    DECLARE v_lama TEXT;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total DECIMAL(15,0);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_ubah', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    CALL tpp_besaran_cek_jenis(var_jabatan, var_jenis_asn);
    SET v_unit = tpp_kunci_wajib(var_unit, 'Unit');
    CALL tpp_besaran_nilai(var_basic, var_bk, var_pk, var_kk, var_kp, var_bk_tambahan, var_pk_tambahan, var_kk_tambahan,
                           var_kp_tambahan, var_total, v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    START TRANSACTION;
    SELECT id, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan,
                                   tpp_kk_tambahan, tpp_kp_tambahan, tpp_total)
      INTO v_id, v_lama
      FROM tpp_besaran_jfjp
     WHERE periode = var_periode AND jenis_jabatan_id = var_jabatan AND jenis_asn = var_jenis_asn
       AND unit_id = v_unit AND jabatan_kode = var_jabatan_id
       FOR UPDATE;
    IF v_id IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    UPDATE tpp_besaran_jfjp
       SET tpp_basic = v_basic, tpp_bk = v_bk, tpp_pk = v_pk, tpp_kk = v_kk, tpp_kp = v_kp, tpp_bk_tambahan = v_bkt,
           tpp_pk_tambahan = v_pkt, tpp_kk_tambahan = v_kkt, tpp_kp_tambahan = v_kpt, tpp_total = v_total,
           created_by = v_nip, created_at = NOW()
     WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'besaran_jfjp_ubah',
                       CONCAT('periode ', var_periode, ', ', var_jabatan, ' ', var_jenis_asn, ', unit ', v_unit,
                              ', jabatan ', var_jabatan_id),
                       '', v_lama, tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total));
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE besaran_jfjp_hapus(var_id VARCHAR(1000), var_nip VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_kunci VARCHAR(100);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Id data');
    START TRANSACTION;
    SELECT periode, CONCAT('periode ', periode, ', ', jenis_jabatan_id, ' ', jenis_asn, ', unit ', unit_id, ', jabatan ',
                           jabatan_kode),
           tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan,
                               tpp_kk_tambahan, tpp_kp_tambahan, tpp_total)
      INTO v_periode, v_kunci, v_lama
      FROM tpp_besaran_jfjp WHERE id = v_id FOR UPDATE;
    IF v_periode IS NOT NULL THEN
        CALL tpp_besaran_cek_diproses(v_periode, v_level);
        DELETE FROM tpp_besaran_jfjp WHERE id = v_id;
        CALL tpp_log_nilai(v_nip, 'besaran_jfjp_hapus', v_kunci, '', v_lama, NULL);
    END IF;
    COMMIT;
END$$

-- The period's amounts of the job kind and ASN kind in the layout the four
-- job-class imports read back (18 columns).
CREATE OR REPLACE PROCEDURE besaran_jfjp_ambildata_export(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                                          var_asn VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_jfjp_ambildata_export', v_nip, v_level, v_induk);
    SELECT CAST(b.unit_id AS CHAR) AS `Kd Unit`, b.jenis_jabatan_id AS `Jenis Jabatan`, b.jenis_asn AS `Jenis ASN`,
           b.jabatan_kode AS `Kd Jabatan`, u.nama_induk AS `Nama Unit Induk`,
           u.nama_jabatan_kepala AS `Nama Jabatan Atasan`, j.nama_jabatan AS `Nama Jabatan`,
           CAST(j.kelas_jabatan AS CHAR) AS `Kelas Jabatan`,
           b.tpp_basic AS `Basic TPP`, b.tpp_bk AS `TPP BK`, b.tpp_pk AS `TPP PK`, b.tpp_kk AS `TPP KK`,
           b.tpp_kp AS `TPP KP`, b.tpp_bk_tambahan AS `TPP BK Tambahan`, b.tpp_pk_tambahan AS `TPP PK Tambahan`,
           b.tpp_kk_tambahan AS `TPP KK Tambahan`, b.tpp_kp_tambahan AS `TPP KP Tambahan`, b.tpp_total AS `TPP Total`
      FROM tpp_besaran_jfjp b
      JOIN v_besaran_unit u ON u.unit_id = b.unit_id
      JOIN jabatan j ON j.kode = b.jabatan_kode
     WHERE b.periode = var_periode AND b.jenis_jabatan_id = var_jabatan AND b.jenis_asn = var_asn
     ORDER BY u.kode_induk, u.kode_unit, j.nama_jabatan, b.jabatan_kode;
END$$

-- The posts without an amount (as besaran_jfjp_tampildata_nominal_kosong)
-- in the same 18-column layout, amounts 0, to be filled in.
CREATE OR REPLACE PROCEDURE besaran_jfjp_ambildatakosong_export(var_periode VARCHAR(1000), var_jabatan VARCHAR(1000),
                                                                var_asn VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN DROP TEMPORARY TABLE IF EXISTS tmp_besaran_kosong; RESIGNAL; END;
    CALL tpp_akses('besaran_jfjp_ambildatakosong_export', v_nip, v_level, v_induk);
    CALL tpp_besaran_cek_jenis(var_jabatan, var_asn);
    CALL tpp_besaran_jfjp_kosong(var_periode, var_jabatan, var_asn);
    SELECT CAST(t.unit_id AS CHAR) AS `Kd Unit`, var_jabatan AS `Jenis Jabatan`, var_asn AS `Jenis ASN`, t.jabatan_kode AS `Kd Jabatan`,
           t.nama_opd AS `Nama Unit Induk`, t.nama_jabatan_kepala AS `Nama Jabatan Atasan`,
           t.nama_jabatan AS `Nama Jabatan`, t.kelas_jabatan AS `Kelas Jabatan`,
           CAST(0 AS DECIMAL(15,0)) AS `Basic TPP`, CAST(0 AS DECIMAL(15,0)) AS `TPP BK`,
           CAST(0 AS DECIMAL(15,0)) AS `TPP PK`, CAST(0 AS DECIMAL(15,0)) AS `TPP KK`,
           CAST(0 AS DECIMAL(15,0)) AS `TPP KP`, CAST(0 AS DECIMAL(15,0)) AS `TPP BK Tambahan`,
           CAST(0 AS DECIMAL(15,0)) AS `TPP PK Tambahan`, CAST(0 AS DECIMAL(15,0)) AS `TPP KK Tambahan`,
           CAST(0 AS DECIMAL(15,0)) AS `TPP KP Tambahan`, CAST(0 AS DECIMAL(15,0)) AS `TPP Total`
      FROM tmp_besaran_kosong t ORDER BY t.nr;
    DROP TEMPORARY TABLE IF EXISTS tmp_besaran_kosong;
END$$

-- ---------------------------------------------------------------------------
-- Health-centre heads and regional coordinators: one amount per period each,
-- without additional twins. The lists show amounts with "." between the
-- thousands; the editors take plain digits.

CREATE OR REPLACE FUNCTION tpp_rupiah(p DECIMAL(15,0)) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
BEGIN
    RETURN FORMAT(p, 0, 'de_DE');
END$$

-- Adds, changes or deletes the amount of a group (p_tabel 'kapus' or
-- 'korwil'); p_aksi 'tambah' (by period), 'ubah' or 'hapus' (by id). The
-- caller has checked the user (p_nip, p_level).
CREATE OR REPLACE PROCEDURE tpp_besaran_kelompok_tulis(p_nip VARCHAR(18), p_level VARCHAR(30), p_prosedur VARCHAR(64),
                                                       p_tabel VARCHAR(10), p_aksi VARCHAR(10),
                                                       p_periode VARCHAR(1000), p_id VARCHAR(1000),
                                                       p_basic VARCHAR(1000), p_bk VARCHAR(1000), p_pk VARCHAR(1000),
                                                       p_kk VARCHAR(1000), p_kp VARCHAR(1000), p_total VARCHAR(1000))
BEGIN
    DECLARE v_id BIGINT DEFAULT NULL;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_lama TEXT DEFAULT NULL;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_total DECIMAL(15,0) DEFAULT 0;
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    IF p_aksi <> 'hapus' THEN
        SET v_basic = tpp_besaran_angka(p_basic, 'Basic TPP'),
            v_bk = tpp_besaran_angka(p_bk, 'Beban Kerja'),
            v_pk = tpp_besaran_angka(p_pk, 'Prestasi Kerja'),
            v_kk = tpp_besaran_angka(p_kk, 'Kondisi Kerja'),
            v_kp = tpp_besaran_angka(p_kp, 'Kelangkaan Profesi'),
            v_total = tpp_besaran_angka(p_total, 'Total TPP');
        CALL tpp_besaran_cek_total(v_total, CAST(v_bk AS DECIMAL(20,0)) + v_pk + v_kk + v_kp);
    END IF;
    START TRANSACTION;
    IF p_aksi = 'tambah' THEN
        CALL tpp_cek_periode(p_periode);
        SET v_periode = p_periode;
    ELSE
        SET v_id = tpp_kunci_wajib(p_id, 'Id data');
        IF p_tabel = 'kapus' THEN
            SELECT periode, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, 0, 0, 0, 0, tpp_total)
              INTO v_periode, v_lama FROM tpp_besaran_kapus WHERE id = v_id FOR UPDATE;
        ELSE
            SELECT periode, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, 0, 0, 0, 0, tpp_total)
              INTO v_periode, v_lama FROM tpp_besaran_korwil WHERE id = v_id FOR UPDATE;
        END IF;
        IF v_periode IS NULL THEN
            SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
        END IF;
    END IF;
    CALL tpp_besaran_cek_diproses(v_periode, p_level);
    IF p_tabel = 'kapus' THEN
        CASE p_aksi
            WHEN 'tambah' THEN
                INSERT INTO tpp_besaran_kapus (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, created_by)
                VALUES (v_periode, v_basic, v_bk, v_pk, v_kk, v_kp, v_total, p_nip);
            WHEN 'ubah' THEN
                UPDATE tpp_besaran_kapus SET tpp_basic = v_basic, tpp_bk = v_bk, tpp_pk = v_pk, tpp_kk = v_kk,
                       tpp_kp = v_kp, tpp_total = v_total, updated_by = p_nip, updated_at = NOW()
                 WHERE id = v_id;
            ELSE
                DELETE FROM tpp_besaran_kapus WHERE id = v_id;
        END CASE;
    ELSE
        CASE p_aksi
            WHEN 'tambah' THEN
                INSERT INTO tpp_besaran_korwil (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, created_by)
                VALUES (v_periode, v_basic, v_bk, v_pk, v_kk, v_kp, v_total, p_nip);
            WHEN 'ubah' THEN
                UPDATE tpp_besaran_korwil SET tpp_basic = v_basic, tpp_bk = v_bk, tpp_pk = v_pk, tpp_kk = v_kk,
                       tpp_kp = v_kp, tpp_total = v_total, updated_by = p_nip, updated_at = NOW()
                 WHERE id = v_id;
            ELSE
                DELETE FROM tpp_besaran_korwil WHERE id = v_id;
        END CASE;
    END IF;
    CALL tpp_log_nilai(p_nip, p_prosedur, CONCAT('periode ', v_periode), '', v_lama,
                       IF(p_aksi = 'hapus', NULL, tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, 0, 0, 0, 0, v_total)));
    COMMIT;
END$$

-- Both groups' amounts in one view, for the lists and the duplicate checks.
CREATE OR REPLACE VIEW v_besaran_kelompok AS
SELECT 'kapus' AS kelompok, id, periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, created_by, created_at,
       updated_by, updated_at
  FROM tpp_besaran_kapus
UNION ALL
SELECT 'korwil', id, periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, created_by, created_at, updated_by,
       updated_at
  FROM tpp_besaran_korwil$$

-- The list of a group (p_periode NULL: every period, newest first), or the
-- duplicate check of a period.
CREATE OR REPLACE PROCEDURE tpp_besaran_kelompok_daftar(p_kelompok VARCHAR(10), p_periode VARCHAR(1000))
BEGIN
    IF p_periode IS NOT NULL THEN
        SELECT CAST(id AS CHAR) AS id FROM v_besaran_kelompok WHERE kelompok = p_kelompok AND periode = p_periode;
    ELSE
        SELECT CAST(id AS CHAR) AS id, periode, tpp_rupiah(tpp_basic) AS tpp_basic, tpp_rupiah(tpp_bk) AS tpp_bk,
               tpp_rupiah(tpp_pk) AS tpp_pk, tpp_rupiah(tpp_kk) AS tpp_kk, tpp_rupiah(tpp_kp) AS tpp_kp,
               tpp_rupiah(tpp_total) AS tpp_total, IFNULL(updated_by, created_by) AS created_by,
               DATE_FORMAT(IFNULL(updated_at, created_at), '%Y-%m-%d %H:%i:%s') AS created_at
          FROM v_besaran_kelompok
         WHERE kelompok = p_kelompok
         ORDER BY periode DESC;
    END IF;
END$$

CREATE OR REPLACE PROCEDURE besaran_kapus_tampildata()
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_kapus_tampildata', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_daftar('kapus', NULL);
END$$

CREATE OR REPLACE PROCEDURE besaran_Kapus_cek(var_periode VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_Kapus_cek', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_daftar('kapus', IFNULL(var_periode, ''));
END$$

CREATE OR REPLACE PROCEDURE besaran_Kapus_tambah(var_periode VARCHAR(1000), var_basic VARCHAR(1000), var_bk VARCHAR(1000),
    var_pk VARCHAR(1000), var_kk VARCHAR(1000), var_kp VARCHAR(1000), var_total VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_Kapus_tambah', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_Kapus_tambah', 'kapus', 'tambah', var_periode, NULL, var_basic,
                                    var_bk, var_pk, var_kk, var_kp, var_total);
END$$

CREATE OR REPLACE PROCEDURE besaran_Kapus_ubah(var_id VARCHAR(1000), var_basic VARCHAR(1000), var_bk VARCHAR(1000),
    var_pk VARCHAR(1000), var_kk VARCHAR(1000), var_kp VARCHAR(1000), var_total VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_Kapus_ubah', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_Kapus_ubah', 'kapus', 'ubah', NULL, var_id, var_basic, var_bk,
                                    var_pk, var_kk, var_kp, var_total);
END$$

CREATE OR REPLACE PROCEDURE besaran_kapus_hapus(var_id VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_kapus_hapus', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_kapus_hapus', 'kapus', 'hapus', NULL, var_id, NULL, NULL, NULL,
                                    NULL, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE besaran_korwil_tampildata()
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_korwil_tampildata', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_daftar('korwil', NULL);
END$$

CREATE OR REPLACE PROCEDURE besaran_korwil_cek(var_periode VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_korwil_cek', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_daftar('korwil', IFNULL(var_periode, ''));
END$$

CREATE OR REPLACE PROCEDURE besaran_korwil_tambah(var_periode VARCHAR(1000), var_basic VARCHAR(1000), var_bk VARCHAR(1000),
    var_pk VARCHAR(1000), var_kk VARCHAR(1000), var_kp VARCHAR(1000), var_total VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_korwil_tambah', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_korwil_tambah', 'korwil', 'tambah', var_periode, NULL, var_basic,
                                    var_bk, var_pk, var_kk, var_kp, var_total);
END$$

CREATE OR REPLACE PROCEDURE besaran_korwil_ubah(var_id VARCHAR(1000), var_basic VARCHAR(1000), var_bk VARCHAR(1000),
    var_pk VARCHAR(1000), var_kk VARCHAR(1000), var_kp VARCHAR(1000), var_total VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_korwil_ubah', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_korwil_ubah', 'korwil', 'ubah', NULL, var_id, var_basic, var_bk,
                                    var_pk, var_kk, var_kp, var_total);
END$$

CREATE OR REPLACE PROCEDURE besaran_korwil_hapus(var_id VARCHAR(1000), var_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_korwil_hapus', v_nip, v_level, v_induk);
    CALL tpp_besaran_kelompok_tulis(v_nip, v_level, 'besaran_korwil_hapus', 'korwil', 'hapus', NULL, var_id, NULL, NULL, NULL,
                                    NULL, NULL, NULL);
END$$

-- ---------------------------------------------------------------------------
-- Special amounts per employee (excepted job classes): one per period and NIP.

CREATE OR REPLACE PROCEDURE besaran_khusus_tampildata(var_periode VARCHAR(1000), var_nama TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_nama VARCHAR(100) DEFAULT tpp_besaran_filter(var_nama);
    CALL tpp_akses('besaran_khusus_tampildata', v_nip, v_level, v_induk);
    SELECT CAST(b.id AS CHAR) AS id, b.periode, b.nip,
           tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS nama_lengkap,
           b.tpp_basic, b.tpp_bk, b.tpp_pk, b.tpp_kk, b.tpp_kp, b.tpp_bk_tambahan, b.tpp_pk_tambahan, b.tpp_kk_tambahan,
           b.tpp_kp_tambahan, b.tpp_total, b.keterangan, b.created_by,
           DATE_FORMAT(b.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_besaran_khusus b
      JOIN asn a ON a.nip = b.nip
     WHERE b.periode = var_periode
       AND (v_nama = '' OR LOCATE(v_nama, a.nama) > 0 OR LOCATE(v_nama, b.nip) > 0)
     ORDER BY a.nama, b.nip;
END$$

CREATE OR REPLACE PROCEDURE besaran_khusus_cek_id(var_id VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    CALL tpp_akses('besaran_khusus_cek_id', v_nip, v_level, v_induk);
    SELECT CAST(id AS CHAR) AS id, periode, nip FROM tpp_besaran_khusus WHERE id = tpp_kunci(var_id);
END$$

CREATE OR REPLACE PROCEDURE besaran_khusus_hapus(var_id VARCHAR(1000), var_nip VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_periode CHAR(6) DEFAULT NULL;
    DECLARE v_asn CHAR(18);
    DECLARE v_lama TEXT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_khusus_hapus', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Id data');
    START TRANSACTION;
    SELECT periode, nip, tpp_besaran_rincian(tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan,
                                             tpp_kk_tambahan, tpp_kp_tambahan, tpp_total)
      INTO v_periode, v_asn, v_lama
      FROM tpp_besaran_khusus WHERE id = v_id FOR UPDATE;
    IF v_periode IS NOT NULL THEN
        CALL tpp_besaran_cek_diproses(v_periode, v_level);
        DELETE FROM tpp_besaran_khusus WHERE id = v_id;
        CALL tpp_log_nilai(v_nip, 'besaran_khusus_hapus', CONCAT('periode ', v_periode, ', nip ', v_asn), '', v_lama,
                           NULL);
    END IF;
    COMMIT;
END$$

-- Adds a special amount (the editor has no additional twins; they are 0).
CREATE OR REPLACE PROCEDURE besaran_khusus_tambah(var_periode VARCHAR(1000), var_nip VARCHAR(1000), var_keterangan TEXT,
                                                  var_basic VARCHAR(1000), var_bk VARCHAR(1000), var_pk VARCHAR(1000),
                                                  var_kk VARCHAR(1000), var_kp VARCHAR(1000), var_total VARCHAR(1000),
                                                  var_nip_admin VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total DECIMAL(15,0);
    DECLARE EXIT HANDLER FOR 1062
    BEGIN
        ROLLBACK;
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Besaran TPP khusus ASN ini untuk periode ini sudah ada di database!';
    END;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('besaran_khusus_tambah', v_nip, v_level, v_induk);
    CALL tpp_cek_periode(var_periode);
    CALL tpp_cek_nip(var_nip, 'NIP');
    IF NOT tpp_asn_ada(var_nip) THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'NIP tidak terdaftar sebagai ASN.';
    END IF;
    IF CHAR_LENGTH(TRIM(IFNULL(var_keterangan, ''))) < 5 THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Isikan keterangannya!';
    END IF;
    CALL tpp_cek_panjang(var_keterangan, 200, 'Keterangan');
    CALL tpp_besaran_nilai(var_basic, var_bk, var_pk, var_kk, var_kp, '0', '0', '0', '0', var_total,
                           v_basic, v_bk, v_pk, v_kk, v_kp, v_bkt, v_pkt, v_kkt, v_kpt, v_total);
    CALL tpp_besaran_cek_diproses(var_periode, v_level);
    START TRANSACTION;
    INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,
                                    tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, keterangan, created_by)
    VALUES (var_periode, var_nip, v_basic, v_bk, v_pk, v_kk, v_kp, 0, 0, 0, 0, v_total, var_keterangan, v_nip);
    CALL tpp_log_nilai(v_nip, 'besaran_khusus_tambah', CONCAT('periode ', var_periode, ', nip ', var_nip), '', NULL,
                       tpp_besaran_rincian(v_basic, v_bk, v_pk, v_kk, v_kp, 0, 0, 0, 0, v_total));
    COMMIT;
END$$

-- The employees of an excepted job class in the period, with their stored
-- special amounts (0 where none), and every other employee holding a special
-- amount of the period: the layout the import "tppkhusus" reads back (14
-- columns). The excepted employees are the period's active recipients of an
-- excepted class; before the period's recipients are pulled, the active
-- employees whose current job is of an excepted class.
CREATE OR REPLACE PROCEDURE besaran_khusus_kelasjab_pengecualian(var_periode VARCHAR(1000))
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_penerima TINYINT DEFAULT 0;
    CALL tpp_akses('besaran_khusus_kelasjab_pengecualian', v_nip, v_level, v_induk);
    SELECT EXISTS (SELECT 1 FROM tpp_penerima WHERE periode = var_periode) INTO v_penerima;
    SELECT k.nip AS `NIP`, tpp_nama_lengkap(a.gelar_depan, a.nama, a.gelar_belakang) AS `Nama Lengkap`,
           COALESCE(CAST(r.kelas_jabatan AS CHAR), CAST(j.kelas_jabatan AS CHAR), '') AS `Kelas Jabatan`,
           IFNULL(i.nama_opd, '') AS `Nama OPD`,
           IFNULL(b.tpp_basic, 0) AS `TPP Basic`, IFNULL(b.tpp_bk, 0) AS `TPP BK`, IFNULL(b.tpp_pk, 0) AS `TPP PK`,
           IFNULL(b.tpp_kk, 0) AS `TPP KK`, IFNULL(b.tpp_kp, 0) AS `TPP KP`,
           IFNULL(b.tpp_bk_tambahan, 0) AS `TPP BK Tambahan`, IFNULL(b.tpp_pk_tambahan, 0) AS `TPP PK Tambahan`,
           IFNULL(b.tpp_kk_tambahan, 0) AS `TPP KK Tambahan`, IFNULL(b.tpp_kp_tambahan, 0) AS `TPP KP Tambahan`,
           IFNULL(b.tpp_total, 0) AS `TPP Total`
      FROM (SELECT r.nip FROM tpp_penerima r WHERE r.periode = var_periode AND r.aktif = 1 AND r.kelas_khusus = 1
            UNION
            SELECT a.nip
              FROM asn a
              JOIN asn_detail d ON d.nip = a.nip AND d.tmt_berhenti IS NULL
              JOIN jabatan j ON j.kode = d.jabatan_kode AND j.kelas_khusus = 1
             WHERE v_penerima = 0 AND a.aktif = 1
            UNION
            SELECT b.nip FROM tpp_besaran_khusus b WHERE b.periode = var_periode) k
      JOIN asn a ON a.nip = k.nip
      LEFT JOIN tpp_penerima r ON r.periode = var_periode AND r.nip = k.nip
      LEFT JOIN asn_detail d ON d.nip = k.nip
      LEFT JOIN jabatan j ON j.kode = d.jabatan_kode
      LEFT JOIN unit_induk i ON i.id = IFNULL(r.induk_id, a.induk_id)
      LEFT JOIN tpp_besaran_khusus b ON b.periode = var_periode AND b.nip = k.nip
     ORDER BY i.kode, a.nama, k.nip;
END$$

DELIMITER ;

-- Who may call: the central administrators and the amount administrator.
CALL tpp_hak('besaran_struktural_tampildata', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_tampildata_nominal_kosong', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('unit_struktural_get', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_cek_id', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_cek', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_tambah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_ubah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_hapus', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_struktural_ambildata_export', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_tampildata', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_tampildata_nominal_kosong', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_cek_id', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_cek', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_tambah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_ubah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_hapus', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_ambildata_export', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_jfjp_ambildatakosong_export', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_kapus_tampildata', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_Kapus_cek', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_Kapus_tambah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_Kapus_ubah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_kapus_hapus', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_korwil_tampildata', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_korwil_cek', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_korwil_tambah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_korwil_ubah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_korwil_hapus', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_tampildata', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_cek_id', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_hapus', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_tambah', 'administrator,super_admin,admin_besaran');
CALL tpp_hak('besaran_khusus_kelasjab_pengecualian', 'administrator,super_admin,admin_besaran');
