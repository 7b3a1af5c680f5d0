#!/bin/sh
# The peer of tarvonel-recipientimport: the sqlite3 shell imports the same recipients
# (a header, the address and 3 fields a line) into a fresh database of the campaign
# schema (the ".schema" of a campaign the application made, field columns and
# recipient indexes included), with the application's 64 MiB page cache, splitting
# each address into the same columns in one transaction.
#   recipientimport_shell.sh SCHEMA.sql DB FILE
set -e
schema=$1 db=$2 file=$3
rm -f "$db" "$db-journal" "$db-wal"
sqlite3 "$db" "PRAGMA journal_mode=WAL;" ".read $schema" >/dev/null
fields=$(sqlite3 "$db" "SELECT group_concat('\"' || name || '\"') FROM pragma_table_info('Recipient') WHERE cid >= 10")
sqlite3 "$db" <<SQL
PRAGMA cache_size=-65536;
CREATE TEMP TABLE Imported (Address TEXT, F0, F1, F2);
.import --csv --skip 1 $file Imported
BEGIN;
INSERT INTO Recipient (ID, "Index", State, LocalPart, Domain, $fields)
SELECT lower(hex(randomblob(11))), rowid - 1, 0, lower(substr(Address, 1, instr(Address, '@') - 1)),
       lower(substr(Address, instr(Address, '@') + 1)), F0, F1, F2
FROM Imported WHERE instr(Address, '@') > 1;
COMMIT;
SQL
