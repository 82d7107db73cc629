#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Orvella need.
# Safe to run repeatedly: packages already present are skipped, and nothing is
# fetched when everything is installed.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkgconf
  # libraries
  qt6-base-dev qt6-qpa-plugins libturbojpeg0-dev libjpeg62-turbo-dev
  # HEIC and AVIF (libheif, which brings its HEVC and AV1 codecs), PNG
  # (libspng, and libdeflate for whole images), colour profiles (Little
  # CMS), Qt's TIFF reader, libtiff itself (CMYK TIFFs through their
  # profile, its messages quietened), giflib (GIF row by row) and libwebp
  # (its container too)
  libheif-dev libspng-dev libdeflate-dev liblcms2-dev zlib1g-dev qt6-image-formats-plugins
  libtiff-dev libgif-dev libwebp-dev
  # tests, benchmarks and the format check
  libgtest-dev googletest libbenchmark-dev clang-format
  # a predictable interface font and icon theme for headless runs
  fonts-dejavu-core adwaita-icon-theme
  # the installed-layout test validates the desktop entry and AppStream file
  desktop-file-utils appstream
  # the printing test turns its PDF into a picture
  poppler-utils
)
if [ "${ORVELLA_SETUP_EXTRAS:-}" != "" ]; then
  # Optional tools for looking at the program: a virtual display, screenshots, a browser.
  # shellcheck disable=SC2206
  packages+=(${ORVELLA_SETUP_EXTRAS})
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "These Debian packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -o DPkg::Lock::Timeout=300
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
