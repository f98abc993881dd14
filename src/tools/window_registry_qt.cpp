/*
 * Fills two tables with factories: one for the tool windows by key, one for the smaller dialogs by
 * name. A factory takes the parent widget and the shared state and returns the window as a
 * unique_ptr to QDialog. Tools with a make function are entered directly; a class whose
 * constructor wants other arguments is wrapped in a lambda that supplies them. The windows
 * themselves are built in the factories, not while the tables are filled.
 */
#include "base/file_io.h"
#include "defaults/defaults_window.h"
#include "scripts/scripts_window.h"
#include "tools/album/album_defaults_window.h"
#include "tools/album/album_desc_dialog.h"
#include "tools/album/album_name_dialog.h"
#include "tools/album/album_window.h"
#include "tools/data/data_generator/data_generator_window.h"
#include "tools/document/bookmarks/bookmarks_window.h"
#include "tools/document/page_labels/page_labels_window.h"
#include "tools/imposition/centre_pin/centre_pin_window.h"
#include "tools/imposition/gang/gang_window.h"
#include "tools/imposition/manual/manual_window.h"
#include "tools/imposition/signatures/signature_window.h"
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/imposition/ss_perfect/ss_perfect_window.h"
#include "tools/imposition/tile/tile_window.h"
#include "tools/imposition/ups/ups_window.h"
#include "tools/inspect/pdf_analysis/pdf_analysis_window.h"
#include "tools/inspect/pdf_info/pdf_info_window.h"
#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"
#include "tools/inspect/stream_test_window.h"
#include "tools/marks/color_strip/color_strip_window.h"
#include "tools/marks/opa_marks/opa_marks_window.h"
#include "tools/pages/add_text/add_text_window.h"
#include "tools/pages/blank_pages/blank_pages_window.h"
#include "tools/pages/blank_pdf/blank_pdf_window.h"
#include "tools/pages/combine/combine_window.h"
#include "tools/pages/document_pages/document_pages_window.h"
#include "tools/pages/duplicate/duplicate_window.h"
#include "tools/pages/join/join_window.h"
#include "tools/pages/opacity/opacity_window.h"
#include "tools/pages/pagebox/pagebox_window.h"
#include "tools/pages/resize/resize_window.h"
#include "tools/pages/rotate/rotate_window.h"
#include "tools/pages/scale/scale_window.h"
#include "tools/pages/shapes/shapes_window.h"
#include "tools/pages/split/split_window.h"
#include "tools/pages/variable_data/variable_data_window.h"
#include "tools/window_registry.h"
#include "ui/cmyk_values_dialog.h"
#include "ui/help_window.h"
#include "ui/text_input_dialog.h"
#include "ui/tool_windows.h"
#include "ui/user_message_dialog.h"
#include "ui/variable_input_dialog.h"

namespace orvane::tools {

// Whoever calls a factory owns the window through the unique_ptr, while Qt's parent would also
// delete it as a child. The pointer therefore has to be released or destroyed before the parent
// goes; a child deleted first takes itself off its parent's list, so that order causes no second
// delete.
void register_windows() {
    // One line per built tool window. A key without a line opens an empty
    // window under the tool's title.
    ui::register_tool_window("add_text", ui::make_add_text_window);
    // The keys are kept in alphabetical order, which makes a key entered twice easy to spot. Some
    // differ from the names of their factories, so search by key: "blank_page" opens what
    // make_blank_pages_window builds.
    ui::register_tool_window("blank_page", ui::make_blank_pages_window);
    ui::register_tool_window("blank_pdf", ui::make_blank_pdf_window);
    ui::register_tool_window("bookmarks", ui::make_bookmarks_window);
    ui::register_tool_window("centre_pin", ui::make_centre_pin_window);
    ui::register_tool_window("color_strip", ui::make_color_strip_window);
    ui::register_tool_window("combine", ui::make_combine_window);
    ui::register_tool_window("data_generator", ui::make_data_generator_window);
    ui::register_tool_window("defaults", ui::make_defaults_window);
    ui::register_tool_window("duplicate", ui::make_duplicate_window);
    ui::register_tool_window("gang", ui::make_gang_window);
    ui::register_tool_window("join", ui::make_join_window);
    // The album window goes by "jpeg_pdf", the same word as its step in the headless table.
    ui::register_tool_window("jpeg_pdf", ui::make_album_window);
    ui::register_tool_window("manual", ui::make_manual_window);
    ui::register_tool_window("opa_marks", ui::make_opa_marks_window);
    ui::register_tool_window("opacity", ui::make_opacity_window);
    // "page" is the document pages window; "page_labels" and "pagebox" are separate tools.
    ui::register_tool_window("page", ui::make_document_pages_window);
    ui::register_tool_window("page_labels", ui::make_page_labels_window);
    ui::register_tool_window("pagebox", ui::make_pagebox_window);
    ui::register_tool_window("pdf_analyzer", ui::make_pdf_analysis_window);
    ui::register_tool_window("pdf_info", ui::make_pdf_info_window);
    ui::register_tool_window("pdf_view", ui::make_pdf_viewer_window);
    ui::register_tool_window("resize", ui::make_resize_window);
    ui::register_tool_window("rotate", ui::make_rotate_window);
    ui::register_tool_window("scale", ui::make_scale_window);
    ui::register_tool_window("script", ui::make_scripts_window);
    ui::register_tool_window("shapes", ui::make_shapes_window);
    ui::register_tool_window("signature", ui::make_signature_window);
    ui::register_tool_window("single_copy", ui::make_single_copy_window);
    ui::register_tool_window("split", ui::make_split_window);
    ui::register_tool_window("ss_perfect", ui::make_ss_perfect_window);
    ui::register_tool_window("tile", ui::make_tile_window);
    ui::register_tool_window("ups", ui::make_ups_window);
    ui::register_tool_window("variable_data", ui::make_variable_data_window);
    // FLATE TEST on the main menu shows this one without listing it.
    ui::register_tool_window(
        ui::stream_test_window_key, [](QWidget* parent, app_state&) -> std::unique_ptr<QDialog> {
            // The desktop folder is looked up each time the window is opened, not once at
            // registration. The lambda drops the state, which this constructor does not take, and
            // its stated return type turns the pointer into one to QDialog.
            return std::make_unique<ui::stream_test_window>(base::user_desktop_folder(), parent);
        });

    // The dialogs those windows open, each in its opening state.
    using ui::register_dialog;
    // The names from here on belong to register_dialog. Each lambda fills in fixed opening
    // arguments, so a dialog can be shown without the window that normally leads to it.
    register_dialog("album_defaults", [](QWidget* parent, app_state& state) -> std::unique_ptr<QDialog> {
        // The middle argument is null because no further object is at hand here; the parent comes
        // last.
        return std::make_unique<ui::album_defaults_window>(state, nullptr, parent);
    });
    register_dialog("album_desc", [](QWidget* parent, app_state& state) -> std::unique_ptr<QDialog> {
        return std::make_unique<ui::album_desc_dialog>(state, parent);
    });
    register_dialog("album_name", [](QWidget* parent, app_state& state) -> std::unique_ptr<QDialog> {
        return std::make_unique<ui::album_name_dialog>(state, "Album Name", parent);
    });
    register_dialog("cmyk_values", [](QWidget* parent, app_state&) -> std::unique_ptr<QDialog> {
        // Built directly and not through cmyk_values::run, which would block until the dialog
        // closes and return text instead of a dialog. The four figures are cyan, magenta, yellow
        // and black, so it opens on full black.
        return std::make_unique<ui::cmyk_values>("0,0,0,100", parent);
    });
    register_dialog("help", [](QWidget* parent, app_state& state) -> std::unique_ptr<QDialog> {
        // This constructor takes the parent first, unlike the other dialogs with several
        // arguments, and needs a topic; the page box help serves as the example.
        return std::make_unique<ui::help_window>(parent, state, "help_pagebox");
    });
    register_dialog("input", [](QWidget* parent, app_state&) -> std::unique_ptr<QDialog> {
        return std::make_unique<ui::get_input>(QStringLiteral("Name"), parent);
    });
    register_dialog("user_message", [](QWidget* parent, app_state&) -> std::unique_ptr<QDialog> {
        return std::make_unique<ui::user_message_dialog>(parent);
    });
    register_dialog("variables", [](QWidget* parent, app_state&) -> std::unique_ptr<QDialog> {
        // Sample text with two names in braces, so the dialog has something to open on.
        return std::make_unique<ui::get_variables>(QStringLiteral("Variables"),
                                                   QStringLiteral("{name} {date}"), parent);
    });
}

}  // namespace orvane::tools
