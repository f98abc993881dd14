/*
 * Keeps the built-in signature templates as one constant text and turns a named template, or the
 * user's custom lists, into tables of page numbers and turns for each side and cell.
 * signature_invalid checks the shape of custom lists while they are still text; read_template then
 * builds the tables. The two refusal functions check the page numbers in those tables, and
 * signature_backing_of works out from them how a sheet is turned and how the set is folded.
 * Nothing is kept between calls, so each result depends on the arguments and the constant text
 * alone.
 */
#include "tools/imposition/signatures/signature_templates.h"

#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"

namespace orvane {

namespace {

// Each entry is a name line, a line of counts (sides, rows, columns, then the two gaps) and one
// page list for each side. Lists are found by their distance from the name line, so there must be
// as many as the first count says. "2 2 4 20 0" means 2 sides of 2 rows by 4 columns, hence two
// lists of 8 entries. An R after a page number marks a turned page.
constexpr std::string_view builtin =
    "name~8 Portrait\n"
    "2 2 2 0 0\n"
    "8 1 5R 4R\n"
    "6 3 7R 2R\n"
    "name~8 Landscape\n"
    "2 2 2\n"
    "8 1 5R 4R\n"
    "2 7 3R 6R\n"
    "name~16 Portrait (8 in 8)\n"
    "4 2 2 0 0\n"
    "16 1 13R 4R\n"
    "14 3 15R 2R\n"
    "12 5 9R 8R\n"
    "10 7 11R 6R\n"
    "name~16 Landscape (8 in 8)\n"
    "4 2 2 0 0\n"
    "16 1 13R 4R\n"
    "2 15 3R 14R\n"
    "12 5 9R 8R\n"
    "6 11 7R 10R\n"
    "name~16 Portrait (8 + 8)\n"
    "2 2 4 20 0\n"
    "16 1 12 5 13R 4R 9R 8R\n"
    "6 11 2 15 7R 10R 3R 14R\n"
    "name~16 Landscape (8 + 8)\n"
    "2 4 2 0 20\n"
    "16 1 13R 4R 12 5 9R 8R\n"
    "10 7 11R 6R 14 3 15R 2R\n"
    "name~12 Page\n"
    "2 3 2 0 0\n"
    "12 1 9R 4R 8 5\n"
    "7R 6R 10 3 11R 2R\n"
    "name~16 Portrait\n"
    "2 2 4 0 0\n"
    "16 1 4 13 9R 8R 5R 12R\n"
    "14 3 2 15 11R 6R 7R 10R\n"
    "name~32 Portrait\n"
    "4 2 4 0 0\n"
    "32 1 8 25 17R 16R 9R 24R\n"
    "26 7 2 31 23R 10R 15R 18R\n"
    "30 3 6 27 19R 14R 11R 22R\n"
    "28 5 4 29 21R 12R 13R 20R";

// A number written into a message: whole without decimals (8), else with
// them (7.5).
std::string message_number(double v) { return geometry::short_number(v); }

// Drops the fraction towards zero: 7.9 gives 7 and -7.9 gives -7. Converting a double that the
// integer type cannot hold is undefined, so NaN and infinities become 0 and huge values are held
// at 1e15 either way before the cast.
std::int64_t whole_part(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 1e15) return static_cast<std::int64_t>(1e15);
    if (v < -1e15) return static_cast<std::int64_t>(-1e15);
    return static_cast<std::int64_t>(std::trunc(v));
}

std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> out;
    for (auto part : base::split_text(text, ' ')) out.emplace_back(part);
    return out;
}

// The index of the first entry equal to "name~" + name (letter case ignored).
std::optional<std::size_t> find_name(const std::vector<std::string>& lines, std::string_view name) {
    // Page lists are compared too, but a typed list that reads like a name line does no harm:
    // read_template puts its own "name~Custom" line before the typed lists, and the first match
    // wins.
    const std::string wanted = "name~" + std::string(name);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (base::same_text(lines[i], wanted)) return i;
    return std::nullopt;
}

}  // namespace

std::string_view signature_builtin_text() { return builtin; }

bool is_template_name_line(std::string_view line) { return base::starts_with_ignoring_case(line, "name~"); }

// Takes the text between the first tilde and the second, or the end of the line: "name~8 Portrait"
// gives "8 Portrait". A line without a tilde gives an empty name.
std::string template_name(std::string_view line) {
    const auto first = line.find('~');
    if (first == std::string_view::npos) return {};
    auto rest = line.substr(first + 1);
    return std::string(rest.substr(0, std::min(rest.find('~'), rest.size())));
}

std::vector<std::string> signature_template_names() {
    std::vector<std::string> names;
    for (const auto& line : pdf::split_line(builtin))
        if (is_template_name_line(line)) names.push_back(template_name(line));
    // The built-in text has no entry of this name, so it is added by hand, last. builtin_template
    // finds nothing for it; read_template makes the entry from the typed lists.
    names.emplace_back("Custom");
    return names;
}

// Missing fields come back as empty texts and fields after the fifth are ignored: "2 2 2" gives
// three counts and two empty gaps.
template_counts split_counts(std::string_view line) {
    const auto f = base::split_text(line, ' ');
    auto at = [&](std::size_t i) { return i < f.size() ? std::string(f[i]) : std::string(); };
    return {at(0), at(1), at(2), at(3), at(4)};
}

std::optional<template_choice> builtin_template(std::string_view name) {
    const auto lines = pdf::split_line(builtin);
    const auto at = find_name(lines, name);
    if (!at || *at + 1 >= lines.size()) return std::nullopt;
    template_choice c;
    c.counts = split_counts(lines[*at + 1]);
    // The entry's own sides count decides how many lists are taken, so the copy stops before the
    // next name line.
    const std::int64_t sheet = whole_part(c.counts.sides.number());
    for (std::int64_t s = 0; s < sheet; ++s) {
        const std::size_t i = *at + 2 + static_cast<std::size_t>(s);
        if (i >= lines.size()) break;
        // Lists are joined by LF here; signature_template_file_text turns these into CRs when the
        // template is saved.
        if (!c.custom.empty()) c.custom += '\n';
        c.custom += lines[i];
    }
    return c;
}

// Brings a typed list to the form the built-ins use, one blank between entries and the turn letter
// attached: "8 1 5 R  4 r" becomes "8 1 5R 4R". This has to come before any split at blanks, or a
// detached R would count as an entry of its own.
std::string normalise_page_list(std::string_view line) {
    std::string t(base::trim_blanks(pdf::single_space(line)));
    // Repeats until a pass changes nothing. Each replacement removes a blank, so the loop must
    // end.
    for (;;) {
        std::string next = base::replace_all(t, " R", "R");
        next = base::replace_all(next, " r", "R");
        if (next == t) break;
        t = std::move(next);
    }
    // A turn typed in lower case is written as the built-ins write it.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i] == 'r' && t[i - 1] >= '0' && t[i - 1] <= '9' && (i + 1 == t.size() || t[i + 1] == ' '))
            t[i] = 'R';
    return t;
}

// Checks only the shape, in the order counts, number of lists, entries in each list, and reports
// the first mismatch. Which pages the entries name is left to signature_tables_refusal.
std::optional<std::string> signature_invalid(std::string_view custom, const geometry::held_count& sides,
                                             const geometry::held_count& rows,
                                             const geometry::held_count& columns) {
    const std::string error(signature_template_error);
    for (const auto& [caption, count] :
         {std::pair{"Sides", &sides}, std::pair{"Rows", &rows}, std::pair{"Columns", &columns}}) {
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(count->number() >= 1))
            return error + " " + geometry::field_and_typed(caption, count->text()) + " should be 1 or more.";
    }
    const auto lines = pdf::split_line(custom);
    // The product of the counts as typed, not cut to whole numbers: 2.5 columns by 2 rows asks for
    // 5 pages. Such a count can pass here and is refused by signature_tables_refusal.
    const double p = columns.number() * rows.number();
    const auto pages = [](double n) { return message_number(n) + (n == 1 ? " page" : " pages"); };
    // What the template has against what it should have, "only" beside the
    // fewer.
    const auto only_if = [](bool fewer) { return fewer ? "only " : ""; };
    const auto have = static_cast<double>(lines.size());
    const double want = sides.number();
    // With 4 sides of 2 by 2 and three lists, the message says "only 3 lines of pages; there
    // should be 4, one line of 4 pages for each side".
    if (want != have)
        return error + " It has " + only_if(have < want) + message_number(have) +
               (have == 1 ? " line" : " lines") + " of pages; there should be " + only_if(have > want) +
               sides.text() + ", one line of " + pages(p) + " for each side.";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string list = normalise_page_list(lines[i]);
        const auto n = static_cast<double>(base::split_text(list, ' ').size());
        if (n != p)
            return error + " Side " + std::to_string(i + 1) + " has " + only_if(n < p) + pages(n) +
                   "; there should be " + only_if(n > p) + message_number(p) + ".";
    }
    return std::nullopt;
}

// Returns nothing for a count below 1 or above the limit, an unknown name or too few lines. The
// table sizes come from the three count arguments; the entry's own counts line is stepped over.
std::optional<signature_tables> read_template(std::string_view type_name, const geometry::held_count& sides,
                                              const geometry::held_count& rows,
                                              const geometry::held_count& columns, std::string_view custom) {
    signature_tables t;
    t.ocol = whole_part(columns.number());
    t.orow = whole_part(rows.number());
    t.sheet = whole_part(sides.number());
    if (t.ocol <= 0 || t.orow <= 0 || t.sheet <= 0) return std::nullopt;
    // Each count alone first, so that the product cannot overflow.
    const auto cap = base::limits::max_user_count;
    if (t.ocol > cap || t.orow > cap || t.sheet > cap) return std::nullopt;
    if (t.pages_per_set() > base::limits::max_user_count) return std::nullopt;
    std::vector<std::string> lines = pdf::split_line(builtin);
    // The custom lists are added as one more entry laid out like the built-ins, so the same search
    // and the same offsets serve both. The counts line must be there even though it is not read
    // back, because page lists start two lines after the name.
    if (base::same_text(type_name, "Custom")) {
        lines.emplace_back("name~Custom");
        lines.push_back(sides.text() + " " + rows.text() + " " + columns.text());
        for (const auto& l : pdf::split_line(custom)) lines.push_back(normalise_page_list(l));
    }
    const auto at = find_name(lines, type_name);
    if (!at) return std::nullopt;
    const double p = columns.number() * rows.number();
    const auto cells = static_cast<std::size_t>(t.stacks());
    // Both tables get exactly one row for each side and one value for each cell, the cells running
    // row by row. signature_backing_of indexes them on that footing.
    t.pkey.assign(static_cast<std::size_t>(t.sheet), std::vector<std::int64_t>(cells, 0));
    t.prot.assign(static_cast<std::size_t>(t.sheet), std::vector<int>(cells, 0));
    for (std::int64_t s = 0; s < t.sheet; ++s) {
        const std::size_t i = *at + 2 + static_cast<std::size_t>(s);
        if (i >= lines.size()) return std::nullopt;
        const auto fields = split_blanks(lines[i]);
        // Both bounds matter: p comes from the typed counts, cells from the whole ones. With 2.5
        // columns and 2 rows p is 5 but there are 4 cells, and the second test keeps the writes
        // inside the row.
        for (std::size_t l = 1; static_cast<double>(l) <= p && l <= cells; ++l) {
            std::string field = l - 1 < fields.size() ? fields[l - 1] : std::string();
            auto& rot = t.prot[static_cast<std::size_t>(s)][l - 1];
            // "13R" is stored as page 13 with turn 1. The letter must go before the number is
            // read.
            if (!field.empty() && (field.back() == 'R' || field.back() == 'r')) {
                rot = 1;
                std::erase_if(field, [](char c) { return c == 'R' || c == 'r'; });
            } else {
                rot = 0;
            }
            // An entry that is no page number ("2x", "1.5") is page 0, which
            // no set holds: the template is refused.
            t.pkey[static_cast<std::size_t>(s)][l - 1] =
                whole_part(geometry::held_count::read(field).value_or(0));
        }
    }
    return t;
}

// An empty result means the tables can be used.
std::string signature_tables_refusal(const signature_tables& t, const geometry::held_count& sides,
                                     const geometry::held_count& rows, const geometry::held_count& columns) {
    const std::string error(signature_template_error);
    for (const geometry::held_count* count : {&sides, &rows, &columns}) {
        const double v = count->number();
        // read_template has already cut the counts to whole numbers, so 2.5 columns would have
        // given tables for 2. The typed value is tested here to refuse that.
        if (v < 1 || v != std::trunc(v)) return error;
    }
    const std::int64_t set = t.pages_per_set();
    if (t.sheet < 1 || t.orow < 1 || t.ocol < 1 || set > base::limits::max_user_count) return error;
    for (std::size_t s = 0; s < t.pkey.size(); ++s) {
        const auto& side = t.pkey[s];
        for (std::size_t c = 0; c < side.size(); ++c) {
            const std::int64_t key = side[c];
            const std::string where = std::to_string(s + 1);
            // An entry that is no number at all reads as page 0: the entry's
            // place is what the user can find, not a page it never named.
            if (key < 1)
                return error + " Entry " + std::to_string(c + 1) + " of side " + where +
                       " is no page number from 1 to " + std::to_string(set) + ".";
            if (key > set)
                return error + " Side " + where + " names page " + std::to_string(key) +
                       ", but a set has only " + std::to_string(set) + (set == 1 ? " page." : " pages.");
        }
    }
    return {};
}

// Names the first page met a second time, in side order, and the lowest page left out. Entries 4,
// 1, 2, 2 in a set of 4 give page 2 twice and page 3 left out. Numbers outside the set are
// skipped, as signature_tables_refusal reports those.
std::string signature_repeat_refusal(const signature_tables& t) {
    const std::int64_t set = t.pages_per_set();
    if (set < 1 || set > base::limits::max_user_count) return {};
    // One place more than the set has pages, so that a page number is its own index; place 0 stays
    // unused.
    std::vector<char> named(static_cast<std::size_t>(set) + 1, 0);
    std::int64_t twice = 0;
    for (const auto& side : t.pkey) {
        for (const auto key : side) {
            if (key < 1 || key > set) continue;
            auto& seen = named[static_cast<std::size_t>(key)];
            if (seen && twice == 0) twice = key;
            seen = 1;
        }
    }
    if (twice == 0) return {};
    std::int64_t missing = 1;
    while (missing <= set && named[static_cast<std::size_t>(missing)]) ++missing;
    return "The template names page " + std::to_string(twice) + " twice and leaves out page " +
           std::to_string(missing) + ".";
}

// Sides are taken in pairs, an even index as the front and the next as its back. A turn is
// reported only if every cell of every sheet agrees with it; an odd number of sides or tables too
// short for the counts return the result as constructed.
signature_backing signature_backing_of(const signature_tables& t, bool sideways) {
    signature_backing b;
    const std::int64_t cells = t.stacks();
    if (t.sheet < 2 || t.sheet % 2 != 0 || cells <= 0 || t.pkey.size() < std::size_t(t.sheet) ||
        t.prot.size() < std::size_t(t.sheet))
        return b;
    bool side = true, tumble = true;
    for (std::int64_t front = 0; front + 1 < t.sheet; front += 2) {
        const auto& fk = t.pkey[std::size_t(front)];
        const auto& bk = t.pkey[std::size_t(front + 1)];
        const auto& fr = t.prot[std::size_t(front)];
        const auto& br = t.prot[std::size_t(front + 1)];
        const auto short_of = [&](const auto& v) { return v.size() < std::size_t(cells); };
        if (short_of(fk) || short_of(bk) || short_of(fr) || short_of(br)) return b;
        for (std::int64_t k = 0; k < cells; ++k) {
            const std::int64_t page = fk[std::size_t(k)];
            // The two pages of a leaf are an odd page and the even one after it: 1 with 2, 7 with
            // 8.
            const std::int64_t other = page % 2 == 1 ? page + 1 : page - 1;
            const std::int64_t r = k / t.ocol, c = k % t.ocol;
            // Two places where the back of cell k may lie: the same row with columns reversed, or
            // the same column with rows reversed. In "8 Landscape" page 8 in cell 0 has page 7 in
            // cell 1 of the back, with the same turn, which fits side. In "8 Portrait" page 7 is
            // in cell 2 and turned the other way, which fits tumble. With a single cell both
            // places coincide and the turns alone decide.
            const std::int64_t mirrored_across = r * t.ocol + (t.ocol - 1 - c);
            const std::int64_t mirrored_up = (t.orow - 1 - r) * t.ocol + c;
            side = side && bk[std::size_t(mirrored_across)] == other &&
                   br[std::size_t(mirrored_across)] == fr[std::size_t(k)];
            tumble = tumble && bk[std::size_t(mirrored_up)] == other &&
                     br[std::size_t(mirrored_up)] != fr[std::size_t(k)];
        }
    }
    b.turn = side ? sheet_turn::side : tumble ? sheet_turn::tumble : sheet_turn::none;
    if (sideways) b.turn = crosswise(b.turn);
    // A set of several sheets folded each and inserted one into the next
    // has the set's outer pages on its first sheet: the first and the last
    // half of a sheet's pages.
    const std::int64_t per_sheet = 2 * cells, set = t.pages_per_set();
    if (t.sheet > 2) {
        for (std::int64_t s = 0; s < 2; ++s) {
            for (const std::int64_t page : t.pkey[std::size_t(s)]) {
                // "16 Portrait (8 in 8)" has 8 pages a sheet, so pages 1 to 4 and 13 to 16 are
                // outer, and its first sheet holds just those. "32 Portrait" counts 1 to 8 and 25
                // to 32 as outer, but its first side names 17, so its sheets are folded together.
                const bool outer = page <= per_sheet / 2 || page > set - per_sheet / 2;
                if (!outer) b.folded_together = true;
            }
        }
        // Sheets that each hold a run of pages of their own fold apart
        // into folders that are gathered: laid together they would fold
        // the runs into one another.
        bool runs = true;
        for (std::int64_t s = 0; s < t.sheet && runs; ++s) {
            // Both sides of a sheet share one run: with 8 pages a sheet, sides 0 and 1 must stay
            // within 1 to 8, sides 2 and 3 within 9 to 16.
            const std::int64_t first = (s / 2) * per_sheet;
            for (const std::int64_t page : t.pkey[std::size_t(s)])
                if (page <= first || page > first + per_sheet) runs = false;
        }
        // Must follow the outer page test and override it: a first sheet holding 1 to 8 of 16 has
        // pages 5 to 8, which are not outer, and so was marked as folded together above.
        if (runs) {
            b.gathered = true;
            b.folded_together = false;
        }
    }
    return b;
}

}  // namespace orvane
