#!/bin/sh
# The peer of tarvonel-contactimport and tarvonel-listwrite: the sqlite3 shell imports
# the same contacts (contacts_csv.sh, 10 fields) into a fresh database of the list
# schema (the ".schema" of a list the application made, field columns and address
# index included), with the application's 64 MiB page cache, splitting each address
# into the same columns in one transaction.
#   contactimport_shell.sh SCHEMA.sql DB FILE
set -e
schema=$1 db=$2 file=$3
rm -f "$db" "$db-journal" "$db-wal"
sqlite3 "$db" "PRAGMA journal_mode=WAL;" ".read $schema" >/dev/null
fields=$(sqlite3 "$db" "SELECT group_concat('\"' || name || '\"') FROM pragma_table_info('Contact') WHERE cid >= 9")
sqlite3 "$db" <<SQL
PRAGMA cache_size=-65536;
CREATE TEMP TABLE Imported (Address TEXT, F0, F1, F2, F3, F4, F5, F6, F7, F8, F9);
.import --csv --skip 1 $file Imported
BEGIN;
INSERT INTO Contact (ID, "Index", State, LocalPart, Domain, $fields)
SELECT lower(hex(randomblob(11))), rowid, 0, lower(substr(Address, 1, instr(Address, '@') - 1)),
       lower(substr(Address, instr(Address, '@') + 1)), F0, F1, F2, F3, F4, F5, F6, F7, F8, F9
FROM Imported WHERE instr(Address, '@') > 1;
COMMIT;
SQL
