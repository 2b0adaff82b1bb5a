-- The lock state of a submission, read before a unit administrator opens it.
--
-- pengajuan_detail_cek_requirement belongs to the processing topic, which
-- also reports jml_parameter and jml_pejabat. Until that version is
-- installed, a minimal one reporting the lock state is created here; it
-- never replaces an existing one (CREATE ... IF NOT EXISTS), and the
-- processing topic's CREATE OR REPLACE replaces it.

DELIMITER $$

-- 1 when the submission is locked, 0 when it is open or does not exist.
CREATE OR REPLACE FUNCTION tpp_pengajuan_status_lock(p_id VARCHAR(20)) RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    RETURN IFNULL((SELECT status_lock FROM pengajuan WHERE id = tpp_kunci(p_id)), 0);
END$$

CREATE PROCEDURE IF NOT EXISTS pengajuan_detail_cek_requirement(var_id VARCHAR(20))
BEGIN
    SELECT tpp_pengajuan_status_lock(var_id) AS status_lock;
END$$

DELIMITER ;
