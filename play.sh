#!/usr/bin/env bash
# Installs what is missing, builds if needed, and starts one player with the
# options given (see ./build/player --help).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/scripts/setup.sh" "$root/build" >/dev/null
exec "$root/build/player" "$@"
