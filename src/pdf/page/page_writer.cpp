#include "pdf/page/page_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/rect_table.h"
#include "pdf/lexer.h"

namespace orvane::pdf {

geometry::rect sheet_box(double width, double height) {
    return geometry::rect(0, 0, std::fabs(width), std::fabs(height));
}

pdf_object named_references(std::string_view prefix, std::span<const std::int64_t> numbers) {
    // A sheet shows a few forms: a look along the first of them beats a
    // hash set, which only a long list pays for.
    constexpr std::size_t few = 16;
    std::array<std::int64_t, few> first{};
    std::size_t firsts = 0;
    std::vector<std::int64_t> rest;
    std::unordered_set<std::int64_t> many;
    for (const std::int64_t n : numbers) {
        if (n == 0 || std::find(first.begin(), first.begin() + firsts, n) != first.begin() + firsts) continue;
        if (firsts < few) {
            first[firsts++] = n;
        } else if (many.insert(n).second) {
            rest.push_back(n);
        }
    }
    pdf_object d = pdf_object::dictionary(made_blanks::after_each, firsts + rest.size());
    std::string key(prefix);
    const auto add = [&](std::int64_t n) {
        key.resize(prefix.size());
        char digits[24];
        key.append(digits, std::to_chars(digits, digits + sizeof(digits), n).ptr);
        d.add(key, pdf_object::reference_to(n));
    };
    std::for_each(first.begin(), first.begin() + firsts, add);
    std::for_each(rest.begin(), rest.end(), add);
    return d;
}

pdf_object page_resources(std::int64_t tpage_font, pdf_object xobjects) {
    pdf_object r = pdf_object::dictionary(made_blanks::between, tpage_font > 0 ? 2 : 1);
    if (tpage_font > 0) {
        pdf_object font = pdf_object::dictionary(made_blanks::none, 1);
        font.add("Tpage", pdf_object::reference_to(tpage_font));
        r.add("Font", std::move(font));
    }
    r.add("XObject", std::move(xobjects));
    return r;
}

namespace {

// The last four tokens of a content stream before `at` (the latest first; an
// empty view where there are fewer): those between `floor` and `at`, which
// hold no string, array, dictionary or comment, read backwards, then those
// `before` holds, the last four before `floor`.
using last_tokens = std::array<std::string_view, 4>;
last_tokens tokens_before(std::string_view content, std::size_t floor, std::size_t at,
                          const last_tokens& before) {
    last_tokens out{};
    std::size_t k = 0;
    std::size_t q = at;
    while (k < out.size()) {
        while (q > floor && is_pdf_white_space(static_cast<unsigned char>(content[q - 1]))) --q;
        if (q == floor) break;
        std::size_t a = q - 1;
        if (is_pdf_regular(static_cast<unsigned char>(content[a]))) {
            while (a > floor && is_pdf_regular(static_cast<unsigned char>(content[a - 1]))) --a;
            if (a > floor && content[a - 1] == '/') --a;
        }
        // Else a delimiter that is a token alone: a stray ")", ">", "]",
        // "{" or "}", or a "/" that no regular byte follows.
        out[k++] = content.substr(a, q - a);
        q = a;
    }
    for (std::size_t j = 0; k < out.size(); ++j) out[k++] = before[j];
    return out;
}

// Hands `found` the name of each font `content` sets, as written (without
// "/", escapes and all), until it answers true; false where the content
// holds an inline image, whose data are bytes, not values, and cannot be
// read past.
template <class Found>
bool each_font_set(std::string_view content, Found found) {
    // A sheet's content is mostly numbers and one- or two-letter operators:
    // the scan looks only at the bytes that may start a string, an array, a
    // dictionary, a hexadecimal string or a comment, which it reads whole,
    // and at the first letters of "Tf", "BI" and "ID", sixteen bytes at a
    // time. The tokens before a "Tf" are read backwards from it, down to the
    // end of the last value read whole, then from those kept before it.
    // Most sheets that set no font hold none of the three words at all,
    // which three searches for a pair of bytes tell.
    if (content.find("Tf") == std::string_view::npos && content.find("BI") == std::string_view::npos &&
        content.find("ID") == std::string_view::npos)
        return true;
    value_reader values(content);
    last_tokens before{};
    const std::size_t n = content.size();
    std::size_t floor = 0, pos = 0;
    for (;;) {
        const std::size_t at = next_of<'(', '[', '<', '%', 'T', 'B', 'I'>(content, pos, n);
        if (at >= n) return true;
        const char c = content[at];
        if (c == '%' || c == '(' || c == '[' || c == '<') {
            before = tokens_before(content, floor, at, before);
            std::size_t end = at;
            if (c == '%') {
                while (end < n && content[end] != '\r' && content[end] != '\n') ++end;
            } else {
                end = values.value_end(at);
                std::copy_backward(before.begin(), before.end() - 1, before.end());
                before[0] = content.substr(at, end - at);
            }
            floor = pos = end;
            continue;
        }
        // The letter may stand inside a longer token or a name; no stop of
        // the scan does, so it goes on past the token's regular bytes.
        const std::size_t end = token_end(content, at);
        pos = end;
        if (end - at != 2) continue;
        if (at > 0 && (is_pdf_regular(static_cast<unsigned char>(content[at - 1])) || content[at - 1] == '/'))
            continue;
        const std::string_view token = content.substr(at, 2);
        if (token == "BI" || token == "ID") return false;
        if (token != "Tf") continue;
        // The font's name stands two values before: "N G R" is one value.
        const last_tokens t = tokens_before(content, floor, at, before);
        const std::string_view name = t[0] == "R" && is_digit_run(t[1]) && is_digit_run(t[2]) ? t[3] : t[1];
        if (name.size() > 1 && name[0] == '/' && found(name.substr(1))) return true;
    }
}

}  // namespace

std::optional<std::unordered_set<std::string>> fonts_set_by(std::string_view content) {
    std::unordered_set<std::string> fonts;
    if (!each_font_set(content, [&](std::string_view written) {
            fonts.insert(decoded_name(written));
            return false;
        }))
        return std::nullopt;
    return fonts;
}

void drop_fonts_never_set(pdf_object& page, std::string_view content) {
    pdf_object* resources = page.edit("Resources");
    if (!resources || !resources->is_dictionary()) return;
    const pdf_object* fonts = resources->get("Font");
    if (!fonts || !fonts->is_dictionary()) return;
    // The names are matched against the page's few fonts as they come; once
    // each is set, what follows cannot drop one, and is not read.
    const std::vector<dictionary_entry>& entries = fonts->entries();
    std::vector<bool> gone(entries.size(), true);
    std::size_t unset = entries.size();
    const bool read = each_font_set(content, [&](std::string_view written) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (gone[k] && name_reads_as(written, entries[k].key)) {
                gone[k] = false;
                --unset;
            }
        }
        return unset == 0;
    });
    if (!read || unset == 0) return;
    if (unset == entries.size()) {
        resources->erase("Font");
        return;
    }
    resources->edit("Font")->erase_entries(gone);
}

geometry::rect visible_part(const geometry::rect& media, const drawn_source& d) {
    return d.clip ? d.clip->intersect(media) : media;
}

void page_places::note(std::int64_t sheet, const geometry::rect& media,
                       const std::vector<drawn_source>& shows) {
    // What is carried from here (destinations, labels) stands in the units
    // the page is written in.
    const double unit = geometry::page_user_unit(media.width(), media.height());
    for (const drawn_source& d : shows) {
        const std::uint32_t look =
            looks_.index_of({in_page_units(d.matrix, media), in_units(visible_part(media, d), unit)});
        places_.push_back({sheet, d.form, look});
    }
}

page_places::place page_places::operator[](std::size_t k) const {
    const auto [sheet, form, look] = places_[k];
    const page_places::look& l = looks_[look];
    return {sheet, form, l.matrix, l.visible};
}

void page_places::note_tree(const std::vector<std::int64_t>& kids) {
    order_.clear();
    for (const std::int64_t kid : kids) order_.push_back(kid);
    order_.shrink_to_fit();
}

void page_places::note_tree(base::step_runs kids) {
    order_ = std::move(kids);
    order_.shrink_to_fit();
}

void page_places::note_tree(std::int64_t first, std::int64_t step, std::size_t count) {
    order_.clear();
    order_.push_run(first, step, count);
    order_.shrink_to_fit();
}

namespace {

// The box around both.
geometry::rect around(const geometry::rect& a, const geometry::rect& b) {
    return {std::min(a.left(), b.left()), std::min(a.bottom(), b.bottom()), std::max(a.right(), b.right()),
            std::max(a.top(), b.top())};
}

// The boxes of the source pages `page` redraws, placed as it draws them,
// where the tool set none of its own.
void keep_drawn_boxes(new_page& page) {
    if (!page.kept_boxes || page.kept_boxes->empty()) return;
    std::optional<geometry::rect> trim, bleed, art;
    for (const drawn_source& d : page.shows) {
        const auto found = page.kept_boxes->find(d.form);
        if (found == page.kept_boxes->end()) continue;
        const geometry::rect visible = visible_part(page.media, d);
        const placement& m = d.matrix;
        const auto add = [&](std::optional<geometry::rect>& into, const std::optional<geometry::rect>& box) {
            if (!box) return;
            const geometry::rect placed = box->transform({m.a, m.b, m.c, m.d, m.e, m.f}).intersect(visible);
            // A box this drawing does not show (cut off, or touched along
            // an edge) says nothing of the page.
            if (placed.empty()) return;
            into = into ? around(*into, placed) : placed;
        };
        add(trim, found->second.trim);
        add(bleed, found->second.bleed);
        add(art, found->second.art);
    }
    if (!page.trim) page.trim = trim;
    if (!page.bleed) page.bleed = bleed;
    if (!page.art) page.art = art;
}

// The transparency group of the one source page `page` shows whole (null
// where it shows none, several, or part of one). The form that draws the
// page holds the group as well; the new page's own tells the reader which
// space the page's content blends into.
pdf_object drawn_group(const new_page& page) {
    if (!page.kept_boxes || page.shows.size() != 1) return {};
    const drawn_source& d = page.shows.front();
    const auto found = page.kept_boxes->find(d.form);
    if (found == page.kept_boxes->end() || found->second.group.is_null()) return {};
    const blending_space space = found->second.blending.space;
    if (page.groups == kept_groups::process_inks && space != blending_space::four_inks &&
        space != blending_space::unnamed)
        return {};
    const placement& m = d.matrix;
    const geometry::rect placed = found->second.shown.transform({m.a, m.b, m.c, m.d, m.e, m.f});
    const geometry::rect visible = visible_part(page.media, d);
    // A hundredth of a point: a box placed by a matrix written to five
    // decimals lands within it.
    constexpr double slack = 0.01;
    const bool whole = visible.left() <= placed.left() + slack &&
                       visible.bottom() <= placed.bottom() + slack &&
                       visible.right() >= placed.right() - slack && visible.top() >= placed.top() - slack;
    return whole ? found->second.group : pdf_object();
}

// The group of a page or sheet whose every placed page blends in four
// inks (null where one does not, or nothing is placed): CMYK, whatever
// profile of four a page names, as a press of four inks prints them all.
pdf_object placed_pages_group(const new_page& page) {
    if (!page.blending || !*page.blending || page.shows.empty()) return {};
    bool isolated = true;
    std::int64_t last = -1;
    for (const drawn_source& d : page.shows) {
        // A sheet of copies shows one form many times over.
        if (d.form == last) continue;
        last = d.form;
        const page_blending b = (*page.blending)(d.form);
        if (b.space != blending_space::four_inks) return {};
        isolated = isolated && b.isolated;
    }
    pdf_object group = pdf_object::dictionary(made_blanks::between, 3);
    group.add("S", pdf_object::name("Transparency"));
    group.add("CS", pdf_object::name("DeviceCMYK"));
    if (isolated) group.add("I", pdf_object::boolean_of(true));
    return group;
}

// A page past what readers show in points is written in units of its own:
// its boxes here, its content by the stream the output document puts first.
void measure_in_units(new_page& page, double unit) {
    page.media = in_units(page.media, unit);
    for (std::optional<geometry::rect>* box : {&page.crop, &page.bleed, &page.trim, &page.art})
        if (*box) **box = in_units(**box, unit);
}

// The dictionary made from `page`, whose values it takes.
pdf_object dictionary_of(new_page& page) {
    keep_drawn_boxes(page);
    pdf_object group = drawn_group(page);
    if (group.is_null()) group = placed_pages_group(page);
    const double unit = page_unit(page);
    if (unit != 1) measure_in_units(page, unit);
    // A new page's keys are its own and each comes once: added, not looked
    // for first. Extra entries go through set, so one of them may stand in
    // for a key already made.
    const std::size_t room = 5 + !page.annots.is_null() + page.crop.has_value() + page.bleed.has_value() +
                             page.art.has_value() + !page.resources.is_null() + (page.rotate != 0) +
                             (unit != 1) + !group.is_null() + page.extra.size();
    pdf_object d = pdf_object::dictionary(made_blanks::between, room);
    d.add("Type", pdf_object::name("Page"));
    if (!page.annots.is_null()) d.add("Annots", std::move(page.annots));
    d.add("Parent", pdf_object::reference_to(page.parent));
    // The trim box is most often the media box: its value is made once.
    const geometry::rect& trim = page.trim ? *page.trim : page.crop ? *page.crop : page.media;
    const bool trim_is_media = trim == page.media;
    pdf_object media;
    if (!page.media_from_tree || unit != 1) {
        media = box_value(page.media);
        d.add("MediaBox", trim_is_media ? pdf_object(media) : std::move(media));
    }
    if (page.crop) d.add("CropBox", box_value(*page.crop));
    if (page.bleed) d.add("BleedBox", box_value(*page.bleed));
    // Prepress asks every page for its finished size (PDF/X: a /TrimBox or
    // an /ArtBox): a page given none is trimmed where a reader would take
    // it, at its crop box, else its whole sheet.
    d.add("TrimBox", trim_is_media && media.is_array() ? std::move(media) : box_value(trim));
    if (page.art) d.add("ArtBox", box_value(*page.art));
    if (unit != 1) d.add("UserUnit", pdf_object::number_text(geometry::short_number(unit)));
    if (!page.resources.is_null()) d.add("Resources", std::move(page.resources));
    pdf_object contents = pdf_object::array(made_blanks::after_each, page.contents.size());
    for (const std::int64_t c : page.contents) contents.push_back(pdf_object::reference_to(c));
    d.add("Contents", std::move(contents));
    if (page.rotate != 0) d.add("Rotate", pdf_object::integer(page.rotate));
    if (!group.is_null()) d.add("Group", std::move(group));
    for (auto& [key, value] : page.extra) d.set(key, std::move(value));
    return d;
}

}  // namespace

pdf_object page_dictionary(new_page page) { return dictionary_of(page); }

double page_unit(const new_page& page) {
    return geometry::page_user_unit(page.media.width(), page.media.height());
}

placement in_page_units(const placement& m, const geometry::rect& media) {
    const double unit = geometry::page_user_unit(media.width(), media.height());
    return unit == 1 ? m : then(m, scaling(1 / unit, 1 / unit));
}

geometry::rect in_page_units(const geometry::rect& part, const geometry::rect& media) {
    return in_units(part, geometry::page_user_unit(media.width(), media.height()));
}

}  // namespace orvane::pdf
