-- The salary import once wrote tpp_gaji directly, with a statement whose
-- duplicate-key tail kept the old amounts; triggers parked each imported
-- row in tpp_gaji_timpa so that it replaced the stored one. The import now
-- goes through gaji_import (610_salaries.sql), which replaces the rows of
-- the file's months and NIPs itself, so databases that still have the
-- triggers and their table lose them here.
DROP TRIGGER IF EXISTS tpp_gaji_timpa_parkir;
DROP TRIGGER IF EXISTS tpp_gaji_timpa_ambil;
DROP TABLE IF EXISTS tpp_gaji_timpa;
