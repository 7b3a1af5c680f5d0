#!/bin/sh
# The peer of tarvonel-recipientimport: the sqlite3 shell imports the same recipients
# (a header, the address and 3 fields a line) into a fresh database of the campaign
# schema (the ".schema" of a campaign the application made, field columns and
# recipient indexes included), with the application's 64 MiB page cache, splitting
# each address into the same columns in one transaction. It writes as the application's
# bulk path does: the rollback journal during the load (the database goes back to the
# write-ahead log after it), and the table's secondary indexes dropped before the rows
# and built again from their stored SQL after them, in the same transaction. The shell
# cannot split a field while it imports: its rows go through a temporary table first.
#   recipientimport_shell.sh SCHEMA.sql DB FILE
set -e
schema=$1 db=$2 file=$3
rm -f "$db" "$db-journal" "$db-wal"
sqlite3 "$db" "PRAGMA journal_mode=WAL;" ".read $schema" >/dev/null
fields=$(sqlite3 "$db" "SELECT group_concat('\"' || name || '\"') FROM pragma_table_info('Recipient') WHERE cid >= 10")
drops=$(sqlite3 "$db" "SELECT 'DROP INDEX \"' || name || '\";' FROM sqlite_master WHERE type='index' AND tbl_name='Recipient' AND sql IS NOT NULL")
creates=$(sqlite3 "$db" "SELECT sql || ';' FROM sqlite_master WHERE type='index' AND tbl_name='Recipient' AND sql IS NOT NULL")
sqlite3 "$db" <<SQL >/dev/null
PRAGMA journal_mode=DELETE;
PRAGMA cache_size=-65536;
CREATE TEMP TABLE Imported (Address TEXT, F0, F1, F2);
.import --csv --skip 1 $file Imported
BEGIN;
$drops
INSERT INTO Recipient (ID, "Index", State, LocalPart, Domain, $fields)
SELECT lower(hex(randomblob(11))), rowid - 1, 0, lower(substr(Address, 1, instr(Address, '@') - 1)),
       lower(substr(Address, instr(Address, '@') + 1)), F0, F1, F2
FROM Imported WHERE instr(Address, '@') > 1;
$creates
COMMIT;
PRAGMA journal_mode=WAL;
SQL
