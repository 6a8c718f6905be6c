#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Usage: scripts/deps.sh [extra packages...]
set -euo pipefail

# python3-meshio and assimp-utils (other programs' readers of the VTK, Tecplot and OFF files the
# writers write) and poppler-utils, ghostscript and libxml2-utils (readers of the exported
# pictures) are test tools only.
PACKAGES=(g++ make cmake qtbase5-dev libqt5opengl5-dev qttools5-dev-tools qttools5-dev fonts-liberation
          qttranslations5-l10n libgl2ps-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth
          python3-meshio assimp-utils
          poppler-utils ghostscript libxml2-utils
          "$@")

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo -E); fi

# Another apt or dpkg may hold the lock (unattended upgrades on a fresh machine): wait for it.
wait_for_lock() {
    for _ in $(seq 1 360); do
        if ! fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >/dev/null 2>&1; then
            return 0
        fi
        sleep 5
    done
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_for_lock
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=1800 update -qq
wait_for_lock
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "${missing[@]}"
