#include "tools/imposition/gang/gang_engine.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "frame/tool_run.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/gang/gang_sizes.h"
#include "tools/imposition/imposition_writer.h"

namespace orvane {

namespace {

geometry::held_length halved(const geometry::held_length& field, geometry::unit u) {
    return geometry::held_length::exactly(field.number(u) / 2);
}

}  // namespace

pdf::reader_options gang_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.check_pages = true;
    o.diff_size_every_page = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.filter_missing_by_catalog = false;
    return o;
}

std::string gang_layout_suffix(gang_type type) {
    switch (type) {
        case gang_type::size_wise: return "_gang_size";
        case gang_type::height_wise: return "_gang_height";
        case gang_type::width_wise: return "_gang_width";
    }
    return "_gang_height";
}

std::string gang_side_suffix(const gang_settings& settings, gang_side side) {
    // A two-sided run writes a front and a back file whatever Front and
    // Back say: they are locked while it is chosen.
    if (settings.two_sided()) return side == gang_side::back ? "_back" : "_front";
    return settings.back ? "_back" : std::string();
}

std::filesystem::path gang_output_path(const std::filesystem::path& pdf_in, const gang_settings& settings,
                                       gang_side side) {
    return output_name(pdf_in, gang_layout_suffix(settings.type) + gang_side_suffix(settings, side) + ".pdf");
}

std::string gang_file_names(const std::vector<std::filesystem::path>& files) {
    std::string names;
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (k > 0) names += k + 1 == files.size() ? " and " : ", ";
        names += files[k].filename().string();
    }
    return names;
}

std::string gang_no_page_text(const std::filesystem::path& pdf_in,
                              const std::vector<std::filesystem::path>& outputs) {
    return "No page of " + pdf_in.filename().string() + " fits on the sheet, so " + gang_file_names(outputs) +
           (outputs.size() > 1 ? " were" : " was") + " not written.";
}

std::vector<gang_page> gang_pages(const pdf::reader_state& reader) {
    std::vector<gang_page> pages;
    pages.reserve(reader.pages.size());
    for (std::size_t i = 0; i < reader.pages.size(); ++i) {
        gang_page p;
        p.form = reader.pages[i].number;
        if (i < reader.page_dim.size()) p.box = reader.page_dim[i];
        pages.push_back(p);
    }
    return pages;
}

gang_settings gang_pass_settings(const gang_settings& settings, gang_side side, geometry::unit u) {
    gang_settings s = settings;
    if (s.turn) {
        s.sh_wd = halved(s.sh_wd, u);
        s.prt_wd = halved(s.prt_wd, u);
    }
    if (s.two_sided()) {
        s.back = side == gang_side::back;
        s.front = !s.back;
    }
    return s;
}

std::string gang_turned_sheet_text(const gang_settings& typed, geometry::unit u) {
    return "the sheet turned to " + sheets::length_text(typed.sh_ht.number(u)) + " x " +
           sheets::length_text(typed.sh_wd.number(u)) + " " + std::string(geometry::unit_text(u));
}

namespace {

std::size_t placed(const gang_pass_layout& pass) { return pass.sheet.ups.size(); }

// Packs the pages on the sheet as the pass's settings and details lay it.
void pack(gang_pass_layout& pass, geometry::unit u, const std::vector<gang_page>& pages, gang_backing backing,
          const sheets::plate& plate) {
    const gang_settings& laid = pass.settings;
    switch (laid.type) {
        case gang_type::height_wise:
            pass.sheet = gang_pack_rows(laid, u, pages, pass.details.pages_no, backing);
            break;
        case gang_type::width_wise:
            pass.sheet = gang_pack_columns(laid, u, pages, pass.details.pages_no, backing);
            break;
        case gang_type::size_wise: {
            gang_size_options size_options;
            size_options.backing = backing;
            auto sized = gang_pack_sizes(laid, u, pages, pass.details, plate, size_options);
            pass.block = sized.block;
            pass.sheet = std::move(sized.sheet);
            break;
        }
    }
}

// A margin refused on the sheet as typed that the sheet turned the other
// way round takes nearer its edge: the refusal names the least of each, so
// the least named is the least that runs.
std::string with_turned_least(const gang_margin_check& typed, const gang_margin_check& turned,
                              const gang_settings& settings, geometry::unit u) {
    if (typed.outside.empty() || turned.outside.empty() || typed.field != turned.field) return typed.outside;
    const double shown = sheets::margin_least_shown(turned.least, u);
    if (!(shown < sheets::margin_least_shown(typed.least, u))) return typed.outside;
    const std::string unit = std::string(" ") + geometry::unit_text(u);
    std::string said = typed.outside;
    if (!said.empty() && said.back() == '.') said.pop_back();
    return said + ", or " + sheets::length_text(shown) + unit + " on " + gang_turned_sheet_text(settings, u) +
           ".";
}

gang_pass_layout lay_out_once(const gang_settings& settings, geometry::unit u,
                              const std::vector<gang_page>& pages, gang_side side,
                              const sheets::plate& plate) {
    gang_pass_layout pass;
    pass.settings = gang_pass_settings(settings, side, u);
    // The back of a two-sided run is laid out as its front and each place
    // then takes the page after the front's: so every back lies behind its
    // front in every packing, whatever sizes the back pages have.
    gang_backing backing;
    backing.paired = settings.two_sided();
    if (settings.two_sided() && side == gang_side::back) backing.partner = 1;
    // The sheet turned the other way round: a two-sided sheet turns whole,
    // front and back together, and Work & Turn halves the turned sheet, so
    // its halves join into it.
    gang_settings turned_pass = pass.settings;
    if (settings.two_sided()) {
        gang_settings whole = settings;
        turn_sheet(whole);
        turned_pass = gang_pass_settings(whole, side, u);
    } else {
        turn_sheet(turned_pass);
    }
    // A margin past which the sheet as typed leaves no room is refused as
    // it always was, whatever the other way round holds.
    const gang_margin_check typed = gang_check_margins(pass.settings, u, plate);
    if (!typed.no_room.empty()) {
        pass.details.error = typed.no_room;
        return pass;
    }
    const gang_margin_check other_way = gang_check_margins(turned_pass, u, plate);
    const gang_side shaped = backing.partner != 0 ? gang_side::front : side;
    gang_details laid = get_gang_details(pass.settings, pages, shaped, u);
    if (!laid.error.empty()) {
        pass.details = std::move(laid);
        return pass;
    }
    // The two ways round, [0] as typed and [1] turned, each laid out as the
    // count of cells left it.
    gang_pass_layout ways[2];
    const bool cells_turned = laid.switched;
    const int counted = cells_turned ? 1 : 0;
    gang_pass_layout& other = ways[1 - counted];
    if (!settings.two_sided()) {
        other.settings = pass.settings;
        other.details = gang_turned_details(laid, other.settings, u);
    } else {
        other.settings = turned_pass;
        other.details = gang_details_on(laid, other.settings, u);
        other.details.switched = true;
    }
    ways[counted].settings = pass.settings;
    ways[counted].details = std::move(laid);
    for (auto& w : ways) w.details.switched_by_cells = cells_turned;
    const gang_margin_check checks[2] = {typed, other_way};
    // Only a way round that holds the margins as typed is laid out: a
    // margin the user typed for the sheet they chose is never refused for
    // a sheet they did not, and which way holds it does not hang on the
    // pages, so a run without the pages it left off is never refused where
    // the run with them was not.
    bool usable[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        if (!checks[k].held() || !ways[k].details.error.empty()) continue;
        pack(ways[k], u, pages, backing, plate);
        usable[k] = true;
    }
    // The sheet is turned only where the turned sheet places more of the
    // print area, then more pages; where both place as much it stays as
    // typed, whatever the count of cells said.
    int chosen = 0;
    if (usable[0] && usable[1])
        chosen = gang_places_more(ways[1].sheet, ways[0].sheet, pages, backing) ? 1 : 0;
    else if (usable[1])
        chosen = 1;
    if (!checks[chosen].held()) {
        // Neither way round holds the margins: the refusal names the sheet
        // as typed and the least it takes.
        pass.least_named = !typed.outside.empty();
        pass.details.error =
            typed.outside.empty() ? typed.no_room : with_turned_least(typed, other_way, settings, u);
        return pass;
    }
    pass = std::move(ways[chosen]);
    if (!pass.details.error.empty()) return pass;
    // The order the back's pages took their places in.
    for (std::int64_t& i : pass.details.pages_no) i += backing.partner;
    return pass;
}

// Whether the height-wise or width-wise packing of `job` would be the one
// `laid` already holds: a page left off there moved no cursor, so the way
// round that `laid` took places the same pages in the same places, and the
// other way places no more. Not where `laid` lies otherwise than the count
// of cells turned it, nor where the cell, of other sides, would count
// otherwise: those are laid out again. Size Wise groups, orders and blocks
// by every page: never the same unseen.
bool same_rows_and_columns(const gang_settings& settings, const std::vector<gang_page>& job,
                           const std::vector<char>& leaving, gang_side side, const gang_details& laid) {
    if (settings.type == gang_type::size_wise || laid.switched != laid.switched_by_cells) return false;
    const gang_side shaped = settings.two_sided() ? gang_side::front : side;
    double w = 0, h = 0;
    bool first = true;
    for (const std::int64_t i : gang_considered_pages(settings, job.size(), shaped)) {
        const gang_page& p = job[static_cast<std::size_t>(i)];
        if (p.form == 0 || leaving[static_cast<std::size_t>(i)]) continue;
        w = first ? p.box.width() : std::min(w, p.box.width());
        h = first ? p.box.height() : std::min(h, p.box.height());
        first = false;
    }
    return !first && w == laid.cell_width && h == laid.cell_height;
}

// The job without the pages (two-sided: the pairs) that place nothing
// laid out alone on the empty sheet; each size is tried once.
std::vector<gang_page> placeable_alone(const gang_settings& settings, geometry::unit u,
                                       const std::vector<gang_page>& job, const sheets::plate& plate) {
    std::vector<gang_page> fewer = job;
    const bool two = settings.two_sided();
    std::map<std::array<double, 4>, bool> tried;
    for (const std::int64_t i : gang_considered_pages(settings, job.size(), gang_side::front)) {
        const auto k = static_cast<std::size_t>(i);
        const gang_page& p = job[k];
        if (p.form == 0) continue;
        std::vector<gang_page> alone{p};
        if (two && k + 1 < job.size()) alone.push_back(job[k + 1]);
        const gang_page none;
        const gang_page& b = alone.size() > 1 ? alone[1] : none;
        const std::array<double, 4> size{p.box.width(), p.box.height(), b.box.width(), b.box.height()};
        auto found = tried.find(size);
        if (found == tried.end()) {
            const gang_pass_layout one = lay_out_once(settings, u, alone, gang_side::front, plate);
            found = tried.emplace(size, one.details.error.empty() && placed(one) > 0).first;
        }
        if (found->second) continue;
        fewer[k].form = 0;
        if (two && k + 1 < fewer.size()) fewer[k + 1].form = 0;
    }
    return fewer;
}

// The sheet the rest of a job settled on, laid out without the pages
// dropped on the way, may lie otherwise than the sheet that left them off
// and hold one of them: each dropped page (two-sided: pair) is offered
// again, the job with it laid out once more, and kept where that places it
// and no less of the print area besides. A page larger than the print area
// the placed pages leave is not offered, nor a size that found no room
// before; a few offers settle every sheet seen.
void offer_dropped_again(const gang_settings& settings, geometry::unit u, const std::vector<gang_page>& pages,
                         gang_side side, const sheets::plate& plate, gang_backing backing,
                         std::vector<gang_page>& job, std::vector<char>& dropped, gang_pass_layout& pass) {
    constexpr int most_offers = 8;
    const bool two = settings.two_sided();
    const auto area_of = [&](std::size_t k) { return pages[k].box.width() * pages[k].box.height(); };
    const geometry::rect print = gang_print_area(pass.settings, u);
    double free = print.width() * print.height();
    for (const gang_up& up : pass.sheet.ups) {
        const std::int64_t k = up.page_index - backing.partner;
        if (k >= 0 && static_cast<std::size_t>(k) < pages.size())
            free -= area_of(static_cast<std::size_t>(k));
    }
    std::set<std::array<double, 4>> refused;
    int offers = 0;
    for (const std::int64_t front : gang_considered_pages(settings, pages.size(), gang_side::front)) {
        const auto k = static_cast<std::size_t>(front);
        if (offers >= most_offers || !pass.details.error.empty()) break;
        if (!dropped[k] || pages[k].form == 0 || area_of(k) > free) continue;
        const gang_page none;
        const gang_page& b = two && k + 1 < pages.size() ? pages[k + 1] : none;
        const std::array<double, 4> size{pages[k].box.width(), pages[k].box.height(), b.box.width(),
                                         b.box.height()};
        if (refused.count(size)) continue;
        std::vector<gang_page> more = job;
        more[k] = pages[k];
        if (two && k + 1 < pages.size()) more[k + 1] = pages[k + 1];
        ++offers;
        gang_pass_layout again = lay_out_once(settings, u, more, side, plate);
        const bool placed_it =
            std::any_of(again.sheet.ups.begin(), again.sheet.ups.end(),
                        [&](const gang_up& up) { return up.page_index - backing.partner == front; });
        gang_sheet alone;
        alone.ups.push_back({front + backing.partner, 0, 0});
        const double least =
            gang_placed_area(pass.sheet, job, backing) + gang_placed_area(alone, more, backing);
        if (!again.details.error.empty() || !placed_it ||
            gang_placed_area(again.sheet, more, backing) < least * (1 - 1e-9)) {
            refused.insert(size);
            continue;
        }
        dropped[k] = 0;
        if (two && k + 1 < dropped.size()) dropped[k + 1] = 0;
        free -= area_of(k);
        job = std::move(more);
        pass = std::move(again);
    }
}

}  // namespace

gang_pass_layout lay_out_gang_pass(const gang_settings& settings, geometry::unit u,
                                   const std::vector<gang_page>& pages, gang_side side,
                                   const sheets::plate& plate) {
    // A page left off still shaped the sheet: the cell, the turn of the
    // sheet and the block all come from every page. So the pass is laid out
    // again without the pages it left off, until it leaves none off: then a
    // page left off is one that cannot be placed, and the job without it
    // places every other page where it lies. That holds even where the
    // pages left off shaped a sheet that held more (the size-wise grid of
    // the smallest pages, when every one of them was left off): the run
    // names what the sheet written cannot hold. A layout that places no page
    // is never taken.
    const std::int64_t partner = settings.two_sided() && side == gang_side::back ? 1 : 0;
    gang_backing backing;
    backing.paired = settings.two_sided();
    backing.partner = partner;
    // The job is the pages until a page is dropped from it: a long file is
    // copied only where the copy differs.
    std::vector<gang_page> own_job;
    const std::vector<gang_page>* job = &pages;
    const auto take_job = [&](std::vector<gang_page>&& fewer) {
        own_job = std::move(fewer);
        job = &own_job;
    };
    std::vector<char> dropped(pages.size(), 0);
    gang_pass_layout pass = lay_out_once(settings, u, *job, side, plate);
    if (pass.least_named) {
        // A margin is refused naming its least. Where no page fits at any
        // margin (the centred block has the room of the least), naming one
        // would send the user to type it for nothing: the pass places no
        // page instead, and the run says that no page fits.
        gang_settings centred = settings;
        centred.left_margin.clear();
        centred.top_margin.clear();
        const gang_pass_layout any = lay_out_gang_pass(centred, u, pages, side, plate);
        if (any.details.error.empty() && placed(any) == 0) {
            gang_pass_layout none;
            none.settings = gang_pass_settings(settings, side, u);
            none.details = any.details;
            return none;
        }
        return pass;
    }
    // A sheet that places nothing may have been shaped by pages it cannot
    // hold: a smallest page taller than the print area gives the size-wise
    // grid no row, and under a typed top margin its shelves no room. Such
    // pages are dropped and the rest laid out again, so a page that alone
    // fits the empty sheet is never left off.
    if (pass.details.error.empty() && placed(pass) == 0) {
        std::vector<gang_page> fewer = placeable_alone(settings, u, *job, plate);
        const bool any =
            std::any_of(fewer.begin(), fewer.end(), [](const gang_page& p) { return p.form != 0; });
        if (any && !std::equal(fewer.begin(), fewer.end(), job->begin(),
                               [](const gang_page& a, const gang_page& b) { return a.form == b.form; })) {
            gang_pass_layout again = lay_out_once(settings, u, fewer, side, plate);
            if (again.details.error.empty() && placed(again) > 0) {
                for (std::size_t k = 0; k < job->size(); ++k)
                    if ((*job)[k].form != 0 && fewer[k].form == 0) dropped[k] = 1;
                take_job(std::move(fewer));
                pass = std::move(again);
            }
        }
    }
    // Each round drops at least one page; a few rounds settle every sheet
    // seen, and the bound keeps a long file from being laid out once per
    // page.
    constexpr int most_rounds = 8;
    for (int round = 0; round < most_rounds && pass.details.error.empty() && !pass.sheet.left_off.empty() &&
                        placed(pass) > 0;
         ++round) {
        // The pages this round leaves out, marked before the job is copied:
        // the copy is made only where the sheet without them is laid out.
        std::vector<char> leaving(job->size(), 0);
        bool any = false;
        for (const std::int64_t shown : pass.sheet.left_off) {
            const std::int64_t front = shown - partner;
            for (const std::int64_t k : {front, settings.two_sided() ? front + 1 : front}) {
                if (k < 0 || static_cast<std::size_t>(k) >= leaving.size()) continue;
                if ((*job)[static_cast<std::size_t>(k)].form != 0 && !leaving[static_cast<std::size_t>(k)])
                    any = true;
                leaving[static_cast<std::size_t>(k)] = 1;
            }
        }
        if (!any || same_rows_and_columns(settings, *job, leaving, side, pass.details)) break;
        std::vector<gang_page> fewer = *job;
        for (std::size_t k = 0; k < leaving.size(); ++k)
            if (leaving[k]) fewer[k].form = 0;
        gang_pass_layout again = lay_out_once(settings, u, fewer, side, plate);
        // The sheet without them may be shaped worse for the pages it kept
        // (a larger size-wise cell, whose grid a page placed on a shelf
        // before no longer finds): a page placed is never lost so, and the
        // sheet stays as it was.
        if (!again.details.error.empty() || placed(again) == 0 ||
            gang_placed_area(pass.sheet, *job, backing) >
                gang_placed_area(again.sheet, fewer, backing) * (1 + 1e-9))
            break;
        for (std::size_t k = 0; k < job->size(); ++k)
            if ((*job)[k].form != 0 && fewer[k].form == 0) dropped[k] = 1;
        take_job(std::move(fewer));
        pass = std::move(again);
    }
    if (std::any_of(dropped.begin(), dropped.end(), [](char d) { return d != 0; })) {
        // Only a page dropped is offered again, and offering one edits the job.
        if (job != &own_job) own_job = *job;
        offer_dropped_again(settings, u, pages, side, plate, backing, own_job, dropped, pass);
    }
    // The pages dropped on the way are left off this side's sheet too.
    std::vector<char> named(pages.size() + 1, 0);
    for (const std::int64_t shown : pass.sheet.left_off)
        if (shown >= 0 && static_cast<std::size_t>(shown) < named.size())
            named[static_cast<std::size_t>(shown)] = 1;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        if (!dropped[k] || pages[k].form == 0) continue;
        const bool this_side = !settings.two_sided() || (k % 2 == 1) == (partner == 1);
        if (!this_side || named[k]) continue;
        named[k] = 1;
        pass.sheet.left_off.push_back(static_cast<std::int64_t>(k));
    }
    return pass;
}

gang_file_result write_gang_file(pdf::reader_state& reader, const std::filesystem::path& pdf_in,
                                 const gang_settings& settings, geometry::unit u, gang_side side,
                                 const gang_file_options& options, base::user_port& user,
                                 bool& filter_warning) {
    gang_file_result result;
    result.output = gang_output_path(pdf_in, settings, side);
    if (reader.pages.empty()) {
        user.message("Not a valid PDF.");
        return result;
    }
    // The layout works on its own copy: a turned sheet and a halved width
    // never reach the caller's settings, so nothing has to be turned back.
    std::vector<gang_page> pages = gang_pages(reader);
    // A back turned to fit its front stands by its own stored turn.
    if (settings.two_sided()) {
        const std::vector<int> turns = stored_back_turns(
            reader, pages.size(), [&](std::size_t k) -> const geometry::rect& { return pages[k].box; }, user);
        for (std::size_t k = 0; k < turns.size(); ++k) pages[k].turn = turns[k];
    }
    gang_pass_layout pass = lay_out_gang_pass(settings, u, pages, side, options.plate);
    result.details = std::move(pass.details);
    if (!result.details.error.empty()) {
        user.message(result.details.error);
        return result;
    }
    const gang_settings& laid = pass.settings;
    result.sheet = std::move(pass.sheet);
    if (settings.two_sided()) {
        // A pair whose back fits its front's place in no way is named by its
        // back and that place, as multiple copies names it, once.
        const std::int64_t partner = side == gang_side::back ? 1 : 0;
        auto& off = result.sheet.left_off;
        std::vector<std::int64_t> unfit;
        off.erase(std::remove_if(off.begin(), off.end(),
                                 [&](std::int64_t shown) {
                                     const std::int64_t front = shown - partner;
                                     if (front < 0 || static_cast<std::size_t>(front + 1) >= pages.size())
                                         return false;
                                     const gang_page& f = pages[static_cast<std::size_t>(front)];
                                     const gang_page& b = pages[static_cast<std::size_t>(front + 1)];
                                     if (f.form == 0 || b.form == 0 || gang_fit_back(f, b) != gang_fit::none)
                                         return false;
                                     unfit.push_back(front + 1);
                                     return true;
                                 }),
                  off.end());
        std::sort(unfit.begin(), unfit.end());
        if (side == gang_side::front)
            for (const std::int64_t k : unfit) {
                const gang_page& f = pages[static_cast<std::size_t>(k - 1)];
                const gang_page& b = pages[static_cast<std::size_t>(k)];
                result.unfit_backs.push_back(
                    cell_refusal(k + 1, b.box.width(), b.box.height(), f.box.width(), f.box.height(), u));
            }
    }
    // A sheet without a page is no output: it would replace an earlier
    // output with a blank sheet.
    if (result.sheet.ups.empty()) {
        // The back pass places where the front does, so a two-sided run
        // refused at its front writes neither file.
        std::vector<std::filesystem::path> not_written{result.output};
        if (settings.two_sided() && side == gang_side::front)
            not_written.push_back(gang_output_path(pdf_in, settings, gang_side::back));
        // Where every pair was left off for its back, the first such back
        // is named, as multiple copies refuses it; else the sheet's want of
        // room is said too.
        const std::string no_page = gang_no_page_text(pdf_in, not_written);
        if (result.unfit_backs.empty())
            user.message(no_page);
        else if (result.sheet.left_off.empty())
            user.message(result.unfit_backs.front());
        else
            user.message(result.unfit_backs.front() + "\r" + no_page);
        return result;
    }
    if (laid.type == gang_type::size_wise) {
        sheets::description_fields fields;
        const std::string file_name = pdf_in.filename().string();
        fields.file_name = file_name;
        fields.side = 1;
        fields.side_count = 1;
        fields.date = options.date;
        result.sheet.content =
            gang_furniture(laid, u, result.details, pass.block, options.plate, fields) + result.sheet.content;
    }

    // The sheet is laid out: what it drew of each page is in its record.
    std::vector<gang_page>().swap(pages);

    pdf::copy_writer_options copy;
    copy.catalog.kind = pdf::output_kind::pages_imposed;
    copy.pages = pdf::page_handling::form_object;
    copy.layout_caption = "Generating Gang Up details.";
    copy.tool_caption = "Creating Ups";
    copy.ignore_bookmarks = options.ignore_bookmarks;
    if (!options.filters.empty()) copy.forms.filters = options.filters;
    carry_sheet_destinations(copy, reader, user);
    // A two-sided gang writes its fronts and its backs to files of their
    // own: no sheet of a file backs another.
    copy.back_turn = [] { return pdf::turn_edge::none; };

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font = pdf::write_font(c.out, pdf::bold_mark_font()).number;
        gang_page_extras extras;
        if (laid.type == gang_type::size_wise) {
            extras.font_object = font;
            if (options.plate.chosen()) {
                extras.plate_x = options.plate.pl_x;
                extras.plate_y = options.plate.pl_y;
            }
        }
        write_gang_sheet(laid, u, result.sheet.content, result.sheet.drawn, c.out, c.page_tree, extras);
        return std::nullopt;
    };
    const auto written = pdf::write_copy(result.output, reader, copy, phase, user, filter_warning);
    result.written = written.written;
    return result;
}

}  // namespace orvane
