#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of ours is not formatted as .clang-format says.
# `scripts/check-format.sh --fix` formats them in place. The output of our generators (generated/)
# is compared with its generator's output instead and is left as the generator writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp' ':!:generated/*')
else
  mapfile -t files < <(find . -path ./generated -prune -o -path './build*' -prune -o \
    \( -name '*.h' -o -name '*.cpp' \) -type f -print | sed 's|^\./||' | sort)
fi
if [ $fix = 1 ]; then
  # A second pass settles the few long initialiser lists that one pass leaves still changing.
  for _ in 1 2 3; do printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 clang-format -i; done
  exit 0
fi
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
  sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says ($(clang-format --version | head -1)):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "run scripts/check-format.sh --fix" >&2
  exit 1
fi
