// Every tool in the step table against its settings table: each member of
// the tool's settings value has a row, and settings drawn at random within
// each row's kind survive a step line: written, applied to a fresh engine,
// they give the same settings and the same line again, and replayed on a
// file they write the same bytes as the run they were drawn for.

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>

#include "base/settings_line.h"
#include "base/text_compare.h"
#include "base/text_streams.h"
#include "geometry/units.h"
#include "images/jpeg_fixtures.h"
#include "scripts/headless_host.h"
#include "scripts/run_modes.h"
#include "scripts/settings_table.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/struct_fields.h"
#include "tools/album/album_engine.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "tools/imposition/gang/gang_tool.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "tools/imposition/tile/tile_engine.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "tools/pages/scale/scale_engine.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/split/split_engine.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using scripts::setting_kind;
using scripts::step_place;

using rng = std::mt19937;

int draw(rng& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

std::string draw_number(rng& r) {
    switch (draw(r, 0, 3)) {
        case 0: return "";
        case 1: return std::to_string(draw(r, 0, 40));
        default: return std::to_string(draw(r, 0, 500)) + "." + std::to_string(draw(r, 10, 99));
    }
}

const std::array<const char*, 3> unit_names{"mm", "in", "cm"};

// A value a user could type or a window could write for a row of `kind`:
// never "|" or "~", which no line can hold.
std::string draw_value(rng& r, setting_kind kind, int members) {
    switch (kind) {
        case setting_kind::text:
        case setting_kind::list: {
            // A list's rows and cells are joined by "^" and tabs.
            static const std::string letters = "abcXYZ 0123456789.-_,^\t";
            const int last = kind == setting_kind::list ? 22 : 20;
            std::string out;
            for (int n = draw(r, 0, 12); n > 0; --n)
                out += letters[static_cast<std::size_t>(draw(r, 0, last))];
            return out;
        }
        case setting_kind::number: return draw_number(r);
        case setting_kind::length: {
            std::string v = draw_number(r);
            if (!v.empty() && draw(r, 0, 3) == 0) v += unit_names[static_cast<std::size_t>(draw(r, 0, 2))];
            return v;
        }
        case setting_kind::tick: return draw(r, 0, 1) ? "1" : "0";
        case setting_kind::row: return std::to_string(draw(r, 0, members > 0 ? members - 1 : 3));
        case setting_kind::colour: {
            std::string out;
            for (int i = 0; i < 4; ++i) out += (i ? " 0." : "0.") + std::to_string(draw(r, 0, 9));
            return out;
        }
        case setting_kind::radio: return base::radio_value(draw(r, 0, members - 1), members);
    }
    return {};
}

// The settings line of a written step: the line after the step's word.
template <typename Engine>
std::string line_of(Engine& engine) {
    base::line_writer w;
    w.open("never-closed.txt", false);  // held in memory; only close() writes
    engine.write_script(w);
    const auto lines = base::split_lines(w.text());
    return lines.size() == 2 ? lines[1] : "(step of " + std::to_string(lines.size()) + " lines)";
}

template <typename Engine>
void load(Engine& engine, const std::string& line) {
    base::line_reader script;
    script.open_text(line + "\r\n");
    engine.load_script(script);
}

namespace fs = std::filesystem;

// What a replayed step leaves in its folder, file by file, and says.
struct step_outcome {
    std::map<std::string, std::string> files;
    std::vector<std::string> said;
    bool operator==(const step_outcome&) const = default;
};

// Runs the step `word` with `line` as a replay does, on an eight-page PDF (a
// photo for the album) alone in `folder`, under the preferred unit `unit`;
// `unit` is then the one the run leaves (gang-up's unit item changes it for
// the rest of the application's run).
step_outcome replay_on_a_file(const std::string& word, const std::string& line, std::string& unit,
                              const fs::path& folder) {
    static const scripts::tool_registry tools = tools::builtin_tools();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    const bool photo = word == "jpeg_pdf";
    const fs::path input = folder / (photo ? "photo.jpg" : "job.pdf");
    test::write_bytes(input, photo ? test::made_jpeg({"-jpeg", "-r", "72"}) : test::simple_pdf(8));
    app_state state;
    state.pref_unit = unit;
    state.run_mode = scripts::run_mode_replaying;
    state.files = {input};
    test::recording_user_port user;
    scripts::headless_host host(tools, user);
    host.show_tool_step(word, line, state);
    unit = state.pref_unit;
    step_outcome out;
    for (const auto& e : fs::directory_iterator(folder))
        out.files[e.path().filename().string()] = test::read_bytes(e.path());
    out.said = user.messages;
    return out;
}

// The outcome in a few lines, for a failure message.
std::string described(const step_outcome& o) {
    std::string out;
    for (const auto& [name, bytes] : o.files) out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    for (const auto& text : o.said) out += "\n  said: " + text;
    return out;
}

struct tool_check {
    // Checks that every member has a row, then `rounds` random settings.
    std::function<void(rng&, int rounds)> run;
    // Replays `rounds` random settings on a file, drawn and as written again.
    std::function<void(rng&, int rounds)> run_outputs;
    // The member check over the table less each row in turn that alone
    // holds its member: each must fail once.
    std::function<void()> run_without_each_row;
};

// Every member of `settings` is some row's, and no key is two rows'.
template <typename Settings, typename Table>
void check_rows(const std::string& word, const Settings& settings, const Table& table) {
    std::set<const void*> claimed;
    std::set<std::string, std::less<>> keys;
    for (const auto& row : table.rows()) {
        // A key written again holds no member of its own.
        if (row.repeat) continue;
        claimed.insert(row.where(settings));
        EXPECT_TRUE(keys.insert(std::string(row.key)).second) << word << ": key " << row.key << " twice";
    }
    const auto fields = test::field_addresses(settings);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_TRUE(claimed.count(fields[i]))
            << word << ": member " << i << " of the settings has no row in the table";
    }
}

// A line with a drawn value for most rows the step writes, in the table's
// order; a row left out keeps what the opening and the other rows' rules
// give it, as a line recorded before the row was added does. (Drawn in any
// order the values could reach states a window never shows, since the
// forms' rules lock the controls they override.)
// `out_of_five` is how many rows in five are drawn.
template <typename Table>
std::string drawn_line(rng& r, const Table& table, int out_of_five = 4) {
    std::vector<base::setting_item> items;
    for (const auto& row : table.rows()) {
        if (row.place == step_place::written && !row.repeat && draw(r, 0, 4) < out_of_five)
            items.push_back({std::string(row.key), draw_value(r, row.kind, row.members)});
    }
    base::settings_line drawn;
    for (const auto& item : items) drawn.add(item.key, item.value);
    return drawn.text();
}

// The settings as the writers read them: a line break inside a list is one
// break whatever its form (the readers split at CR LF, CR or LF), so the
// template's LF and the replayed CR compare alike. The members the table
// keeps out of the step are known not to replay: they are taken from
// `recorded`, so the check is about every other member.
template <typename Settings, typename Table>
Settings as_read(Settings s, const Table& table, const Settings& recorded) {
    for (const auto& row : table.rows()) {
        if (row.place == step_place::kept_out && row.copy_member) row.copy_member(s, recorded);
        if (row.kind != setting_kind::list || row.place == step_place::kept_out || !row.text_member) continue;
        std::string& text = *row.text_member(s);
        text = base::replace_all(base::replace_all(text, "\r\n", "\n"), "\r", "\n");
    }
    return s;
}

// A tool run by the frame: `make` gives its engine as the step table does,
// `table` its settings table.
template <typename Make, typename Table>
tool_check frame_check(std::string word, Make make, const Table& table) {
    auto without_each_row = [word, make, &table] {
        app_state state;
        auto made = make(state);
        const auto& settings = made.engine->settings();
        std::map<const void*, int> holders;
        for (const auto& row : table.rows())
            if (!row.repeat) ++holders[row.where(settings)];
        std::size_t dropped = 0;
        for (std::size_t drop = 0; drop < table.rows().size(); ++drop) {
            const auto& row = table.rows()[drop];
            const void* member = row.where(settings);
            // Rows that live in no member, write a key again, or share their
            // member (a table's cells in one array) are not the member
            // check's to find.
            if (!member || row.repeat || holders[member] != 1) continue;
            auto rows = table.rows();
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(drop));
            const Table less(std::move(rows));
            SCOPED_TRACE(std::string(row.key));
            EXPECT_NONFATAL_FAILURE(check_rows(word, settings, less), "has no row in the table");
            ++dropped;
        }
        EXPECT_GT(dropped, 0u) << word;
    };
    auto run = [word, make, &table](rng& r, int rounds) {
        app_state state;
        check_rows(word, make(state).engine->settings(), table);
        for (int round = 0; round < rounds; ++round) {
            state.pref_unit = unit_names[static_cast<std::size_t>(draw(r, 0, 2))];
            const std::string drawn = drawn_line(r, table);
            auto a = make(state);
            load(*a.engine, drawn);
            // Copied before the step is written: writing may reset the form
            // (shapes starts its next run from Line and All Pages).
            const auto recorded = a.engine->settings();
            const std::string line = line_of(*a.engine);
            auto b = make(state);
            load(*b.engine, line);
            const auto replayed = b.engine->settings();
            const std::string again = line_of(*b.engine);
            EXPECT_TRUE(as_read(replayed, table, recorded) == as_read(recorded, table, recorded))
                << word << " under " << state.pref_unit << ": drawn " << drawn << "\nwritten  " << line
                << "\nreplayed " << again;
            EXPECT_EQ(again, line) << word;
            if (::testing::Test::HasFailure()) return;
        }
    };
    auto run_outputs = [word, make, &table](rng& r, int rounds) {
        test::temp_folder folder;
        for (int round = 0; round < rounds; ++round) {
            const std::string unit = unit_names[static_cast<std::size_t>(draw(r, 0, 2))];
            // Few rows each time, so that most runs keep a sheet the pages
            // fit and write an output.
            const std::string drawn = drawn_line(r, table, 1);
            app_state state;
            state.pref_unit = unit;
            auto a = make(state);
            load(*a.engine, drawn);
            const std::string line = line_of(*a.engine);
            // The step is replayed later in the same application run, under
            // the unit the recorded run left.
            std::string units = unit;
            const step_outcome recorded = replay_on_a_file(word, drawn, units, folder.path());
            const step_outcome replayed = replay_on_a_file(word, line, units, folder.path());
            if (recorded == replayed) continue;
            // A run that dates its marks may cross a second between the
            // two; the recorded run once more then shows whether only the
            // clock moved.
            units = unit;
            const step_outcome again = replay_on_a_file(word, drawn, units, folder.path());
            EXPECT_TRUE(again == replayed) << word << " under " << unit << ": drawn " << drawn << "\nwritten "
                                           << line << "\nrecorded run: " << described(again)
                                           << "\nreplayed run: " << described(replayed);
            if (::testing::Test::HasFailure()) return;
        }
    };
    return {run, run_outputs, without_each_row};
}

// A tool whose step runs without an engine object: its settings with the
// tool's own reader and writer of the step's line, as an engine holds them.
template <typename Settings>
struct bare_engine {
    Settings s;
    geometry::unit u;
    std::function<void(Settings&, const std::string&, geometry::unit)> apply;
    std::function<std::string(const Settings&)> write;
    Settings& settings() { return s; }
    void load_script(base::line_reader& script) {
        if (const auto line = script.read_line()) apply(s, *line, u);
    }
    void write_script(base::line_writer& script) {
        script.write_line("step");
        script.write_line(write(s));
    }
};

std::map<std::string, tool_check, std::less<>> tool_checks() {
    std::map<std::string, tool_check, std::less<>> checks;
    auto frame = [&checks](std::string word, auto make, const auto& table) {
        checks.emplace(word, frame_check(word, make, table));
    };
    frame("centre_pin", make_centre_pin_engine, centre_pin_form::table());
    // Gang-up runs as a whole; its window's tool applies and writes the step.
    frame(
        "gang",
        [](app_state& state) {
            struct made {
                std::unique_ptr<gang_tool> engine;
            };
            return made{std::make_unique<gang_tool>(state)};
        },
        gang_form::table());
    frame("signature", make_signature_engine, signature_settings_table());
    frame("single_copy", make_single_copy_engine, single_copy_form::table());
    frame("tile", make_tile_engine, tile_settings_table());
    frame("ups", make_ups_engine, ups_form::table());
    frame("duplicate", make_duplicate_engine, duplicate_settings_table());
    frame("opacity", make_opacity_engine, opacity_settings_table());
    frame("rotate", make_rotate_engine, rotate_settings_table());
    frame("blank_page", make_blank_pages_engine, blank_pages_settings_table());
    frame("pagebox", make_pagebox_engine, pagebox_settings_table());
    frame("resize", make_resize_engine, resize_form::table());
    frame("split", make_split_engine, split_form::table());
    frame("join", make_join_engine, join_form::table());
    frame("scale", make_scale_engine, scale_form::table());
    frame("shapes", make_shapes_engine, shapes_form::table());
    frame("add_text", make_add_text_engine, add_text_form::table());
    frame("variable_data", make_variable_data_engine, variable_data_settings_table());
    frame("ss_perfect", make_ss_perfect_engine, ss_perfect_settings_table());
    frame("page", make_document_pages_engine, document_pages_settings_table());
    frame("page_labels", make_page_labels_engine, page_labels_settings_table());
    frame("opa_marks", make_opa_marks_engine, opa_settings_table());
    // The bookmarks engine keeps its settings as the list's grid.
    frame(
        "bookmarks",
        [](app_state& state) {
            struct grid_engine {
                bookmarks_tool tool;
                bookmark_grid& settings() { return tool.engine->grid(); }
                void load_script(base::line_reader& script) { tool.engine->load_script(script); }
                void write_script(base::line_writer& script) { tool.engine->write_script(script); }
            };
            struct made {
                std::unique_ptr<grid_engine> engine;
            };
            return made{std::make_unique<grid_engine>(grid_engine{make_bookmarks_engine(state)})};
        },
        bookmarks_settings_table());
    frame(
        "blank_pdf",
        [](app_state& state) {
            struct made {
                std::unique_ptr<bare_engine<blank_pdf_settings>> engine;
            };
            const geometry::unit u = geometry::unit_from_text(state.pref_unit);
            return made{std::make_unique<bare_engine<blank_pdf_settings>>(bare_engine<blank_pdf_settings>{
                blank_pdf_defaults(u), u,
                [](blank_pdf_settings& s, const std::string& line, geometry::unit u) {
                    apply_blank_pdf_items(s, base::settings_line::parse(line), u);
                },
                blank_pdf_settings_line})};
        },
        blank_pdf_settings_table());
    // Combine runs as a whole; its window's engine applies and writes the
    // step.
    frame(
        "combine",
        [](app_state& state) {
            struct made {
                std::unique_ptr<combine_engine> engine;
            };
            return made{std::make_unique<combine_engine>(state)};
        },
        combine_settings_table());
    // The photo album runs as a whole; its window's engine applies and
    // writes the step.
    frame(
        "jpeg_pdf",
        [](app_state& state) {
            struct made {
                std::unique_ptr<album_tool_engine> engine;
            };
            return made{std::make_unique<album_tool_engine>(state)};
        },
        album_settings_table());
    return checks;
}

// Step words whose line is no settings line, so no table can hold it:
// colour strip writes its one table's cells joined by "|", the separator of
// the line's own items, and reads everything after the first "~" back.
const std::set<std::string, std::less<>> no_settings_line = {"color_strip"};

TEST(SettingsTables, EveryStepWordHasATable) {
    const auto checks = tool_checks();
    for (const std::string& word : tools::builtin_tools().words()) {
        EXPECT_TRUE(checks.count(word) || no_settings_line.count(word)) << word << " has no settings table";
    }
}

TEST(SettingsTables, RandomSettingsSurviveTheStepLine) {
    rng r(20261218);
    for (const auto& [word, check] : tool_checks()) {
        SCOPED_TRACE(word);
        check.run(r, 300);
    }
}

TEST(SettingsTables, RandomSettingsReplayToTheSameOutput) {
    rng r(20261219);
    for (const auto& [word, check] : tool_checks()) {
        SCOPED_TRACE(word);
        check.run_outputs(r, 30);
    }
}

// The check itself catches a table that lost a row, in every tool.
TEST(SettingsTables, ARowRemovedFromAnyTableIsCaught) {
    for (const auto& [word, check] : tool_checks()) {
        SCOPED_TRACE(word);
        check.run_without_each_row();
    }
}

}  // namespace
}  // namespace orvane
