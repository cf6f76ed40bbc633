#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test; then builds the value, framework,
# transport and model tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them (SANITIZE=0 skips that part).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [ "${SANITIZE:-1}" != "0" ]; then
  # Only these tests and what they link are built again (in a build dir of its own, through ccache).
  san=${SAN_BUILD_DIR:-build-san}
  san_tests=(tftypes_test tfprotov_convert_test sdk_schema_test sdk_validation_test framework_test
             utils_framework_test utils_test models_test quenmar_transport_test)
  cmake -S . -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_SANITIZE=ON -DORVALIS_BENCH=OFF >/dev/null
  cmake --build "$san" -j "$jobs" --target "${san_tests[@]}"
  regex="^($(IFS='|'; echo "${san_tests[*]}"))\$"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$san" --output-on-failure -j "$jobs" -R "$regex"
fi
