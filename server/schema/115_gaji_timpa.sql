-- A salary import replaces the salary rows of the same month: the payroll
-- file is the truth, and a corrected file must win. The import statement
-- ends with "ON DUPLICATE KEY UPDATE id = VALUES (id), nip = VALUES (nip)",
-- which by itself would renew only the key and keep the old amounts. So a
-- row that meets an existing (periode, nip) is parked first, and the update
-- that its duplicate key causes takes every value from the parked row.
-- Updates that do not renew the id (procedures) are left alone.

CREATE TABLE IF NOT EXISTS tpp_gaji_timpa (
    sesi           BIGINT UNSIGNED NOT NULL,
    periode        CHAR(6)       NOT NULL,
    nip            CHAR(18)      NOT NULL,
    tglgaji        DATE          NOT NULL,
    nmsatker       VARCHAR(200)  NOT NULL DEFAULT '',
    nama           VARCHAR(150)  NOT NULL DEFAULT '',
    kdpangkat      VARCHAR(4)    NOT NULL DEFAULT '',
    gapok          DECIMAL(15,0) NOT NULL DEFAULT 0,
    jistri         SMALLINT      NOT NULL DEFAULT 0,
    janak          SMALLINT      NOT NULL DEFAULT 0,
    tjistri        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjanak         DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjeselon       DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjfungsi       DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjumum         DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjberas        DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjkk           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjkm           DECIMAL(15,0) NOT NULL DEFAULT 0,
    tbulat         DECIMAL(15,0) NOT NULL DEFAULT 0,
    kotor          DECIMAL(15,0) NOT NULL DEFAULT 0,
    tjaskes        DECIMAL(15,0) NOT NULL DEFAULT 0,
    ppajak         DECIMAL(15,0) NOT NULL DEFAULT 0,
    bersih         DECIMAL(15,0) NOT NULL DEFAULT 0,
    paskes         DECIMAL(15,0) NULL,
    piwp           DECIMAL(15,0) NULL,
    iuran_pensiun  DECIMAL(15,0) NULL,
    zakat          DECIMAL(15,0) NOT NULL DEFAULT 0,
    created_by     VARCHAR(18)   NOT NULL DEFAULT '',
    PRIMARY KEY (sesi, periode, nip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

DELIMITER $$

CREATE OR REPLACE TRIGGER tpp_gaji_timpa_parkir BEFORE INSERT ON tpp_gaji FOR EACH ROW
BEGIN
    DECLARE v_periode CHAR(6) DEFAULT CONCAT(YEAR(NEW.tglgaji), LPAD(MONTH(NEW.tglgaji), 2, '0'));
    IF EXISTS (SELECT 1 FROM tpp_gaji WHERE periode = v_periode AND nip = NEW.nip) THEN
        REPLACE INTO tpp_gaji_timpa (sesi, periode, nip, tglgaji, nmsatker, nama, kdpangkat, gapok, jistri, janak,
                                     tjistri, tjanak, tjeselon, tjfungsi, tjumum, tjberas, tjkk, tjkm, tbulat, kotor,
                                     tjaskes, ppajak, bersih, paskes, piwp, iuran_pensiun, zakat, created_by)
        VALUES (CONNECTION_ID(), v_periode, NEW.nip, NEW.tglgaji, NEW.nmsatker, NEW.nama, NEW.kdpangkat, NEW.gapok,
                NEW.jistri, NEW.janak, NEW.tjistri, NEW.tjanak, NEW.tjeselon, NEW.tjfungsi, NEW.tjumum, NEW.tjberas,
                NEW.tjkk, NEW.tjkm, NEW.tbulat, NEW.kotor, NEW.tjaskes, NEW.ppajak, NEW.bersih, NEW.paskes, NEW.piwp,
                NEW.iuran_pensiun, NEW.zakat, NEW.created_by);
    END IF;
END$$

CREATE OR REPLACE TRIGGER tpp_gaji_timpa_ambil BEFORE UPDATE ON tpp_gaji FOR EACH ROW
BEGIN
    IF NEW.id <> OLD.id AND EXISTS (SELECT 1 FROM tpp_gaji_timpa t
                                    WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip) THEN
        SET NEW.tglgaji = (SELECT t.tglgaji FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.nmsatker = (SELECT t.nmsatker FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.nama = (SELECT t.nama FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.kdpangkat = (SELECT t.kdpangkat FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.gapok = (SELECT t.gapok FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.jistri = (SELECT t.jistri FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.janak = (SELECT t.janak FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjistri = (SELECT t.tjistri FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjanak = (SELECT t.tjanak FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjeselon = (SELECT t.tjeselon FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjfungsi = (SELECT t.tjfungsi FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjumum = (SELECT t.tjumum FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjberas = (SELECT t.tjberas FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjkk = (SELECT t.tjkk FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjkm = (SELECT t.tjkm FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tbulat = (SELECT t.tbulat FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.kotor = (SELECT t.kotor FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.tjaskes = (SELECT t.tjaskes FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.ppajak = (SELECT t.ppajak FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.bersih = (SELECT t.bersih FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.paskes = (SELECT t.paskes FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.piwp = (SELECT t.piwp FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.iuran_pensiun = (SELECT t.iuran_pensiun FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.zakat = (SELECT t.zakat FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        SET NEW.created_by = (SELECT t.created_by FROM tpp_gaji_timpa t WHERE t.sesi = CONNECTION_ID() AND t.periode = OLD.periode AND t.nip = OLD.nip);
        DELETE FROM tpp_gaji_timpa WHERE sesi = CONNECTION_ID() AND periode = OLD.periode AND nip = OLD.nip;
    END IF;
END$$

DELIMITER ;
