#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages kalvimbra-cli and kalvimbra, built twice from the same commit in Release
# with Debian's hardening flags (in build-package and build-package-again), compared byte for
# byte, left here as <package>_<version>-1_<arch>.deb, then checked by lintian.
# Run by "./run package", which has installed what it needs. KALVIMBRA_MAINTAINER (a name and an
# e-mail address) fills the packages' maintainer; KALVIMBRA_HOME_PAGE and KALVIMBRA_SCREENSHOT
# the addresses of the AppStream metadata.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every date in the packages is the last commit's, so that two builds give the same bytes.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
settings=(-DCMAKE_INSTALL_PREFIX=/usr)
for setting in KALVIMBRA_MAINTAINER KALVIMBRA_HOME_PAGE KALVIMBRA_SCREENSHOT; do
    [ -n "${!setting:-}" ] && settings+=("-D$setting=${!setting}")
done

# The settings are those of this run, not of an earlier one kept in the cache; the build folder's
# path is left out of the debugging information, whose hash names the programs (their build ID).
build_packages() {
    local folder=$1
    rm -f "$folder/CMakeCache.txt"
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVIMBRA_TESTS=OFF \
        "${settings[@]}" \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) \
-ffile-prefix-map=$PWD/$folder=build" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
    cmake --build "$folder" -j "${KALVIMBRA_JOBS:-$(nproc)}" >/dev/null
    rm -f "$folder"/*.deb
    (cd "$folder" && cpack -G DEB >/dev/null)
}

# The second build starts from nothing, in another folder.
rm -rf build-package-again
build_packages build-package
build_packages build-package-again
for package in build-package/*.deb; do
    if ! cmp "$package" "build-package-again/${package##*/}"; then
        echo "Les deux constructions de ${package##*/} diffèrent : le paquet n'est pas reproductible." >&2
        exit 1
    fi
done
echo "Deux constructions, mêmes octets : $(cd build-package && sha256sum ./*.deb | tr '\n' ' ')"
rm -rf build-package-again

rm -f kalvimbra_*.deb kalvimbra-cli_*.deb
cp build-package/*.deb .
ls kalvimbra-cli_*.deb kalvimbra_*.deb
# Errors and warnings fail the script; the first upload's changelog closes no bug report.
lintian --pedantic -I -E --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
    kalvimbra-cli_*.deb kalvimbra_*.deb
if dpkg-deb -f kalvimbra-cli_*.deb Maintainer | grep -q '\.invalid>'; then
    echo "Le responsable des paquets reste à renseigner : KALVIMBRA_MAINTAINER='Nom <adresse>' ./run package" >&2
fi
