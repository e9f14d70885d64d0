#!/usr/bin/env bash
# Checks that every C++ source of the project is laid out as .clang-format says; prints
# the files that are not and exits 1. `bash scripts/check-format.sh --fix` lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=check
[ "${1:-}" = "--fix" ] && mode=fix
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -E '^(Client|tests|bench|tools)/')
if [ "$mode" = fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "format: $f is not laid out as .clang-format says (bash scripts/check-format.sh --fix)"
    bad=1
  fi
done
exit $bad
