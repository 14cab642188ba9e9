#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need,
# if any is missing. Uses sudo when not run as root.
#
# tools/install-deps.sh             the Linux program
# tools/install-deps.sh --release   and every package of a release (tools/release.sh)
# tools/install-deps.sh --test      and every test and benchmark
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libsdl2-dev libasound2-dev libxcb1-dev
  libpulse-dev libsndfile1-dev
  libgtest-dev
  librsvg2-bin dpkg-dev gettext
  fonts-ipafont-gothic
)
# The Windows program and its installer, the web page, the release's checks.
release_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils nsis libstb-dev
                  emscripten nodejs python3 python3-pefile lintian)
if [[ "${1:-}" == "--release" ]]; then
  packages+=("${release_packages[@]}")
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=("${release_packages[@]}"
             diffoscope  # tests/release/test_reproducible.py
             locales xvfb xauth xdotool x11-utils imagemagick sox pulseaudio pulseaudio-utils
             libx11-dev procps python3 strace openbox icewm weston qt6-wayland wmctrl
             clang-format clang-tidy
             clang libclang-rt-14-dev  # the fuzz preset: clang's libFuzzer and sanitizers
             desktop-file-utils appstream lintian
             fonts-noto-cjk fonts-umeplus-cl
             g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine python3-pefile
             googletest icoutils nsis libstb-dev
             emscripten nodejs
             chromium
             pipewire pipewire-pulse wireplumber dbus  # bench/pipewire_rest.sh
             dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libglib2.0-bin orca  # tests/e2e/test_announcements.py
             libsdl2-mixer-dev)  # bench/run.sh --against a commit from before the sound was on SDL2 alone
fi

# The languages the tests play in: English and Japanese locales, generated
# where the machine has only C and C.UTF-8.
ensure_locales() {
  local wanted=(en_US.UTF-8 ja_JP.UTF-8) absent=()
  for l in "${wanted[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || absent+=("$l")
  done
  [[ ${#absent[@]} -eq 0 ]] && return 0
  for l in "${absent[@]}"; do
    "${sudo[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -qx "${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" locale-gen >/dev/null
}

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  [[ "${1:-}" == "--test" ]] && ensure_locales
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
[[ "${1:-}" == "--test" ]] && ensure_locales
exit 0
