#include "tools/pages/blank_pages/blank_pages_settings.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/page/page_writer.h"

namespace orvane {

namespace {

// The count a field holds, anything below 1 giving 0.
std::int64_t count_of(const geometry::held_count& field) {
    const double v = field.number();
    if (!(v >= 1)) return 0;
    return static_cast<std::int64_t>(std::min(v, 1e15));
}

geometry::held_count* field_count(blank_pages_settings& s, blank_field f) {
    switch (f) {
        case blank_field::fblanks: return &s.fblanks;
        case blank_field::lblanks: return &s.lblanks;
        case blank_field::ablanks: return &s.ablanks;
        case blank_field::pg_after: return nullptr;
        case blank_field::vblanks: return &s.vblanks;
        case blank_field::vpage: return &s.vpage;
    }
    return &s.fblanks;
}

std::string too_large(std::int64_t count) {
    return "The count " + std::to_string(count) + " is larger than " +
           std::to_string(base::limits::max_user_count) + ".";
}

// A count typed past the limit, quoted as typed: the number it reads as is
// held within what the arithmetic can take, and would tell the user of a
// number they never typed.
std::string too_large(std::string_view caption, const geometry::held_count& field) {
    return geometry::field_and_typed(caption, field.text()) + " is larger than " +
           std::to_string(base::limits::max_user_count) + ".";
}

struct blank_count_field {
    std::string_view caption;
    const geometry::held_count* field;
};

}  // namespace

void set_blank_field(blank_pages_settings& s, blank_field field, std::string_view text) {
    geometry::held_count* count = field_count(s, field);
    if (count)
        *count = std::string(text);
    else
        s.pg_after = text;
    const double v = count ? count->number() : 0;
    switch (field) {
        case blank_field::fblanks:
        case blank_field::lblanks:
            if (v > 0) set_blank_field(s, blank_field::vblanks, "");
            break;
        case blank_field::ablanks:
            if (v > 0)
                set_blank_field(s, blank_field::vblanks, "");
            else
                set_blank_field(s, blank_field::pg_after, "");
            break;
        case blank_field::vblanks:
            if (!(v > 0)) break;
            s.vlabel1 = v > 1 ? "pages after every" : "page after every";
            set_blank_field(s, blank_field::fblanks, "");
            set_blank_field(s, blank_field::lblanks, "");
            set_blank_field(s, blank_field::ablanks, "");
            set_blank_field(s, blank_field::pg_after, "");
            set_blank_field(s, blank_field::vpage, "1");
            break;
        case blank_field::vpage: s.vlabel2 = v == 1 ? "page" : "pages"; break;
        case blank_field::pg_after: break;
    }
}

namespace {

// The pages the blanks follow: whole page numbers from 0 (in front of the
// first page), every one a page of the file.
constexpr geometry::page_list_allowance after_pages_takes{
    .words = false, .ranges = false, .zero = true, .past_end_left_out = false};

}  // namespace

const scripts::settings_table<blank_pages_settings, scripts::no_form>& blank_pages_settings_table() {
    using t = scripts::setting_rows<blank_pages_settings, scripts::no_form>;
    using S = blank_pages_settings;
    static const scripts::settings_table<blank_pages_settings, scripts::no_form> rows{{
        t::number("fblanks", &S::fblanks,
                  [](S& s, const std::string& v) { set_blank_field(s, blank_field::fblanks, v); })
            .counted("Blank pages at the beginning", geometry::zero_or_more),
        t::number("lblanks", &S::lblanks,
                  [](S& s, const std::string& v) { set_blank_field(s, blank_field::lblanks, v); })
            .counted("Pages at the end", geometry::zero_or_more),
        t::number("ablanks", &S::ablanks,
                  [](S& s, const std::string& v) { set_blank_field(s, blank_field::ablanks, v); })
            .counted("Pages after", geometry::zero_or_more),
        // The pages the blanks follow, one or a list "1,3" (0 is in front
        // of the first page), read while there are blanks to put after
        // them: each a page of the file, none left out.
        t::text("pg_after", &S::pg_after,
                [](S& s, const std::string& v) { set_blank_field(s, blank_field::pg_after, v); })
            .page_list("After pages", after_pages_takes)
            .read_while([](const S& s) { return !(s.vblanks.number() > 0) && s.ablanks.number() > 0; }),
        t::number("vblanks", &S::vblanks,
                  [](S& s, const std::string& v) { set_blank_field(s, blank_field::vblanks, v); })
            .counted("Pages after every", geometry::zero_or_more),
        // The interval, read in the interval mode: 0 or none pages between
        // two insertions would put them nowhere.
        t::number("vpage", &S::vpage,
                  [](S& s, const std::string& v) { set_blank_field(s, blank_field::vpage, v); })
            .counted("Every", geometry::above_zero)
            .read_while([](const S& s) { return s.vblanks.number() > 0; }),
        // Not in the step: the interval row's captions follow its counts.
        t::kept_out("vlabel1", &S::vlabel1),
        t::kept_out("vlabel2", &S::vlabel2),
    }};
    return rows;
}

std::string blank_pages_settings_line(const blank_pages_settings& s) {
    return blank_pages_settings_table().line(s);
}

void apply_blank_pages_line(blank_pages_settings& s, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    blank_pages_settings_table().apply(s, line, decode);
}

void write_blank_pages_step(base::line_writer& script, const blank_pages_settings& s) {
    script.write_line("blank_page");
    script.write_line(blank_pages_settings_line(s));
}

std::optional<std::string> blank_pages_count_refusal(const blank_pages_settings& s) {
    const blank_count_field interval[] = {{"Pages after every", &s.vblanks}};
    const blank_count_field ends[] = {{"Blank pages at the beginning", &s.fblanks},
                                      {"Pages at the end", &s.lblanks},
                                      {"Pages after", &s.ablanks}};
    const bool every = s.vblanks.number() > 0;
    for (const blank_count_field& c :
         every ? std::span<const blank_count_field>(interval) : std::span<const blank_count_field>(ends))
        if (count_of(*c.field) > base::limits::max_user_count) return too_large(c.caption, *c.field);
    if (every) return std::nullopt;
    for (const blank_count_field& c : ends)
        if (count_of(*c.field) > 0) return std::nullopt;
    // Every count 0 or empty: a file "created with blank pages" would hold
    // none. The field named is the one the user typed into; with every
    // field empty, the first, where a count is typed.
    const blank_count_field typed_fields[] = {ends[0], ends[1], ends[2], interval[0]};
    for (const blank_count_field& c : typed_fields) {
        const std::string_view typed = base::trim_blanks(c.field->text());
        if (!typed.empty())
            return geometry::field_and_typed(c.caption, typed) + ": no count asks for a blank page.";
    }
    return std::string(ends[0].caption) + " is empty: no count asks for a blank page.";
}

blank_order blank_pages_order(const blank_pages_settings& s, std::int64_t pages) {
    blank_order o;
    auto blanks = [&o](std::int64_t n) {
        o.kids.insert(o.kids.end(), static_cast<std::size_t>(n), -1);
        o.blanks += n;
    };
    auto source = [&o](std::int64_t from, std::int64_t to) {  // pages from..to, counted from 1
        for (std::int64_t p = from; p <= to; ++p) o.kids.push_back(p - 1);
    };
    if (auto refused = blank_pages_count_refusal(s)) {
        o.error = std::move(*refused);
        return o;
    }
    if (s.vblanks.number() > 0) {
        const std::int64_t v = count_of(s.vblanks);
        // The run has refused an interval below 1 by name.
        const std::int64_t p = std::max<std::int64_t>(count_of(s.vpage), 1);
        if (v > base::limits::max_user_count) {
            o.error = too_large(v);
            return o;
        }
        // An interval past the last page adds none: the file would be
        // written unchanged and called "created with blank pages".
        if (v > 0 && s.vpage.number() > static_cast<double>(pages)) {
            o.error = geometry::field_and_typed("Every", s.vpage.text()) + " is more than the " +
                      base::counted(pages, "page", "pages") + " of this file: no blank page would be added.";
            return o;
        }
        for (std::int64_t j = 1; j <= pages; ++j) {
            o.kids.push_back(j - 1);
            if (j % p == 0) blanks(v);
        }
        return o;
    }
    const std::int64_t f = count_of(s.fblanks), l = count_of(s.lblanks), a = count_of(s.ablanks);
    for (const std::int64_t c : {f, l, a}) {
        if (c > base::limits::max_user_count) {
            o.error = too_large(c);
            return o;
        }
    }
    blanks(f);
    std::vector<std::int64_t> after;
    if (a > 0) {
        // Each page of the list, as the run's reading of the list took it:
        // a whole page number from 0 to the last page.
        if (auto m = geometry::page_list_refusal("After pages", s.pg_after, after_pages_takes, pages);
            !m.empty()) {
            o.error = std::move(m);
            return o;
        }
        const std::string listed = geometry::get_page_list(s.pg_after, pages);
        for (std::size_t from = 0; from <= listed.size();) {
            const std::size_t comma = std::min(listed.find(',', from), listed.size());
            after.push_back(geometry::held_count(listed.substr(from, comma - from)).count());
            from = comma + 1;
        }
        std::sort(after.begin(), after.end());
        if (static_cast<double>(a) * static_cast<double>(after.size()) >
            static_cast<double>(base::limits::max_user_count)) {
            o.error = too_large(a * static_cast<std::int64_t>(after.size()));
            return o;
        }
    }
    std::int64_t c = 0;
    for (const std::int64_t t : after) {
        if (t > c) {
            source(c + 1, t);
            c = t;
        }
        blanks(a);
    }
    source(c + 1, pages);
    blanks(l);
    return o;
}

pdf::new_page blank_page(pdf::reference tree, const geometry::rect& box, int turn) {
    pdf::new_page page;
    page.parent = tree.number;
    page.media = box;
    page.rotate = turn;
    return page;
}

}  // namespace orvane
