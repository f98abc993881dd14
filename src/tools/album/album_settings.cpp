/*
 * Holds the album window's settings: one table turns them into a recorded line and back and words
 * the refusal of badly typed lengths, and a form keeps the fields consistent while they are
 * edited. A form setter stores its value and, where other fields depend on it and the value has
 * changed, runs a rule that adjusts those fields and the enabled state of controls, often through
 * further setters. Opening the window, choosing a format and replaying a recorded step go through
 * the same setters, so the order of their calls decides which value stands at the end. The
 * remaining functions turn texts and sizes into values for the form: OPA preference lines, data
 * file columns, the default description margin and the logo preview.
 */
#include "tools/album/album_settings.h"

#include <cmath>

#include "base/file_io.h"
#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "base/text_streams.h"
#include "data_files/data_file.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "sheet_marks/sheet_text.h"
#include "tools/album/album_dialogs.h"

namespace orvane {

// Writing a line, applying one, checking typed lengths and the last part of album_form::replay all
// walk this one table, so a setting without a row is neither recorded nor read back. A row that is
// not applied in the `after` order also needs its own statement in album_form::replay, because the
// loop there passes it over.
const scripts::settings_table<album_settings, scripts::no_form>& album_settings_table() {
    using t = scripts::setting_rows<album_settings, scripts::no_form>;
    using S = album_settings;
    using scripts::setting_kind;
    // A popup row: the value's whole number, held between -1 and 1000.
    auto row = [](std::string_view key, int S::*m) {
        // The member pointer is captured by value because the static table keeps this function
        // long after the call that built it has returned.
        return t::index(key, m, [m](scripts::no_form&, S& s, const std::string& v) {
            const double n = std::trunc(geometry::read_number(v));
            // The limits are applied to the double before the cast, as converting a double that is
            // out of int's range is undefined. So "2.9" gives 2, "-7" gives -1 and "5000" gives
            // 1000.
            s.*m = n < -1 ? -1 : n > 1000 ? 1000 : static_cast<int>(n);
        });
    };
    // A sheet or album size left empty follows the photos.
    constexpr geometry::length_allowance size{true, false, false, false};
    // A function-local static is built on the first call, and later calls return a reference to
    // the same rows.
    static const scripts::settings_table<album_settings, scripts::no_form> rows{{
        // The lengths take a replayed value as written.
        t::plain_length("sh_wd", &S::sh_wd).captioned(sheets::sheet_width_field, size),
        t::plain_length("sh_ht", &S::sh_ht).captioned(sheets::sheet_height_field, size),
        row("unit_menu", &S::unit_menu),
        t::tick("combine_jpegs", &S::combine_jpegs),
        t::tick("split_jpeg", &S::split_jpeg),
        row("hor_ver", &S::hor_ver),
        row("fit", &S::fit),
        t::colour("fill_col", &S::fill_col),
        row("fill_color_picker", &S::fill_color_picker),
        t::text("album_name", &S::album_name),
        row("color_profile", &S::color_profile),
        t::plain_length("desc_margin", &S::desc_margin).captioned("Desc. Margin", geometry::zero_or_more),
        // An empty size drops the description.
        t::number("font_size", &S::font_size).numbered("Font Size", geometry::size_or_empty),
        t::text("desc", &S::desc),
        t::plain_length("bind_margin", &S::bind_margin).captioned("Binding Margin", geometry::zero_or_more),
        t::plain_length("extend_image", &S::extend_image).captioned("Extend Image", geometry::zero_or_more),
        row("desc_loc", &S::desc_loc),
        t::tick("opa", &S::opa),
        t::plain_length("s_margin", &S::s_margin).captioned("Side Margin", geometry::zero_or_more),
        t::plain_length("t_margin", &S::t_margin).captioned("Top Margin", geometry::zero_or_more),
        t::plain_length("w_margin", &S::w_margin).captioned("White Margin", geometry::zero_or_more),
        // The album pages that carry OPA marks, read while they are drawn.
        t::text("ex_pages", &S::ex_pages).page_list("OPA Select Pages").read_while([](const S& s) {
            return s.opa;
        }),
        // Carried after the items above, as the run reads them: the album
        // size, margins, marks and resolution, the ordering and page
        // choices, the logo, the answer to the proportion question and the
        // sizes typed into the list.
        t::carried("alb_wd", &S::alb_wd, setting_kind::length).captioned("Album width", size),
        t::carried("alb_ht", &S::alb_ht, setting_kind::length).captioned("Album height", size),
        t::carried("left_margin", &S::left_margin, setting_kind::length)
            .captioned("Left Margin", geometry::zero_or_more),
        t::carried("top_margin", &S::top_margin, setting_kind::length)
            .captioned("Top Margin", geometry::zero_or_more),
        t::carried("centre_image", &S::centre_image),
        t::carried("cut_marks", &S::cut_marks),
        t::carried_number("min_res", &S::min_res).counted("Min. Resolution", geometry::zero_or_more),
        t::carried("opa_dia", &S::opa_dia, setting_kind::length).captioned("OPA Dia", geometry::zero_or_more),
        t::carried("even_start", &S::even_start),
        t::carried("blanks", &S::blanks, setting_kind::row, 4),
        t::carried("auto_size", &S::auto_size, setting_kind::row, 5),
        t::carried_number("rows", &S::rows).counted("Rows", geometry::zero_or_more),
        t::carried_number("columns", &S::columns).counted("Columns", geometry::zero_or_more),
        t::carried("check_orientation", &S::check_orientation),
        t::carried("flood", &S::flood),
        t::carried("name_sort", &S::name_sort),
        // The album pages a run writes: "All", "Others" (those not saved
        // yet) or a list.
        t::carried("select_pages", &S::select_pages)
            .page_list("Select Pages", {.others = geometry::others_word::all_pages}),
        t::carried("logo", &S::logo),
        t::carried("keep_album_size", &S::keep_album_size, setting_kind::row, 3),
        t::carried("row_sizes", &S::row_sizes, setting_kind::list),
        t::carried("row_order", &S::row_order, setting_kind::list),
        t::carried("fit_order", &S::fit_order, setting_kind::list),
        // Not in the step: the "[var]" data file's columns. The file is the
        // user's, chosen in the window; a step records no data file, and a
        // replay prints the descriptions with the file its window holds.
        t::kept_out("var_page", &S::var_page),
        t::kept_out("var_data", &S::var_data),
    }};
    return rows;
}

std::string album_settings_line(const album_settings& s) { return album_settings_table().line(s); }

// The values go straight into `s` without any album_form rule running; album_form::replay is what
// brings such settings into an open window. The table needs a form argument, which `none` fills,
// and the unit handed over is millimetres whatever unit the user prefers.
void apply_album_settings_line(std::string_view text, album_settings& s,
                               const std::function<std::string(std::string_view)>& decode,
                               const std::function<void(std::string_view key)>& changed) {
    scripts::no_form none;
    album_settings_table().apply(none, s, base::settings_line::parse(text), geometry::unit::mm, decode,
                                 changed);
}

namespace {

double number(std::string_view text) { return geometry::read_number(text); }

// The error_code overload makes a failed lookup read as "not there" instead of throwing, and an
// empty path, meaning no file was set, counts as missing too.
bool file_exists(const std::filesystem::path& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

std::string first_line(std::string_view text) {
    const auto lines = base::split_lines(text);
    return lines.empty() ? std::string() : lines.front();
}

// Keeps `value` in `field`; false when the field held it already, so the
// control's rule does not run again.
template <class T>
bool store(T& field, const T& value) {
    // This early return also ends the rules that call each other. Clearing the description clears
    // its margin, whose setter clears the description again; that second store finds an equal
    // value and the chain stops. A setter in such a chain that skipped this test would recurse
    // without end.
    if (value == field) return false;
    field = value;
    return true;
}
// A length is stored whenever its text changes, so the field shows what was
// typed ("3.00" after "3").
bool store(geometry::held_length& field, geometry::held_length value) {
    if (value.same_field(field)) return false;
    field = std::move(value);
    return true;
}

}  // namespace

geometry::held_length album_default_desc_margin(const geometry::held_number& font_size, geometry::unit pref) {
    const double millimetres = std::floor(font_size.number() * 1.4 / 72 * 25.4);
    return geometry::held_length::converted(millimetres, geometry::unit::mm, pref);
}

// Parts 0 to 2 stand at the bottom of the page and the later ones at the top. The result is 0 for
// bottom only or for no text at all, 1 for top only and 2 for both. Location 3, the binding
// margin, never comes from here because the text cannot show it.
int album_desc_location(std::string_view desc) {
    const album_desc_parts parts = split_album_desc(desc);
    bool bottom = false, top = false;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        if (parts[n].empty()) continue;
        (n < 3 ? bottom : top) = true;
    }
    if (bottom && top) return 2;
    return top ? 1 : 0;
}

// The order is OPA diameter, side margin, top margin, white margin. album_form::set_opa_lengths,
// album_form::save_opa and the saved preference line all rely on it by position, so a change here
// has to be made in all of them.
album_opa_lengths album_opa_defaults(geometry::unit pref) {
    using geometry::held_length, geometry::unit;
    return {held_length::converted(4, unit::mm, pref), held_length::converted(3, unit::mm, pref),
            held_length::converted(13.5, unit::mm, pref), held_length::converted(2, unit::mm, pref)};
}

std::string album_opa_line(const album_opa_lengths& lengths, std::string_view unit) {
    std::string line;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0) line += ',';
        line += lengths[i].line_text();
        line += unit;
    }
    return line;
}

// Items are matched to lengths by position: a short line leaves the remaining lengths as
// default-constructed, and items beyond the array's size are ignored. `start` may equal the line's
// size, so a trailing comma yields one more, empty item.
album_opa_lengths album_opa_from_line(std::string_view line, geometry::unit pref) {
    album_opa_lengths out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < out.size() && start <= line.size(); ++i) {
        const std::size_t comma = line.find(',', start);
        const std::string_view item =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // A bare unit's name is no length: the field is empty.
        const std::string_view t = base::trim_blanks(item);
        // album_opa_line adds the unit even to an empty length, so a cleared field comes back as
        // the unit alone. With "mm" nothing is left before the ending and the field is emptied,
        // while "4mm" leaves "4" and is read as a length. Testing the ending first keeps `t.size()
        // - 2` from wrapping round on an item too short to hold a unit.
        const bool bare = geometry::unit_of_ending(t) && base::trim_blanks(t.substr(0, t.size() - 2)).empty();
        out[i] = bare ? geometry::held_length() : geometry::held_length::typed(std::string(item), pref);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<std::string> album_length_refusal(const album_settings& s, std::string_view unit) {
    std::string refusal = album_settings_table().typed_refusal(s, geometry::unit_from_text(unit));
    if (refusal.empty()) return std::nullopt;
    return refusal;
}

// The missing rows are reported before the sheet. Both sheet sizes may be empty, since the album
// then follows the photos, but one filled and the other empty is refused. Only emptiness is
// compared here, not whether the lengths are valid.
std::optional<std::string> album_run_refusal(std::size_t rows, const geometry::held_length& sh_wd,
                                             const geometry::held_length& sh_ht) {
    if (rows == 0) return "Please select JPEGS to convert";
    if (sh_wd.empty() != sh_ht.empty()) return "Invalid Sheet Size";
    return std::nullopt;
}

// Scales the picture so that its longer side is 65, rounding the other side down. A 200 x 100 logo
// gets a height of 32.5, so 32, and a top of 495 - 17 = 478, which centres it on 495. A 100 x 200
// logo becomes 32 wide with the fixed top 462; a square one takes that branch too. A very flat
// picture can end with height 0, and a size that is not positive returns the default preview.
album_logo_preview album_logo_preview_size(int picture_width, int picture_height) {
    album_logo_preview p;
    if (picture_width <= 0 || picture_height <= 0) return p;
    const double w = picture_width, h = picture_height;
    if (w > h) {
        const double dh = h * (65.0 / w);
        p.width = 65;
        p.height = static_cast<int>(std::floor(dh));
        p.top = 495 - static_cast<int>(std::ceil(dh / 2));
    } else {
        const double dw = w * (65.0 / h);
        p.width = static_cast<int>(std::floor(dw));
        p.height = 65;
        p.top = 462;
    }
    return p;
}

// Every line read adds one entry to both columns, so var_page[i] and var_data[i] belong to the
// same line. "3<tab>Smith<tab>x" gives page "3" and data "Smith", dropping everything from the
// second tab on; a line without a tab is all page, with empty data.
album_data_file album_data_from_text(std::string_view text, const std::filesystem::path& file_name) {
    album_data_file out;
    // Read as every data file is, in the one encoding the whole file shows,
    // so a spreadsheet's Windows-1252 export keeps its accented letters.
    data_files::line_source source;
    source.open_text(std::string(text));
    std::string line;
    while (source.read_line(line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            out.var_page.push_back(line);
            out.var_data.emplace_back();
            continue;
        }
        out.var_page.push_back(line.substr(0, tab));
        const std::size_t next = line.find('\t', tab + 1);
        out.var_data.push_back(
            line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    }
    out.notice = data_files::bad_text_notice(file_name, source);
    return out;
}

album_form::album_form(album_settings& settings, album_list& list, std::vector<std::string>& saved,
                       geometry::unit pref, base::user_port& user)
    : s_(settings), list_(list), saved_(saved), pref_(pref), user_(user) {}

void album_form::set_sh_wd(geometry::held_length v) {
    if (store(s_.sh_wd, std::move(v))) sheet_rule();
}

void album_form::set_sh_ht(geometry::held_length v) {
    if (store(s_.sh_ht, std::move(v))) sheet_rule();
}

void album_form::set_alb_wd(geometry::held_length v) {
    if (store(s_.alb_wd, std::move(v))) album_rule();
}

void album_form::set_alb_ht(geometry::held_length v) {
    if (store(s_.alb_ht, std::move(v))) album_rule();
}

// The image can be extended only when there is a binding margin, so emptying that margin also
// clears the extension and disables its control. The test is for an empty field, not for zero: a
// typed "0" leaves the control enabled.
void album_form::set_bind_margin(geometry::held_length v) {
    if (!store(s_.bind_margin, std::move(v))) return;
    if (!s_.bind_margin.empty()) {
        enabled_.extend_image = true;
    } else {
        set_extend_image("");
        enabled_.extend_image = false;
    }
}

void album_form::set_extend_image(geometry::held_length v) { s_.extend_image = std::move(v); }

// The description needs its margin, so emptying the margin drops the text, and desc_rule in turn
// clears the margin with the text. A margin of "0" does not drop it.
void album_form::set_desc_margin(geometry::held_length v) {
    if (!store(s_.desc_margin, std::move(v))) return;
    if (s_.desc_margin.empty()) set_desc("");
}

void album_form::set_font_size(std::string v) {
    if (store(s_.font_size, geometry::held_number(std::move(v)))) font_size_rule();
}

void album_form::set_desc(std::string v) {
    if (store(s_.desc, std::move(v))) desc_rule();
}

void album_form::set_desc_loc(int row) { s_.desc_loc = row; }
void album_form::set_auto_size(int row) { s_.auto_size = row; }
void album_form::set_blanks(int row) { s_.blanks = row; }
void album_form::set_hor_ver(int row) { s_.hor_ver = row; }

// A real change of fit throws away the chosen fill colour, so a caller that wants a particular
// colour has to set it afterwards, as replay does. Going back to fit 0 disables the picker only
// when a sheet size is zero or empty; with a full sheet it stays as it was.
void album_form::set_fit(int row) {
    if (row == s_.fit) return;
    s_.fit = row;
    set_fill_color(1, "0 0 0 0");
    if (s_.fit == 0) {
        if (s_.sh_wd.number() == 0 || s_.sh_ht.number() == 0) enabled_.fill_color_picker = false;
    } else {
        enabled_.fill_color_picker = true;
    }
}

void album_form::set_fill_color(int row, std::string cmyk) {
    s_.fill_color_picker = row;
    s_.fill_col = std::move(cmyk);
}

void album_form::set_opa(bool on) {
    if (store(s_.opa, on)) opa_rule();
}

// Any text beginning with "a" or "A" becomes "All". For "all" the nested call stores "All", which
// begins with "A" as well, so a third call follows and finds the field unchanged, which ends it.
void album_form::set_ex_pages(std::string v) {
    if (!store(s_.ex_pages, std::move(v))) return;
    if (!s_.ex_pages.empty() && (s_.ex_pages[0] == 'a' || s_.ex_pages[0] == 'A')) set_ex_pages("All");
}

// With 3 of 10 pages saved, "All" becomes "Others"; with none or all 10 saved it stays "All". The
// nested call ends by itself, as "Others" does not match "All".
void album_form::set_select_pages(std::string v) {
    if (!store(s_.select_pages, std::move(v))) return;
    // Once earlier runs saved some but not all pages, all pages means the
    // ones not yet saved.
    if (base::same_text(s_.select_pages, "All") && !saved_.empty() &&
        static_cast<std::int64_t>(saved_.size()) < list_.total_pages())
        set_select_pages("Others");
}

// Switching replaces whatever album name was typed, with "album" or with nothing, so a name to be
// kept has to be stored after this call.
void album_form::set_combine_jpegs(bool on) {
    if (!store(s_.combine_jpegs, on)) return;
    s_.album_name = on ? "album" : "";
    enabled_.album_name = on;
}

void album_form::set_split_jpeg(bool on) {
    if (store(s_.split_jpeg, on)) split_rule();
}

// Flood is switched off on every change of sheet size, even from one valid size to another, and
// OPA and flood are offered only while both sizes are above zero. The fill colour is reset only
// when the sheet is incomplete and fit is 0; another fit keeps both the colour and the picker.
void album_form::sheet_rule() {
    const bool valid = s_.sh_wd.number() > 0 && s_.sh_ht.number() > 0;
    enabled_.opa = valid;
    enabled_.opa_buttons = false;
    s_.flood = false;
    enabled_.flood = valid;
    if (valid) {
        enabled_.fill_color_picker = true;
    } else if (s_.fit == 0) {
        set_fill_color(1, "0 0 0 0");
        enabled_.fill_color_picker = false;
    }
}

// The two tests differ on purpose-relevant input: auto size needs both album sizes above zero, the
// blanks choice only needs both fields filled. A width of "0" with a height of "100" therefore
// turns auto size off but leaves blanks enabled. A changed valid size also sets auto size back to
// row 1, replacing the user's choice.
void album_form::album_rule() {
    if (s_.alb_wd.number() > 0 && s_.alb_ht.number() > 0) {
        enabled_.auto_size = true;
        set_auto_size(1);
    } else {
        enabled_.auto_size = false;
        set_auto_size(0);
    }
    if (!s_.alb_wd.empty() && !s_.alb_ht.empty()) {
        enabled_.blanks = true;
    } else {
        set_blanks(0);
        enabled_.blanks = false;
    }
}

// An empty text takes its margin and location with it. Otherwise a missing or zero margin gets the
// default for the font size, 4 mm at size 10, while a margin above zero is kept.
void album_form::desc_rule() {
    if (s_.desc.empty()) {
        set_desc_margin("");
        set_desc_loc(0);
        return;
    }
    if (s_.desc_margin.empty() || s_.desc_margin.number() == 0)
        set_desc_margin(album_default_desc_margin(s_.font_size, pref_));
    // Location 3 is chosen explicitly, not derived from the text, so editing the text must not
    // move the description out of the binding margin. The other locations are recomputed each
    // time.
    if (s_.desc_loc == 3) return;
    set_desc_loc(album_desc_location(s_.desc));
}

// The description is cleared separately because set_desc_margin stops early when the margin was
// empty already and would then leave the text. A new size only fills in a missing or zero margin:
// going from 10 to 20 keeps a margin of 4 mm.
void album_form::font_size_rule() {
    if (s_.font_size.empty()) {
        set_desc_margin("");
        set_desc("");
        return;
    }
    if (s_.desc.empty()) return;
    if (s_.desc_margin.empty() || s_.desc_margin.number() == 0)
        set_desc_margin(album_default_desc_margin(s_.font_size, pref_));
}

void album_form::set_opa_lengths(const album_opa_lengths& l) {
    s_.opa_dia = l[0];
    s_.s_margin = l[1];
    s_.t_margin = l[2];
    s_.w_margin = l[3];
}

// Switching on overwrites the four lengths with the saved preferences or the defaults, and
// switching off empties them. Lengths from elsewhere must therefore be stored after the switch, as
// replay does.
void album_form::opa_rule() {
    if (s_.opa) {
        load_opa();
        enabled_.opa_buttons = true;
        enabled_.opa_fields = true;
        set_ex_pages("All");
    } else {
        enabled_.opa_buttons = false;
        set_opa_lengths({});
        set_ex_pages("");
        enabled_.opa_fields = false;
    }
}

// The list may answer the new split setting with an opening row for hor_ver; without an answer the
// present row stays. The control is usable only while splitting is on.
void album_form::split_rule() {
    if (const auto opening = list_.set_split(s_.split_jpeg)) set_hor_ver(*opening);
    enabled_.hor_ver = s_.split_jpeg;
}

// No preference file, or no path set, gives the defaults. A file that exists but cannot be read
// gives a message and leaves the lengths as they were. Only the first line counts.
void album_form::load_opa() {
    if (!file_exists(opa_pref_)) {
        set_opa_lengths(album_opa_defaults(pref_));
        return;
    }
    const auto text = base::read_file(opa_pref_);
    if (!text) {
        user_.message("Unable to load OPA Preferences");
        return;
    }
    set_opa_lengths(album_opa_from_line(first_line(*text), pref_));
}

bool album_form::save_opa() {
    const std::string line =
        album_opa_line({s_.opa_dia, s_.s_margin, s_.t_margin, s_.w_margin}, geometry::unit_text(pref_));
    if (opa_pref_.empty() || !base::write_file_atomic(opa_pref_, line).ok) {
        user_.message("Unable to save OPA Preferences");
        return false;
    }
    user_.message("OPA preferences saved.");
    return true;
}

// The old columns go first, so choosing no file or one that cannot be read leaves no variable data
// behind.
void album_form::load_data_file(const std::optional<std::filesystem::path>& file) {
    s_.var_page.clear();
    s_.var_data.clear();
    if (!file) return;
    const auto text = base::read_file(*file);
    if (!text) {
        user_.message("Unable to read " + file->filename().string() + ".");
        return;
    }
    album_data_file data = album_data_from_text(*text, *file);
    if (!data.notice.empty()) user_.message(data.notice);
    s_.var_page = std::move(data.var_page);
    s_.var_data = std::move(data.var_data);
    // This tests for lines, not for content: a file without a single tab still fills var_data with
    // empty texts and gets the marker. Going through set_desc gives the description a margin if it
    // had none.
    if (!s_.var_data.empty()) set_desc(s_.desc + "[var]");
}

void album_form::save_desc() {
    if (file_exists(desc_file_) && !user_.question("Replace existing description ?")) return;
    if (desc_file_.empty() || !base::write_file_atomic(desc_file_, s_.desc).ok)
        user_.message("Unable to save description.");
}

// Only the first line of the file is used. Variables are asked for only when the text has a brace
// and a `fill` function was given; otherwise the text is taken as it stands. A missing file and an
// unreadable one give the same message.
void album_form::load_desc(const std::function<std::string(const std::string&)>& fill) {
    const auto text = file_exists(desc_file_) ? base::read_file(desc_file_) : std::nullopt;
    if (!text) {
        user_.message("Saved description not available.");
        return;
    }
    std::string desc = first_line(*text);
    if (desc.find('{') != std::string::npos && fill) desc = fill(desc);
    set_desc(std::move(desc));
}

void album_form::open() {
    // The values the controls are laid out with; the first settings below
    // change some of them, and each change runs its rule.
    album_settings& s = s_;
    s.desc_margin = "0";
    // Written directly, so no rule runs yet. The "0" matters: when choose_format later sets this
    // margin to "", that counts as a change and its rule disables the extend image control, which
    // an already empty field would not trigger.
    s.bind_margin = "0";
    s.extend_image = "0";
    s.left_margin = "0";
    s.top_margin = "0";
    s.font_size = "10";
    s.desc.clear();
    s.desc_loc = 0;
    s.fill_col = "0 0 0 1";
    s.fill_color_picker = 0;
    s.fit = 0;
    s.opa = false;
    s.combine_jpegs = true;
    s.split_jpeg = false;
    s.album_name.clear();
    enabled_ = album_enabled{};
    if (!default_desc.empty()) set_desc(default_desc);
    choose_format(0, {});
    set_combine_jpegs(true);
    set_split_jpeg(false);
    set_fit(0);
    set_bind_margin("");
    set_desc_margin("");
    s.centre_image = false;
}

// The order matters because setters overwrite other fields. The fill colour follows set_fit, which
// resets it; the album name follows set_combine_jpegs; the location follows set_desc, which
// recomputes it; and the margins follow set_opa, which loads the preferences.
void album_form::replay(const album_settings& step, const base::settings_line& line) {
    set_sh_wd(step.sh_wd);
    set_sh_ht(step.sh_ht);
    s_.unit_menu = step.unit_menu;
    set_combine_jpegs(step.combine_jpegs);
    set_split_jpeg(step.split_jpeg);
    set_hor_ver(step.hor_ver);
    set_fit(step.fit);
    // The step's colour text stands as recorded, whatever its row.
    s_.fill_col = step.fill_col;
    s_.fill_color_picker = step.fill_color_picker;
    s_.album_name = step.album_name;
    s_.color_profile = step.color_profile;
    // Set before the font size and the description, so that their rules find a recorded margin
    // above zero and keep it instead of putting in the default.
    set_desc_margin(step.desc_margin);
    set_font_size(step.font_size.text());
    set_desc(step.desc);
    set_bind_margin(step.bind_margin);
    set_extend_image(step.extend_image);
    set_desc_loc(step.desc_loc);
    set_opa(step.opa);
    s_.s_margin = step.s_margin;
    s_.t_margin = step.t_margin;
    s_.w_margin = step.w_margin;
    set_ex_pages(step.ex_pages);
    // The items carried after the step's own stand as recorded, whatever
    // the rules above left in them; a line recorded without one keeps what
    // the rules left.
    for (const auto& row : album_settings_table().rows()) {
        // `step` has some value in every member, recorded or not, so the line itself is asked
        // whether it held the key. The members are copied without their setters, so no rule runs
        // and nothing copied here is changed by a later copy's side effects.
        if (row.order == scripts::apply_order::after && row.place != scripts::step_place::kept_out &&
            line.has(row.key))
            row.copy_member(s_, step);
    }
}

// The list and the record of saved pages are emptied first, whichever format is chosen. Row 0 or a
// format without entries resets the controls; otherwise just the controls the entries name are
// set, and the others keep their present values.
void album_form::choose_format(int row, const std::vector<std::pair<std::string, std::string>>& entries) {
    list_.clear();
    saved_.clear();
    s_.keep_album_size = 0;
    auto load_new = [&] {
        set_sh_wd("");
        set_sh_ht("");
        set_alb_wd("");
        set_alb_ht("");
        set_bind_margin("");
        set_extend_image("");
        set_font_size("10");
        set_desc_loc(0);
        s_.left_margin.clear();
        s_.top_margin.clear();
        s_.centre_image = false;
        s_.min_res = "150";
        s_.cut_marks = true;
        set_desc(default_desc);
        set_opa(false);
    };
    if (row <= 0 || entries.empty()) {
        load_new();
    } else {
        // Filled by the "pref_unit" entry while the entries are walked in order, so it applies
        // only to the lengths after it. A length that comes earlier is read in the preferred unit.
        std::string unit;
        // A format's length is in the format's unit: it opens in the
        // preferred unit as the exact length it is, shown to two decimals.
        // A text that is no length stays, to be refused as it stands.
        auto length = [&](const std::string& v) {
            if (v.empty()) return geometry::held_length();
            const geometry::unit from = unit.empty() ? pref_ : geometry::unit_from_text(unit);
            const auto l = geometry::length_in(v, from);
            return l ? geometry::held_length::converted(*l, from, pref_) : geometry::held_length(v);
        };
        // The preset's keys, each with the control it sets; a key none of
        // them names is passed over.
        using setter = std::function<void(const std::string&)>;
        // The setters capture this call's locals by reference, so the table must not outlive the
        // call. Most go through the form's setters, so the rules run entry by entry, and if a key
        // appears twice the later value stands.
        const std::pair<std::string_view, setter> keyed[] = {
            {"pref_unit", [&](const std::string& v) { unit = v; }},
            {"sh_wd", [&](const std::string& v) { set_sh_wd(length(v)); }},
            {"sh_ht", [&](const std::string& v) { set_sh_ht(length(v)); }},
            {"alb_wd", [&](const std::string& v) { set_alb_wd(length(v)); }},
            {"alb_ht", [&](const std::string& v) { set_alb_ht(length(v)); }},
            {"bind_margin", [&](const std::string& v) { set_bind_margin(length(v)); }},
            {"extend_image", [&](const std::string& v) { set_extend_image(length(v)); }},
            {"left_margin", [&](const std::string& v) { s_.left_margin = length(v); }},
            {"top_margin", [&](const std::string& v) { s_.top_margin = length(v); }},
            {"hor_ver", [&](const std::string& v) { set_hor_ver(!v.empty() && number(v) >= 1 ? 1 : 0); }},
            {"font_size", [&](const std::string& v) { set_font_size(v); }},
            {"in_binding",
             [&](const std::string& v) { set_desc_loc(!v.empty() && base::true_false(v) ? 3 : 0); }},
            {"centre_image",
             [&](const std::string& v) { s_.centre_image = !v.empty() && base::true_false(v); }},
            {"cut_marks", [&](const std::string& v) { s_.cut_marks = !v.empty() && base::true_false(v); }},
            {"min_res",
             [&](const std::string& v) {
                 // A whole number opens without its decimals; a text that
                 // is none stays, to be refused as it stands.
                 const geometry::held_count typed = v;
                 s_.min_res = typed.value() ? geometry::fixed_number(*typed.value(), 0) : v;
             }},
        };
        for (const auto& [key, value] : entries) {
            for (const auto& [name, set] : keyed) {
                if (!base::same_text(key, name)) continue;
                set(value);
                break;
            }
        }
    }
    // Comes after the entries so that a margin worked out for the default description uses the
    // font size the format has just set.
    set_desc(default_desc);
    // Settles auto size last, over whatever album_rule left while the album sizes were being set:
    // on for any format row, even one that gives no album size, and off for row 0.
    if (row <= 0) {
        enabled_.auto_size = false;
        set_auto_size(0);
    } else {
        enabled_.auto_size = true;
        set_auto_size(1);
    }
    s_.album_name = "album";
    // The saved pages were cleared at the start, so "All" stays "All" here and is not turned into
    // "Others".
    set_select_pages("All");
    if (row <= 0) set_blanks(0);
}

}  // namespace orvane
