/*
 * Password key derivation for the TPP database server: a loadable function
 * of MariaDB that derives a key with PBKDF2-HMAC-SHA256 through OpenSSL.
 *
 *   tpp_pbkdf2_sha256(password, salt, iterations) -> 64 hexadecimal digits
 *
 * The stored procedures keep only the salt, the iteration count and this
 * digest of a password; the password itself never reaches a table or a log.
 * The set-up tool registers the function
 *   CREATE FUNCTION tpp_pbkdf2_sha256 RETURNS STRING SONAME 'tpp_kdf.so'
 * after the library has been copied into the server's plugin folder.
 */
#include <mysql.h>
#include <openssl/evp.h>

#include <string.h>

#define TPP_KDF_MIN_ITERATIONS 1
#define TPP_KDF_MAX_ITERATIONS 10000000
#define TPP_KDF_BYTES 32

my_bool tpp_pbkdf2_sha256_init(UDF_INIT *initid, UDF_ARGS *args, char *message);
void tpp_pbkdf2_sha256_deinit(UDF_INIT *initid);
char *tpp_pbkdf2_sha256(UDF_INIT *initid, UDF_ARGS *args, char *result, unsigned long *length,
                        char *is_null, char *error);

my_bool tpp_pbkdf2_sha256_init(UDF_INIT *initid, UDF_ARGS *args, char *message)
{
    if (args->arg_count != 3) {
        strcpy(message, "tpp_pbkdf2_sha256(password, salt, iterations) takes three arguments");
        return 1;
    }
    args->arg_type[0] = STRING_RESULT;
    args->arg_type[1] = STRING_RESULT;
    args->arg_type[2] = INT_RESULT;
    initid->maybe_null = 1;
    initid->max_length = TPP_KDF_BYTES * 2;
    initid->const_item = 0;
    return 0;
}

void tpp_pbkdf2_sha256_deinit(UDF_INIT *initid)
{
    (void)initid;
}

char *tpp_pbkdf2_sha256(UDF_INIT *initid, UDF_ARGS *args, char *result, unsigned long *length,
                        char *is_null, char *error)
{
    static const char hex[] = "0123456789abcdef";
    unsigned char key[TPP_KDF_BYTES];
    long long iterations;
    int i;
    (void)initid;

    if (!args->args[0] || !args->args[1] || !args->args[2]) {
        *is_null = 1;
        return NULL;
    }
    iterations = *(long long *)args->args[2];
    if (iterations < TPP_KDF_MIN_ITERATIONS || iterations > TPP_KDF_MAX_ITERATIONS) {
        *is_null = 1;
        return NULL;
    }
    if (PKCS5_PBKDF2_HMAC(args->args[0], (int)args->lengths[0], (const unsigned char *)args->args[1],
                          (int)args->lengths[1], (int)iterations, EVP_sha256(), TPP_KDF_BYTES, key) != 1) {
        *error = 1;
        return NULL;
    }
    /* result is a buffer of 255 bytes owned by the server */
    for (i = 0; i < TPP_KDF_BYTES; ++i) {
        result[2 * i] = hex[key[i] >> 4];
        result[2 * i + 1] = hex[key[i] & 0x0f];
    }
    memset(key, 0, sizeof key);
    *length = TPP_KDF_BYTES * 2;
    return result;
}
