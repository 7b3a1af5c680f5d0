/* The yardstick of tarvonel-listwrite: the same schema (the list's migration script and
 * 10 TEXT field columns), the same journal and cache settings, and the same generated
 * contacts written by one prepared statement bound by index in one transaction:
 *   listwrite-plain SCHEMA_SQL DATABASE COUNT */
#include <sqlite3.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Returns the whole file as a terminated string that the caller must free, or NULL if it cannot be
   opened. The extra byte holds the terminator, placed after the bytes really read. */
static char* readAll(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* text = malloc((size_t)size + 1);
    size_t got = fread(text, 1, (size_t)size, f);
    text[got] = 0;
    fclose(f);
    return text;
}

/* The fixed start value gives the same IDs in every run. It must not be zero, since shifts and
   XORs would then yield zero for ever. */
static unsigned long long state = 0x9E3779B97F4A7C15ull;
static unsigned long long next64(void)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

/* 22 characters of the URL-safe Base64 alphabet, as short identifiers are. */
static void randomID(char* out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    /* Each 64-bit word supplies 11 characters of 6 bits. Ten of them use 60 bits, so the eleventh
       has 4 left and is always one of A to P. The mask 63 keeps the index within the 64
       characters. */
    unsigned long long a = next64(), b = next64();
    for (int i = 0; i < 22; ++i) {
        unsigned long long* word = i < 11 ? &a : &b;
        out[i] = alphabet[*word & 63];
        *word >>= 6;
    }
    out[22] = 0;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s SCHEMA_SQL DATABASE COUNT\n", argv[0]);
        return 2;
    }
    char* schema = readAll(argv[1]);
    sqlite3* db = NULL;
    if (!schema || sqlite3_open(argv[2], &db) != SQLITE_OK)
        return 1;
    long long count = atoll(argv[3]);
    /* Set before the transaction begins, as SQLite cannot switch to or from WAL inside one. */
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", NULL, NULL, NULL);
    if (sqlite3_exec(db, schema, NULL, NULL, NULL) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    char sql[1024];
    for (int k = 0; k < 10; ++k) {
        /* The names field0 to field9 must agree with those in the INSERT below. */
        snprintf(sql, sizeof sql, "ALTER TABLE Contact ADD \"field%d\" TEXT", k);
        sqlite3_exec(db, sql, NULL, NULL, NULL);
    }
    /* A negative size is in KiB, so this is a 64 MiB page cache. */
    sqlite3_exec(db, "PRAGMA cache_size = -65536", NULL, NULL, NULL);
    sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", NULL, NULL, NULL);
    sqlite3_stmt* statement = NULL;
    const char* insert = "INSERT OR REPLACE INTO Contact (\"ID\",\"Index\",\"State\",\"LocalPart\",\"Domain\",\"Activity\","
                         "\"Picture\",\"SubscriptionDate\",\"UnsubscriptionDate\",\"field0\",\"field1\",\"field2\","
                         "\"field3\",\"field4\",\"field5\",\"field6\",\"field7\",\"field8\",\"field9\") VALUES "
                         "(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)";
    if (sqlite3_prepare_v2(db, insert, -1, &statement, NULL) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    /* Declared outside the loop because SQLITE_STATIC makes SQLite keep the pointers without
       copying. The buffers must stay unchanged until the row has been stepped. An ID takes 22
       characters and a terminator. */
    char id[23], local[32], domain[32], value[10][48];
    for (long long i = 0; i < count; ++i) {
        randomID(id);
        snprintf(local, sizeof local, "user%lld", i);
        snprintf(domain, sizeof domain, "d%lld.example", i % 1000);
        sqlite3_bind_text(statement, 1, id, -1, SQLITE_STATIC);
        sqlite3_bind_null(statement, 2);
        sqlite3_bind_int64(statement, 3, 0);
        sqlite3_bind_text(statement, 4, local, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 5, domain, -1, SQLITE_STATIC);
        sqlite3_bind_int64(statement, 6, 0);
        /* Parameters 7 to 9 are the picture and the two dates. */
        for (int c = 7; c <= 9; ++c)
            sqlite3_bind_null(statement, c);
        for (int k = 0; k < 10; ++k) {
            /* Contact 42 gets "42-3" for k = 3, bound to parameter 13, which is field3. */
            snprintf(value[k], sizeof value[k], "%lld-%d", i, k);
            sqlite3_bind_text(statement, 10 + k, value[k], -1, SQLITE_STATIC);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
        /* SQLite refuses new bindings on a stepped statement until it is reset. */
        sqlite3_reset(statement);
    }
    /* Comes before the close, which fails while a statement is still open. */
    sqlite3_finalize(statement);
    if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK)
        return 1;
    sqlite3_close(db);
    printf("%lld\n", count);
    free(schema);
    return 0;
}
