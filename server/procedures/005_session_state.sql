-- The session state the routines depend on, set by the routines themselves
-- at the start of every public procedure (tpp_akses calls tpp_sesi_jaga
-- first; the procedures callable without a login call it themselves) before
-- anything is read or written. Nothing the caller set in its session before
-- the call (the clock, the time zone, the checks, the isolation, an open or
-- XA transaction, a temporary table named like a table) reaches a routine.
-- See docs/security.md, "Session state".

DELIMITER $$

CREATE OR REPLACE PROCEDURE tpp_sesi_jaga()
BEGIN
    -- Routines run with the SQL mode stored when the set-up created them,
    -- never the caller's; refuse to run with a set-up that was not strict.
    IF @@sql_mode NOT LIKE '%STRICT_TRANS_TABLES%' OR @@sql_mode NOT LIKE '%ERROR_FOR_DIVISION_BY_ZERO%' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Prosedur server dibuat tanpa mode SQL yang ketat; jalankan set-up database lagi.';
    END IF;
    -- A transaction the session left open (by the caller, or by an earlier
    -- call that failed half-way) is dropped, so that the next START
    -- TRANSACTION never commits it. In an XA transaction of the caller this
    -- statement fails and the call is refused before it touches anything.
    ROLLBACK;
    SET SESSION
        -- every write path commits its own transaction, and a commit is a
        -- plain commit (no chained transaction left open for the caller)
        autocommit = 1, completion_type = 'NO_CHAIN',
        -- this also overrides a one-shot SET TRANSACTION of the caller
        tx_isolation = 'REPEATABLE-READ', tx_read_only = 0,
        -- the server's clock and time zone (SET timestamp moves NOW() and
        -- CURRENT_TIMESTAMP defaults, time_zone moves every reading)
        timestamp = DEFAULT, time_zone = DEFAULT,
        -- no auto-increment value chosen by the caller
        insert_id = 0,
        -- the checks the schema declares
        foreign_key_checks = 1, unique_checks = 1, check_constraint_checks = 1,
        -- what a statement means: "WHERE id IS NULL" finds no row just
        -- inserted, "^...$" anchors the whole text (not one line of it),
        -- DROP/ALTER of a missing object fails, reads see current data
        sql_auto_is_null = 0, default_regex_flags = '', sql_if_exists = 0, system_versioning_asof = DEFAULT,
        -- what a computation gives: the digits of a division, the length of
        -- a GROUP_CONCAT, the part of a text ORDER BY sorts on, week numbers,
        -- month and day names
        -- (a longer GROUP_CONCAT limit than the server's default cuts
        -- nothing, so a session's larger one stays)
        div_precision_increment = 4, group_concat_max_len = GREATEST(@@SESSION.group_concat_max_len, 1048576),
        max_sort_length = 1024,
        default_week_format = 0, lc_time_names = 'en_US',
        -- limits the caller could lower to make a chosen statement fail
        sql_safe_updates = 0, sql_big_selects = 1, max_join_size = DEFAULT, max_error_count = DEFAULT,
        innodb_lock_wait_timeout = DEFAULT, lock_wait_timeout = DEFAULT,
        -- the server's own settings (a cluster sets the auto-increment
        -- steps per node)
        auto_increment_increment = DEFAULT, auto_increment_offset = DEFAULT, old_mode = DEFAULT,
        default_storage_engine = DEFAULT, default_tmp_storage_engine = DEFAULT, lc_messages = DEFAULT,
        skip_replication = 0;
    -- a temporary table named like a table, a view or a working table of
    -- the routines would stand in for it on this connection
    CALL tpp_sesi_buang_bayangan();
END$$

DELIMITER ;
