#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: does nothing when all are present.
#
#   scripts/install-deps.sh [--static] [--arm64]
#
# --static: what building our own libcurl needs (the curl source package, so a deb-src entry).
# --arm64:  the cross compiler, the :arm64 development packages (multiarch) and qemu-user-static.
set -euo pipefail
static=0
arm64=0
for a in "$@"; do
  case "$a" in
    --static) static=1 ;;
    --arm64) arm64=1 static=1 ;;
    *) echo "install-deps: unknown option $a" >&2; exit 2 ;;
  esac
done

pkgs=(
  build-essential cmake ninja-build ccache pkg-config
  libgrpc++-dev libgrpc-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler
  libcurl4-openssl-dev libssl-dev zlib1g-dev nlohmann-json3-dev libmsgpack-cxx-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev openssl
  # The second build of scripts/test.sh: clang with the sanitizers, whose runtimes (LeakSanitizer's
  # among them) are in libclang-rt-dev.
  clang libclang-rt-dev
  # scripts/check-format.sh: the tree is kept as .clang-format says.
  clang-format
)
# lld links the installed binary in its start-up order (cmake/Orvalis.cmake); our libcurl resolves
# names with c-ares; `file` shows that the installed binary is static (scripts/test.sh).
[ $static = 1 ] && pkgs+=(dpkg-dev lld libc-ares-dev file)
native=$(dpkg --print-architecture)
cross=0
if [ $arm64 = 1 ] && [ "$native" != arm64 ]; then
  cross=1
  pkgs+=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static
         libgrpc++-dev:arm64 libgrpc-dev:arm64 libprotobuf-dev:arm64 libssl-dev:arm64 zlib1g-dev:arm64
         libc-ares-dev:arm64 libcpp-httplib-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
update=0

# apt-get source needs a deb-src entry for the installed suite.
# (Outputs are read whole: grep -q ending a pipe early would fail it under pipefail.)
sources=$(apt-cache showsrc curl 2>/dev/null || true)
if [ $static = 1 ] && ! grep -q '^Package: curl' <<<"$sources"; then
  . /etc/os-release
  suite=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
  echo "adding a deb-src entry for $suite" >&2
  $sudo tee /etc/apt/sources.list.d/orvalis-deb-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  update=1
fi
if [ $cross = 1 ] && ! grep -qx arm64 <<<"$(dpkg --print-foreign-architectures)"; then
  echo "adding the arm64 architecture" >&2
  $sudo dpkg --add-architecture arm64
  update=1
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $update = 0 ] && exit 0
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
