#!/usr/bin/env bash
# A module of the program (the web views', the database clients') takes every symbol but
# its own from the program that loads it (or from the libraries either links): one that
# neither has would fail the module's load on its first use. Lists those missing.
set -euo pipefail
program=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm -D --undefined-only "$module" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u >"$work/needed"
{
  nm -D --defined-only "$program"
  # The libraries both link, the dynamic loader among them (thread-local variables).
  for library in $( (ldd "$program"; ldd "$module") | awk '/=>/ { print $3 } $1 ~ /^\// { print $1 }' | sort -u); do
    nm -D --defined-only "$library"
  done
} | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u >"$work/defined"
test -s "$work/needed"
missing=$(comm -23 "$work/needed" "$work/defined")
if [ -n "$missing" ]; then
  echo "The module $module needs symbols that $program lacks:" >&2
  echo "$missing" | c++filt >&2
  exit 1
fi
