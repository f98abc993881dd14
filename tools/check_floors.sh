#!/usr/bin/env bash
# Checks that every #include in src/ points down the house, never up:
#   1 base          plain helpers; includes only itself
#   2 geometry, pdf and the shared modules beside them (any other folder);
#                   geometry never includes pdf
#   3 state, frame  the shared run state; the tool frame (per-file run,
#                   output naming, summaries, help texts, the settings
#                   tables, a tool's side of a script and the host port)
#   4 ui            shared controls, dialogs and the tool-window base
#   5 scripts, defaults  the script engine and the presets (their windows
#                   sit on ui)
#   6 tools/<group>/<tool> and the tool tables
#   7 app           on top; nothing below includes it
# A window file (under ui/, or named *_window.cpp, *_dialog.cpp, *_qt.cpp and
# their headers) may also include Qt; no other file does.
# Usage: tools/check_floors.sh [SRC_DIR]; prints each wrong include, exits 1
# when there is one.
set -u
src=${1:-"$(dirname "$0")/../src"}
cd "$src" || exit 2

# Sets `floor` to the floor of a path; no subshell, since it runs for every
# include of every file.
floor_of() {
    case "$1" in
        base/*) floor=1 ;;
        state/* | frame/*) floor=3 ;;
        ui/*) floor=4 ;;
        scripts/* | defaults/*) floor=5 ;;
        tools/*) floor=6 ;;
        app/*) floor=7 ;;
        *) floor=2 ;;
    esac
}
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">]'


is_window_file() {
    case "$1" in
        ui/* | app/main.cpp) return 0 ;;
    esac
    case "${1##*/}" in
        *_window.cpp | *_window.h | *_dialog.cpp | *_dialog.h | *_qt.cpp | *_qt.h) return 0 ;;
    esac
    return 1
}

status=0
while IFS= read -r file; do
    floor_of "$file"
    from=$floor
    window=0
    is_window_file "$file" && window=1
    while IFS=: read -r line text; do
        if [[ $text =~ $include_pattern ]]; then target=${BASH_REMATCH[1]}; else target=$text; fi
        why=""
        case "$target" in
            Q*)
                [ "$window" = 1 ] || why="core file includes Qt" ;;
            */*)
                [ -e "$target" ] || continue
                floor_of "$target"
                to=$floor
                if [ "$to" -gt "$from" ]; then
                    why="floor $from includes floor $to"
                elif [[ "$file" == geometry/* && "$target" == pdf/* ]]; then
                    why="geometry includes pdf"
                fi
                ;;
        esac
        if [ -n "$why" ]; then
            echo "$file:$line: $target ($why)"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)
exit $status
