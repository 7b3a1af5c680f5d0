#!/usr/bin/env bash
# A module of the program (the application's, the web views', the database clients') takes
# every symbol but its own from the program that loads it, from the modules loaded before
# it (given after it: the web views find the application's module there) or from the
# libraries any of them links: one that none has would fail the module's load on its
# first use. Lists those missing.
set -euo pipefail
program=$1
module=$2
shift 2
loaded=()
for file in "$@"; do
  if [ -n "$file" ]; then loaded+=("$file"); fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm -D --undefined-only "$module" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u >"$work/needed"
{
  for provider in "$program" ${loaded[@]+"${loaded[@]}"}; do
    nm -D --defined-only "$provider"
  done
  # The libraries they link, the dynamic loader among them (thread-local variables).
  for library in $(for file in "$program" "$module" ${loaded[@]+"${loaded[@]}"}; do ldd "$file"; done |
                   awk '/=>/ { print $3 } $1 ~ /^\// { print $1 }' | sort -u); do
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
