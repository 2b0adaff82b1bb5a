-- The database server's accounts of the users of this database: one per
-- user, named "<database>.<NIP>", at the host pattern of tpp_akun_host, with
-- the role of the user's level. These routines belong to the account
-- definer `tpp_akun`@`localhost` (locked: nobody logs in as it), the one
-- owner of routines that holds rights over the server's accounts (CREATE
-- USER, PROCESS, CONNECTION ADMIN). They are reached only through the user
-- procedures (030_users.sql) and the set-up, and can name no account but
-- one of this database with an 18-digit NIP.
--
-- Every account statement commits what the calling transaction wrote
-- before it; the user procedures therefore make the account change first or
-- last, and the set-up brings accounts and users back in line on every run.

DELIMITER $$

-- The account of a NIP of this database, quoted for an account statement.
CREATE OR REPLACE FUNCTION tpp_akun_nama(p_nip VARCHAR(100)) RETURNS VARCHAR(400)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_host VARCHAR(255) DEFAULT NULL;
    IF IFNULL(p_nip, '') NOT REGEXP '^[0-9]{18}$' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Akun server: NIP harus terdiri dari 18 angka.';
    END IF;
    SELECT host INTO v_host FROM tpp_akun_host WHERE id = 1;
    RETURN CONCAT(QUOTE(CONCAT(DATABASE(), '.', p_nip)), '@', QUOTE(IFNULL(v_host, '%')));
END$$

-- True for a password key as the client derives it (ed25519, 43 characters
-- of base64).
CREATE OR REPLACE FUNCTION tpp_akun_kunci_valid(p_kunci VARCHAR(1000)) RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
    RETURN CAST(IFNULL(p_kunci, '') AS BINARY) REGEXP '^[A-Za-z0-9+/]{43}$';
END$$

-- Refuses a password sent as anything but its key.
CREATE OR REPLACE PROCEDURE tpp_akun_cek_kunci(p_kunci VARCHAR(1000))
BEGIN
    IF NOT tpp_akun_kunci_valid(p_kunci) THEN
        SIGNAL SQLSTATE '45001'
            SET MESSAGE_TEXT = 'Kata sandi tidak dikirim sebagai kunci kata sandi. Gunakan aplikasi versi terbaru.';
    END IF;
END$$

-- Runs one account statement; {akun} in it stands for the account of p_nip.
CREATE OR REPLACE PROCEDURE tpp_akun_perintah(p_nip VARCHAR(100), p_perintah TEXT)
BEGIN
    DECLARE v_sql TEXT DEFAULT REPLACE(p_perintah, '{akun}', tpp_akun_nama(p_nip));
    EXECUTE IMMEDIATE v_sql;
END$$

-- Ends the connections of the account on this server but p_kecuali (on a
-- cluster: on this node; a connection on another node is refused at its next
-- call, which finds the user inactive or gone).
CREATE OR REPLACE PROCEDURE tpp_akun_putus(p_nip VARCHAR(100), p_kecuali BIGINT)
BEGIN
    DECLARE v_akun VARCHAR(200);
    DECLARE v_id BIGINT;
    DECLARE v_selesai TINYINT DEFAULT 0;
    DECLARE c CURSOR FOR
        SELECT ID FROM information_schema.PROCESSLIST
         WHERE CAST(USER AS BINARY) = CAST(v_akun AS BINARY) AND ID <> IFNULL(p_kecuali, 0);
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = 1;
    -- a connection that ended in the meantime
    DECLARE CONTINUE HANDLER FOR 1094 BEGIN END;
    DO tpp_akun_nama(p_nip);
    SET v_akun = CONCAT(DATABASE(), '.', p_nip);
    OPEN c;
    putus: LOOP
        FETCH c INTO v_id;
        IF v_selesai THEN
            LEAVE putus;
        END IF;
        KILL CONNECTION v_id;
    END LOOP;
    CLOSE c;
END$$

-- Locks or unlocks the account. Unlocking also lifts a block after too many
-- wrong passwords; a locked account's open connections end.
CREATE OR REPLACE PROCEDURE tpp_akun_aktif(p_nip VARCHAR(100), p_aktif TINYINT)
BEGIN
    IF p_aktif THEN
        CALL tpp_akun_perintah(p_nip, 'ALTER USER {akun} ACCOUNT UNLOCK');
    ELSE
        CALL tpp_akun_perintah(p_nip, 'ALTER USER {akun} ACCOUNT LOCK');
        CALL tpp_akun_putus(p_nip, NULL);
    END IF;
END$$

-- Makes the account of a user, if it does not exist, with a key nobody
-- knows (no password until one is set), gives it the role of its level and
-- the procedures every account of the database may call ('-'), and locks
-- or unlocks it as the user is active or not.
CREATE OR REPLACE PROCEDURE tpp_akun_buat(p_nip VARCHAR(100), p_level VARCHAR(30), p_aktif TINYINT)
BEGIN
    DECLARE v_prosedur VARCHAR(64);
    DECLARE v_selesai TINYINT DEFAULT 0;
    DECLARE c CURSOR FOR SELECT prosedur FROM tpp_hak_akses WHERE levels = '-' ORDER BY prosedur;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = 1;
    CALL tpp_akun_perintah(p_nip, CONCAT('CREATE USER IF NOT EXISTS {akun} IDENTIFIED VIA ed25519 USING ',
                                         QUOTE(LEFT(TO_BASE64(RANDOM_BYTES(32)), 43))));
    CALL tpp_akun_perintah(p_nip, CONCAT('GRANT ', QUOTE(CONCAT(DATABASE(), '.', p_level)), ' TO {akun}'));
    OPEN c;
    umum: LOOP
        FETCH c INTO v_prosedur;
        IF v_selesai THEN
            LEAVE umum;
        END IF;
        CALL tpp_akun_perintah(p_nip, CONCAT('GRANT EXECUTE ON PROCEDURE `', REPLACE(DATABASE(), '`', '``'), '`.`',
                                             REPLACE(v_prosedur, '`', '``'), '` TO {akun}'));
    END LOOP;
    CLOSE c;
    CALL tpp_akun_aktif(p_nip, p_aktif);
END$$

-- Sets the account's password: p_kunci is the key the client derived from
-- it (ed25519, 43 characters of base64), never the password itself. A
-- one-time password (p_sekali) has expired at once: the server accepts
-- nothing but a new password on a connection made with it. Setting a
-- password lifts a block after too many wrong passwords (a locked account
-- of an inactive user stays locked); the account's other connections end.
CREATE OR REPLACE PROCEDURE tpp_akun_sandi(p_nip VARCHAR(100), p_kunci VARCHAR(1000), p_sekali TINYINT)
BEGIN
    CALL tpp_akun_cek_kunci(p_kunci);
    CALL tpp_akun_perintah(p_nip, CONCAT('ALTER USER {akun} IDENTIFIED VIA ed25519 USING ', QUOTE(p_kunci),
                                         IF(p_sekali, ' PASSWORD EXPIRE', '')));
    CALL tpp_akun_putus(p_nip, CONNECTION_ID());
END$$

-- Deletes the account: locked first, its connections ended, then dropped.
CREATE OR REPLACE PROCEDURE tpp_akun_hapus(p_nip VARCHAR(100))
BEGIN
    CALL tpp_akun_perintah(p_nip, 'ALTER USER IF EXISTS {akun} ACCOUNT LOCK');
    CALL tpp_akun_putus(p_nip, NULL);
    CALL tpp_akun_perintah(p_nip, 'DROP USER IF EXISTS {akun}');
END$$

DELIMITER ;
