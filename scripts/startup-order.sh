#!/usr/bin/env bash
# Records the functions the provider runs from exec to its exit when driven as handshake_bench
# drives it (handshake, TLS connect, GetProviderSchema twice, Shutdown) and writes their names to
# cmake/startup-order.txt, the order in which the link of the installed binary places text first
# (cmake/Orvalis.cmake). Run it after changes that move much of that code (new types or libraries,
# another gRPC or protobuf); a stale list only costs start-up time and memory, never correctness.
#
#   scripts/startup-order.sh [release-build-dir] [bench-build-dir]
#
# release-build-dir (default build-release) holds terraform-provider-orvalis as scripts/install.sh
# builds it; bench-build-dir (default build) a built bench/handshake_bench. Needs valgrind: its
# callgrind tool names every function run, where page-fault sampling sees one per 64 KiB.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-build-release}
bench=${2:-build}/bench/handshake_bench
bin="$PWD/$release/terraform-provider-orvalis"
out=cmake/startup-order.txt
[ -x "$bin" ] || { echo "startup-order: no $bin (BUILD_DIR=$release scripts/install.sh builds it)" >&2; exit 1; }
[ -x "$bench" ] || { echo "startup-order: no $bench (cmake --build ${2:-build} --target handshake_bench)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "startup-order: needs valgrind (apt-get install valgrind)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalis-order.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/provider" <<EOF
#!/bin/sh
exec valgrind -q --tool=callgrind --callgrind-out-file=$work/calls.%p --dump-line=no --compress-strings=no \
  --compress-pos=no --demangle=no "$bin" "\$@"
EOF
chmod +x "$work/provider"
"$bench" 1 "$work/provider" >"$work/bench.log" 2>&1 || { cat "$work/bench.log" >&2; exit 1; }

# Functions without a symbol show as addresses; names of the C library and the loader are not ours
# to place, so only names the binary defines are kept. Sorted, the list changes little between runs.
nm --defined-only "$bin" | awk '{print $NF}' | LC_ALL=C sort -u >"$work/defined"
sed -n 's/^fn=//p' "$work"/calls.* | grep -v '^0x' | LC_ALL=C sort -u >"$work/run"
LC_ALL=C comm -12 "$work/run" "$work/defined" >"$out"
echo "startup-order: $(wc -l <"$out") functions in $out" >&2
