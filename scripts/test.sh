#!/usr/bin/env bash
# Installs the dependencies, checks the formatting (scripts/check-format.sh), builds everything,
# installs the provider for this machine into a scratch mirror as scripts/install.sh does
# (RELEASE_BUILD_DIR, default build-release), checks that it is fully static and runs every test,
# chroot_test with that installed binary among them; then builds the whole tree a second time with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer, warnings being errors in our code, and runs
# the value, framework, transport and model tests from it (SANITIZE=0 skips that part); then, on an
# x86-64 machine, installs the provider for 64-bit Arm into the scratch mirror, checks it the same way
# and runs it under qemu-user-static (ARM64=0 skips that part). A formatting failure fails the run at
# its end, naming the files.
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(dpkg --print-architecture)
arm64=0
[ "${ARM64:-1}" != "0" ] && [ "$native" = amd64 ] && arm64=1
if [ $arm64 = 1 ]; then scripts/install-deps.sh --arm64; else scripts/install-deps.sh --static; fi
# The formatting is checked first and reported last, so that a misformatted file does not hide the tests.
format_report=$(scripts/check-format.sh 2>&1) && format_ok=1 || format_ok=0
build=${BUILD_DIR:-build}
jobs=$(nproc)
mirror=$(mktemp -d)
trap 'rm -rf "$mirror"' EXIT
version=0.11.14

# No program interpreter, no dynamic section (so no needed library): the binary starts whatever C
# library the system has, or none. (Outputs are read whole: grep -q ending a pipe early would fail it.)
check_static() {
  local bin=$1 readelf=$2 segments dynamic kind
  segments=$("$readelf" -lW "$bin")
  dynamic=$("$readelf" -dW "$bin")
  kind=$(file -b "$bin")
  if grep -q 'INTERP' <<<"$segments"; then
    echo "$bin asks for a program interpreter: $(grep -A1 INTERP <<<"$segments" | tr -s ' ')" >&2
    return 1
  fi
  if grep -q '(NEEDED)' <<<"$dynamic"; then
    echo "$bin needs shared libraries: $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')" >&2
    return 1
  fi
  if ! grep -q 'statically linked' <<<"$kind"; then
    echo "$bin is not statically linked: $kind" >&2
    return 1
  fi
}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
BUILD_DIR="${RELEASE_BUILD_DIR:-build-release}" ORVALIS_MIRROR="$mirror" ORVALIS_JOBS="$jobs" scripts/install.sh >/dev/null
installed="$mirror/registry.terraform.io/quenmar/orvalis/$version/linux_$native/terraform-provider-orvalis_v$version"
check_static "$installed" readelf
ORVALIS_INSTALLED_PROVIDER="$installed" ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [ "${SANITIZE:-1}" != "0" ]; then
  # The second compiler keeps the tree portable: everything, tests and benchmarks, is compiled with
  # it (in a build dir of its own, through ccache); these tests run from it.
  san=${SAN_BUILD_DIR:-build-san}
  san_tests=(tftypes_test tfprotov_convert_test sdk_schema_test sdk_validation_test framework_test
             utils_framework_test utils_test models_test quenmar_transport_test)
  # CMake keeps the compiler a build dir was first configured with (and, told of another, forgets the
  # options): a dir made before with another compiler starts afresh.
  if [ -f "$san/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$san/CMakeCache.txt"; then
    rm -rf "$san/CMakeCache.txt" "$san/CMakeFiles"
  fi
  CC=clang CXX=clang++ cmake -S . -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_SANITIZE=ON \
    -DORVALIS_BENCH=ON -DORVALIS_WERROR=ON >/dev/null
  cmake --build "$san" -j "$jobs"
  regex="^($(IFS='|'; echo "${san_tests[*]}"))\$"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$san" --output-on-failure -j "$jobs" -R "$regex"
fi

if [ $arm64 = 1 ]; then
  arm=${ARM64_BUILD_DIR:-build-arm64}
  ORVALIS_ARCH=arm64 BUILD_DIR="$arm" ORVALIS_MIRROR="$mirror" ORVALIS_JOBS="$jobs" scripts/install.sh >/dev/null
  bin="$mirror/registry.terraform.io/quenmar/orvalis/$version/linux_arm64/terraform-provider-orvalis_v$version"
  check_static "$bin" aarch64-linux-gnu-readelf
  # The value, codec and escaping tests built for Arm (where char is unsigned), run through qemu by ctest.
  arm_tests=(orvalis_common_test tftypes_test tfprotov_convert_test sdk_schema_test utils_test models_test)
  cmake -S . -B "$arm" -DORVALIS_TESTS=ON >/dev/null
  cmake --build "$arm" -j "$jobs" --target "${arm_tests[@]}"
  regex="^($(IFS='|'; echo "${arm_tests[*]}"))\$"
  ctest --test-dir "$arm" --output-on-failure -j "$jobs" -R "$regex"
  # The installed Arm program driven by this machine's protocol tests: handshake, GetProviderSchema and
  # the plan and apply of an index against the fake search engine. qemu-aarch64-static runs it without
  # binfmt set-up; exec keeps the process id the tests watch.
  wrapper="$mirror/terraform-provider-orvalis-arm64"
  printf '#!/bin/sh\nexec qemu-aarch64-static "%s" "$@"\n' "$bin" >"$wrapper"
  chmod +x "$wrapper"
  ORVALIS_PROVIDER_BINARY="$wrapper" "$build/libs/tfplugin/testclient/tfplugin_provider_binary_test" \
    --gtest_filter='ProviderBinary.HandshakeSchemaMetadataAndShutdown'
  ORVALIS_PROVIDER_BINARY="$wrapper" "$build/internal/ferrisk/tests/ferrisk_resources_test" \
    --gtest_filter='*/Cluster.IndexLifecycle/Binary'
fi

if [ $format_ok = 0 ]; then
  echo "$format_report" >&2
  exit 1
fi
