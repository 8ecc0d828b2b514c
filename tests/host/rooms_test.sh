#!/usr/bin/env bash
# The host's rooms include only rooms below them, in the order of the README's table of rooms (top row first; the
# rooms of one row include neither each other). SOURCE is the checkout's top folder.
set -euo pipefail
source=${1:?usage: rooms_test.sh SOURCE}
declare -A rank
row=0
while IFS= read -r line; do
  row=$((row + 1))
  for room in $(grep -oE '`host/[a-z_]+/`' <<<"$line" | tr -d '`'); do rank[${room#host/}]=$row; done
done < <(grep -E '^\| `host/[a-z_]+/`' "$source/README.md")
[ ${#rank[@]} -gt 0 ] || { echo "no table of rooms in README.md"; exit 1; }
status=0
for dir in "$source"/host/*/; do
  room=$(basename "$dir")
  [ -n "${rank[$room/]:-}" ] || { echo "host/$room/ is not in the README's table of rooms"; status=1; continue; }
  while IFS=: read -r file included; do
    target=${included%%/*}
    [ "$target" = "$room" ] && continue
    [ -n "${rank[$target/]:-}" ] || continue # not a room: device/, a library
    if [ "${rank[$target/]}" -le "${rank[$room/]}" ]; then
      echo "${file#"$source"/} includes $included: host/$target/ is not below host/$room/"
      status=1
    fi
  done < <(grep -HoE '^#include "[a-z_]+/[a-z_]+\.h"' "$dir"* | sed -E 's/:#include "(.*)"/:\1/')
done
exit $status
