# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./check, ./run and ./bench: installs the Debian packages the project needs.

KALVIMBRA_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-image-formats-plugins libgl-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev dosfstools
    fonts-liberation libqt6svg6
    xvfb xauth
    appstream desktop-file-utils
    dpkg-dev file lintian
    shellcheck
    busybox mksh zsh ksh93u+m posh yash
    bash zsh fish
    tzdata
)

kalvimbra_install_packages() {
    local missing=() package
    for package in "${KALVIMBRA_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Paquets manquants. Installez-les avec :" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installation de : ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
}
