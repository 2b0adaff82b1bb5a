-- Processing of the demo city, called by the set-up tool after the demo
-- data is loaded, so that a newcomer sees real figures at once: the
-- submissions of January to March 2025 and of TPP-13 2025 are generated
-- where none exist, get their signing officials, and are processed.

DELIMITER $$

-- Signing officials of the period's submissions that have none: the budget
-- user is the holder of the unit's leadership post, the treasurer an executor
-- of the unit (the lowest NIP, so the choice is stable).
CREATE OR REPLACE PROCEDURE tpp_demo_pejabat(p_periode CHAR(6), p_nip VARCHAR(18))
BEGIN
    INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan, created_by)
    SELECT p.id,
           IFNULL((SELECT MIN(r.nip) FROM tpp_penerima r JOIN unit u ON u.id = r.unit_id
                    WHERE r.periode = p.periode AND r.induk_id = p.induk_id AND r.jenis_jabatan_id = 'struktural'
                      AND u.jenis_unit = 'pimpinan'),
                  (SELECT MIN(r.nip) FROM tpp_penerima r
                    WHERE r.periode = p.periode AND r.induk_id = p.induk_id AND r.jenis_jabatan_id = 'struktural')),
           'Pengguna Anggaran',
           (SELECT MIN(r.nip) FROM tpp_penerima r
             WHERE r.periode = p.periode AND r.induk_id = p.induk_id AND r.jenis_jabatan_id = 'pelaksana'
               AND r.jenis_asn = 'PNS'),
           'Bendahara Pengeluaran', p_nip
      FROM pengajuan p
     WHERE p.periode = p_periode
       AND NOT EXISTS (SELECT 1 FROM pengajuan_pejabat j WHERE j.pengajuan_id = p.id);
    UPDATE pengajuan_pejabat j JOIN pengajuan p ON p.id = j.pengajuan_id
       SET j.pa_nip = IFNULL(j.pa_nip, ''), j.bendahara_nip = IFNULL(j.bendahara_nip, '')
     WHERE p.periode = p_periode;
END$$

-- Tax inputs the personnel data already knows, for employees of the period
-- that have none: TER row "not the end of the tax period", PTKP status from
-- marital status and dependants.
CREATE OR REPLACE PROCEDURE tpp_demo_input_pajak(p_periode CHAR(6), p_nip VARCHAR(18))
BEGIN
    INSERT IGNORE INTO tpp_ter (periode, nip, akhir_periode, nip_admin)
    SELECT d.periode, d.nip, '0', p_nip FROM pengajuan_detail d WHERE d.periode = p_periode;
    INSERT IGNORE INTO tpp_ptkp (tahun, nip, k, t, created_by)
    SELECT LEFT(d.periode, 4), d.nip, IFNULL(a.status_kawin, 0), LEAST(IFNULL(a.jumlah_tanggungan, 0), 3), p_nip
      FROM pengajuan_detail d LEFT JOIN asn_detail a ON a.nip = d.nip
     WHERE d.periode = p_periode;
END$$

CREATE OR REPLACE PROCEDURE tpp_demo_proses(var_nip VARCHAR(18))
BEGIN
    CALL tpp_demo_proses_sampai(var_nip, 3);
END$$

-- The same for the months January .. p_bulan of 2025 (and TPP-13), in the
-- order of the year, so that every month reads the months before it.
CREATE OR REPLACE PROCEDURE tpp_demo_proses_sampai(var_nip VARCHAR(18), p_bulan INT)
BEGIN
    DECLARE v_i INT DEFAULT 1;
    DECLARE v_periode CHAR(6);
    DECLARE v_id BIGINT;
    DECLARE v_ada INT;
    DECLARE v_penerima INT;

    WHILE v_i <= LEAST(GREATEST(p_bulan, 1), 12) + 1 DO
        SET v_periode = IF(v_i > LEAST(GREATEST(p_bulan, 1), 12), '202513', CONCAT('2025', LPAD(v_i, 2, '0')));
        IF v_periode = '202513' THEN
            -- TPP-13 2025: active on 7 March 2025, recipients as in March.
            INSERT IGNORE INTO tpp_parameter_periodik (periode, tanggal_aktif, nip_admin)
            VALUES ('202513', '2025-03-07', var_nip);
            SELECT COUNT(*) INTO v_ada FROM tpp_penerima WHERE periode = '202513';
            IF v_ada = 0 THEN
                INSERT INTO tpp_penerima (periode, nip, jenis_asn, status_cpns, induk_id, unit_id, jabatan_kode,
                                          jenis_jabatan_id, nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru,
                                          tmt_kerja, nama_bank, norek, npwp, aktif, tanggal_data, created_by)
                SELECT '202513', nip, jenis_asn, status_cpns, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,
                       nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru, tmt_kerja, nama_bank, norek, npwp,
                       aktif, '2025-03-07', var_nip
                  FROM tpp_penerima WHERE periode = '202503';
            END IF;
        END IF;
        SELECT COUNT(*) INTO v_ada FROM pengajuan WHERE periode = v_periode;
        SELECT COUNT(*) INTO v_penerima FROM tpp_penerima WHERE periode = v_periode AND aktif = 1;
        IF v_ada = 0 AND v_penerima > 0 THEN
            CALL tpp_pengajuan_generate(v_periode, var_nip);
        END IF;
        CALL tpp_demo_pejabat(v_periode, var_nip);
        IF v_periode <> '202513' THEN
            CALL tpp_demo_input_pajak(v_periode, var_nip);
        END IF;
        -- one call per submission; each computes its employees set-based
        SELECT MIN(id) INTO v_id FROM pengajuan WHERE periode = v_periode;
        WHILE v_id IS NOT NULL DO
            IF v_periode = '202513' THEN
                CALL tpp_proses_1314(v_id, var_nip);
            ELSE
                CALL tpp_proses_reguler(v_id, var_nip);
            END IF;
            SELECT MIN(id) INTO v_id FROM pengajuan WHERE periode = v_periode AND id > v_id;
        END WHILE;
        SET v_i = v_i + 1;
    END WHILE;
END$$

DELIMITER ;
