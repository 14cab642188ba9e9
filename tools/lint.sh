#!/usr/bin/env bash
# Checks the C++ sources against the repository's .clang-format and
# .clang-tidy; any finding fails.
#   tools/lint.sh format          every tracked .cpp and .h, in check mode
#   tools/lint.sh tidy [BUILD]    the sources of src/, with the compile
#                                 commands of BUILD (build/release), which
#                                 must have been built (moc's output is read)
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  format)
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    ;;
  tidy)
    build=${2:-build/release}
    [[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json" >&2; exit 2; }
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    # clang-tidy counts the warnings it hid in system headers on stderr:
    # only its findings are of interest.
    # Only the sources this build compiles: the web front end, for one, is
    # built by Emscripten alone.
    compiled=$(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//')
    # An Emscripten build's commands name em++, whose target and system
    # headers clang-tidy must be told.
    extra=()
    if grep -q '/em++ ' "$build/compile_commands.json"; then
      for arg in --target=wasm32-unknown-emscripten --sysroot=/usr/share/emscripten/cache/sysroot \
                 -D__EMSCRIPTEN__ -Xclang -iwithsysroot/include/compat; do
        extra+=("--extra-arg=$arg")
      done
    fi
    if ! git ls-files 'src/*.cpp' | while read -r f; do
           if grep -qxF "$PWD/$f" <<<"$compiled"; then printf '%s\0' "$f"; fi
         done |
         xargs -0 -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet --warnings-as-errors='*' "${extra[@]}" \
           >"$report" 2>/dev/null; then
      cat "$report"
      echo "clang-tidy: findings above" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 format | tidy [BUILD]" >&2
    exit 2
    ;;
esac
