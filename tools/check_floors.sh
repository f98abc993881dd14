#!/usr/bin/env bash
# Checks that every #include in src/ points down the house, never up:
#   1 base          plain helpers; includes only itself
#   2 geometry, pdf and the shared modules beside them (any other folder);
#                   inside pdf, lowest first: pdf, pdf/reader, pdf/page,
#                   pdf/fields, pdf/writer, pdf/carry, pdf/library;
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
# pdf floors begin
# Inside floor 2, src/pdf is a house of its own, lowest first:
#   pdf (the files at its top), pdf/reader, pdf/page, pdf/fields,
#   pdf/writer, pdf/carry, pdf/library
# so the reader never includes the page a tool makes, the fields, the
# writer or the carry, and the writer never the carry.
pdf_floor_of() {
    case "$1" in
        pdf/reader/*) pdf_floor=1 ;;
        pdf/page/*) pdf_floor=2 ;;
        pdf/fields/*) pdf_floor=3 ;;
        pdf/writer/*) pdf_floor=4 ;;
        pdf/carry/*) pdf_floor=5 ;;
        pdf/library/*) pdf_floor=6 ;;
        pdf/*) pdf_floor=0 ;;
        *) pdf_floor=-1 ;;
    esac
}
pdf_floor_name() {
    case "$1" in
        0) pdf_floor_label=pdf ;;
        1) pdf_floor_label=pdf/reader ;;
        2) pdf_floor_label=pdf/page ;;
        3) pdf_floor_label=pdf/fields ;;
        4) pdf_floor_label=pdf/writer ;;
        5) pdf_floor_label=pdf/carry ;;
        6) pdf_floor_label=pdf/library ;;
    esac
}
# pdf floors end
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
                elif [[ "$file" == pdf/* && "$target" == pdf/* ]] && {
                    pdf_floor_of "$file"
                    pdf_from=$pdf_floor
                    pdf_floor_of "$target"
                    [ "$pdf_floor" -gt "$pdf_from" ]
                }; then
                    pdf_floor_name "$pdf_from"
                    from_label=$pdf_floor_label
                    pdf_floor_name "$pdf_floor"
                    why="$from_label includes $pdf_floor_label"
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
