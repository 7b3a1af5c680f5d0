#!/bin/sh
# The peer of tarvonel-blacklistimport: the sqlite3 shell imports the same file into a
# fresh database of the blacklist schema, with the application's 64 MiB page cache, and
# splits each address into the same columns in one transaction.
#   blacklistimport_shell.sh SCHEMA.sql DB FILE
set -e
schema=$1 db=$2 file=$3
rm -f "$db" "$db-journal" "$db-wal"
sqlite3 "$db" <<SQL
PRAGMA cache_size=-65536;
PRAGMA journal_mode=WAL;
.read $schema
CREATE TEMP TABLE Imported (Address TEXT);
.import --csv --skip 1 $file Imported
BEGIN;
INSERT INTO Unsubscriber (ID, LocalPart, Domain, CreationDate, FeedbackDate, Deleted)
SELECT lower(hex(randomblob(11))), lower(substr(Address, 1, instr(Address, '@') - 1)),
       lower(substr(Address, instr(Address, '@') + 1)), '2026-01-01 00:00:00', '2026-01-01 00:00:00', 0
FROM Imported WHERE instr(Address, '@') > 1;
COMMIT;
SQL
