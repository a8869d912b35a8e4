#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are
# missing. Sourced by run-tests and run-demo.
vx_need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root, or: sudo apt-get install ${missing[*]})" >&2
    return 1
  fi
  echo "Installing ${missing[*]} ..."
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
}

# The fonts are for the font-dialog tests: URW's families come from two foundries, which Qt's font chooser lists
# as "Nimbus Roman [urw]"; DejaVu is named so that apt does not take URW's fonts for the system's own.
VX_BUILD_PACKAGES=(cmake g++ make libgtest-dev qt6-base-dev libgl-dev libxml2-utils fonts-dejavu-core fonts-urw-base35)
