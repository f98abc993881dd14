/*
 * Walks the tools' settings tables and gathers their length, number and page-list fields into maps
 * keyed by step word, and also lists numbers that nothing declares. each_table hands every table
 * to a generic callback, since the tables need not share a type, and the small templates at the
 * top pick the rows wanted. Settings that have no table go through each_window_type instead, where
 * census_of makes a default object and compares the numbers found inside it with those its
 * declaration names. Everything is computed afresh on each call and no state is kept between
 * calls.
 */
#include "tools/length_fields.h"

#include <algorithm>

#include "defaults/defaults_editor.h"
#include "defaults/sheet_presets.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_settings.h"
#include "tools/data/data_generator/data_generator_settings.h"
#include "tools/document/bookmarks/bookmarks_grid.h"
#include "tools/document/page_labels/page_labels_settings.h"
#include "tools/imposition/centre_pin/centre_pin_form.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/manual/manual_layout.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/single_copy/single_copy_form.h"
#include "tools/imposition/ss_perfect/ss_perfect_settings.h"
#include "tools/imposition/tile/tile_settings.h"
#include "tools/imposition/ups/ups_form.h"
#include "tools/marks/color_strip/color_strip_settings.h"
#include "tools/marks/opa_marks/opa_marks_settings.h"
#include "tools/pages/add_text/add_text_form.h"
#include "tools/pages/blank_pages/blank_pages_settings.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/combine/combine_settings.h"
#include "tools/pages/document_pages/document_pages_settings.h"
#include "tools/pages/duplicate/duplicate_settings.h"
#include "tools/pages/join/join_settings.h"
#include "tools/pages/opacity/opacity_settings.h"
#include "tools/pages/pagebox/pagebox_settings.h"
#include "tools/pages/resize/resize_settings.h"
#include "tools/pages/rotate/rotate_settings.h"
#include "tools/pages/scale/scale_settings.h"
#include "tools/pages/shapes/shapes_form.h"
#include "tools/pages/split/split_settings.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane::tools {

namespace {

// The key and caption are stored as views, not copies, so the text behind them must outlive the
// returned list.
template <typename Table>
std::vector<length_field> lengths_of(const Table& table) {
    std::vector<length_field> out;
    for (const auto& r : table.rows()) {
        if (r.kind != scripts::setting_kind::length || r.repeat || r.place == scripts::step_place::kept_out)
            continue;
        // The braces fill length_field by position, so their order must follow its members.
        // number_field has a different order: what the row reads as comes before what it allows.
        out.push_back({r.key, r.caption, r.allows, r.decimals});
    }
    return out;
}

template <typename Table>
std::vector<number_field> numbers_of(const Table& table) {
    std::vector<number_field> out;
    for (const auto& r : table.rows()) {
        // Selects by what the row reads as, not by its kind, so a row of another kind that
        // declares a number reading is listed too.
        if (r.reads == geometry::number_kind::none || r.repeat || r.place == scripts::step_place::kept_out)
            continue;
        out.push_back({r.key, r.caption, r.reads, r.allows});
    }
    return out;
}

// Here a row counts when it carries a page-list allowance. Its place is not tested, unlike in the
// two functions above.
template <typename Table>
std::vector<page_list_field> page_lists_of(const Table& table) {
    std::vector<page_list_field> out;
    for (const auto& r : table.rows()) {
        if (!r.pages || r.repeat) continue;
        // The mere presence of read_now becomes the read_in_some_modes flag; the function is not
        // called here.
        out.push_back({r.key, r.caption, *r.pages, r.read_now != nullptr});
    }
    return out;
}

// Every tool's table under its step word, handed to `each` in turn.
template <typename Each>
void each_table(Each&& each) {
    // The words become map keys, so each must be unique: a second table under the same word would
    // replace the first one's rows. A tool missing from this list is missed by every walk built on
    // it.
    each("add_text", add_text_form::table());
    each("blank_page", blank_pages_settings_table());
    each("blank_pdf", blank_pdf_settings_table());
    each("bookmarks", bookmarks_settings_table());
    each("centre_pin", centre_pin_form::table());
    each("combine", combine_settings_table());
    each("duplicate", duplicate_settings_table());
    each("gang", gang_form::table());
    each("jpeg_pdf", album_settings_table());
    each("join", join_form::table());
    each("opa_marks", opa_settings_table());
    each("opacity", opacity_settings_table());
    each("page", document_pages_settings_table());
    each("page_labels", page_labels_settings_table());
    each("pagebox", pagebox_settings_table());
    each("resize", resize_form::table());
    each("rotate", rotate_settings_table());
    each("scale", scale_form::table());
    each("shapes", shapes_form::table());
    each("signature", signature_settings_table());
    each("single_copy", single_copy_form::table());
    each("split", split_form::table());
    each("ss_perfect", ss_perfect_settings_table());
    each("tile", tile_settings_table());
    each("ups", ups_form::table());
    each("variable_data", variable_data_settings_table());
}

// The held numbers a default `T` is made with that `declared(t)` (their
// addresses) does not name, each as "window the held number at byte N".
template <typename T, typename Declared>
void census_of(std::string_view window, Declared&& declared, std::vector<std::string>& out) {
    // Made before t, so the census already exists when t's numbers are constructed. within() is
    // then limited to the bytes of t itself.
    geometry::number_census census;
    const T t{};
    // The declaration must be asked about this very t, because the comparison below is by address
    // and another instance would match nothing.
    const std::vector<const void*> named = declared(t);
    for (const void* at : census.within(&t, sizeof t)) {
        if (std::find(named.begin(), named.end(), at) != named.end()) continue;
        // Subtracting char pointers gives the distance in bytes: a number at address 1096 in an
        // object at 1000 is reported at byte 96.
        const auto offset = static_cast<const char*>(at) - reinterpret_cast<const char*>(&t);
        out.push_back(std::string(window) + " the held number at byte " + std::to_string(offset));
    }
}

// A type whose numbers are all lengths or texts its window reads by name
// declares no held number.
template <typename T>
std::vector<const void*> none(const T&) {
    // With nothing named, census_of reports every held number it finds in such a type.
    return {};
}

// Every settings type a window edits without a step's table, under the
// window's key, handed to `each` with what declares its held numbers.
template <typename Each>
void each_window_type(Each&& each) {
    // The settings type appears in no argument that could deduce it, so it is spelled out, and the
    // template keyword is needed because each has a dependent type.
    each.template operator()<data_generator_settings>("data_generator", [](const data_generator_settings& s) {
        std::vector<const void*> named;
        // The member pointer is applied to the object passed in, giving an address inside it. A
        // count left out of data_generator_counts is therefore reported.
        for (const data_count_field& f : data_generator_counts) named.push_back(&(s.*f.member));
        return named;
    });
    each.template operator()<color_strip_settings>("color_strip", none<color_strip_settings>);
    // Entries that share a window key must stay next to each other, because window_census_walk
    // drops only adjacent repeats.
    each.template operator()<strip_item>("color_strip", none<strip_item>);
    each.template operator()<album_format_fields>("album_defaults", none<album_format_fields>);
    each.template operator()<std::array<geometry::held_length, defaults_field_count>>(
        "defaults", none<std::array<geometry::held_length, defaults_field_count>>);
    each.template operator()<defaults::plate_preset>("defaults", none<defaults::plate_preset>);
    each.template operator()<manual_layout>("manual", none<manual_layout>);
    // Has its own entry because a census covers only the bytes of one object, and elements held in
    // a container would lie outside them.
    each.template operator()<manual_row>("manual", none<manual_row>);
}

}  // namespace

std::vector<std::string> undeclared_window_numbers() {
    std::vector<std::string> out;
    // The explicit template parameter receives the type that each_window_type spells out, and
    // every census appends to the same list, so results keep the order of the walk.
    each_window_type(
        [&out]<typename T>(std::string_view window, auto declared) { census_of<T>(window, declared, out); });
    return out;
}

std::vector<std::string> window_census_walk() {
    std::vector<std::string> out;
    each_window_type([&out]<typename T>(std::string_view window, auto) {
        // Compares with the last name only: the eight entries give five names, with color_strip,
        // defaults and manual each listed once. The declarations are ignored and no census is
        // taken.
        if (out.empty() || out.back() != window) out.emplace_back(window);
    });
    return out;
}

std::map<std::string, std::vector<length_field>> length_fields() {
    std::map<std::string, std::vector<length_field>> out;
    each_table([&](std::string_view word, const auto& table) {
        // The photo album's lengths are in the unit of its own unit menu,
        // and the OPA marks' always in millimetres, not the preferred unit
        // their refusal would read them in.
        if (word == "jpeg_pdf" || word == "opa_marks") return;
        // A word whose table yields no rows gets no entry, so callers never meet an empty list.
        if (auto rows = lengths_of(table); !rows.empty()) out[std::string(word)] = std::move(rows);
    });
    return out;
}

std::map<std::string, std::vector<page_list_field>> page_list_fields() {
    std::map<std::string, std::vector<page_list_field>> out;
    each_table([&](std::string_view word, const auto& table) {
        if (auto rows = page_lists_of(table); !rows.empty()) out[std::string(word)] = std::move(rows);
    });
    return out;
}

std::vector<std::string> undeclared_number_rows() {
    std::vector<std::string> out;
    each_table([&](std::string_view word, const auto& table) {
        for (const auto& r : table.rows()) {
            // All three conditions must hold, so a number row with a caption is not reported even
            // if it declares no reading.
            if (r.kind == scripts::setting_kind::number && r.reads == geometry::number_kind::none &&
                r.caption.empty())
                out.push_back(std::string(word) + " " + std::string(r.key));
        }
        // And every held number the tool's settings are made with that no
        // row declares, found from the settings type rather than the rows.
        for (const std::string& held : table.undeclared_held_numbers()) {
            const std::string named = std::string(word) + " " + held;
            // Keeps a line from appearing twice, whether the row loop or an earlier held number
            // added it. The search is linear, which suits a list that is empty when every number
            // is declared.
            if (std::find(out.begin(), out.end(), named) == out.end()) out.push_back(named);
        }
    });
    return out;
}

// No word is skipped, unlike in length_fields: jpeg_pdf and opa_marks are left out there because
// of their length units, which counts, angles and percentages do not have.
std::map<std::string, std::vector<number_field>> number_fields() {
    std::map<std::string, std::vector<number_field>> out;
    each_table([&](std::string_view word, const auto& table) {
        if (auto rows = numbers_of(table); !rows.empty()) out[std::string(word)] = std::move(rows);
    });
    return out;
}

}  // namespace orvane::tools
