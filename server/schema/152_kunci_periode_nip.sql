-- The per-period rows that a processing looks up for every employee
-- (recipients, TER inputs, scores, PTKP of the year, monthly inputs) are
-- kept in the order of period (year) and NIP: that is their primary key, so
-- that a look-up finds the row itself in one search, where a key by row
-- number took two (the period's key, then the row); the row number (id)
-- keeps a unique key of its own, for the screens that edit a row by it. An
-- older database, keyed by the row number, has each table rebuilt once.
DELIMITER $$
BEGIN NOT ATOMIC
    DECLARE v_i INT DEFAULT 1;
    DECLARE v_table, v_first, v_old VARCHAR(64);
    WHILE v_i <= 5 DO
        SET v_table = ELT(v_i, 'tpp_penerima', 'tpp_ter', 'tpp_kinerja_nilai', 'tpp_ptkp', 'pengajuan_subdetail'),
            v_first = ELT(v_i, 'periode', 'periode', 'periode', 'tahun', 'periode'),
            v_old = ELT(v_i, 'uq_penerima_periode_nip', 'uq_ter', 'uq_kinerja_nilai', 'uq_ptkp', 'uq_pengajuan_subdetail');
        IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                        WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = v_table
                          AND INDEX_NAME = 'PRIMARY' AND COLUMN_NAME = v_first) THEN
            EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', v_table, ' DROP PRIMARY KEY, ADD PRIMARY KEY (', v_first, ', nip),',
                                     ' ADD UNIQUE KEY IF NOT EXISTS uq_', v_table, '_id (id), DROP INDEX IF EXISTS ', v_old);
        END IF;
        SET v_i = v_i + 1;
    END WHILE;
END$$
DELIMITER ;
