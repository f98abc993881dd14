#include "tools/pages/join/join_engine.h"

#include <unordered_map>
#include <vector>

#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/form_object.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "scripts/variables.h"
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
    o.reserve_page_numbers = true;
    o.check_pages = true;
    o.analyze_caption = "Analysing PDF";
    o.resources_caption = "Reading Page Resources";
    return o;
}

join_engine::join_engine(app_state& state) : state_(state) { reader_.options = join_reader_options(); }

bool join_engine::analyze(std::string mb, base::user_port& user) {
    reader_.mb = std::move(mb);
    pdf::blank(reader_);
    return pdf::analyze(reader_, user);
}

void join_engine::blank() { pdf::blank(reader_); }

void join_engine::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    if (!line) return;
    form().apply_line(*line, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

void join_engine::write_script(base::line_writer& script) { write_join_step(script, settings_); }

namespace {

std::vector<std::string> split_group(std::string_view group) {
    std::vector<std::string> entries;
    while (true) {
        const auto comma = group.find(',');
        entries.emplace_back(group.substr(0, comma));
        if (comma == std::string_view::npos) break;
        group.remove_prefix(comma + 1);
    }
    return entries;
}

std::string first_field(std::string_view ref) { return std::string(ref.substr(0, ref.find(' '))); }

}  // namespace

write_outcome join_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                     base::user_port& user) {
    write_outcome outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    if (reader_.pages.empty() || reader_.page_dim.size() != reader_.pages.size()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const join_settings& s = settings_;
    auto grouping = join_groups(s, reader_.pages, user);
    settings_.jpages = grouping.jpages;
    if (!grouping.ok) {
        user.message(grouping.message);
        return outcome;
    }
    if (grouping.ipage.empty()) {
        user.message("These settings join no pages of this file.");
        return outcome;
    }
    const std::vector<std::string>& pages = grouping.pages;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t k = 0; k < reader_.pages.size(); ++k) index.emplace(reader_.pages[k], k);

    const double gutter = geometry::read_number(geometry::points(geometry::read_number(s.gutter), u));
    const double bleed =
        s.cut_marks ? geometry::read_number(geometry::points(geometry::read_number(s.bleed), u)) : 0;
    std::string template_list;
    if ((s.template_bg || s.template_f) && !s.mpages.empty())
        template_list = geometry::fenced_page_list(s.mpages, static_cast<std::int64_t>(reader_.pages.size()),
                                                   geometry::others_word::as_typed);
    const std::string last = first_field(pages.back());
    const std::string second_last = pages.size() >= 2 ? first_field(pages[pages.size() - 2]) : last;

    const std::int64_t tree = reader_.last_obj + 1;
    const auto new_pages = numbered_references(tree + 1, 2, grouping.ipage.size());
    auto options = form_object_options("Writing objects", state_.filters);
    const auto carry =
        page_tool_carry_over(reader_, user, state_.ignore_bookmarks,
                             pdf::page_mapping::sheets(grouping.ipage, new_pages), {}, options);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        write_kids_tree(c.out, tree, new_pages);
        for (std::size_t i = 0; i < grouping.ipage.size(); ++i) {
            join_page p;
            p.layout = s.hor_ver;
            p.gutter = gutter;
            p.cut_marks = s.cut_marks;
            p.bleed = bleed;
            std::string annots;
            for (const auto& entry : split_group(grouping.ipage[i])) {
                join_entry e;
                e.number = first_field(entry);
                if (entry == join_blank_place) {
                    // A blank place takes the size of the page converted last.
                    e.number = "0";
                    e.width = c.last_form.width;
                    e.height = c.last_form.height;
                } else {
                    const auto it = index.find(entry);
                    const auto box =
                        it == index.end() ? std::nullopt : pdf::read_box(reader_.page_dim[it->second]);
                    if (box) {
                        e.width = box->width;
                        e.height = box->height;
                    }
                    annots = pdf::get_property(pdf::get_object(c.state, pdf::reference_number(entry), c.user),
                                               "Annots");
                }
                p.entries.push_back(std::move(e));
            }
            const bool selected = template_list.empty() || geometry::fenced_selects(template_list, i + 1);
            std::vector<std::string> extra;
            const std::string& oe = i % 2 == 0 ? second_last : last;
            if (selected) {
                if (s.template_bg || s.template_f || s.constant_start || s.constant_end)
                    extra.push_back(last);
                if (s.template_oe || s.template_oe_f) extra.push_back(oe);
                if (s.template_bg) p.back_template = last;
                if (s.template_oe) p.back_template_oe = oe;
                if (s.template_f) p.front_template = last;
                if (s.template_oe_f) p.front_template_oe = oe;
            }
            const auto [w, h] = join_page_size(p);
            const std::int64_t number = tree + 1 + 2 * static_cast<std::int64_t>(i);
            write_text_object(
                c.out, number,
                forms_page_object(number, tree, annots, geometry::default_number(w),
                                  geometry::default_number(h), join_xobjects(p, extra), number + 1));
            write_text_object(c.out, number + 1, content_stream_object(number + 1, join_content(p)));
        }
        return std::nullopt;
    };
    const auto result = pdf::write_copy(pdf_out, reader_, options, phase, user, state_.filter_warning);
    if (!result.written) return outcome;
    outcome.written = true;
    outcome.output = pdf_out;
    outcome.mess = "Joined " + pdf_out.filename().string() + " file created.";
    return outcome;
}

join_tool make_join_engine(app_state& state) {
    return {join_tool_description(), std::make_unique<join_engine>(state)};
}

}  // namespace orvane
