#!/usr/bin/env bash
# Installs the dependencies, builds the provider and puts it in a local filesystem mirror for Terraform.
set -euo pipefail
cd "$(dirname "$0")/.."
# ORVALIS_ARCH=arm64 (or amd64) builds for that architecture; the default is this machine's.
native=$(dpkg --print-architecture 2>/dev/null || true)
[ -n "$native" ] || case "$(uname -m)" in x86_64) native=amd64 ;; aarch64|arm64) native=arm64 ;; esac
arch=${ORVALIS_ARCH:-$native}
cmake_args=()
strip=strip
if [ "$arch" != "$native" ]; then
  case "$native/$arch" in
    amd64/arm64) ;;
    *) echo "install: cannot build for $arch on $native" >&2; exit 2 ;;
  esac
  scripts/install-deps.sh --arm64
  cmake_args+=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/linux-arm64.toolchain.cmake")
  strip=aarch64-linux-gnu-strip
  build=${BUILD_DIR:-build-release-$arch}
else
  scripts/install-deps.sh --static
  build=${BUILD_DIR:-build-release}
fi
# libcurl of our own, static like everything else the binary links, the C library included: the
# installed binary needs no shared library and no program loader (cmake/Orvalis.cmake).
curl=$(scripts/build-curl.sh "$arch")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_TESTS=OFF -DORVALIS_BENCH=OFF -DORVALIS_STATIC=ON \
  -DORVALIS_CURL_DIR="$curl" "${cmake_args[@]}" >/dev/null
cmake --build "$build" ${ORVALIS_JOBS:+-j "$ORVALIS_JOBS"} --target terraform-provider-orvalis
version=0.11.14
mirror=${ORVALIS_MIRROR:-$HOME/.terraform.d/plugins}
dest="$mirror/registry.terraform.io/quenmar/orvalis/$version/linux_$arch"
mkdir -p "$dest"
install -m 0755 "$build/terraform-provider-orvalis" "$dest/terraform-provider-orvalis_v$version"
"$strip" "$dest/terraform-provider-orvalis_v$version" 2>/dev/null || true
# Terraform looks into ~/.terraform.d/plugins of its own accord, into any other mirror only when told.
if [ "$mirror" = "$HOME/.terraform.d/plugins" ]; then
  found="Terraform finds it in this mirror; to name the mirror explicitly"
else
  found="Terraform finds it in this mirror only when a CLI configuration names the mirror; to name it"
fi
cat <<MSG
Installed $dest/terraform-provider-orvalis_v$version

$found, put this in ~/.terraformrc (or in a file named by TF_CLI_CONFIG_FILE):

provider_installation {
  filesystem_mirror {
    path    = "$mirror"
    include = ["registry.terraform.io/quenmar/orvalis"]
  }
  direct {
    exclude = ["registry.terraform.io/quenmar/orvalis"]
  }
}

and use it as:

terraform {
  required_providers {
    orvalis = { source = "quenmar/orvalis", version = "$version" }
  }
}
MSG
