-- Access levels and their descriptions (shown in the status bar and lists).
INSERT INTO user_level (level_access, level_description, urutan) VALUES
    ('super_admin',       'Super Admin',          0),
    ('administrator',     'Admin Utama',          1),
    ('admin_skpd',        'Admin TPP OPD',        2),
    ('admin_pembangunan', 'Admin NRB',            3),
    ('admin_jabatan',     'Admin Jabatan',        4),
    ('admin_mutasi',      'Admin Mutasi',         5),
    ('admin_besaran',     'Admin Besaran TPP',    6),
    ('admin_kelasjab',    'Admin Kelas Jabatan',  7),
    ('admin_gaji',        'Admin Gaji',           8)
ON DUPLICATE KEY UPDATE level_description = VALUES(level_description), urutan = VALUES(urutan);

-- The oldest program version that may run against this database. Set once;
-- an administrator raises it when an older client must no longer be used.
INSERT IGNORE INTO app_versi (id, major, minor, message)
VALUES (1, 2025, 4, 'Silahkan gunakan aplikasi TPP versi terbaru.');
