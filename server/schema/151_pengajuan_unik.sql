-- One submission per parent unit (OPD) and period: a second one for the same
-- unit and period is refused (pengajuan_tambah says so in its own words;
-- the generation replaces the period's submissions with one per unit).
-- An older database that holds such a pair stops its upgrade here with the
-- pairs named, so that an administrator merges or deletes them first.
DELIMITER $$
BEGIN NOT ATOMIC
    DECLARE v_pairs VARCHAR(400) DEFAULT NULL;
    IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                    WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pengajuan'
                      AND INDEX_NAME = 'uq_pengajuan_periode_induk') THEN
        SELECT GROUP_CONCAT(CONCAT('periode ', periode, ' unit induk ', induk_id) SEPARATOR ', ') INTO v_pairs
          FROM (SELECT periode, induk_id FROM pengajuan GROUP BY periode, induk_id HAVING COUNT(*) > 1
                 ORDER BY periode, induk_id LIMIT 10) d;
        IF v_pairs IS NOT NULL THEN
            SET v_pairs = CONCAT('Ada lebih dari satu pengajuan untuk unit induk dan periode yang sama (', v_pairs,
                                 '): gabungkan atau hapus dulu, lalu jalankan pemutakhiran lagi.');
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pairs;
        END IF;
    END IF;
END$$
DELIMITER ;

ALTER TABLE pengajuan ADD UNIQUE KEY IF NOT EXISTS uq_pengajuan_periode_induk (periode, induk_id);
