-- Bulk generation of the submissions of a period from its recipients, and
-- the log of earlier generations.
--
-- pengajuan_generateData replaces every submission of the period: one new
-- submission per parent unit that has active recipients in the period, each
-- holding those recipients. In the last month of an employee's tax period
-- (December, or the month the TER input marks as the end) the unit's
-- submission also holds every employee who is no active recipient then but
-- received TPP earlier in the year and is still paid a salary: no TPP, the
-- annual recompute only (v_hitung_ulang_pajak). The generation is one
-- transaction that holds the period's lock row from the start; all its
-- writes are one statement (tpp_pengajuan_generate_simpan). It is refused
-- as a whole, and nothing changes, when
--   - the period has no active recipient (a generation would only delete);
--   - a submission of the period has already been processed (it has stored
--     results). Its results are what the finance office reconciles against;
--     replacing the submission would leave them behind under a key that no
--     longer exists. The message names the units; an administrator who
--     really wants to start over deletes those submissions one by one on the
--     submission list first and generates again.
-- Each successful generation writes one 'GeneratePengajuan' row to
-- pengajuan_log, which log_select counts.

DELIMITER $$

CREATE OR REPLACE PROCEDURE log_select(var_log VARCHAR(40), var_periode VARCHAR(20))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('log_select', v_nip, v_level, v_induk);
    SELECT CAST(l.id AS CHAR) AS id, l.log_jenis, l.periode, CAST(l.jumlah_pengajuan AS CHAR) AS jumlah_pengajuan,
           CAST(l.jumlah_asn AS CHAR) AS jumlah_asn, l.keterangan, l.nip_admin,
           DATE_FORMAT(l.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM pengajuan_log l
     WHERE l.log_jenis = var_log AND l.periode = var_periode
     ORDER BY l.id;
END$$

-- Names of the period's submissions that have stored results ('' = none).
CREATE OR REPLACE FUNCTION tpp_pengajuan_diproses(p_periode CHAR(6)) RETURNS VARCHAR(1000)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_names VARCHAR(1000) DEFAULT NULL;
    DECLARE v_reguler TINYINT DEFAULT 0;
    DECLARE v_1314 TINYINT DEFAULT 0;
    SELECT COUNT(*) INTO v_reguler FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tpp_hasil_reguler';
    SELECT COUNT(*) INTO v_1314 FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tpp_hasil_1314';
    IF v_reguler = 1 AND SUBSTRING(p_periode, 5, 2) <= '12' THEN
        SELECT GROUP_CONCAT(DISTINCT i.nama_opd ORDER BY i.kode SEPARATOR ', ') INTO v_names
          FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id
         WHERE p.periode = p_periode AND EXISTS (SELECT 1 FROM tpp_hasil_reguler h WHERE h.id_pengajuan = p.id);
    ELSEIF v_1314 = 1 AND SUBSTRING(p_periode, 5, 2) > '12' THEN
        SELECT GROUP_CONCAT(DISTINCT i.nama_opd ORDER BY i.kode SEPARATOR ', ') INTO v_names
          FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id
         WHERE p.periode = p_periode AND EXISTS (SELECT 1 FROM tpp_hasil_1314 h WHERE h.id_pengajuan = p.id);
    END IF;
    RETURN IFNULL(v_names, '');
END$$

-- The employees who need the annual recompute of the tax on their TPP in a
-- period although they are no active recipient of it, one row per period
-- and NIP (read with the period as a constant): the period is the last month
-- of their tax period (December, or their TER input says so), they have a
-- salary row in it (still employed), and income passed through the TPP
-- processing in an earlier month of the year (TPP, or a service fee: the
-- gross with TPP above the salary's in the tax history), whether or not tax
-- was withheld on it then. Their unit is the one of their recipient row of
-- the period, else of their employee data.
CREATE OR REPLACE VIEW v_hitung_ulang_pajak AS
SELECT g.periode, g.nip, COALESCE(r.induk_id, a.induk_id) AS induk_id, r.id AS penerima_id
  FROM tpp_gaji g
  JOIN asn a ON a.nip = g.nip
  LEFT JOIN tpp_penerima r ON r.periode = g.periode AND r.nip = g.nip
  LEFT JOIN tpp_ter t ON t.periode = g.periode AND t.nip = g.nip
  LEFT JOIN tpp_ref_akhir_periode ak ON ak.teks = UPPER(TRIM(t.akhir_periode))
 WHERE (r.id IS NULL OR r.aktif = 0)
   AND COALESCE(r.induk_id, a.induk_id) IS NOT NULL
   AND (SUBSTRING(g.periode, 5, 2) = '12' OR ak.flag = 1)
   AND EXISTS (SELECT 1 FROM tpp_riwayat_pajak h
                WHERE h.nip = g.nip AND h.tahun = CAST(LEFT(g.periode, 4) AS UNSIGNED)
                  AND h.bulan < CAST(SUBSTRING(g.periode, 5, 2) AS UNSIGNED)
                  AND h.akhir_periode = 0 AND h.gaji_bruto_tpp > h.gaji_bruto)$$

-- An older database's procedure that made a session table for the same.
DROP PROCEDURE IF EXISTS tpp_hitung_ulang_pajak$$

-- Every write of a generation in one statement (the caller runs SELECT
-- tpp_pengajuan_generate_simpan(...) INTO v): the period's submissions are replaced
-- by one per parent unit with active recipients or employees for the
-- recompute (employees and officials of the old ones go with them), the
-- generation is logged. Whatever interrupts the statement takes all of it
-- back. Returns the number of new submissions.
CREATE OR REPLACE FUNCTION tpp_pengajuan_generate_simpan(p_periode CHAR(6), p_tanggal VARCHAR(10), p_nama VARCHAR(30),
                                                        p_nip VARCHAR(18), p_lama INT) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE v_pengajuan INT DEFAULT 0;
    DECLARE v_asn INT DEFAULT 0;
    DECLARE v_ulang INT DEFAULT 0;
    -- employees and signing officials go with their submissions (cascade)
    DELETE FROM pengajuan WHERE periode = p_periode;
    INSERT INTO pengajuan (periode, induk_id, tanggal_pengajuan, keterangan, digenerate, created_by)
    SELECT p_periode, i.id, p_tanggal, LEFT(CONCAT('Pengajuan TPP ', p_nama, ' ', i.nama_opd), 300), 1, p_nip
      FROM unit_induk i
     WHERE EXISTS (SELECT 1 FROM tpp_penerima r WHERE r.periode = p_periode AND r.induk_id = i.id AND r.aktif = 1)
        OR i.id IN (SELECT u.induk_id FROM v_hitung_ulang_pajak u WHERE u.periode = p_periode)
     ORDER BY i.kode;
    SET v_pengajuan = ROW_COUNT();
    INSERT INTO pengajuan_detail (pengajuan_id, periode, nip, penerima_id, created_by)
    SELECT p.id, r.periode, r.nip, r.id, p_nip
      FROM tpp_penerima r
      JOIN pengajuan p ON p.periode = r.periode AND p.induk_id = r.induk_id
     WHERE r.periode = p_periode AND r.aktif = 1;
    SET v_asn = ROW_COUNT();
    INSERT INTO pengajuan_detail (pengajuan_id, periode, nip, penerima_id, created_by)
    SELECT p.id, p_periode, u.nip, u.penerima_id, p_nip
      FROM v_hitung_ulang_pajak u
      JOIN pengajuan p ON p.periode = p_periode AND p.induk_id = u.induk_id
     WHERE u.periode = p_periode;
    SET v_ulang = ROW_COUNT();
    INSERT INTO pengajuan_log (log_jenis, periode, jumlah_pengajuan, jumlah_asn, keterangan, nip_admin)
    VALUES ('GeneratePengajuan', p_periode, v_pengajuan, v_asn + v_ulang,
            CONCAT(p_lama, ' pengajuan lama diganti dengan ', v_pengajuan, ' pengajuan baru (', v_asn, ' ASN',
                   IF(v_ulang > 0, CONCAT(', ', v_ulang, ' ASN tanpa TPP untuk hitung ulang PPh 21 akhir periode'), ''),
                   ')'),
            p_nip);
    CALL tpp_log(p_nip, 'pengajuan_generateData', CONCAT('periode ', p_periode),
                 CONCAT(p_lama, ' lama, ', v_pengajuan, ' baru, ', v_asn + v_ulang, ' ASN (', v_ulang, ' hitung ulang PPh)'));
    RETURN v_pengajuan;
END$$

-- The generation itself, for the acting user v_nip (the public procedure's
-- session user, or the set-up's demo administrator).
CREATE OR REPLACE PROCEDURE tpp_pengajuan_generate(var_periode VARCHAR(20), v_nip VARCHAR(18))
BEGIN
    DECLARE v_periode CHAR(6);
    DECLARE v_tanggal VARCHAR(10);
    DECLARE v_nama VARCHAR(30);
    DECLARE v_diproses VARCHAR(1000);
    DECLARE v_lama INT DEFAULT 0;
    DECLARE v_penerima INT DEFAULT 0;
    DECLARE v_pengajuan INT DEFAULT 0;
    DECLARE v_errno INT DEFAULT 0;
    DECLARE v_msg VARCHAR(1000);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        GET DIAGNOSTICS CONDITION 1 v_errno = MYSQL_ERRNO;
        ROLLBACK;
        CALL tpp_proses_gagal(v_errno);
        RESIGNAL;
    END;

    CALL tpp_cek_periode(var_periode);
    SET v_periode = var_periode;
    SET v_nama = tpp_periode_nama(v_periode);
    -- the date the new-submission dialog proposes for a month: its 16th; a
    -- TPP-13 or TPP-14 period has no month of its own: the day of the
    -- generation (the server's clock, not the session's)
    SET v_tanggal = IF(SUBSTRING(v_periode, 5, 2) BETWEEN '01' AND '12',
                       CONCAT(LEFT(v_periode, 4), '-', SUBSTRING(v_periode, 5, 2), '-16'),
                       DATE_FORMAT(SYSDATE(), '%Y-%m-%d'));

    CALL tpp_pengajuan_siapkan_periode(v_periode);
    START TRANSACTION;
    -- the period's lock, then its submissions, until the generation is committed
    CALL tpp_pengajuan_kunci_periode(v_periode);
    SELECT COUNT(*) INTO v_lama FROM pengajuan WHERE periode = v_periode FOR UPDATE;

    SELECT COUNT(*) INTO v_penerima FROM tpp_penerima WHERE periode = v_periode AND aktif = 1;
    IF v_penerima = 0 THEN
        SET v_msg = CONCAT('Generate data dibatalkan: belum ada data Penerima TPP yang aktif untuk periode ', v_nama,
                           '. Isi dulu data di form Penerima TPP.');
        CALL tpp_tolak(v_msg);
    END IF;

    SET v_diproses = tpp_pengajuan_diproses(v_periode);
    IF v_diproses <> '' THEN
        SET v_msg = LEFT(CONCAT('Generate data dibatalkan: pengajuan periode ', v_nama,
                                ' sudah diproses oleh admin OPD untuk unit: ', v_diproses,
                                '. Pengajuan yang sudah diproses tidak ditimpa agar cocok dengan data rekon keuangan.',
                                ' Bila memang harus digenerate ulang, hapus dulu pengajuan tersebut di menu Pengajuan TPP.'),
                         1000);
        CALL tpp_tolak(v_msg);
    END IF;

    SELECT tpp_pengajuan_generate_simpan(v_periode, v_tanggal, v_nama, v_nip, v_lama) INTO v_pengajuan;
    COMMIT;
END$$

CREATE OR REPLACE PROCEDURE pengajuan_generateData(var_periode VARCHAR(20), var_nip_admin VARCHAR(18))
BEGIN
    DECLARE v_nip VARCHAR(18);
    DECLARE v_level VARCHAR(30);
    DECLARE v_induk INT;
    CALL tpp_akses('pengajuan_generateData', v_nip, v_level, v_induk);
    CALL tpp_pengajuan_generate(var_periode, v_nip);
END$$

DELIMITER ;

CALL tpp_hak('log_select', 'administrator,super_admin');
CALL tpp_hak('pengajuan_generateData', 'administrator,super_admin');
