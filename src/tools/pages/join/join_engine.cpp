#include "tools/pages/join/join_engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/pages/join/join_groups.h"
#include "tools/pages/join/join_pages.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

tool_description join_tool_description() {
    tool_description t;
    t.key = "join";
    t.title = "Join Pages";
    t.caption = "Join Pages";
    t.prompt = "Select PDF files to be Joined";
    t.suffix = "_joined.pdf";
    t.plural_text = " files joined";
    t.help_key = "help_join";
    t.drag = drag_test::first_dots;
    // While a script runs the window still returns to its caption and hides
    // its bar after each file; the reader refills itself on the next read.
    t.script_reset_caption = true;
    t.script_hide_progress = true;
    return t;
}

pdf::reader_options join_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.check_pages = true;
    o.analyze_caption = "Analysing PDF";
    o.resources_caption = "Reading Page Resources";
    return o;
}

join_engine::join_engine(app_state& state) : form_step_engine(state, join_reader_options()) {}

std::optional<std::string> join_engine::check_run() {
    if (auto m = length_refusal()) return m;
    return join_count_refusal(settings_);
}

namespace {

// The box of the page the copy-writer converts last: it converts pages in
// the order of the cross-reference entries, each number at its newest
// entry. `place_of` finds a page by its number.
std::optional<geometry::rect> last_converted_box(
    const pdf::reader_state& r, const std::function<std::optional<std::size_t>(std::int64_t)>& place_of) {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        if (!pdf::live_row(r, i)) continue;
        if (const auto page = place_of(r.entries[i].number)) last = page;
    }
    if (!last || *last >= r.page_dim.size()) return std::nullopt;
    return r.page_dim[*last];
}

}  // namespace

write_outcome join_engine::write_pdf(const std::filesystem::path& pdf_in,
                                     const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    if (reader_.pages.empty() || reader_.page_dim.size() != reader_.pages.size()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const join_settings& s = settings_;
    // A page object the tree lists twice stands for its first place: the
    // copy-writer writes its form there. The pages by number (and place),
    // sorted when a joined page is first laid out: a run refused before
    // that needs none, and the run lets go of them once every page is.
    std::vector<std::uint32_t> by_number;
    const auto place_of = [&](std::int64_t number) -> std::optional<std::size_t> {
        const auto before = [&](std::uint32_t a, std::uint32_t b) {
            const std::int64_t x = reader_.pages[a].number, y = reader_.pages[b].number;
            return x != y ? x < y : a < b;
        };
        if (by_number.empty()) {
            by_number.resize(reader_.pages.size());
            for (std::size_t k = 0; k < by_number.size(); ++k) by_number[k] = static_cast<std::uint32_t>(k);
            std::sort(by_number.begin(), by_number.end(), before);
        }
        const auto it =
            std::lower_bound(by_number.begin(), by_number.end(), number,
                             [&](std::uint32_t k, std::int64_t n) { return reader_.pages[k].number < n; });
        if (it == by_number.end() || reader_.pages[*it].number != number) return std::nullopt;
        return *it;
    };
    const auto first_place = [&](std::int64_t number) {
        const std::optional<std::size_t> place = place_of(number);
        if (!place) throw std::out_of_range("no page of that number");
        return *place;
    };
    const auto number_of = [&](const join_place& place) -> std::int64_t {
        return place ? reader_.pages[*place].number : 0;
    };
    // The exact lengths the run's check held, never their two-decimal points.
    const double gutter = s.gutter.points(u);
    const double bleed = s.cut_marks ? s.bleed.points(u) : 0;
    // Looked for when a blank place first asks for it.
    std::optional<std::optional<geometry::rect>> blank_box;
    const auto blank = [&]() -> const std::optional<geometry::rect>& {
        if (!blank_box) blank_box = last_converted_box(reader_, place_of);
        return *blank_box;
    };
    // The joined page of a group, and the first source page it shows (-1:
    // blank places alone).
    const auto lay_page = [&](const join_grouping& g, std::size_t i, std::int64_t* first) {
        join_page p;
        p.layout = s.hor_ver;
        p.gutter = gutter;
        p.cut_marks = s.cut_marks;
        p.bleed = bleed;
        if (first) *first = -1;
        for (std::size_t k = 0; k < g.group_size(i); ++k) {
            const join_place place = g.place(i, k);
            join_entry e;
            e.number = number_of(place);
            if (!place) {
                // A blank place takes the size of the page converted last.
                const std::optional<geometry::rect>& box = blank();
                e.width = box ? box->width() : 0;
                e.height = box ? box->height() : 0;
            } else {
                const std::size_t source = first_place(e.number);
                const geometry::rect& box = reader_.page_dim[source];
                e.width = box.width();
                e.height = box.height();
                if (first && *first < 0) *first = static_cast<std::int64_t>(source);
            }
            p.entries.push_back(std::move(e));
        }
        return p;
    };
    // A joined page past what readers show in points is written in a unit
    // of its own; one no unit can write at its size is refused before
    // blank places are asked for, naming the count or list that makes it.
    const auto past_format = [&](const join_grouping& g) -> std::string {
        for (std::size_t i = 0; i < g.size(); ++i) {
            const auto [w, h] = join_page_size(lay_page(g, i, nullptr));
            if (geometry::format_holds(w, h)) continue;
            const std::string size = geometry::past_format_text(w, h, u);
            if (s.facing || s.constant_start || s.constant_end)
                return "Joined page " + std::to_string(i + 1) + " would be " + size + ".";
            return geometry::field_and_typed("Pages to join", g.jpages) + " makes a joined page of " + size +
                   ".";
        }
        return {};
    };
    auto grouping = join_groups(s, reader_.pages.size(), user, past_format,
                                several_inputs() ? pdf_in.filename().string() : std::string());
    settings_.jpages = grouping.jpages;
    if (!grouping.ok) {
        user.message(grouping.message);
        return outcome;
    }
    if (grouping.empty()) {
        user.message("These settings join no pages of this file.");
        return outcome;
    }
    std::string template_list;
    if ((s.template_bg || s.template_f) && !s.mpages.empty())
        template_list = geometry::fenced_page_list(s.mpages, static_cast<std::int64_t>(reader_.pages.size()),
                                                   geometry::others_word::as_typed);
    const geometry::page_selection templates(template_list);
    const std::int64_t last = number_of(grouping.last);
    const std::int64_t second_last = number_of(grouping.second_last);

    // The templates and constant pages joined page i names besides its own
    // pages, and the pages it draws behind and in front of them.
    const auto templates_of = [&](std::size_t i, join_page& p) {
        std::vector<std::int64_t> extra;
        if (!(template_list.empty() || templates.selects(static_cast<std::int64_t>(i) + 1))) return extra;
        const std::int64_t oe = i % 2 == 0 ? second_last : last;
        if (s.template_bg || s.template_f || s.constant_start || s.constant_end) extra.push_back(last);
        if (s.template_oe || s.template_oe_f) extra.push_back(oe);
        if (s.template_bg) p.back_template = last;
        if (s.template_oe) p.back_template_oe = oe;
        if (s.template_f) p.front_template = last;
        if (s.template_oe_f) p.front_template_oe = oe;
        return extra;
    };
    // Every joined page is laid out and drawn before the copy: each placed
    // page's annotations are placed as the sheet draws it while the copy
    // writes them.
    drawn_pages sheets;
    // The source page each sheet shows first (-1: blank places alone), whose
    // label the sheet takes.
    std::vector<std::int64_t> shown;
    shown.reserve(grouping.size());
    // The source page a sheet shows alone (-1: several, or none), which a
    // print range may still name: part of a sheet cannot be printed.
    std::vector<std::int64_t> alone;
    alone.reserve(grouping.size());
    for (std::size_t i = 0; i < grouping.size(); ++i) {
        std::int64_t first = -1;
        join_page p = lay_page(grouping, i, &first);
        shown.push_back(first);
        alone.push_back(grouping.group_size(i) == 1 ? first : -1);
        templates_of(i, p);
        const auto [w, h] = join_page_size(p);
        sheets.content() += join_content(p, sheets.shows());
        sheets.end_page(pdf::sheet_box(w, h));
    }
    std::vector<std::uint32_t>().swap(by_number);

    auto options = form_object_options("Writing objects", state_.filters);
    const drawn_pages_copy copy(
        reader_, state_, user, options, std::move(sheets), [&](std::size_t i, const drawn_pages& drawn) {
            // The forms the sheet names: its pages' and the templates'.
            join_page p;
            for (std::size_t k = 0; k < grouping.group_size(i); ++k)
                p.entries.push_back({number_of(grouping.place(i, k))});
            const std::vector<std::int64_t> extra = templates_of(i, p);
            return forms_drawing_page({}, {}, drawn.media(i).width(), drawn.media(i).height(),
                                      join_xobjects(p, extra), {});
        });
    copy.plan().set_page_labels(options.catalog, shown);
    copy.plan().set_viewer_preferences(options.catalog, alone);
    return write_copy(pdf_out, options, copy.phase(), user,
                      [](const std::string& name) { return "Joined " + name + " file created."; });
}

join_tool make_join_engine(app_state& state) {
    return {join_tool_description(), std::make_unique<join_engine>(state)};
}

}  // namespace orvane
