// Every tool in the step table against its settings table: each member of
// the tool's settings value has a row; the step's keys and their kinds are
// the ones pinned below; settings drawn at random into the settings value
// itself, member by member (a custom row's structured member, a table's cells
// with the characters its escapes carry, drawn by its own drawer), survive a
// step line: written, applied to a fresh engine, they give back what was
// drawn (a length typed with a unit in the preferred unit) and the same line
// again, and the same again with the items a row applies after the line (or
// before it) moved to the line's other end; replayed on a file they write the
// same bytes as the run they were drawn for; and each member the step keeps
// out changes no byte of the output.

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
#include "frame/run_modes.h"
#include "frame/settings_table.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "images/jpeg_fixtures.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/copy_tool.h"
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
    // Proves by output that each member the step keeps out changes nothing.
    std::function<void()> run_kept_out;
};

// The kept-out check of a tool that runs apart from the frame.
void run_kept_out_apart(const std::string& word);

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

// The keys each step writes, in the order it writes them, with the kind of
// each, pinned here rather than read from the tables: a key renamed, a
// length turned into a plain number or a row moved out of the step changes
// the line stored scripts hold, and fails here. Kinds: t text, n number,
// l length (a value typed with a unit is converted to the preferred unit),
// p length taken as written, k tick, r popup row, c colour, o radio group,
// s list. A row applied once the line's other items have run is marked ">"
// after its kind, one applied before them "<": a row whose order is lost
// fails here, and the replay of a line with such items moved to its other
// end (below) shows what the order is for. A row added to a table is added
// here as well.
using pin_list = std::vector<std::string>;
const std::map<std::string, pin_list, std::less<>>& pinned_keys();

char kind_letter(setting_kind kind) {
    switch (kind) {
        case setting_kind::text: return 't';
        case setting_kind::number: return 'n';
        case setting_kind::length: return 'l';
        case setting_kind::tick: return 'k';
        case setting_kind::row: return 'r';
        case setting_kind::colour: return 'c';
        case setting_kind::radio: return 'o';
        case setting_kind::list: return 's';
    }
    return '?';
}

setting_kind kind_of_letter(char letter) {
    switch (letter) {
        case 'n': return setting_kind::number;
        case 'l':
        case 'p': return setting_kind::length;
        case 'k': return setting_kind::tick;
        case 'r': return setting_kind::row;
        case 'c': return setting_kind::colour;
        case 'o': return setting_kind::radio;
        case 's': return setting_kind::list;
        default: return setting_kind::text;
    }
}

char order_mark(scripts::apply_order order) {
    switch (order) {
        case scripts::apply_order::after: return '>';
        case scripts::apply_order::first_before: return '<';
        case scripts::apply_order::in_line: return 0;
    }
    return 0;
}

// The rows a step writes once each (a key written again after a rule is its
// first row's), in the table's order.
template <typename Table>
auto written_rows(const Table& table) {
    std::vector<const typename Table::row*> out;
    for (const auto& row : table.rows())
        if (row.place == step_place::written && !row.repeat) out.push_back(&row);
    return out;
}

// The table's keys and kinds as the pinned list reads them.
template <typename Table>
pin_list keys_of(const Table& table) {
    pin_list out;
    for (const auto* row : written_rows(table)) {
        out.push_back(std::string(row->key) + ":" + kind_letter(row->kind));
        if (const char mark = order_mark(row->order)) out.back() += mark;
    }
    return out;
}

std::string pin_text(const pin_list& pins) {
    std::string out = "{";
    for (const auto& p : pins) out += (out.size() > 1 ? ", \"" : "\"") + p + "\"";
    return out + "}";
}

// The pin of `key`, or nothing.
const std::string* pin_of(const pin_list& pins, std::string_view key) {
    for (const auto& p : pins)
        if (base::same_text(std::string_view(p).substr(0, p.rfind(':')), key)) return &p;
    return nullptr;
}

// The pinned kind of `key`: 'p' and 'l' are both length rows to the table.
char pinned_kind(const pin_list& pins, std::string_view key) {
    const std::string* p = pin_of(pins, key);
    return p ? (*p)[p->rfind(':') + 1] : '?';
}

// The pinned apply order of `key`.
scripts::apply_order pinned_order(const pin_list& pins, std::string_view key) {
    const std::string* p = pin_of(pins, key);
    if (!p) return scripts::apply_order::in_line;
    switch (p->back()) {
        case '>': return scripts::apply_order::after;
        case '<': return scripts::apply_order::first_before;
        default: return scripts::apply_order::in_line;
    }
}

template <typename Table>
void check_pinned(const std::string& word, const Table& table) {
    const auto it = pinned_keys().find(word);
    pin_list table_keys = keys_of(table);
    if (it == pinned_keys().end()) {
        ADD_FAILURE() << word << " has no pinned keys; the table writes " << pin_text(table_keys);
        return;
    }
    pin_list pinned = it->second;
    for (auto& p : pinned)
        if (char& kind = p[p.rfind(':') + 1]; kind == 'p') kind = 'l';
    EXPECT_EQ(pin_text(table_keys), pin_text(pinned))
        << word << ": the step's keys, kinds or apply orders moved";
}

// A whole number a window could hold in a member of pinned kind `kind`.
long long draw_whole(rng& r, char kind, int members) {
    switch (kind) {
        case 'k': return draw(r, 0, 1);
        case 'r':
        case 'o': return draw(r, 0, members > 0 ? members - 1 : 3);
        default: return draw(r, 0, 40);
    }
}

// Draws a value into most members the step writes, straight into the
// settings value, each within its pinned kind. `out_of_five` is how many
// rows in five are drawn; the others keep the engine's opening values.
template <typename Settings, typename Table>
void draw_members(rng& r, Settings& s, const Table& table, const pin_list& pins, int out_of_five = 4) {
    for (const auto* row : written_rows(table)) {
        if (draw(r, 0, 4) >= out_of_five) continue;
        const char kind = pinned_kind(pins, row->key);
        if (row->text_member)
            *row->text_member(s) = draw_value(r, kind_of_letter(kind), row->members);
        else if (row->length_member)
            *row->length_member(s) = geometry::held_length(draw_value(r, kind_of_letter(kind), row->members));
        else if (row->set_text)
            row->set_text(s, draw_value(r, kind_of_letter(kind), row->members));
        else if (row->set_whole)
            row->set_whole(s, draw_whole(r, kind, row->members));
    }
}

// A drawer of the member of a custom row (a radio pair held as two ticks,
// a table held as rows of cells), keyed by the row's key: what a window's
// user could put there, cells holding the characters the row's escapes
// carry. Each written row whose member no text, whole number or drawer
// reaches fails the check, so a new custom row cannot go undrawn.
template <typename Settings>
using member_draws = std::map<std::string, std::function<void(rng&, Settings&)>, std::less<>>;

// The written rows whose member the plain draws do not reach.
template <typename Settings, typename Table>
std::vector<const typename Table::row*> custom_rows(const Table& table, const Settings& s) {
    std::vector<const typename Table::row*> out;
    for (const auto* row : written_rows(table))
        if (!row->text_member && !row->length_member && !row->set_text && !row->set_whole && row->where(s))
            out.push_back(row);
    return out;
}

// A cell of `letters`, empty now and then, or the lone "*" that stands for
// an empty cell where a table writes one.
std::string draw_cell(rng& r, std::string_view letters) {
    switch (draw(r, 0, 5)) {
        case 0: return "";
        case 1: return "*";
        default: {
            std::string out;
            for (int n = draw(r, 1, 6); n > 0; --n)
                out += letters[static_cast<std::size_t>(draw(r, 0, static_cast<int>(letters.size()) - 1))];
            return out;
        }
    }
}

// A radio pair kept as two ticks: one of them on.
template <typename Settings>
std::function<void(rng&, Settings&)> draw_pair(std::array<bool, 2> Settings::*m) {
    return [m](rng& r, Settings& s) {
        const bool first = draw(r, 0, 1) == 0;
        s.*m = {first, !first};
    };
}

// Up to four rows, each drawn by `cells`.
template <typename Row>
std::vector<Row> draw_rows(rng& r, const std::function<void(rng&, Row&)>& cells) {
    std::vector<Row> out(static_cast<std::size_t>(draw(r, 0, 4)));
    for (Row& row : out) cells(r, row);
    return out;
}

// The items of `line` pinned to apply after the line moved to its front,
// and those pinned to apply before it moved to its end, each group in its
// own order: the apply order, not the line's, decides when they apply, so
// the line replays as it did (a line written by hand or by an older version
// may hold them anywhere).
std::string moved_by_apply_order(const std::string& line, const pin_list& pins) {
    const base::settings_line items = base::settings_line::parse(line);
    base::settings_line moved;
    for (const auto pass :
         {scripts::apply_order::after, scripts::apply_order::in_line, scripts::apply_order::first_before}) {
        for (const base::setting_item& item : items.items())
            if (pinned_order(pins, item.key) == pass) moved.add(item.key, item.value);
    }
    return moved.text();
}

// A line break inside a list is one break whatever its form (the readers
// split at CR LF, CR or LF), so the template's LF and the replayed CR
// compare alike.
template <typename Settings, typename Table>
void same_breaks(Settings& s, const Table& table) {
    for (const auto& row : table.rows()) {
        if (row.kind != setting_kind::list || !row.text_member) continue;
        std::string& text = *row.text_member(s);
        text = base::replace_all(base::replace_all(text, "\r\n", "\n"), "\r", "\n");
    }
}

// What a replay must give back for `drawn` under `u`: a length written with
// a unit name in the preferred unit, as a length field converts it.
template <typename Settings, typename Table>
Settings expected_of(Settings s, const Table& table, const pin_list& pins, geometry::unit u) {
    for (const auto* row : written_rows(table)) {
        if (pinned_kind(pins, row->key) != 'l') continue;
        if (row->length_member) {
            row->length_member(s)->hold_unit_name(u, row->decimals);
            continue;
        }
        if (!row->text_member) continue;
        std::string& v = *row->text_member(s);
        v = row->held(v, u);
    }
    same_breaks(s, table);
    return s;
}

// The rows whose member differs between `a` and `b`, expected and replayed.
template <typename Settings, typename Table>
std::string differing(const Settings& a, const Settings& b, const Table& table) {
    std::string out;
    for (const auto& row : table.rows()) {
        if (row.repeat || !row.copy_member) continue;
        Settings t = a;
        row.copy_member(t, b);
        if (t == a) continue;
        out += "\n  " + std::string(row.key);
        if (row.write) out += ": expected \"" + row.write(a) + "\", replayed \"" + row.write(b) + "\"";
    }
    return out;
}

// A line with a drawn value for some rows the step writes, in the table's
// order, as a window's user could set them; `out_of_five` is how many rows
// in five are drawn.
template <typename Table>
std::string drawn_line(rng& r, const Table& table, const pin_list& pins, int out_of_five) {
    base::settings_line drawn;
    for (const auto* row : written_rows(table)) {
        if (draw(r, 0, 4) < out_of_five)
            drawn.add(row->key, draw_value(r, kind_of_letter(pinned_kind(pins, row->key)), row->members));
    }
    return drawn.text();
}

// Brings drawn values a tool's window could not hold to ones it could (an
// opacity its slider keeps within 0 to 100); empty where any drawn value
// is one the window holds.
template <typename Settings>
using settle_rule = std::function<void(Settings& drawn, geometry::unit)>;

// A percentage a slider holds, from any drawn number.
std::string percent(const std::string& drawn) {
    return std::to_string(std::clamp(std::atoi(drawn.c_str()), 0, 100));
}

// The settings line a tool's kept-out check starts from where its opening
// settings write nothing, or too little to show a setting (one tile, a gang
// sheet packed by height, which draws no marks or strips).
const std::map<std::string, std::string, std::less<>> kept_out_opening = {
    // Blank pages opens without a count: a run that adds no page is refused.
    {"blank_page", "fblanks~1"},
    {"gang", "gang_type~1,0,0"},
    {"tile", "sh_wd~100|sh_ht~100|prt_wd~90|prt_ht~90"},
    {"scale", "s_width~400"},
    {"join", "jpages~2"},
    {"variable_data", "variable_box~Text^20^20^0^0^0^0^Job^1^10"},
};

// Openings the kept-out check runs over besides the one above, each making
// members matter that the defaults leave unread: a member the output reads
// only once another is set (shapes' page list under "Selected") changes
// nothing from the defaults, so only such an opening shows it lost.
const std::map<std::string, std::vector<std::string>, std::less<>> kept_out_openings_that_matter = {
    {"shapes", {"odd_even~0,0,0,1|pg_no~1,3"}},
};

// Kept-out members this check cannot draw, being structured values: add
// text's gradient stops and variable data's loaded data file.
const std::set<std::string, std::less<>> not_drawn = {"gradient", "data"};

// The files a run leaves in `folder` but its input.
std::map<std::string, std::string> outputs_in(const fs::path& folder, const fs::path& input) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != input) out[e.path().filename().string()] = test::read_bytes(e.path());
    return out;
}

// A tool run by the frame: `make` gives its engine as the step table does,
// `table` its settings table, `settle` what its rules make of drawn values
// no window shows.
template <typename Make>
using settings_of =
    std::remove_cvref_t<decltype(std::declval<Make>()(std::declval<app_state&>()).engine->settings())>;

template <typename Make, typename Table, typename Settings = settings_of<Make>>
tool_check frame_check(std::string word, Make make, const Table& table, settle_rule<Settings> settle = {},
                       member_draws<Settings> draws = {}) {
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
    auto run = [word, make, &table, settle, draws](rng& r, int rounds) {
        app_state state;
        check_rows(word, make(state).engine->settings(), table);
        check_pinned(word, table);
        for (const auto* row : custom_rows(table, make(state).engine->settings()))
            EXPECT_TRUE(draws.count(row->key))
                << word << ": custom row " << row->key << " has no drawer, so no round draws its member";
        // Drawn by the pinned kinds, so that a row whose kind moved fails
        // here as well.
        if (!pinned_keys().count(word)) return;
        const pin_list& pins = pinned_keys().find(word)->second;
        for (int round = 0; round < rounds; ++round) {
            state.pref_unit = unit_names[static_cast<std::size_t>(draw(r, 0, 2))];
            const geometry::unit u = geometry::unit_from_text(state.pref_unit);
            auto a = make(state);
            Settings drawn = a.engine->settings();
            draw_members(r, drawn, table, pins);
            for (const auto& [key, draw_member] : draws)
                if (draw(r, 0, 4) < 4) draw_member(r, drawn);
            if (settle) settle(drawn, u);
            a.engine->settings() = drawn;
            const std::string line = line_of(*a.engine);
            auto b = make(state);
            load(*b.engine, line);
            Settings replayed = b.engine->settings();
            const std::string again = line_of(*b.engine);
            // The same line with its items moved by the rows' apply order, in
            // a fresh application under the same unit.
            const std::string moved = moved_by_apply_order(line, pins);
            Settings reordered = replayed;
            if (moved != line) {
                app_state other;
                other.pref_unit = state.pref_unit;
                auto c = make(other);
                load(*c.engine, moved);
                reordered = c.engine->settings();
            }
            Settings expected = expected_of(drawn, table, pins, u);
            // What the window shows beside the settings (a field enabled or
            // hidden) follows the order its boxes were ticked in, which no
            // line holds; the kept-out check proves each changes no output.
            for (const auto& row : table.rows())
                if (row.place == step_place::kept_out) row.copy_member(expected, replayed);
            same_breaks(replayed, table);
            same_breaks(reordered, table);
            for (const auto& row : table.rows())
                if (row.place == step_place::kept_out) row.copy_member(reordered, replayed);
            EXPECT_TRUE(reordered == replayed)
                << word << " under " << state.pref_unit << ": written " << line << "\nmoved by apply order "
                << moved << "\nmembers replayed otherwise:" << differing(replayed, reordered, table);
            const bool same = replayed == expected;
            EXPECT_TRUE(same) << word << " under " << state.pref_unit << ": written " << line << "\nreplayed "
                              << again
                              << "\nmembers replayed otherwise:" << differing(expected, replayed, table);
            // The replay writes the line of what it was given, a length
            // typed with a unit written in the preferred unit.
            a.engine->settings() = expected;
            const std::string expected_line = line_of(*a.engine);
            EXPECT_EQ(again, expected_line) << word;
            if (!same || again != expected_line || !(reordered == replayed)) return;
        }
    };
    // A run set through the tool's rules as a window sets it (a line of
    // drawn values applied to its form), run through the frame with the
    // recorder on, against a replay of the step it recorded, in a fresh
    // application under the same unit: what the form holds beside the
    // settings value must reach the step as well.
    auto run_outputs = [word, make, &table](rng& r, int rounds) {
        test::temp_folder folder;
        const pin_list& pins = pinned_keys().find(word)->second;
        for (int round = 0; round < rounds; ++round) {
            const std::string unit = unit_names[static_cast<std::size_t>(draw(r, 0, 2))];
            for (const auto& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
            const fs::path input = folder.path() / "job.pdf";
            test::write_bytes(input, test::simple_pdf(8));
            app_state state;
            state.pref_unit = unit;
            state.run_mode = scripts::run_mode_recording;
            state.script_file_out.open(folder.path() / "never-closed.sts", false);
            auto a = make(state);
            // Few rows each time, so that most runs keep a sheet the pages
            // fit and write an output.
            load(*a.engine, drawn_line(r, table, pins, 1));
            state.files = {input};
            test::recording_user_port user;
            test::recording_opener opener;
            step_outcome recorded;
            if constexpr (requires { a.description; }) {
                run_tool(a.description, *a.engine, state, user, opener);
            } else if constexpr (std::is_same_v<decltype(*a.engine), gang_tool&>) {
                a.engine->run(user, opener);
            } else {
                // Combine, the album and blank PDF take their files from
                // their lists: their codec is checked above.
                return;
            }
            for (const auto& e : fs::directory_iterator(folder.path()))
                if (e.path().extension() != ".sts")
                    recorded.files[e.path().filename().string()] = test::read_bytes(e.path());
            recorded.said = user.messages;
            const auto lines = base::split_lines(state.script_file_out.text());
            const std::string line = lines.size() >= 2 && lines[0] == word ? lines[1] : "";
            if (line.empty()) continue;  // a run refused before it wrote its step
            // The step is replayed later in the same application run, under
            // the unit the recorded run left (gang-up's unit item changes it).
            std::string units = state.pref_unit;
            const step_outcome replayed = replay_on_a_file(word, line, units, folder.path());
            if (recorded.files == replayed.files) continue;
            ADD_FAILURE() << word << " under " << unit << ": recorded " << line
                          << "\nrecorded run: " << described(recorded)
                          << "\nreplayed run: " << described(replayed);
            return;
        }
    };
    // Each member kept out of the step, drawn away from its opening value,
    // against the opening run: the output must not change by a byte, or a
    // replay, which keeps the opening value, writes another file.
    auto run_kept_out = [word, make, &table] {
        // Read only for the tools whose runs the check makes.
        static_cast<void>(make);
        std::vector<const typename Table::row*> kept;
        for (const auto& row : table.rows())
            if (row.place == step_place::kept_out) kept.push_back(&row);
        if (kept.empty()) return;
        app_state probe;
        // Gang-up runs as a whole, as its recorded runs do.
        if constexpr (requires { make(probe).description; } ||
                      std::is_same_v<decltype(*make(probe).engine), gang_tool&>) {
            test::temp_folder folder;
            const fs::path input = folder.path() / "job.pdf";
            std::vector<std::string> openings{""};
            if (const auto it = kept_out_opening.find(word); it != kept_out_opening.end())
                openings.front() = it->second;
            if (const auto it = kept_out_openings_that_matter.find(word);
                it != kept_out_openings_that_matter.end())
                openings.insert(openings.end(), it->second.begin(), it->second.end());
            for (const std::string& opening_line : openings) {
                auto run_with = [&](const std::function<void(Settings&)>& change) {
                    for (const auto& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
                    test::write_bytes(input, test::simple_pdf(8));
                    app_state state;
                    state.files = {input};
                    auto a = make(state);
                    if (!opening_line.empty()) load(*a.engine, opening_line);
                    change(a.engine->settings());
                    test::recording_user_port user;
                    test::recording_opener opener;
                    if constexpr (requires { a.description; })
                        run_tool(a.description, *a.engine, state, user, opener);
                    else
                        a.engine->run(user, opener);
                    step_outcome out;
                    out.files = outputs_in(folder.path(), input);
                    out.said = user.messages;
                    return out;
                };
                const step_outcome opening = run_with([](Settings&) {});
                EXPECT_FALSE(opening.files.empty()) << word << ": the opening settings " << opening_line
                                                    << " write nothing" << described(opening);
                // The members are drawn away from the opening's values.
                app_state fresh;
                auto first = make(fresh);
                if (!opening_line.empty()) load(*first.engine, opening_line);
                const Settings start = first.engine->settings();
                for (const auto* row : kept) {
                    for (int n = 0; n < 3; ++n) {
                        std::function<void(Settings&)> change;
                        if (row->text_member) {
                            // A page list, a number and a text.
                            static const std::array<std::string, 3> texts{"1,3", "2", "Job 7"};
                            const std::string v = texts[static_cast<std::size_t>(n)];
                            change = [row, v](Settings& s) { *row->text_member(s) = v; };
                        } else if (row->set_text) {
                            // A held number: a count, a size and a text that is neither.
                            static const std::array<std::string, 3> texts{"3", "2", "Job 7"};
                            const std::string v = texts[static_cast<std::size_t>(n)];
                            change = [row, v](Settings& s) { row->set_text(s, v); };
                        } else if (row->set_whole) {
                            change = [row, n](Settings& s) { row->set_whole(s, n); };
                        } else if (row->texts_member) {
                            const std::vector<std::string> v(static_cast<std::size_t>(n + 1), "Job 7");
                            change = [row, v](Settings& s) { *row->texts_member(s) = v; };
                        } else {
                            EXPECT_TRUE(not_drawn.count(std::string(row->key)))
                                << word << ": kept-out member " << row->key << " cannot be drawn";
                            break;
                        }
                        Settings changed = start;
                        change(changed);
                        if (changed == start) continue;
                        const step_outcome out = run_with(change);
                        if (out.files == opening.files) continue;
                        // A run that dates its marks may cross a second.
                        EXPECT_TRUE(run_with([](Settings&) {}).files == out.files)
                            << word << ": kept-out member " << row->key << " changes the output from "
                            << (opening_line.empty() ? std::string("the defaults") : opening_line)
                            << ", so a replay loses it: opening run " << described(opening)
                            << "\nchanged run " << described(out);
                    }
                }
            }
        } else {
            run_kept_out_apart(word);
        }
    };
    return {run, run_outputs, without_each_row, run_kept_out};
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

const std::map<std::string, pin_list, std::less<>>& pinned_keys() {
    static const std::map<std::string, pin_list, std::less<>> pins = {
        {"add_text",
         {"field:n",
          "d_page:n",
          "num_start:n",
          "of_pages:k",
          "digits:n",
          "prefix_text:t",
          "suffix_text:t",
          "p_x:l",
          "p_y:l",
          "text_align:r",
          "rot:n",
          "p_lead:l",
          "p_kern:l",
          "kern_align:r",
          "font_name:r",
          "text_size:n",
          "increase_by:n",
          "text_color_picker:r",
          "text_col:c",
          "fill_opacity:n",
          "stroke_color_picker:r",
          "stroke_col:c",
          "stroke_opacity:n",
          "stroke_width:n",
          "odd_even:o",
          "first_page:k",
          "pg_no:t",
          "pg_qty:n"}},
        {"blank_page", {"fblanks:n", "lblanks:n", "ablanks:n", "pg_after:t", "vblanks:n", "vpage:n"}},
        {"blank_pdf", {"page_width:l", "page_height:l", "page_nos:n"}},
        {"bookmarks", {"bookmark_box:s"}},
        {"centre_pin",
         {"hor:o",
          "last_rotate:k>",
          "auto_blanks:k",
          "sec_pages:n",
          "min_pages:n",
          "odd_sec_no:n",
          "desc:t",
          "bleed:l",
          "centre_bleed:k",
          "extra:l",
          "thick:l",
          "creep_scale:k",
          "cut_marks:k",
          "cut_color_picker:r",
          "cut_color:c",
          "ecut_marks:k",
          "ecut_color_picker:r",
          "ecut_color:c",
          "custom_sec:s",
          "sec_mark:k",
          "sm_width:l",
          "scut_color_picker:r",
          "scut_color:c",
          "note_text:t",
          "note_size:n",
          "note_x:l",
          "note_y:l"}},
        {"combine",
         {"name_sort:k", "odd_even:k", "last_interleave:k", "last_pdf:k", "last_insert:k", "after:n",
          "last_replace:k", "replace_page:t"}},
        {"duplicate", {"pg_no:t", "delete_others:k", "times:n", "page_wise:k"}},
        {"gang",
         {"set_names:r",
          "unit:r",
          "sh_wd:l",
          "sh_ht:l",
          "prt_wd:l",
          "prt_ht:l",
          "bleed:l",
          "bleed_length:l",
          "bleed_offset:l",
          "cut_color_picker:r",
          "cut_mark_color:c",
          "job_desc:t",
          "job_desc_size:n",
          "plate_desc:t",
          "plate_desc_size:n",
          "xg:l",
          "yg:l",
          "left_margin:l",
          "top_margin:l",
          "front:k",
          "back:k",
          "frontback:k",
          "turn:k",
          "cut_mark:k",
          "color_strip:k",
          "gang_type:o",
          "plate_names:t>",
          "c_strip:k>",
          "top_strip:k>"}},
        {"join",
         {"jpages:n", "left_right:k", "right_left:k", "facing:k", "cover:k", "constant_start:k",
          "constant_end:k", "template_oe:k", "template_oe_f:k", "template:k", "template_f:k", "mpages:t",
          "hor_ver:o", "gutter:p", "bleed:p", "cut_marks:k"}},
        {"jpeg_pdf",
         {"sh_wd:p",
          "sh_ht:p",
          "unit_menu:r",
          "combine_jpegs:k",
          "split_jpeg:k",
          "hor_ver:r",
          "fit:r",
          "fill_col:c",
          "fill_color_picker:r",
          "album_name:t",
          "color_profile:r",
          "desc_margin:p",
          "font_size:n",
          "desc:t",
          "bind_margin:p",
          "extend_image:p",
          "desc_loc:r",
          "opa:k",
          "s_margin:p",
          "t_margin:p",
          "w_margin:p",
          "ex_pages:t",
          "alb_wd:p>",
          "alb_ht:p>",
          "left_margin:p>",
          "top_margin:p>",
          "centre_image:k>",
          "cut_marks:k>",
          "min_res:n>",
          "opa_dia:p>",
          "even_start:k>",
          "blanks:r>",
          "auto_size:r>",
          "rows:n>",
          "columns:n>",
          "check_orientation:k>",
          "flood:k>",
          "name_sort:k>",
          "select_pages:t>",
          "logo:t>",
          "keep_album_size:r>",
          "row_sizes:s>",
          "row_order:s>",
          "fit_order:s>"}},
        {"opa_marks",
         {"opa_cnc:k", "opa_dia:p", "top_margin:p", "side_margin:p", "white:p", "opa_color:r", "opa_value:c",
          "bar_code:k", "sheet_width:p", "sheet_height:p", "batch_string:t", "batch_no:n", "bar_box:s",
          "ex_pages:t>"}},
        {"opacity",
         {"stroke_opacity_value:n", "fill_opacity_value:n", "same_value:k<", "ex_pages:t>", "sides:o"}},
        {"page", {"even_odd:o", "ex_pages:t", "back:k", "last_page:k", "inter_pages:n", "check_pages:k"}},
        {"page_labels", {"label_box:s"}},
        {"pagebox",
         {"topm:p", "bottomm:p", "leftm:p", "rightm:p", "print:o", "mediabox:k", "artbox:k", "cropbox:k",
          "bleedbox:k", "trimbox:k", "sides:o", "ex_pages:t"}},
        {"resize",
         {"as_bleed:k", "set_size:k", "max:k", "min:k", "topm:l", "leftm:l", "rightm:l", "bottomm:l",
          "fill_color_picker:r", "fill_col:c", "anchor:o", "sides:o", "pg_no:t"}},
        {"rotate", {"rotate_flip:o", "hor_ver:o", "rot:r>", "sides:o", "ex_pages:t"}},
        {"scale",
         {"max:k", "min:k", "values:k", "Percentage:k", "s_width:l", "s_height:l", "exact_size:k",
          "crop_size:k", "stretch_size:k", "fill_color_picker:r", "fill_col:c", "sides:o", "pg_no:t",
          "repeat_size:k", "stretch_side:k"}},
        {"shapes",
         {"line_box:o",
          "back_ground:k",
          "clip:k",
          "circle_menu:r",
          "p_x1:p",
          "p_y1:p",
          "p_x2:p",
          "p_y2:p",
          "p_r:p",
          "r_n:n",
          "r_x:p",
          "r_y:p",
          "path_box:s",
          "stroke_color_picker:r",
          "stroke_opacity:n",
          "fill_color_picker:r",
          "fill_opacity:n",
          "stroke_col:c",
          "fill_col:c",
          "p_t:n",
          "dash:k",
          "linear:k",
          "radial:k",
          "ang_menu:r",
          "ang_rad:n",
          "gradient_box:s",
          "odd_even:o",
          "pg_no:t>"}},
        {"signature", {"signature_type:r",   "sides:n",           "rows:n",        "columns:n",
                       "landscape:k",        "custom:s",          "job_desc:t",    "job_desc_size:n",
                       "plate_desc:t",       "plate_desc_size:n", "sh_wd:p",       "sh_ht:p",
                       "cut_color_picker:r", "cut_mark_color:c",  "bleed:p",       "bleed_length:p",
                       "bleed_offset:p",     "draw_sheet:k",      "cut_marks:k",   "inner:k",
                       "r_mark:k",           "top_strip:k",       "side_lay:k",    "pageno:k",
                       "section:k",          "h_gap:p>",          "v_gap:p>",      "prt_wd:p>",
                       "prt_ht:p>",          "set_name:t>",       "plate_name:t>", "job_color_picker:r>",
                       "job_color:c>"}},
        {"single_copy",
         {"set_names:r",
          "sh_wd:l",
          "sh_ht:l",
          "prt_wd:l",
          "prt_ht:l",
          "bleed:l",
          "fold_h:n",
          "fold_v:n",
          "bleed_length:l",
          "bleed_offset:l",
          "cut_color_picker:r",
          "cut_mark_color:c",
          "rows:n",
          "columns:n",
          "centre_page:k",
          "equal_margins:k",
          "scale_x:n",
          "scale_y:n",
          "percent:k",
          "xg:l",
          "yg:l",
          "left_margin:l",
          "top_margin:l",
          "job_desc:t",
          "job_desc_size:n",
          "duplex:k",
          "hor_ver:o",
          "auto_rotate:k",
          "cut_marks:k",
          "inner:k",
          "repeat:k",
          "page_wise:k",
          "cut_stack:k",
          "layout:s",
          "opa:k",
          "s_margin:l",
          "t_margin:l",
          "w_margin:l",
          "sheet_centre:k",
          "no_pg:n>",
          "page_number:k>",
          "r_mark:k>",
          "top_strip:k>",
          "job_color_row:t>",
          "job_color:c>",
          "back_color_row:t>",
          "back_color:c>"}},
        {"split",
         {"hor_ver:o", "direction:o", "cover:k", "val_type_button:o", "parts:s", "olap:l", "font_size:n",
          "margin:l", "desc:t", "ignore_blanks:k", "sides:o", "pg_no:t", "ignore_other_pages:k"}},
        {"ss_perfect", {"ss_or_perfect:o", "ex_pages:s", "hor_ver:o", "last_rotate:k"}},
        {"tile",
         {"set_names:r", "sh_wd:l", "sh_ht:l", "prt_wd:l", "prt_ht:l", "overlap:l", "duplex:k",
          "auto_rotate:k", "tile_no:k"}},
        {"ups",
         {"set_names:r",
          "sh_wd:l",
          "sh_ht:l",
          "prt_wd:l",
          "prt_ht:l",
          "bleed:l",
          "fold_h:n",
          "fold_v:n",
          "bleed_length:l",
          "bleed_offset:l",
          "cut_color_picker:r",
          "cut_mark_color:c",
          "rows:n",
          "columns:n",
          "scale_x:n",
          "scale_y:n",
          "percent:k",
          "centre_page:k",
          "equal_margins:k",
          "xg:l",
          "yg:l",
          "left_margin:l",
          "top_margin:l",
          "job_desc:t",
          "job_desc_size:n",
          "auto_rotate:k",
          "duplex:k",
          "mixed:k",
          "back_side:k",
          "cut_marks:k",
          "inner:k",
          "turn:k",
          "tumble:k",
          "head:k",
          "orientation:k",
          "fill_blanks:k",
          "c_margin:l",
          "flip_back:k",
          "opa:k",
          "s_margin:l",
          "t_margin:l",
          "w_margin:l",
          "sheet_centre:k",
          "auto_size:k>",
          "fit_page:k>",
          "r_mark:k>",
          "top_strip:k>",
          "job_color_row:t>",
          "job_color:c>",
          "plate_name:t>",
          "sheet_outline:k>",
          "side_lay:k>",
          "plate_desc:t>",
          "plate_desc_size:n>"}},
        {"variable_data",
         {"variable_box:s", "num_start:n", "digits:n", "prefix_text:t", "suffix_text:t", "font_name:r",
          "text_color_picker:r", "text_col:c", "fill_opacity:n", "stroke_color_picker:r", "stroke_col:c",
          "stroke_width:n", "odd_even:o", "pg_no:t", "of_pages:k", "stroke_opacity:n", "first_page:k",
          "pg_qty:n"}},
    };
    return pins;
}

std::map<std::string, tool_check, std::less<>> tool_checks() {
    std::map<std::string, tool_check, std::less<>> checks;
    auto frame = [&checks](std::string word, auto make, const auto& table,
                           settle_rule<settings_of<decltype(make)>> settle = {},
                           member_draws<settings_of<decltype(make)>> draws = {}) {
        checks.emplace(word, frame_check(word, make, table, settle, draws));
    };
    frame("centre_pin", make_centre_pin_engine, centre_pin_form::table(), {},
          {{"hor", draw_pair(&centre_pin_settings::hor)}});
    // Gang-up runs as a whole; its window's tool applies and writes the step.
    frame(
        "gang",
        [](app_state& state) {
            struct made {
                std::unique_ptr<gang_tool> engine;
            };
            return made{std::make_unique<gang_tool>(state)};
        },
        gang_form::table(),
        [](gang_settings& s, geometry::unit) {
            // A fresh application holds no sheet or plate preset: each popup
            // has its first row alone.
            s.set_names = 0;
            s.plate_name = "None";
            // Front and back tick each other off; both sides on one sheet,
            // or turned, print the front alone, and turning unticks both
            // sides.
            s.front = !s.back;
            if (s.turn) s.frontback = false;
            if (s.turn || s.frontback) {
                s.front = true;
                s.back = false;
            }
        });
    // The custom layout's rows are lines in the window; the line joins them
    // with "^".
    frame("signature", make_signature_engine, signature_settings_table(),
          [](signature_settings& s, geometry::unit) { s.custom = base::replace_all(s.custom, "^", "\n"); });
    // A fresh application has no sheet preset; Equal Margins unticks Centre
    // Page; a layout typed with cut marks ticked sets Inner, without them
    // clears it.
    frame("single_copy", make_single_copy_engine, single_copy_form::table(),
          [](single_copy_settings& s, geometry::unit) {
              s.set_names = 0;
              if (s.equal_margins) s.centre_page = false;
              if (!s.layout.empty()) s.inner = s.cut_marks;
          },
          {{"hor_ver", draw_pair(&single_copy_settings::hor_ver)}});
    // A row the preset popup lacks chooses none.
    frame("tile", make_tile_engine, tile_settings_table(), [](tile_settings& s, geometry::unit) {
        if (s.set_names >= tile_presets_of(app_state{}).count()) s.set_names = -1;
    });
    // A fresh application has no sheet preset; Equal Margins unticks Centre
    // Page. The sides and turning boxes (duplex, mixed, back side, turn,
    // tumble, head, orientation, auto rotate, flip back) lock and untick
    // one another in ways only the order of clicks decides: they keep their
    // opening values here, and the recorded runs check them.
    frame("ups", make_ups_engine, ups_form::table(), [](ups_settings& s, geometry::unit) {
        app_state state;
        const ups_settings opening = make_ups_engine(state).engine->settings();
        s.set_names = 0;
        if (s.equal_margins) s.centre_page = false;
        s.duplex = opening.duplex;
        s.mixed = opening.mixed;
        s.back_side = opening.back_side;
        s.turn = opening.turn;
        s.tumble = opening.tumble;
        s.head = opening.head;
        s.orientation = opening.orientation;
        s.auto_rotate = opening.auto_rotate;
        s.flip_back = opening.flip_back;
        // A plate name this machine's presets lack keeps the window's plate.
        s.plate_name = opening.plate_name;
    });
    frame("duplicate", make_duplicate_engine, duplicate_settings_table());
    // With Same Value ticked each opacity typed sets the other as well.
    frame("opacity", make_opacity_engine, opacity_settings_table(), [](opacity_settings& s, geometry::unit) {
        const opacity_settings drawn = s;
        set_opacity_text(s, opacity_row::stroke, drawn.stroke.text());
        set_opacity_text(s, opacity_row::fill, drawn.fill.text());
    });
    frame("rotate", make_rotate_engine, rotate_settings_table());
    // A count of pages at an interval empties the other counts as it is
    // typed, so the window never holds both.
    frame("blank_page", make_blank_pages_engine, blank_pages_settings_table(),
          [](blank_pages_settings& s, geometry::unit) {
              const blank_pages_settings drawn = s;
              for (const auto& [field, text] : {std::pair{blank_field::fblanks, drawn.fblanks.text()},
                                                {blank_field::lblanks, drawn.lblanks.text()},
                                                {blank_field::ablanks, drawn.ablanks.text()},
                                                {blank_field::pg_after, drawn.pg_after},
                                                {blank_field::vblanks, drawn.vblanks.text()},
                                                {blank_field::vpage, drawn.vpage.text()}})
                  set_blank_field(s, field, text);
          });
    // Each box's tick is a row of its own over the one array, in the
    // array's order.
    member_draws<pagebox_settings> box_ticks;
    const std::array<const char*, 5> box_keys{"mediabox", "artbox", "cropbox", "bleedbox", "trimbox"};
    for (std::size_t i = 0; i < box_keys.size(); ++i)
        box_ticks[box_keys[i]] = [i](rng& r, pagebox_settings& s) { s.boxes[i] = draw(r, 0, 1) == 1; };
    frame("pagebox", make_pagebox_engine, pagebox_settings_table(), {}, box_ticks);
    // As Bleed, Set Size, Max and Min untick one another and fill the
    // margins as they are ticked: the drawn values are entered through the
    // form, in the window's order.
    frame("resize", make_resize_engine, resize_form::table(), [](resize_settings& s, geometry::unit u) {
        const resize_settings drawn = s;
        app_state state;
        auto fresh = make_resize_engine(state);
        resize_form f(fresh.engine->settings(), u);
        f.set_as_bleed(drawn.as_bleed);
        f.set_set_size(drawn.set_size);
        f.set_max(drawn.max);
        f.set_min(drawn.min);
        f.set_topm(drawn.topm.line_text());
        f.set_leftm(drawn.leftm.line_text());
        f.set_rightm(drawn.rightm.line_text());
        f.set_bottomm(drawn.bottomm.line_text());
        f.set_fill_row(drawn.fill_color_picker);
        f.set_fill_col(drawn.fill_col);
        f.set_anchor(drawn.anchor);
        f.set_sides(drawn.sides);
        f.set_pg_no(drawn.pg_no);
        s = fresh.engine->settings();
    });
    // A slug needs a band to stand in: a description typed over no margin
    // gives it one of 5 mm. The parts are a list of cells joined by ",".
    frame("split", make_split_engine, split_form::table(),
          [](split_settings& s, geometry::unit u) {
              s.margin.hold_unit_name(u);
              if (!s.desc.empty() && s.margin.number(u) == 0)
                  s.margin =
                      geometry::held_length::exactly(geometry::between_units(5, geometry::unit::mm, u));
          },
          {{"direction", draw_pair(&split_settings::direction)},
           {"parts", [](rng& r, split_settings& s) {
                s.parts.assign(static_cast<std::size_t>(draw(r, 0, 4)), "");
                for (std::string& part : s.parts) part = std::to_string(draw(r, 1, 60));
            }}});
    // Join's boxes untick and empty one another as they are ticked: the
    // drawn values are entered through its form, in the window's order.
    frame("join", make_join_engine, join_form::table(), [](join_settings& s, geometry::unit) {
        const join_settings drawn = s;
        app_state state;
        auto fresh = make_join_engine(state);
        join_form f(fresh.engine->settings());
        f.set_jpages(drawn.jpages.text());
        f.set_left_right(drawn.left_right);
        f.set_right_left(drawn.right_left);
        f.set_facing(drawn.facing);
        f.set_cover(drawn.cover);
        f.set_constant_start(drawn.constant_start);
        f.set_constant_end(drawn.constant_end);
        f.set_template_oe(drawn.template_oe);
        f.set_template_oe_f(drawn.template_oe_f);
        f.set_template(drawn.template_bg);
        f.set_template_f(drawn.template_f);
        f.set_mpages(drawn.mpages);
        f.set_hor_ver(drawn.hor_ver);
        f.set_gutter(drawn.gutter.line_text());
        f.set_bleed(drawn.bleed.line_text());
        f.set_cut_marks(drawn.cut_marks);
        s = fresh.engine->settings();
    });
    // Scale's boxes untick one another and its sizes follow Percentage: the
    // drawn values are entered through the form, in the window's order.
    frame("scale", make_scale_engine, scale_form::table(), [](scale_settings& s, geometry::unit u) {
        scale_settings drawn = s;
        // Under Percentage the sizes are percentages, typed with no unit.
        if (drawn.percentage)
            for (geometry::held_length* size : {&drawn.s_width, &drawn.s_height}) {
                std::string text = size->text();
                while (!text.empty() && std::isalpha(static_cast<unsigned char>(text.back())))
                    text.pop_back();
                *size = geometry::held_length(std::move(text));
            }
        app_state state;
        auto fresh = make_scale_engine(state);
        scale_form f(fresh.engine->settings(), u);
        f.set_max(drawn.max);
        f.set_min(drawn.min);
        f.set_values(drawn.values);
        f.set_percentage(drawn.percentage);
        f.set_width(drawn.s_width.line_text());
        f.set_height(drawn.s_height.line_text());
        f.set_exact(drawn.exact_size);
        f.set_crop(drawn.crop_size);
        f.set_stretch(drawn.stretch_size);
        f.set_fill_row(drawn.fill_color_picker);
        f.set_fill_col(drawn.fill_col);
        f.set_sides(drawn.sides);
        f.set_pg_no(drawn.pg_no);
        f.set_repeat(drawn.repeat_size);
        f.set_stretch_side(drawn.stretch_side);
        s = fresh.engine->settings();
    });
    // Radial unticks Linear; Clip unticks Background and turns a line into
    // a box.
    frame("shapes", make_shapes_engine, shapes_form::table(),
          [](shapes_settings& s, geometry::unit) {
              if (s.radial) s.linear = false;
              if (!s.clip) return;
              s.back_ground = false;
              if (s.line_box == static_cast<int>(shapes_kind::line)) s.line_box = 1;
          },
          {{"gradient_box", [](rng& r, shapes_settings& s) {
                s.gradient = draw_rows<pdf::gradient_stop>(r, [](rng& r, pdf::gradient_stop& stop) {
                    stop.color = draw_value(r, setting_kind::colour, 0);
                    if (draw(r, 0, 1)) stop.location = "0." + std::to_string(draw(r, 10, 99));
                });
            }}});
    frame("add_text", make_add_text_engine, add_text_form::table(), [](add_text_settings& s, geometry::unit) {
        s.fill_opacity = percent(s.fill_opacity.text());
        s.stroke_opacity = percent(s.stroke_opacity.text());
        // The pages field spells out a side's first letter as a window's
        // field does the moment it is typed.
        for (const char* side : {"B", "T"})
            if (base::same_text(s.pg_no, side)) s.pg_no = "Bottom,Top";
        for (const char* side : {"R", "L"})
            if (base::same_text(s.pg_no, side)) s.pg_no = "Right,Left";
    });
    // The cells hold the characters the list's escapes carry: a lone "*",
    // an underscore, a backslash, and in the text column the "|" that
    // breaks a text item's line.
    frame("variable_data", make_variable_data_engine, variable_data_settings_table(), {},
          {{"variable_box", [](rng& r, variable_data_settings& s) {
                s.items = draw_rows<variable_item>(r, [](rng& r, variable_item& item) {
                    for (std::size_t c = 0; c < item.size(); ++c)
                        item[c] = draw_cell(r, c == vcol_text ? "ab1 _\\*|" : "ab1 _\\*");
                });
            }}});
    frame("ss_perfect", make_ss_perfect_engine, ss_perfect_settings_table());
    frame("page", make_document_pages_engine, document_pages_settings_table());
    // The label rows' cells hold no table separator, as the cell editor
    // drops them.
    frame("page_labels", make_page_labels_engine, page_labels_settings_table(), {},
          {{"label_box", [](rng& r, page_labels_settings& s) {
                s.rows = draw_rows<label_row>(r, [](rng& r, label_row& row) {
                    for (std::string* cell : {&row.start_page, &row.type, &row.prefix, &row.start_num})
                        *cell = draw_cell(r, "ab1 ._*\\");
                });
            }}});
    // The bar table's cells hold the characters its escapes carry.
    frame("opa_marks", make_opa_marks_engine, opa_settings_table(), {},
          {{"bar_box", [](rng& r, opa_settings& s) {
                s.bar_box = draw_rows<bar_row>(r, [](rng& r, bar_row& row) {
                    for (std::string& cell : row) cell = draw_cell(r, "ab1 ._*\\");
                });
            }}});
    // The bookmarks engine keeps its settings as the list's grid.
    frame("bookmarks",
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
          bookmarks_settings_table(), {},
          // Rows of a page and one to three titles, with no table separator,
          // as the cell editor drops them.
          {{"bookmark_box", [](rng& r, bookmark_grid& g) {
                const auto columns = static_cast<std::size_t>(draw(r, 2, 4));
                g.columns = static_cast<std::int64_t>(columns);
                g.rows =
                    draw_rows<std::vector<std::string>>(r, [columns](rng& r, std::vector<std::string>& row) {
                        row.resize(columns);
                        for (std::string& cell : row) cell = draw_cell(r, "ab1 ._*\\");
                    });
            }}});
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

// The photo album, combine and the bookmarks run apart from the frame's
// settings value: each is run as the headless host runs it, with the
// member changed, against the opening run.
void run_kept_out_apart(const std::string& word) {
    test::temp_folder folder;
    auto outputs = [&](const std::vector<fs::path>& inputs) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (std::find(inputs.begin(), inputs.end(), e.path()) == inputs.end())
                out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    };
    auto clear = [&] {
        for (const auto& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
    };
    std::vector<std::function<std::map<std::string, std::string>()>> changed;
    std::function<std::map<std::string, std::string>()> opening;
    if (word == "bookmarks") {
        auto run = [&](const std::function<void(bookmark_grid&)>& change) {
            clear();
            const fs::path input = folder.path() / "job.pdf";
            test::write_bytes(input, test::simple_pdf(8));
            app_state state;
            state.files = {input};
            auto tool = make_bookmarks_engine(state);
            load(*tool.engine, "bookmark_box~1\tIntro\t^2\t\tScope^5\tEnd\t");
            change(tool.engine->grid());
            test::recording_user_port user;
            test::recording_opener opener;
            run_tool(tool.description, *tool.engine, state, user, opener);
            return outputs({input});
        };
        opening = [run] { return run([](bookmark_grid&) {}); };
        // The grid's column count is the shape of its cells, never set apart
        // from them: the line's cells carry it.
        for (const bool v : {false, true})
            changed.push_back([run, v] { return run([v](bookmark_grid& g) { g.numbered_headings = v; }); });
    } else if (word == "jpeg_pdf") {
        auto run = [&](const std::function<void(album_settings&)>& change) {
            clear();
            const fs::path input = folder.path() / "photo.jpg";
            test::write_bytes(input, test::made_jpeg({"-jpeg", "-r", "72"}));
            app_state state;
            album_tool_engine album(state);
            change(album.settings());
            test::recording_user_port user;
            album.list().intake({input}, album.list_options(), user, true);
            album.run(user, [](const std::string&) { return std::string("album"); });
            return outputs({input});
        };
        opening = [run] { return run([](album_settings&) {}); };
        for (const char* v : {"1,3", "2", "Job 7"}) {
            const std::vector<std::string> texts{v};
            changed.push_back(
                [run, texts] { return run([texts](album_settings& s) { s.var_page = texts; }); });
            changed.push_back(
                [run, texts] { return run([texts](album_settings& s) { s.var_data = texts; }); });
        }
    } else if (word == "combine") {
        auto run = [&](const std::function<void(combine_settings&)>& change) {
            clear();
            const fs::path a = folder.path() / "a.pdf";
            const fs::path b = folder.path() / "b.pdf";
            test::write_bytes(a, test::simple_pdf(3));
            test::write_bytes(b, test::simple_pdf(2));
            combine_settings s;
            combine_file_list list;
            apply_combine_line(s, list, "", {a, b}, [](std::string_view v) { return std::string(v); });
            change(s);
            test::recording_user_port user;
            run_combine(s, list, user);
            return outputs({a, b});
        };
        opening = [run] { return run([](combine_settings&) {}); };
        for (const bool v : {false, true}) {
            changed.push_back([run, v] { return run([v](combine_settings& s) { s.after_enabled = v; }); });
            changed.push_back([run, v] { return run([v](combine_settings& s) { s.replace_enabled = v; }); });
        }
    } else {
        ADD_FAILURE() << word << " keeps members out of its step but has no run to prove they change nothing";
        return;
    }
    const auto first = opening();
    EXPECT_FALSE(first.empty()) << word << ": the opening settings write nothing";
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_TRUE(changed[i]() == first) << word << ": kept-out change " << i << " changes the output";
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

TEST(SettingsTables, MembersKeptOutOfTheStepChangeNoOutput) {
    for (const auto& [word, check] : tool_checks()) {
        SCOPED_TRACE(word);
        check.run_kept_out();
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
