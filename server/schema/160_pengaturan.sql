-- Settings of one deployment, one row per key, read by the client at login:
--   nama_kota  the city's name as every title, message and signature of the
--              program writes it ("Kota <nama_kota>", "<nama_kota>,").
-- The set-up adds a missing key with its default and never changes a value
-- that is there: a city sets its own with
--   UPDATE pengaturan SET nilai = '<name>' WHERE kunci = 'nama_kota';
CREATE TABLE IF NOT EXISTS pengaturan (
    kunci       VARCHAR(40)  NOT NULL PRIMARY KEY,
    nilai       VARCHAR(100) NOT NULL DEFAULT '',
    updated_at  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT IGNORE INTO pengaturan (kunci, nilai) VALUES ('nama_kota', 'Lorindah');
