#!/usr/bin/env bash
# The sizes of the Windows packages: the portable .zip (goal: under 2 MiB)
# and the installer, made by cpack from the mingw build into a folder of
# their own, with what the .zip holds unpacked.
#
#   bench/windows/package_size.sh [--no-build] [BUILD_DIR]   (build/mingw)
#
# Prints figures only; it fails only when it cannot make the packages.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=yes
if [[ "${1:-}" == "--no-build" ]]; then
  build=no
  shift
fi
dir=${1:-build/mingw}
if [[ $build == yes ]]; then
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j4 >/dev/null
fi
out=$dir/bench-packages
rm -rf "$out"
cpack --config "$dir/CPackConfig.cmake" -B "$out" >/dev/null

python3 - "$out" "$dir/bin/porukamin.exe" <<'PY'
import glob, os, sys, zipfile

out, program = sys.argv[1], sys.argv[2]
goal = 2 * 1024 * 1024
(zip_path,) = glob.glob(os.path.join(out, "*.zip"))
(installer,) = glob.glob(os.path.join(out, "*.exe"))
with zipfile.ZipFile(zip_path) as archive:
    unpacked = sum(member.file_size for member in archive.infolist())


def row(name, size, note=""):
    print(f"{name:<18} {size:>10} bytes {size / 2**20:7.2f} MiB{note}")


zip_size = os.path.getsize(zip_path)
print(f"Windows packages ({os.path.basename(zip_path)[:-4]})")
row(".zip", zip_size, f"   {zip_size / goal:.2f} of the goal (2 MiB): "
    + ("met" if zip_size < goal else "NOT met"))
row(".zip unpacked", unpacked)
row("installer (.exe)", os.path.getsize(installer))
row("porukamin.exe", os.path.getsize(program))
PY
