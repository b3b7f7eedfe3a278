#!/bin/sh
# Runs a command on a copy of the game's content whose kit settings name another store platform,
# so a run on this desktop build takes that platform's branches (the tracking prompt on Apple).
#   on-platform.sh PLATFORM CONTENT COPY_DIR COMMAND ARGS...
# COMMAND is given the copy by its own arguments (--content COPY_DIR, or a script's CONTENT).
set -eu
platform=$1 content=$2 copy=$3
shift 3
settings="$copy/resources/QuillonGames/Tessel/TSLSettings.json"
rm -rf "$copy"
mkdir -p "$(dirname "$copy")"
cp -R "$content" "$copy"
sed -i "s/^\(  \"Platform\": \)\"[A-Za-z]*\"/\1\"$platform\"/" "$settings"
if ! grep -q "^  \"Platform\": \"$platform\"" "$settings"; then
    echo "on-platform.sh: could not set the platform in $settings" >&2
    exit 1
fi
exec "$@"
