#pragma once
// Every value of the album window that a run reads, with the values the
// window is laid out with. The window moves values between its controls and
// this record; the script step records and replays 22 of them.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "frame/settings_table.h"
#include "geometry/units.h"
#include "tools/album/album_list.h"

namespace orvane {

// The tip of the "Fit to Page" / "Fill Color" popup: what the default does
// to a photo whose proportions are not its cell's.
inline constexpr std::string_view album_fit_tip =
    "Fit to Page, the default, draws each photo to its cell's size, stretching a photo whose "
    "proportions are not the cell's; only Fill Color keeps a photo's proportions.";

struct album_settings {
    // --- Recorded by the script step, in the step's order ---
    // Every length is in the album's unit (the unit menu's), held exactly
    // where it came from another unit (an album format saved in another).
    geometry::held_length sh_wd, sh_ht;
    int unit_menu = 0;  // "mm", "in", "cm"
    bool combine_jpegs = true;
    bool split_jpeg = false;
    int hor_ver = 0;  // "Hor", "Ver"
    int fit = 0;      // "Fit to Page", "Fill Color" (album_fit_tip)
    std::string fill_col = "0 0 0 1";
    int fill_color_picker = 0;  // "Black"
    std::string album_name;
    int color_profile = 0;  // "sRGB", "RGB"
    geometry::held_length desc_margin;
    geometry::held_number font_size = "10";
    std::string desc;
    geometry::held_length bind_margin = "0.00";
    geometry::held_length extend_image = "0.00";
    int desc_loc = 0;  // "At Bottom", "At Top", "At Top & Bottom", "In Binding Margin"
    bool opa = false;
    // The OPA dots' margins and, below, their diameter: lengths in the
    // album's unit, held exactly where a unit conversion made them.
    geometry::held_length s_margin, t_margin, w_margin;
    std::string ex_pages;

    // --- Read by the run, not recorded ---
    geometry::held_length alb_wd, alb_ht;
    geometry::held_length left_margin, top_margin;
    bool centre_image = false;
    bool cut_marks = true;
    geometry::held_count min_res = "150";
    geometry::held_length opa_dia;
    bool even_start = false;
    int blanks = 0;
    int auto_size = 0;
    geometry::held_count rows, columns;  // the grid's, hidden and empty
    bool check_orientation = false;
    bool flood = false;
    bool name_sort = false;
    std::string select_pages = "All";
    std::string logo;  // the logo picture's path; empty for none
    // The answer the proportion question "Do you want to maintain Album
    // size ?" took for the rows listed: 0 none yet, 1 Yes, 2 No. A replayed
    // step's intake takes it instead of asking.
    int keep_album_size = 0;
    // The sizes typed into the list's rows, as album_typed_rows_text gives
    // them; a replayed step's intake gives its rows these cells.
    std::string row_sizes;
    // The list's order and the order its rows were last fitted in, where the
    // user moved rows (album_list::order_text, fit_order_text); a replayed
    // step's intake lists and fits its rows so.
    std::string row_order, fit_order;
    // The data file behind "[var]": per line the page ("0" for every page)
    // and the text.
    std::vector<std::string> var_page, var_data;

    bool operator==(const album_settings&) const = default;
};

// The step's settings line: the 22 recorded items in order.
std::string album_settings_line(const album_settings& s);
const scripts::settings_table<album_settings, scripts::no_form>& album_settings_table();

// Applies a replayed settings line: items with the 22 keys (any case) set
// their value after `decode` (script variables); others are skipped.
// `changed` runs with the key of every value that differs from before, so the
// window can run that control's handler.
void apply_album_settings_line(std::string_view line, album_settings& s,
                               const std::function<std::string(std::string_view)>& decode,
                               const std::function<void(std::string_view key)>& changed = {});

// Which controls of the album window its rules leave usable; the window
// shows them as they stand after every change.
struct album_enabled {
    bool opa = false;          // "OPA Marks"
    bool opa_buttons = false;  // "Save OPA" and "Load OPA"
    bool opa_fields = false;   // the four OPA lengths and their pages; labels black
    bool flood = true;
    bool fill_color_picker = true;
    bool auto_size = true;
    bool blanks = true;
    bool extend_image = true;
    bool hor_ver = true;
    bool album_name = true;
};

// The description margin that suits a font size: the font size text's number
// F gives floor(F x 1.4 / 72 x 25.4) millimetres, in the preferred unit with
// two decimals (10 gives 4 mm: "4.00", "0.16" or "0.40").
geometry::held_length album_default_desc_margin(const geometry::held_number& font_size, geometry::unit pref);

// The row of the description place that a description's filled parts
// choose: 2 "At Top & Bottom" with a bottom and a top part, 1 "At Top" with
// top parts only, else 0 "At Bottom".
int album_desc_location(std::string_view desc);

// The four OPA lengths (diameter, side, top and white margin).
using album_opa_lengths = std::array<geometry::held_length, 4>;
// The built-in lengths, exactly 4, 3, 13.5 and 2 mm in the preferred unit
// (shown as 0.16, 0.12, 0.53 and 0.08 under inches).
album_opa_lengths album_opa_defaults(geometry::unit pref);
// The line of "opa_pref.txt": each length followed by the unit it is in.
std::string album_opa_line(const album_opa_lengths& lengths, std::string_view unit);
// The lengths a line gives: items split at ",", a missing one empty, each
// with a unit at its end held as the exact length it names in the
// preferred unit.
album_opa_lengths album_opa_from_line(std::string_view line, geometry::unit pref);

// The logo preview: the picture drawn within 65 pixels on its longer side,
// and the top of the preview canvas in the window (462, the Logo button's
// top, for a portrait or square picture; centred on 495 for a landscape).
struct album_logo_preview {
    int width = 0, height = 0;
    int top = 462;
};
album_logo_preview album_logo_preview_size(int picture_width, int picture_height);

// The data file of "[var]": per line the text before the first tab and the
// text between the first and the second tab. Every line counts.
struct album_data_file {
    std::vector<std::string> var_page, var_data;
    // The lines that are no text in the file's encoding, named for the
    // file `file_name` (empty when every line is text).
    std::string notice;
};
album_data_file album_data_from_text(std::string_view text, const std::filesystem::path& file_name = {});

// The refusal of the first length whose text is not one length its field
// allows, read in the album's unit `unit` ("mm", "in", "cm"), naming the
// field and showing the text: "Binding Margin "2,5" is not a number.".
// Nothing when every length reads whole, so no writer takes a text for its
// leading number.
std::optional<std::string> album_length_refusal(const album_settings& s, std::string_view unit);

// Why a press of "Convert JPEG to PDF" starts no run, or nothing when it
// may: an empty list, or a sheet size with one side given.
std::optional<std::string> album_run_refusal(std::size_t rows, const geometry::held_length& sh_wd,
                                             const geometry::held_length& sh_ht);

// The album window's rules between its controls, on the settings record and
// the image list (with the pages earlier runs saved): each setter stores a control's value and, when it
// differs from the one held, runs that control's rule, which may set other controls through their own
// setters, as code that sets a control does in the window.
class album_form {
public:
    album_form(album_settings& settings, album_list& list, std::vector<std::string>& saved,
               geometry::unit pref, base::user_port& user);

    album_settings& settings() { return s_; }
    const album_enabled& enabled() const { return enabled_; }
    geometry::unit pref() const { return pref_; }
    // The preferences file of the OPA lengths.
    void set_opa_pref_file(std::filesystem::path file) { opa_pref_ = std::move(file); }
    // The saved description file ("album_desc.txt").
    void set_desc_file(std::filesystem::path file) { desc_file_ = std::move(file); }
    // The default description of the formats file.
    std::string default_desc;

    void set_sh_wd(geometry::held_length v);
    void set_sh_ht(geometry::held_length v);
    void set_alb_wd(geometry::held_length v);
    void set_alb_ht(geometry::held_length v);
    void set_bind_margin(geometry::held_length v);
    void set_extend_image(geometry::held_length v);
    void set_desc_margin(geometry::held_length v);
    void set_font_size(std::string v);
    void set_desc(std::string v);
    void set_desc_loc(int row);
    void set_fit(int row);
    // A fixed colour row: its CMYK text goes into the fill colour.
    void set_fill_color(int row, std::string cmyk);
    void set_opa(bool on);
    void set_ex_pages(std::string v);
    void set_select_pages(std::string v);
    void set_combine_jpegs(bool on);
    void set_split_jpeg(bool on);
    void set_auto_size(int row);
    void set_blanks(int row);
    void set_hor_ver(int row);

    // The first settings of a new window, after the formats were read.
    void open();
    // A replayed step: its recorded values set in the step's order, each
    // running its control's rule as it would when set by code; then the
    // items `line` carries after the step's own, as recorded.
    void replay(const album_settings& step, const base::settings_line& line = {});
    // Choosing a row of the album formats: 0 "Album Format" gives the
    // no-format values; another row applies the entries of its format. The
    // list and the saved pages start again.
    void choose_format(int row, const std::vector<std::pair<std::string, std::string>>& entries);
    // "Load OPA": the lengths from the preferences file, or the built-in
    // ones when there is none.
    void load_opa();
    // "Save OPA": writes the preferences file whole or not at all.
    bool save_opa();
    // The data file button: the lists from the chosen file (none when the
    // dialog was cancelled); "[var]" joins the description when it has data.
    void load_data_file(const std::optional<std::filesystem::path>& file);
    // "Save Desc." and "Load Desc."; `fill` asks for the values of the
    // variables in braces and gives the filled text.
    void save_desc();
    void load_desc(const std::function<std::string(const std::string&)>& fill);

private:
    void sheet_rule();
    void album_rule();
    void desc_rule();
    void font_size_rule();
    void opa_rule();
    void split_rule();
    void set_opa_lengths(const album_opa_lengths& l);

    album_settings& s_;
    album_list& list_;
    std::vector<std::string>& saved_;  // the album pages earlier runs saved
    geometry::unit pref_;
    base::user_port& user_;
    album_enabled enabled_;
    std::filesystem::path opa_pref_, desc_file_;
};

}  // namespace orvane
