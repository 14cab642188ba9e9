#!/usr/bin/env bash
# Builds ﾎﾟﾙｶﾐﾝ (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target porukamin porukamin_sound porukamin_sound_sdl_module
exec build/release/bin/porukamin
