#!/usr/bin/env bash
# Builds the provider's own static libcurl from the Debian curl source package: HTTP and HTTPS
# only, with OpenSSL, zlib and c-ares, none of the other protocols and optional libraries. The result
# is cached by curl version, target and this script's contents; a second run only prints its prefix.
#
# Names are resolved by c-ares (Debian's libc-ares-dev, whose static archive gRPC links as well):
# it reads /etc/hosts and /etc/resolv.conf itself, where the C library's resolver would need the
# system's name-service modules, which a static program cannot load. No CA bundle or directory is
# built in (the transport names the system's, libs/quenmar-transport/ca_search.h), and OpenSSL's
# configuration file is not read: one found on another system could name modules to load.
#
#   scripts/build-curl.sh [amd64|arm64]      (default: this machine's architecture)
#
# Prints the install prefix (holding include/curl and lib/libcurl.a) on stdout; logs go to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-$(dpkg --print-architecture)}
case "$arch" in
  amd64) triplet=x86_64-linux-gnu ;;
  arm64) triplet=aarch64-linux-gnu ;;
  *) echo "build-curl: unsupported architecture $arch" >&2; exit 2 ;;
esac
native=$(dpkg --print-architecture)

# The version of the source package apt would fetch, and a digest of how it is configured.
version=$(apt-cache showsrc curl 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
if [ -z "$version" ]; then
  echo "build-curl: no source package for curl; scripts/install-deps.sh --static adds the deb-src entry" >&2
  exit 1
fi
recipe=$(sha256sum "$0" | cut -c1-12)
cache=${ORVALIS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalis}
prefix="$cache/curl-$version-$arch-$recipe"
if [ -f "$prefix/lib/libcurl.a" ] && [ -f "$prefix/include/curl/curl.h" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalis-curl.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "build-curl: building libcurl $version for $arch in $work" >&2
(cd "$work" && apt-get source -qq "curl=$version" >/dev/null 2>"$work/source.log") || {
  cat "$work/source.log" >&2
  exit 1
}
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'curl-*' | head -1)
# The last two Debian patches turn the tree into the GnuTLS and NSS flavours; the OpenSSL one has neither.
for p in 99_nss 90_gnutls; do
  if [ -f "$src/debian/patches/$p.patch" ] && grep -qx "$p.patch" "$src/debian/patches/series"; then
    patch -s -R -p1 -d "$src" <"$src/debian/patches/$p.patch"
  fi
done

host_args=()
cc=gcc
pkgconfig=()
if [ "$arch" != "$native" ]; then
  host_args=(--host="$triplet")
  cc="$triplet-gcc"
  pkgconfig=(PKG_CONFIG_LIBDIR="/usr/lib/$triplet/pkgconfig:/usr/share/pkgconfig")
fi
if command -v ccache >/dev/null; then cc="ccache $cc"; fi

mkdir -p "$work/build"
# The configure script and Makefiles of the release tarball are used as they are: the Debian patches
# that touch configure.ac only concern LDAP and GSS-API, which are left out here.
(
  cd "$work/build"
  env CC="$cc" "${pkgconfig[@]}" CFLAGS="-O2 -g0 -fPIC -ffunction-sections -fdata-sections" \
    "$src/configure" "${host_args[@]}" --prefix="$prefix" \
    --disable-shared --enable-static --disable-dependency-tracking --enable-symbol-hiding \
    --disable-threaded-resolver --enable-ares \
    --with-openssl --with-zlib --without-ca-bundle --without-ca-path --without-ca-fallback \
    --disable-openssl-auto-load-config \
    --without-brotli --without-zstd --without-libpsl --without-libidn2 --without-nghttp2 --without-nghttp3 \
    --without-ngtcp2 --without-quiche --without-msh3 --without-hyper --without-libssh2 --without-libssh \
    --without-wolfssh --without-librtmp --without-gssapi --without-libgsasl \
    --disable-ldap --disable-ldaps --disable-ftp --disable-file --disable-rtsp --disable-dict --disable-telnet \
    --disable-tftp --disable-pop3 --disable-imap --disable-smb --disable-smtp --disable-gopher --disable-mqtt \
    --disable-ntlm --disable-ntlm-wb --disable-tls-srp --disable-alt-svc --disable-hsts --disable-doh \
    --disable-netrc --disable-manual --disable-libcurl-option --disable-websockets \
    --without-zsh-functions-dir --without-fish-functions-dir
) >"$work/configure.log" 2>&1 || {
  tail -40 "$work/configure.log" >&2
  exit 1
}
jobs=${ORVALIS_JOBS:-$(nproc)}
(make -C "$work/build/lib" -j "$jobs" libcurl.la >"$work/make.log" 2>&1) || {
  tail -40 "$work/make.log" >&2
  exit 1
}
# Only the library and its headers: the curl tool and the docs are not needed.
rm -rf "$prefix.tmp"
mkdir -p "$prefix.tmp/lib" "$prefix.tmp/include/curl"
cp "$work/build/lib/.libs/libcurl.a" "$prefix.tmp/lib/"
cp "$src"/include/curl/*.h "$prefix.tmp/include/curl/"
grep -E '^ *(Protocols|Features|SSL|zlib|resolver|ca cert|ca fallback|Built-in manual)' "$work/configure.log" >"$prefix.tmp/features.txt" || true
rm -rf "$prefix"
mv "$prefix.tmp" "$prefix"
# Builds of other versions or recipes for this architecture are not used any more.
for old in "$cache"/curl-*-"$arch"-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "build-curl: $(tr -s ' ' <"$prefix/features.txt" | tr '\n' ';')" >&2
echo "$prefix"
