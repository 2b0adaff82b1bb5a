-- The activity log is written once and kept as written: the time of a line
-- is the server's clock when it is written (no session setting, no caller
-- and no routine chooses it), and no statement may change or delete a line,
-- whichever account or routine sends it. Only an administrator of the
-- server, who may drop the triggers or the table itself, can remove lines
-- (docs/security.md).

CREATE OR REPLACE TRIGGER log_aktivitas_waktu BEFORE INSERT ON log_aktivitas FOR EACH ROW
    SET NEW.waktu = SYSDATE();

CREATE OR REPLACE TRIGGER log_aktivitas_tetap_ubah BEFORE UPDATE ON log_aktivitas FOR EACH ROW
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Log aktivitas tidak dapat diubah.';

CREATE OR REPLACE TRIGGER log_aktivitas_tetap_hapus BEFORE DELETE ON log_aktivitas FOR EACH ROW
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Log aktivitas tidak dapat dihapus.';
