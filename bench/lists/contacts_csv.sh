#!/bin/sh
# Writes COUNT contacts as CSV, as GeneratedContacts makes them: a header, then
# "user<i>@d<i % 1000>.example" and "<i>-<k>" in each of FIELDS fields.
#   contacts_csv.sh COUNT FIELDS > FILE
awk -v count="$1" -v fields="$2" 'BEGIN {
    line = "E-mail"
    for (k = 0; k < fields; k++) line = line ",Field " k
    print line
    for (i = 0; i < count; i++) {
        line = "user" i "@d" (i % 1000) ".example"
        for (k = 0; k < fields; k++) line = line "," i "-" k
        print line
    }
}'
