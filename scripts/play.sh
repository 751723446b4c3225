#!/usr/bin/env bash
# Opens the game window with a room service on this machine for the online room, unless one is
# already serving here (a second service cannot take the port and leaves at once).
set -uo pipefail
build="${1:?usage: play.sh BUILD_DIR [game options]}"
shift
data="${XDG_DATA_HOME:-$HOME/.local/share}/purrloft"
mkdir -p "$data"
"$build/app/roomd/purrloft-roomd" --quiet --users "$data/roomd-users.txt" &
roomd=$!
trap 'kill "$roomd" 2>/dev/null; wait "$roomd" 2>/dev/null' EXIT
"$build/app/purrloft/purrloft" "$@"
