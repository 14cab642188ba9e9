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
    # The Windows program is built by MinGW's GCC alone (warnings are errors
    # there too): the release build has no commands for it.
    if ! git ls-files -z 'src/*.cpp' ':(exclude)src/windows/*' |
         xargs -0 -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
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
