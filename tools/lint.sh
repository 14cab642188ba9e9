#!/usr/bin/env bash
# Checks the C++ sources against the repository's .clang-format and
# .clang-tidy; any finding fails.
#   tools/lint.sh format          every tracked .cpp and .h, in check mode
#   tools/lint.sh tidy [BUILD]    the sources of src/, with the compile
#                                 commands of BUILD (build/release), which
#                                 must have been built (moc's output is read);
#                                 with build/mingw, those of src/windows/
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
    # The Windows program has commands only in a MinGW build (the mingw
    # preset), where clang reads the sources as MinGW's GCC does: for its
    # target, with its C++ library. Every other build has the rest of src/.
    sources=('src/*.cpp' ':(exclude)src/windows/*')
    extra=()
    if grep -q 'w64-mingw32' "$build/compile_commands.json"; then
      sources=('src/windows/*.cpp')
      gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
      extra=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++
             "--extra-arg=-isystem$gcc/include/c++"
             "--extra-arg=-isystem$gcc/include/c++/x86_64-w64-mingw32"
             "--extra-arg=-isystem$gcc/include/c++/backward")
    fi
    # clang-tidy counts the warnings it hid in system headers on stderr:
    # only its findings are of interest.
    if ! git ls-files -z "${sources[@]}" |
         xargs -0 -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
           "${extra[@]}" >"$report" 2>/dev/null; then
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
