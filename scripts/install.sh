#!/usr/bin/env bash
# Installs the dependencies, builds the provider and puts it in a local filesystem mirror for Terraform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_TESTS=OFF -DORVALIS_BENCH=OFF -DORVALIS_STATIC=ON >/dev/null
cmake --build "$build" --target terraform-provider-orvalis
version=0.11.14
case "$(uname -m)" in
  x86_64) arch=amd64 ;;
  aarch64|arm64) arch=arm64 ;;
  *) arch=$(uname -m) ;;
esac
mirror=${ORVALIS_MIRROR:-$HOME/.terraform.d/plugins}
dest="$mirror/registry.terraform.io/quenmar/orvalis/$version/linux_$arch"
mkdir -p "$dest"
install -m 0755 "$build/terraform-provider-orvalis" "$dest/terraform-provider-orvalis_v$version"
strip "$dest/terraform-provider-orvalis_v$version" 2>/dev/null || true
cat <<MSG
Installed $dest/terraform-provider-orvalis_v$version

Terraform finds it in this mirror; to name the mirror explicitly, put this in ~/.terraformrc:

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
