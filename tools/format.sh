#!/usr/bin/env bash
# The C++ sources against .clang-format: lists the files whose layout differs from it (exit
# status 1 when there are any), or, with --apply, rewrites them in place.
#   tools/format.sh [--apply] [FILE...]   (default: every C++ file git knows)
set -euo pipefail
cd "$(dirname "$0")/.."
apply=
if [ "${1:-}" = --apply ]; then apply=1; shift; fi
if ! command -v clang-format > /dev/null; then
  echo "format: clang-format is missing (tools/install-deps.sh installs it)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h'); fi
if [ -n "$apply" ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
differ=0
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$f" > /dev/null 2>&1; then
    echo "$f"
    differ=$((differ + 1))
  fi
done
echo "format: ${differ} of ${#files[@]} files differ from .clang-format"
[ "$differ" -eq 0 ]
