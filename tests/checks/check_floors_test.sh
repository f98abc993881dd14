#!/usr/bin/env bash
# The include-floors check itself: each case builds a tiny src tree in a
# temporary folder and runs the check on it. A tree whose includes all run
# down passes silently; an include that runs up fails the check, which names
# the file, the line and the header.
# Usage: check_floors_test.sh CHECK_FLOORS_SH [floors|pdf_folders]
#   floors     the floors of src/ (base up to app), Qt in core files
#   pdf_folders  the order of the folders inside src/pdf; skipped (77) while
#              the check knows no such folders
set -u
check=$(realpath "$1") || exit 2
group=${2:-floors}
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
failed=0

# tree_case NAME EXPECTED FILE[<INCLUDE]...
# Makes a tree of the files (each INCLUDE written on the file's first line,
# as "path" or <Qt>, and made as an empty file too), runs the check and
# compares: EXPECTED is "pass", or a text the check prints for the case's
# wrong include.
tree_case() {
    local name=$1 expected=$2
    shift 2
    local tree="$tmp/$name"
    mkdir -p "$tree"
    local entry file include
    for entry in "$@"; do
        file=${entry%%<*}
        include=""
        [[ $entry == *"<"* ]] && include=${entry#*<}
        mkdir -p "$tree/$(dirname "$file")"
        touch "$tree/$file"
        [ -n "$include" ] || continue
        if [[ $include == Q* ]]; then
            echo "#include <$include>" >> "$tree/$file"
        else
            echo "#include \"$include\"" >> "$tree/$file"
            mkdir -p "$tree/$(dirname "$include")"
            touch "$tree/$include"
        fi
    done
    local out status
    out=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [ "$expected" = pass ]; then
        if [ "$status" != 0 ] || [ -n "$out" ]; then
            echo "FAIL $name: a clean tree was refused (status $status): $out"
            failed=1
        fi
    elif [ "$status" != 1 ] || ! grep -qF -- "$expected" <<< "$out"; then
        echo "FAIL $name: expected status 1 and \"$expected\"; got status $status: $out"
        failed=1
    fi
}

case "$group" in
    floors)
        tree_case clean pass \
            'base/ports.h' \
            'geometry/units.cpp<base/ports.h' \
            'pdf/object.cpp<geometry/units.h' \
            'state/app_state.h<base/ports.h' \
            'frame/tool_run.cpp<pdf/object.h' \
            'frame/tool_side.cpp<state/app_state.h' \
            'ui/tool_window.cpp<frame/tool_run.h' \
            'ui/tool_window.h<QWidget' \
            'scripts/replay.cpp<frame/tool_side.h' \
            'scripts/scripts_window.cpp<ui/tool_window.h' \
            'defaults/defaults_window.cpp<ui/tool_window.h' \
            'tools/pages/rotate/rotate_engine.cpp<scripts/replay.h' \
            'tools/pages/rotate/rotate_window.cpp<QWidget' \
            'app/main.cpp<tools/pages/rotate/rotate_engine.h'
        tree_case frame_includes_ui 'frame/tool_run.cpp:1: ui/tool_window.h (floor 3 includes floor 4)' \
            'frame/tool_run.cpp<ui/tool_window.h'
        tree_case frame_includes_scripts 'frame/tool_run.cpp:1: scripts/recorder.h (floor 3 includes floor 5)' \
            'frame/tool_run.cpp<scripts/recorder.h'
        tree_case ui_includes_scripts 'ui/tool_window.cpp:1: scripts/tool_side.h (floor 4 includes floor 5)' \
            'ui/tool_window.cpp<scripts/tool_side.h'
        tree_case frame_includes_a_tool 'frame/reader_engine.h:1: tools/pages/page_fill.h (floor 3 includes floor 6)' \
            'frame/reader_engine.h<tools/pages/page_fill.h'
        tree_case base_includes_pdf 'base/file_io.cpp:1: pdf/object.h (floor 1 includes floor 2)' \
            'base/file_io.cpp<pdf/object.h'
        tree_case geometry_includes_pdf 'geometry/marks.cpp:1: pdf/object.h (geometry includes pdf)' \
            'geometry/marks.cpp<pdf/object.h'
        tree_case tool_includes_app 'tools/pages/rotate/rotate_engine.cpp:1: app/menu.h (floor 6 includes floor 7)' \
            'tools/pages/rotate/rotate_engine.cpp<app/menu.h'
        tree_case core_includes_qt 'pdf/object.cpp:1: QString (core file includes Qt)' \
            'pdf/object.cpp<QString'
        # Only the wrong include is named, after the right ones of the same file.
        tree_case second_line_named 'scripts/replay.cpp:2: app/menu.h (floor 5 includes floor 7)' \
            'scripts/replay.cpp<frame/tool_side.h' 'scripts/replay.cpp<app/menu.h'
        ;;
    pdf_folders)
        grep -q 'pdf/reader/' "$check" || {
            echo "the check knows no folders inside src/pdf yet"
            exit 77
        }
        tree_case clean pass \
            'pdf/object.h' \
            'pdf/reader/lexer.cpp<pdf/object.h' \
            'pdf/page/page_view.cpp<pdf/reader/lexer.h' \
            'pdf/fields/field_view.cpp<pdf/page/page_view.h' \
            'pdf/writer/copy_writer.cpp<pdf/fields/field_view.h' \
            'pdf/carry/copy_carry.cpp<pdf/writer/copy_writer.h' \
            'pdf/library/document.cpp<pdf/carry/copy_carry.h'
        tree_case reader_includes_writer 'pdf/reader/x.cpp:1: pdf/writer/y.h (' \
            'pdf/reader/x.cpp<pdf/writer/y.h'
        tree_case reader_includes_carry 'pdf/reader/x.cpp:1: pdf/carry/z.h (' \
            'pdf/reader/x.cpp<pdf/carry/z.h'
        tree_case writer_includes_carry 'pdf/writer/y.cpp:1: pdf/carry/z.h (' \
            'pdf/writer/y.cpp<pdf/carry/z.h'
        tree_case top_includes_reader 'pdf/object.cpp:1: pdf/reader/lexer.h (' \
            'pdf/object.cpp<pdf/reader/lexer.h'
        ;;
    *)
        echo "unknown group $group"
        exit 2
        ;;
esac
exit $failed
