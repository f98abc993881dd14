/*
 * Plans and builds the output side of a variable data run: which object numbers it uses, which
 * pages it makes, and what text each page prints. The page plan is filled first, and the tests for
 * source page, item visibility and running number all read it. Row order ties the numbering to the
 * page dictionary, since graphics states and shadings are named by row index. Field templates are
 * walked by one parser, shared by the expansion and by the test for data references.
 */
#include "tools/pages/variable_data/variable_data_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/opacity.h"

namespace orvane {

namespace {
bool quantity_mode(const variable_data_settings& s) {
    // A Qty counts only while "Selected" is chosen; under the other choices it is ignored. A
    // fraction such as 0.5 still turns the mode on, and plan_pages then refuses it.
    return s.odd_even == variable_data_pages::selected && s.pg_qty.number() > 0;
}
}  // namespace

// The order of the reserve calls is the file's layout, so moving one shifts every number after it.
// Say 10 is the next free number and two text rows share a font, the second with a gradient: 10
// and 11 are the graphics states, 12 the shading, 13 is passed over, 14 to 16 are the font and 17
// is the page tree.
variable_data_numbering number_objects(pdf::object_numbers& numbers, const std::vector<variable_item>& items,
                                       const std::vector<item_colors>& colors, std::int64_t pages) {
    variable_data_numbering n;
    for (std::size_t i = 0; i < items.size(); ++i) n.opacity_object.push_back(numbers.reserve().number);
    bool image = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool text = family_of(items[i][vcol_type]) == variable_family::text;
        const bool keyed = is_keyed_cell(items[i][vcol_color]);
        // The colour list may be shorter than the rows; a row without an entry counts as having no
        // stops and gets no shading.
        const std::size_t stops = i < colors.size() ? colors[i].gbc.size() : 0;
        if (text && keyed && stops >= 2) {
            // The shading its pages name; its functions are numbered as
            // they are written.
            n.gobj.push_back(numbers.reserve().number);
        } else {
            // The 0 holds the row's place, so that an index into gobj stays a row index.
            n.gobj.push_back(0);
        }
        if (family_of(items[i][vcol_type]) == variable_family::image) image = true;
        // Image and barcode rows add their font too, and a cell that gives no number from 1 to 8
        // counts as font 1.
        const int font = font_number_of(items[i][vcol_font]);
        if (std::find(n.fused.begin(), n.fused.end(), font) == n.fused.end()) n.fused.push_back(font);
    }
    // The writer passes one number over before the fonts; stored files
    // carry that gap, so it stays.
    numbers.reserve();
    for (std::size_t k = 0; k < n.fused.size(); ++k) n.fonts.push_back(pdf::reserve_font_objects(numbers));
    // One colour space is reserved however many image rows there are.
    if (image) n.icc = images::reserve_srgb_objects(numbers);
    n.page_tree = numbers.reserve();
    // A negative count is raised to 0 before the cast, which would otherwise wrap it to a huge
    // unsigned number.
    n.pages = numbers.reserve_sheets(static_cast<std::size_t>(std::max<std::int64_t>(pages, 0)));
    return n;
}

tool_description variable_data_tool_description() {
    tool_description t;
    t.key = "variable_data";
    t.title = "Variable Data";
    t.caption = "Variable Data";
    t.prompt = "Select PDF files to add variable data";
    t.suffix = "_variable.pdf";
    t.plural_prefix = "Variable Data added to ";
    t.plural_text = " files.";
    t.help_key = "help_variable_data";
    t.drag = drag_test::first_dots;
    return t;
}

// Stroke goes before fill in the call. An opacity that does not read as a whole number is passed
// as 0.
pdf::pdf_object gstate_value(std::string_view color_cell) {
    const item_opacities o = opacities_of(color_cell);
    return pdf::ext_gstate_dictionary(geometry::whole_number(o.stroke).value_or(0),
                                      geometry::whole_number(o.fill).value_or(0));
}

// The resource names set here are what the page's content stream must use: images go by object
// number, fonts by font number, shadings and graphics states by row index.
pdf::new_page variable_page(const variable_page_refs& r) {
    using pdf::pdf_object;
    const auto named = [] { return pdf_object::dictionary(pdf::made_blanks::after_each); };
    pdf_object xobjects = pdf::named_references("P", std::array{r.source});
    for (std::int64_t image : r.images)
        xobjects.set("Im" + std::to_string(image), pdf_object::reference_to(image));
    pdf::new_page page;
    page.parent = r.parent;
    page.media = pdf::sheet_box(r.width, r.height);
    page.annots = r.annots;
    page.resources = pdf::page_resources(0, std::move(xobjects));
    pdf_object shadings = named();
    for (std::size_t i = 0; i < r.gobj.size(); ++i) {
        // Rows without a shading leave gaps in the names: if only row index 2 has one, it is still
        // "Grad2", not "Grad0".
        if (r.gobj[i] != 0) shadings.set("Grad" + std::to_string(i), pdf_object::reference_to(r.gobj[i]));
    }
    // An empty Shading dictionary is left out, while Font and ExtGState are set even when empty.
    if (!shadings.entries().empty()) page.resources.set("Shading", std::move(shadings));
    pdf_object fonts = named();
    for (std::size_t k = 0; k < r.fused.size() && k < r.font_objects.size(); ++k)
        fonts.set("Fpage" + std::to_string(r.fused[k]), pdf_object::reference_to(r.font_objects[k]));
    page.resources.set("Font", std::move(fonts));
    pdf_object states = named();
    for (std::size_t i = 0; i < r.opacity_object.size(); ++i)
        states.set("GST" + std::to_string(i), pdf_object::reference_to(r.opacity_object[i]));
    page.resources.set("ExtGState", std::move(states));
    page.contents = {r.content};
    if (r.source != 0) page.shows.push_back({r.source, pdf::placement{}, std::nullopt});
    page.kept_boxes = r.kept_boxes;
    page.groups = pdf::kept_groups::process_inks;
    return page;
}

pdf::pdf_object page_dictionary(const variable_page_refs& r) {
    return pdf::page_dictionary(variable_page(r));
}

pdf::pdf_object content_dictionary() { return pdf::pdf_object::dictionary(pdf::made_blanks::after_each, 1); }

std::optional<std::string> plan_pages(const variable_data_settings& s, std::int64_t source_pages,
                                      variable_page_run& run) {
    // The plan is cleared first so a reused one carries nothing over. After a refusal it is only
    // partly filled and must not be used.
    run = {};
    run.quantity = quantity_mode(s);
    if (run.quantity) {
        const double qty = std::trunc(s.pg_qty.number());
        if (qty < 1) return geometry::field_and_typed("Qty", s.pg_qty.text()) + " gives no page.";
        // The limit is tested while the value is still a double, because casting one too large for
        // the integer is undefined.
        if (qty > static_cast<double>(base::limits::max_document_pages))
            return geometry::field_and_typed("Qty", s.pg_qty.text()) + " is above " +
                   std::to_string(base::limits::max_document_pages) + " pages.";
        run.out_count = static_cast<std::int64_t>(qty);
        if (base::same_text(s.pg_no, "Right,Left") || base::same_text(s.pg_no, "Bottom,Top")) {
            run.source_index = 0;
        } else {
            // Every output page repeats the page the list begins with ("1-3"
            // repeats page 1, "Even" page 2); a first item that is no whole
            // page ("2.5") names none.
            // Read as the run reads the field: a list that names no page is
            // refused by it, one that begins past the last page repeats none.
            if (auto m = geometry::page_list_refusal("Selected", s.pg_no, {}, source_pages); !m.empty())
                return m;
            const std::string listed = geometry::get_page_list(s.pg_no, source_pages);
            const std::string_view first = std::string_view(listed).substr(0, listed.find(','));
            // A first item that does not read becomes 0 and so index -1, which the range test
            // below refuses. In a 10 page file, a list beginning with 12 gives index 11 and is
            // refused as well.
            const double k = geometry::held_count::read(first).value_or(0) - 1;
            if (!(k >= 0 && k < static_cast<double>(source_pages)))
                return geometry::field_and_typed("Selected", s.pg_no) + ": this file has no page " +
                       std::string(first) + " (it has " + base::counted(source_pages, "page", "pages") + ").";
            run.source_index = static_cast<std::int64_t>(k);
        }
    } else {
        run.out_count = source_pages;
    }
    run.list_count = run.out_count;
    if (!s.pg_no.empty()) {
        const std::string fenced =
            geometry::fenced_page_list(s.pg_no, run.out_count, geometry::others_word::as_typed);
        run.selected = geometry::page_selection(fenced);
        const auto commas = std::count(fenced.begin(), fenced.end(), ',');
        // The fenced list has a comma at both ends, so ",2,5," has three commas and two entries.
        // This count stands only for "Others"; the block below replaces it for other lists.
        run.list_count = commas > 0 ? commas - 1 : 0;
        // The " of " total counts every entry of the list, also those of a
        // range that runs past the last page, which the fenced form cuts.
        std::string typed = s.pg_no;
        std::erase(typed, ' ');
        if (!base::same_text(typed, "Others")) {
            const std::string listed = geometry::get_page_list(s.pg_no, run.out_count);
            // With 10 pages, "8-12" lists five entries and gives a total of 5, though only pages
            // 8, 9 and 10 are selected.
            run.list_count = listed.empty() ? 0 : std::count(listed.begin(), listed.end(), ',') + 1;
        }
    }
    return std::nullopt;
}

std::int64_t source_page_of(const variable_page_run& run, std::int64_t out_index) {
    return run.quantity ? run.source_index : out_index;
}

// Indexes start at 0, so odd pages have even indexes. The first page setting matters only for odd
// and all: even never includes index 0, and "Selected" ignores the setting.
bool item_on_page(const variable_data_settings& s, const variable_page_run& run, std::int64_t out_index) {
    const bool skip_first = s.first_page && out_index == 0;
    switch (s.odd_even) {
        case variable_data_pages::odd: return out_index % 2 == 0 && !skip_first;
        case variable_data_pages::even: return out_index % 2 == 1;
        case variable_data_pages::all: return !skip_first;
        case variable_data_pages::selected: return run.quantity || run.selected.selects(out_index + 1);
    }
    return false;
}

// The settings and the plan are held by reference, so both must outlive this object, and the plan
// must be filled before the first call to next.
page_number_text::page_number_text(const variable_data_settings& s, const variable_page_run& run)
    : s_(s), run_(run) {
    const double digits = s.digits.number();
    // The cap is applied before the cast so that a huge entry cannot overflow the int. An entry
    // below 1, such as 0.5, cuts to 0 and means no padding.
    pad_ = digits > 0 ? static_cast<int>(std::min<double>(digits, base::limits::max_value_digits)) : 0;
    // Starts one below the first number because next adds 1 before it formats.
    counter_ = s.num_start.number() - 1;
}

// Call it once for each output page, in order, even where no item is drawn, or later numbers fall
// behind. With "Odd" and a start of 5, the third page prints 7, since the second page counted too.
// A page outside the selection repeats the last number.
std::string page_number_text::next(std::int64_t out_index) {
    const bool counts =
        s_.odd_even != variable_data_pages::selected || run_.quantity || run_.selected.selects(out_index + 1);
    if (counts) counter_ += 1;
    if (s_.num_start.empty()) return s_.prefix_text + s_.suffix_text;
    std::string number;
    if (pad_ > 0) {
        number = geometry::fixed_number(counter_, 0);
        const bool negative = !number.empty() && number[0] == '-';
        // The sign is set aside so the zeros go after it: -7 padded to 3 digits is "-007", the
        // sign not counting as a digit.
        std::string digits = negative ? number.substr(1) : number;
        if (static_cast<int>(digits.size()) < pad_)
            digits.insert(0, static_cast<std::size_t>(pad_) - digits.size(), '0');
        number = (negative ? "-" : "") + digits;
        // The total is added only to padded numbers; without Min. Digits the setting has no
        // effect.
        if (s_.of_pages)
            number += " of " + (run_.quantity ? s_.pg_qty.text() : std::to_string(run_.list_count));
    } else {
        number = geometry::short_number(counter_);
    }
    return s_.prefix_text + number + s_.suffix_text;
}

namespace {

// Walks a field template: `text` gets each piece of literal text, `name` the
// name inside each closed "[...]". A "[" that no "]" closes stays literal.
template <typename Text, typename Name>
void walk_fields(std::string_view field_template, Text text, Name name) {
    std::string_view rest = field_template;
    while (!rest.empty()) {
        const std::size_t open = rest.find('[');
        if (open == std::string_view::npos) break;
        // The first "]" after the "[" closes the name, so "a[b]c" gives text "a", name "b" and
        // text "c", while "[[x]" gives the name "[x".
        const std::size_t close = rest.find(']', open + 1);
        if (close == std::string_view::npos) break;
        text(rest.substr(0, open));
        name(rest.substr(open + 1, close - open - 1));
        rest = rest.substr(close + 1);
    }
    text(rest);
}

bool running_number(std::string_view name) { return base::same_text(name, "$auto"); }

// The column a reference names: a heading of that name (case-blind), else
// the field of that number from 1, as the help's "[1]" reaches field 1 of a
// file with a heading as well as of one without.
std::optional<std::size_t> field_column(std::string_view name, const std::vector<std::string>& head) {
    // Headings are tried before numbers, so a heading "2" over the first column wins over field 2.
    // Of two equal headings the first is taken.
    for (std::size_t p = 0; p < head.size(); ++p)
        if (base::same_text(head[p], name)) return p;
    // At most nine digits are let through, so the conversion below can neither throw nor overflow.
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::size_t number = std::stoul(std::string(name));
    if (number < 1 || number > head.size()) return std::nullopt;
    return number - 1;
}

}  // namespace

// Inserted values are not scanned again, so a record's own "[x]" comes out as it stands.
std::string expand_fields(std::string_view field_template, std::string_view record,
                          const std::vector<std::string>& head, std::string_view running,
                          std::vector<std::string>* unknown) {
    std::string out;
    walk_fields(
        field_template, [&](std::string_view text) { out += text; },
        [&](std::string_view name) {
            if (running_number(name)) {
                out += running;
                return;
            }
            const auto column = field_column(name, head);
            if (!column) {
                // This comparison minds case, so "[Nmae]" and "[nmae]" are reported separately
                // although headings match in any case.
                if (unknown && std::find(unknown->begin(), unknown->end(), name) == unknown->end())
                    unknown->emplace_back(name);
                return;
            }
            std::string_view fields = record;
            // Each pass drops one field with its tab: for column 2, "a", "b", "c" is cut down to
            // "c". A record with too few fields adds nothing and is not reported, since the
            // heading itself exists.
            for (std::size_t skipped = 0; skipped < *column; ++skipped) {
                const std::size_t tab = fields.find('\t');
                if (tab == std::string_view::npos) return;
                fields = fields.substr(tab + 1);
            }
            out += fields.substr(0, fields.find('\t'));
        });
    return out;
}

std::string unknown_fields_notice(const std::vector<std::string>& unknown, std::string_view file_name) {
    std::string notice;
    for (const std::string& name : unknown) {
        if (!notice.empty()) notice += '\r';
        notice += "[" + name + "] is not a field of " + std::string(file_name);
    }
    return notice;
}

bool names_data_field(std::string_view field_template) {
    bool named = false;
    // An unknown name, or even an empty "[]", counts as a data reference, because no headings are
    // consulted here.
    walk_fields(
        field_template, [](std::string_view) {},
        [&](std::string_view name) { named = named || !running_number(name); });
    return named;
}

std::optional<std::string> data_warning(std::int64_t datacount, std::int64_t out_count) {
    // No records means no warning, whatever the page count. Otherwise 5 records for 8 pages are
    // too few, 8 for 5 too many, and equal counts pass silently.
    if (datacount < 1) return std::nullopt;
    if (datacount < out_count) return std::string("Warning : Not enough data available");
    if (datacount > out_count) return std::string("Warning : Excess data will be ignored.");
    return std::nullopt;
}

}  // namespace orvane
