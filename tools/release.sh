#!/usr/bin/env bash
# Makes a release of ﾎﾟﾙｶﾐﾝ into dist/: the .deb, the Windows .zip and
# installer, the site's archive, the source archive and SHA256SUMS over them.
# Every file is the same bytes whoever makes it, wherever and whenever, from
# the same commit: from a git checkout (its tree must be clean) or from the
# source archive unpacked, which needs no .git and no network but Debian's
# packages. The version is the one of src/game/version_record.json; the
# changelog must have an entry for it.
#
# tools/release.sh [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
if [[ ${1:-} == --jobs ]]; then jobs=$2; fi
fail() { echo "release: $*" >&2; exit 1; }

version=$(python3 -c 'import json; r = json.load(open("src/game/version_record.json"))
print(r["Major"], r["Minor"], r["Revision"], sep=".")')

if [[ -e .git ]]; then
  [[ -z $(git status --porcelain --untracked-files=normal) ]] ||
    fail "the tree has changes that are not committed (git status): a release is made of a commit"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
else
  SOURCE_DATE_EPOCH=$(head -n 1 packaging/source_date_epoch)
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
    fail "packaging/source_date_epoch holds no time: unpack a source archive made by this script"
fi
export SOURCE_DATE_EPOCH

tools/install-deps.sh --release
entry=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[[ $entry == "$version" ]] ||
  fail "the version record says $version, the changelog's last entry $entry: write its entry first"

started=$SECONDS
builds=build/dist
rm -rf "$builds" dist
echo "=== building $version (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) in $builds"
tools/release/packages.py build . "$builds" --jobs "$jobs"
echo "=== packaging into dist/"
tools/release/packages.py make --release "$builds/release" --mingw "$builds/mingw" \
  --wasm "$builds/wasm" dist
tools/release/packages.py source . dist
tools/release/packages.py sums dist

echo "=== checking dist/"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/release/one_version.py --source . --dist dist
lintian --fail-on error,warning dist/*.deb
echo "=== dist/ ($(( SECONDS - started )) s)"
cat dist/SHA256SUMS
