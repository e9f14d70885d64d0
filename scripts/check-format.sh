#!/usr/bin/env bash
# Checks that every C++ source of the project is laid out as .clang-format says; prints
# the files that are not and exits 1. `bash scripts/check-format.sh --fix` lays them out.
# One clang-format run covers every file: starting it once per file cost minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=check
[ "${1:-}" = "--fix" ] && mode=fix
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -E '^(Client|tests|bench|tools)/')
if [ "$mode" = fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null)" && exit 0
# Each finding starts with "file:line:column: error:"; name each file once.
grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u |
  sed 's/^/format: /; s/$/ is not laid out as .clang-format says (bash scripts\/check-format.sh --fix)/'
exit 1
