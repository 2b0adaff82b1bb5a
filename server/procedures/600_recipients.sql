-- TPP recipients of a period (tpp_penerima): the list, the active switch and
-- the pull from the personnel data.
--
-- The pull (penerima_tarikdata_langsung) rebuilds the recipients of one
-- period from the personnel data as it stood on the chosen date:
--   - who: every employee in service on that date (started on or before it,
--     not ended before it; an employee marked inactive without an end date
--     counts as ended) who has a position and a unit on that date;
--   - what: position (name, kind, class, echelon, excepted class), rank,
--     unit and OPD, start of service, bank and account, NPWP, each taken
--     from the last history row on or before the date (asn_riwayat_*), or
--     from asn / asn_detail when the history has none;
--   - how: a recipient that stays keeps its row (its key, which submissions
--     refer to, and its active switch: an employee switched off stays off),
--     with the new values; a new one gets a new active row; a recipient no
--     longer found is deleted, and taken out of the period's submission it
--     was in ("kecuali data penerima dihapus dari sistem"). Nothing else of
--     the submissions changes (their officials, the monthly inputs).
-- It is refused as a whole, and nothing changes, when a submission of the
-- period has already been processed (its stored results were computed from
-- these rows), or when the date finds nobody. It runs in one transaction
-- and writes one line to the activity log with the counts.
--
-- Rights: central administrators.

DELIMITER $$

CREATE OR REPLACE PROCEDURE penerima_tampildata(var_periode TEXT, var_keyword TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_kw VARCHAR(100);
    CALL tpp_akses('penerima_tampildata', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    SET v_kw = TRIM(tpp_keyword_input(var_keyword, 0));
    SELECT CAST(r.id AS CHAR) AS id, r.periode, r.nip,
           TRIM(CONCAT(IF(a.gelar_depan = '', '', CONCAT(a.gelar_depan, ' ')), a.nama,
                       IF(a.gelar_belakang = '', '', CONCAT(', ', a.gelar_belakang)))) AS nama_lengkap,
           CONCAT(UPPER(LEFT(r.jenis_jabatan_id, 1)), SUBSTRING(r.jenis_jabatan_id, 2)) AS jenis_jabatan_id,
           r.nama_jabatan, CAST(r.kelas_jabatan AS CHAR) AS kelas_jabatan,
           IF(r.kelas_khusus = 1, 'Ya', '-') AS kelas_khusus,
           IFNULL(g.golru_formatted, r.golru) AS golru, i.nama_opd, r.norek,
           IF(r.aktif = 1, 'Aktif', 'Tidak Aktif') AS aktif_status,
           IFNULL(r.updated_by, r.created_by) AS created_by,
           DATE_FORMAT(r.created_at, '%Y-%m-%d %H:%i:%s') AS created_at
      FROM tpp_penerima r
      JOIN asn a ON a.nip = r.nip
      JOIN unit_induk i ON i.id = r.induk_id
      LEFT JOIN tpp_ref_golongan g ON g.kdpangkat = r.golru
     WHERE r.periode = v_periode
       AND (v_kw = '' OR LOCATE(v_kw, r.nip) > 0 OR LOCATE(v_kw, a.nama) > 0 OR LOCATE(v_kw, r.nama_jabatan) > 0
            OR LOCATE(v_kw, i.nama_opd) > 0)
     ORDER BY i.kode, r.kelas_jabatan DESC, a.nama, r.nip;
END$$

-- Switches one recipient row between active and inactive; returns the row
-- with its new status.
CREATE OR REPLACE PROCEDURE penerima_ubahkeaktifan(var_id TEXT, var_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_id BIGINT;
    DECLARE v_lama TINYINT DEFAULT NULL;
    DECLARE v_ket VARCHAR(100);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    CALL tpp_akses('penerima_ubahkeaktifan', v_nip, v_level, v_induk);
    SET v_id = tpp_kunci_wajib(var_id, 'Kunci data');
    START TRANSACTION;
    SELECT aktif, CONCAT('periode ', periode, ', NIP ', nip) INTO v_lama, v_ket FROM tpp_penerima WHERE id = v_id FOR UPDATE;
    IF v_lama IS NULL THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Data sudah tidak tersedia!';
    END IF;
    UPDATE tpp_penerima SET aktif = 1 - v_lama, updated_by = v_nip, updated_at = NOW() WHERE id = v_id;
    CALL tpp_log_nilai(v_nip, 'penerima_ubahkeaktifan', CONCAT('penerima ', v_id),
                       CONCAT(v_ket, ': ', IF(v_lama = 1, 'aktif -> tidak aktif', 'tidak aktif -> aktif')),
                       JSON_OBJECT('aktif', v_lama), JSON_OBJECT('aktif', 1 - v_lama));
    COMMIT;
    SELECT CAST(id AS CHAR) AS id, IF(aktif = 1, 'Aktif', 'Tidak Aktif') AS aktif_status FROM tpp_penerima WHERE id = v_id;
END$$

-- The recipients of the personnel data on p_tanggal, into tmp_tarik.
CREATE OR REPLACE PROCEDURE tpp_penerima_snapshot(p_tanggal DATE)
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_tarik;
    CREATE TEMPORARY TABLE tmp_tarik (
        nip               CHAR(18)     NOT NULL PRIMARY KEY,
        jenis_asn         VARCHAR(4)   NOT NULL,
        status_cpns       TINYINT      NOT NULL,
        induk_id          INT          NOT NULL,
        unit_id           INT          NULL,
        jabatan_kode      VARCHAR(20)  NOT NULL,
        jenis_jabatan_id  VARCHAR(12)  NOT NULL,
        nama_jabatan      VARCHAR(200) NOT NULL,
        kelas_jabatan     TINYINT      NOT NULL,
        kelas_khusus      TINYINT      NOT NULL,
        eselon            VARCHAR(6)   NOT NULL,
        golru             VARCHAR(4)   NOT NULL,
        tmt_kerja         DATE         NULL,
        nama_bank         VARCHAR(60)  NOT NULL,
        norek             VARCHAR(30)  NOT NULL,
        npwp              VARCHAR(20)  NOT NULL
    ) ENGINE=InnoDB;
    INSERT INTO tmp_tarik
    SELECT x.nip, x.jenis_asn, x.status_cpns, x.induk_id, x.unit_id, x.jabatan_kode, j.jenis_jabatan_id,
           IF(s.unit_id IS NOT NULL, s.nama_jabatan, j.nama_jabatan),
           IF(s.unit_id IS NOT NULL, s.kelas_jabatan, j.kelas_jabatan), j.kelas_khusus,
           IF(s.unit_id IS NOT NULL, s.eselon, ''), x.golru, x.tmt_kerja, x.nama_bank, x.norek, x.npwp
      FROM (SELECT a.nip, a.jenis_asn,
                   IF(a.jenis_asn = 'PNS', IF(ad.tmt_pns IS NOT NULL, ad.tmt_pns > p_tanggal, IFNULL(ad.status_cpns, 0)), 0)
                       AS status_cpns,
                   IF(rj.nip IS NOT NULL, rj.induk_id, a.induk_id) AS induk_id,
                   IF(rj.nip IS NOT NULL, rj.unit_id, a.unit_id) AS unit_id,
                   IF(rj.nip IS NOT NULL, rj.jabatan_kode, ad.jabatan_kode) AS jabatan_kode,
                   COALESCE(rg.golongan_kode, ad.golongan_kode, '') AS golru,
                   IF(a.jenis_asn = 'PPPK', ad.tmt_pppk, ad.tmt_cpns) AS tmt_kerja,
                   IF(rr.nip IS NOT NULL, rr.nama_bank, IFNULL(ad.nama_bank, '')) AS nama_bank,
                   IF(rr.nip IS NOT NULL, rr.norek, IFNULL(ad.norek, '')) AS norek,
                   IFNULL(ad.npwp, '') AS npwp
              FROM asn a
              LEFT JOIN asn_detail ad ON ad.nip = a.nip
              LEFT JOIN asn_riwayat_jabatan rj
                     ON rj.nip = a.nip
                    AND rj.tmt = (SELECT MAX(h.tmt) FROM asn_riwayat_jabatan h WHERE h.nip = a.nip AND h.tmt <= p_tanggal)
              LEFT JOIN asn_riwayat_golongan rg
                     ON rg.nip = a.nip
                    AND rg.tmt = (SELECT MAX(h.tmt) FROM asn_riwayat_golongan h WHERE h.nip = a.nip AND h.tmt <= p_tanggal)
              LEFT JOIN asn_riwayat_rekening rr
                     ON rr.nip = a.nip
                    AND rr.tmt = (SELECT MAX(h.tmt) FROM asn_riwayat_rekening h WHERE h.nip = a.nip AND h.tmt <= p_tanggal)
             WHERE IFNULL(IF(a.jenis_asn = 'PPPK', ad.tmt_pppk, ad.tmt_cpns), p_tanggal) <= p_tanggal
               AND IF(ad.tmt_berhenti IS NULL, a.aktif = 1, ad.tmt_berhenti >= p_tanggal)) x
      JOIN jabatan j ON j.kode = x.jabatan_kode
      JOIN unit_induk i ON i.id = x.induk_id
      LEFT JOIN unit_struktural s ON j.jenis_jabatan_id = 'struktural' AND s.unit_id = x.unit_id;
END$$

CREATE OR REPLACE PROCEDURE penerima_tarikdata_langsung(var_periode TEXT, var_tanggal TEXT, var_nip_admin TEXT)
BEGIN
    DECLARE v_nip VARCHAR(18); DECLARE v_level VARCHAR(30); DECLARE v_induk INT;
    DECLARE v_periode CHAR(6);
    DECLARE v_tanggal DATE;
    DECLARE v_nama VARCHAR(30);
    DECLARE v_diproses TEXT;
    DECLARE v_msg VARCHAR(512);
    DECLARE v_lama_penerima, v_lama_detail, v_baru_penerima, v_baru_detail TEXT;
    DECLARE v_lama, v_jumlah, v_baru, v_ubah, v_hapus, v_keluar, v_nonaktif INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        DROP TEMPORARY TABLE IF EXISTS tmp_tarik;
        RESIGNAL;
    END;
    CALL tpp_akses('penerima_tarikdata_langsung', v_nip, v_level, v_induk);
    SET v_periode = tpp_periode_input(var_periode);
    IF TRIM(IFNULL(var_tanggal, '')) NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Tanggal data tidak valid: gunakan format yyyy-mm-dd.';
    END IF;
    SET v_tanggal = DATE(tpp_waktu_input(var_tanggal, 'Tanggal data'));
    SET v_nama = tpp_periode_nama(v_periode);

    CALL tpp_penerima_snapshot(v_tanggal);
    SELECT COUNT(*) INTO v_jumlah FROM tmp_tarik;
    IF v_jumlah = 0 THEN
        SET v_msg = CONCAT('Tarik data dibatalkan: tidak ada ASN aktif yang memiliki jabatan pada tanggal ',
                           DATE_FORMAT(v_tanggal, '%Y-%m-%d'), '. Data penerima periode ', v_nama, ' tidak diubah.');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;

    START TRANSACTION;
    -- holds the period's recipients (and, through the key range, new ones)
    -- until the pull is committed
    SELECT COUNT(*) INTO v_lama FROM tpp_penerima WHERE periode = v_periode FOR UPDATE;
    -- the units whose submission of the period has results (named as far as
    -- the message has room)
    SELECT JSON_ARRAYAGG(i.nama_opd ORDER BY i.kode) INTO v_diproses
      FROM unit_induk i
     WHERE i.id IN (SELECT p.induk_id FROM pengajuan p
                     WHERE p.periode = v_periode
                       AND (EXISTS (SELECT 1 FROM tpp_hasil_reguler h WHERE h.id_pengajuan = p.id)
                            OR EXISTS (SELECT 1 FROM tpp_hasil_1314 h WHERE h.id_pengajuan = p.id)));
    IF v_diproses IS NOT NULL THEN
        SET v_msg = tpp_pesan_daftar(CONCAT('Tarik data dibatalkan: pengajuan periode ', v_nama, ' sudah diproses untuk unit: '),
                                     v_diproses,
                                     CONCAT('. Data penerima yang sudah dipakai dalam perhitungan tidak ditimpa agar ',
                                            'cocok dengan hasil yang tersimpan. Bila memang harus ditarik ulang, hapus dulu ',
                                            'pengajuan tersebut di menu Pengajuan TPP.'), 'unit');
        SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = v_msg;
    END IF;

    SELECT COUNT(*) INTO v_baru
      FROM tmp_tarik t LEFT JOIN tpp_penerima r ON r.periode = v_periode AND r.nip = t.nip WHERE r.id IS NULL;
    SELECT COUNT(*) INTO v_ubah
      FROM tpp_penerima r JOIN tmp_tarik t ON t.nip = r.nip
     WHERE r.periode = v_periode
       AND NOT (r.jenis_asn <=> t.jenis_asn AND r.status_cpns <=> t.status_cpns AND r.induk_id <=> t.induk_id
                AND r.unit_id <=> t.unit_id AND r.jabatan_kode <=> t.jabatan_kode
                AND r.jenis_jabatan_id <=> t.jenis_jabatan_id AND r.nama_jabatan <=> t.nama_jabatan
                AND r.kelas_jabatan <=> t.kelas_jabatan AND r.kelas_khusus <=> t.kelas_khusus AND r.eselon <=> t.eselon
                AND r.golru <=> t.golru AND r.tmt_kerja <=> t.tmt_kerja AND r.nama_bank <=> t.nama_bank
                AND r.norek <=> t.norek AND r.npwp <=> t.npwp);
    SELECT COUNT(*) INTO v_nonaktif
      FROM tpp_penerima r JOIN tmp_tarik t ON t.nip = r.nip WHERE r.periode = v_periode AND r.aktif = 0;

    -- what the pull replaces, for the log: the period's recipients and the
    -- employees of the period's submissions
    CALL tpp_impor_ringkas('tpp_penerima', CONCAT('periode = ', QUOTE(v_periode)), 1, v_lama_penerima);
    CALL tpp_impor_ringkas('pengajuan_detail', CONCAT('periode = ', QUOTE(v_periode)), 1, v_lama_detail);

    -- recipients no longer found leave the period's submissions, then the list
    DELETE d FROM pengajuan_detail d
      JOIN tpp_penerima r ON r.periode = d.periode AND r.nip = d.nip
     WHERE d.periode = v_periode AND NOT EXISTS (SELECT 1 FROM tmp_tarik t WHERE t.nip = r.nip);
    SET v_keluar = ROW_COUNT();
    DELETE r FROM tpp_penerima r
     WHERE r.periode = v_periode AND NOT EXISTS (SELECT 1 FROM tmp_tarik t WHERE t.nip = r.nip);
    SET v_hapus = ROW_COUNT();

    UPDATE tpp_penerima r JOIN tmp_tarik t ON t.nip = r.nip
       SET r.jenis_asn = t.jenis_asn, r.status_cpns = t.status_cpns, r.induk_id = t.induk_id, r.unit_id = t.unit_id,
           r.jabatan_kode = t.jabatan_kode, r.jenis_jabatan_id = t.jenis_jabatan_id, r.nama_jabatan = t.nama_jabatan,
           r.kelas_jabatan = t.kelas_jabatan, r.kelas_khusus = t.kelas_khusus, r.eselon = t.eselon, r.golru = t.golru,
           r.tmt_kerja = t.tmt_kerja, r.nama_bank = t.nama_bank, r.norek = t.norek, r.npwp = t.npwp,
           r.tanggal_data = v_tanggal, r.updated_by = v_nip, r.updated_at = NOW()
     WHERE r.periode = v_periode;
    INSERT INTO tpp_penerima (periode, nip, jenis_asn, status_cpns, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,
                              nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru, tmt_kerja, nama_bank, norek, npwp,
                              aktif, tanggal_data, created_by)
    SELECT v_periode, t.nip, t.jenis_asn, t.status_cpns, t.induk_id, t.unit_id, t.jabatan_kode, t.jenis_jabatan_id,
           t.nama_jabatan, t.kelas_jabatan, t.kelas_khusus, t.eselon, t.golru, t.tmt_kerja, t.nama_bank, t.norek, t.npwp,
           1, v_tanggal, v_nip
      FROM tmp_tarik t
     WHERE NOT EXISTS (SELECT 1 FROM tpp_penerima r WHERE r.periode = v_periode AND r.nip = t.nip);

    CALL tpp_impor_ringkas('tpp_penerima', CONCAT('periode = ', QUOTE(v_periode)), 0, v_baru_penerima);
    CALL tpp_impor_ringkas('pengajuan_detail', CONCAT('periode = ', QUOTE(v_periode)), 0, v_baru_detail);
    CALL tpp_log_nilai(v_nip, 'penerima_tarikdata_langsung', CONCAT('penerima periode ', v_periode),
                       CONCAT('tanggal data ', DATE_FORMAT(v_tanggal, '%Y-%m-%d'), ': ', v_jumlah, ' penerima (sebelumnya ',
                              v_lama, '): ', v_baru, ' baru, ', v_ubah, ' berubah, ', v_hapus, ' dihapus (', v_keluar,
                              ' di antaranya dikeluarkan dari pengajuan), ', v_nonaktif, ' tetap tidak aktif'),
                       JSON_OBJECT('penerima', JSON_EXTRACT(v_lama_penerima, '$'),
                                   'pengajuan_detail', JSON_EXTRACT(v_lama_detail, '$')),
                       JSON_OBJECT('penerima', JSON_EXTRACT(v_baru_penerima, '$'),
                                   'pengajuan_detail', JSON_EXTRACT(v_baru_detail, '$')));
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_tarik;
END$$

DELIMITER ;

CALL tpp_hak('penerima_tampildata', 'administrator,super_admin');
CALL tpp_hak('penerima_ubahkeaktifan', 'administrator,super_admin');
CALL tpp_hak('penerima_tarikdata_langsung', 'administrator,super_admin');
