#include "tools/album/album_format_editor.h"

#include <cmath>
#include <utility>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "state/open_windows.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_settings.h"

namespace orvane {

namespace {

constexpr std::string_view window_key = "album_defaults";

constexpr std::array<album_field, 6> length_fields{album_field::sh_wd,       album_field::sh_ht,
                                                   album_field::alb_wd,      album_field::alb_ht,
                                                   album_field::bind_margin, album_field::extend_image};

// The row of a unit text in the popup; -1 for a text that is none of them.
int unit_row_of(std::string_view text) {
    for (std::size_t i = 0; i < album_unit_rows.size(); ++i) {
        if (base::same_text(text, album_unit_rows[i])) return static_cast<int>(i);
    }
    return -1;
}

// The patterns in which stored values are shown. A value that is no number
// (a hand-edited "70,5") is shown as stored, so that Add/Update refuses it
// by name rather than every album opening it as 70.00.
std::string shown(std::string_view value, int decimals, bool keep_sign) {
    if (value.empty()) return {};
    const auto n = geometry::whole_number(base::trim_blanks(value));
    if (!n) return std::string(value);
    return geometry::fixed_number(keep_sign ? *n : std::fabs(*n), decimals);
}

bool is_length(album_field f) {
    for (auto l : length_fields) {
        if (l == f) return true;
    }
    return false;
}

}  // namespace

album_format_editor::album_format_editor(app_state& state, base::user_port& user, closed_fn on_closed)
    : state_(state), user_(user), on_closed_(std::move(on_closed)) {
    // The texts of the form as laid out, before the opening fills it.
    fields_[static_cast<int>(album_field::desc)] =
        "Order No. {Order No.} Dt. [date]^[album] [filename]^Page : [r][page][k]";
    fields_[static_cast<int>(album_field::sh_wd)] = "320.00";
    fields_[static_cast<int>(album_field::sh_ht)] = "475.00";
    fields_[static_cast<int>(album_field::alb_wd)] = "315.00";
    fields_[static_cast<int>(album_field::alb_ht)] = "450.00";
    fields_[static_cast<int>(album_field::bind_margin)] = "0.00";
    fields_[static_cast<int>(album_field::extend_image)] = "0.00";
    fields_[static_cast<int>(album_field::font_size)] = "10";
    fields_[static_cast<int>(album_field::min_res)] = "150";
}

// --- Assignments by code ---

void album_format_editor::assign(album_field f, std::string_view text) {
    std::string& field = fields_[static_cast<int>(f)];
    if (field == text) return;
    field = text;
    if (f == album_field::set_name) {
        set_name_changed();
    } else if (f == album_field::desc) {
        save_enabled_ = true;
    } else if (is_length(f)) {
        // "297mm" typed under inches is shown "11.69" as every length field
        // shows it, and kept as the exact 297 mm.
        assign_length(
            f, geometry::held_length::entered(std::move(field), geometry::unit_from_text(state_.pref_unit)));
    } else {
        number_field_changed(f);
    }
}

void album_format_editor::assign_length(album_field f, geometry::held_length held) {
    const auto i = static_cast<std::size_t>(f);
    fields_[i] = held.text();
    lengths_[i] = std::move(held);
}

std::string album_format_editor::kept(album_field f) const {
    const auto i = static_cast<std::size_t>(f);
    return is_length(f) && lengths_[i].text() == fields_[i] ? lengths_[i].line_text() : fields_[i];
}

void album_format_editor::assign_unit(int row) {
    if (row < -1 || row >= static_cast<int>(album_unit_rows.size())) row = -1;
    if (row == unit_row_) return;
    unit_row_ = row;
    load_units();
}

// A selection set by code always runs the row handling, even for the row
// already chosen: Add/Update answered No relies on it.
void album_format_editor::select_row(int row) {
    const int count = static_cast<int>(rows().size());
    row_ = (row >= 0 && row < count) ? row : -1;
    row_changed();
}

// --- Change handlers ---

void album_format_editor::set_name_changed() {
    const std::string name = text(album_field::set_name);
    if (base::find_text(state_.album_format_name, name) >= 0) {
        load_defaults(name);
    } else {
        load_new();
    }
}

void album_format_editor::number_field_changed(album_field f) {
    const std::string& t = text(f);
    const std::string_view tail = std::string_view(t).substr(t.size() < 2 ? 0 : t.size() - 2);
    if (!geometry::unit_of_ending(tail) || tail.size() < 2) return;
    if (const auto held = geometry::held_length::naming_unit(t, geometry::unit_from_text(state_.pref_unit)))
        assign(f, held->text());
}

void album_format_editor::row_changed() {
    if (row_ < 0) return;
    assign(album_field::set_name, rows()[row_]);
}

void album_format_editor::load_units() {
    // With no row chosen the popup shows nothing; the labels and the
    // preferred unit keep what they had rather than take an empty unit.
    if (unit_row_ < 0) return;
    unit_caption_ = std::string(album_unit_rows[unit_row_]);
    state_.pref_unit = unit_caption_;
}

// --- Form operations ---

void album_format_editor::load_defaults(const std::string& name) {
    if (name.empty()) {
        assign(album_field::set_name, "");
        load_new();
    } else {
        const std::string owner = row_ >= 0 ? rows()[row_] : std::string();
        for (const auto& [key, value] : album_format_entries(state_, name, owner)) {
            if (owner.empty()) break;
            if (base::same_text(key, "pref_unit")) {
                assign_unit(unit_row_of(value));
            } else if (base::same_text(key, "hor_ver")) {
                hor_ver_ = static_cast<int>(std::trunc(geometry::read_number(value))) == 1 ? 1 : 0;
            } else if (base::same_text(key, "in_binding")) {
                checks_[0] = base::true_false(value);
            } else if (base::same_text(key, "centre_image")) {
                checks_[1] = base::true_false(value);
            } else if (base::same_text(key, "cut_marks")) {
                checks_[2] = base::true_false(value);
            } else if (base::same_text(key, "font_size")) {
                assign(album_field::font_size, value);
            } else if (base::same_text(key, "min_res")) {
                assign(album_field::min_res, shown(value, 0, false));
            } else if (base::same_text(key, "left_margin")) {
                assign(album_field::left_margin, shown(value, 2, true));
            } else if (base::same_text(key, "top_margin")) {
                assign(album_field::top_margin, shown(value, 2, true));
            } else {
                static constexpr std::array<std::string_view, 6> keys{
                    "sh_wd", "sh_ht", "alb_wd", "alb_ht", "bind_margin", "extend_image"};
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    if (!base::same_text(key, keys[i])) continue;
                    // A stored length is shown with two decimals and held
                    // exactly, as it was saved.
                    const auto n =
                        value.empty() ? std::nullopt : geometry::whole_number(base::trim_blanks(value));
                    assign_length(length_fields[i], n && std::isfinite(*n)
                                                        ? geometry::held_length::exactly(std::fabs(*n))
                                                        : geometry::held_length(std::string(value)));
                }
            }
        }
    }
    focus_sh_wd_ = true;
}

void album_format_editor::reset_fields() {
    for (auto f : length_fields) assign(f, "");
    hor_ver_ = 0;
    assign(album_field::font_size, "10");
    checks_[0] = false;
    assign(album_field::left_margin, "");
    assign(album_field::top_margin, "");
    checks_[1] = false;
    assign(album_field::min_res, "150");
    checks_[2] = true;
}

void album_format_editor::load_new() {
    assign_unit(unit_row_of(start_unit_));
    reset_fields();
}

void album_format_editor::clear_fields() {
    reset_fields();
    save_enabled_ = true;
}

bool album_format_editor::add_setting() {
    const std::string name = text(album_field::set_name);
    album_format_fields f;
    f.pref_unit = state_.pref_unit;
    f.sh_wd = kept(album_field::sh_wd);
    f.sh_ht = kept(album_field::sh_ht);
    f.alb_wd = kept(album_field::alb_wd);
    f.alb_ht = kept(album_field::alb_ht);
    f.hor_ver = hor_ver_;
    f.bind_margin = kept(album_field::bind_margin);
    f.extend_image = kept(album_field::extend_image);
    f.font_size = text(album_field::font_size);
    f.in_binding = checks_[0];
    f.left_margin = text(album_field::left_margin);
    f.top_margin = text(album_field::top_margin);
    f.centre_image = checks_[1];
    f.min_res = text(album_field::min_res);
    f.cut_marks = checks_[2];
    std::string composed = compose_album_format(name, f);
    // A value holding a line break or ":" would split or shift its line when
    // the file is read again; the name is checked by the caller.
    for (const std::string* v : {&f.sh_wd, &f.sh_ht, &f.alb_wd, &f.alb_ht, &f.bind_margin, &f.extend_image,
                                 &f.font_size, &f.left_margin, &f.top_margin, &f.min_res}) {
        if (v->find_first_of(":\r\n") != std::string::npos) {
            user_.message("Invalid format value.");
            return false;
        }
    }
    const int at = base::find_text(state_.album_format_name, name);
    if (at < 0) {
        state_.album_format_name.push_back(name);
        state_.album_format_val.push_back(std::move(composed));
    } else {
        state_.album_format_val[at] = std::move(composed);
    }
    return true;
}

void album_format_editor::read_from(const std::filesystem::path& file) {
    row_ = -1;
    const album_format_read read = read_album_formats(state_, file);
    if (!read.ok) user_.message(read.error);
    if (read.desc) assign(album_field::desc, *read.desc);
}

void album_format_editor::move(int from, int to) {
    std::swap(state_.album_format_name[from], state_.album_format_name[to]);
    std::swap(state_.album_format_val[from], state_.album_format_val[to]);
    select_row(to);
    save_enabled_ = true;
}

// --- Opening and closing ---

void album_format_editor::open() {
    start_unit_ = state_.pref_unit;
    read_from(state_.album_formats_folder);
    if (!rows().empty()) {
        select_row(0);
    } else {
        assign(album_field::set_name, "");
        load_defaults("");
    }
    // The popup, its labels and the preferred unit agree after opening, also
    // when the popup already showed the row of the preferred unit.
    const int pref_row = unit_row_of(state_.pref_unit);
    if (pref_row == unit_row_) {
        load_units();
    } else {
        assign_unit(pref_row);
    }
    save_enabled_ = false;
}

bool album_format_editor::close_requested() {
    if (!save_enabled_) return false;
    if (!user_.question("Quit without saving changes ?")) return true;
    state_.pref_unit = start_unit_;
    return false;
}

void album_format_editor::closed() {
    state_.pref_unit = start_unit_;
    release_window(state_, window_key);
    if (on_closed_) on_closed_();
}

// --- What the user does ---

void album_format_editor::edit(album_field f, std::string_view text) { assign(f, text); }

void album_format_editor::choose_unit(int row) {
    if (row >= 0 && row < static_cast<int>(album_unit_rows.size())) assign_unit(row);
}

void album_format_editor::choose_row(int row) {
    const int count = static_cast<int>(rows().size());
    const int wanted = (row >= 0 && row < count) ? row : -1;
    if (wanted == row_) return;
    row_ = wanted;
    row_changed();
}

std::string album_format_editor::length_refusal() const {
    // A format is typed once and opened by every album: a length it cannot
    // read whole is refused here, not shown back as 70.00 in every job.
    // Choices stay: a size whose width and height are both empty follows the
    // photos, an empty margin centres the page, and an empty binding margin
    // or extend is none, as a new format holds them and the album reads them.
    constexpr geometry::length_allowance room = geometry::zero_or_more;
    const auto size_beside = [this](album_field other) {
        return text(other).empty() ? geometry::length_allowance{true, false, false, false}
                                   : geometry::above_zero;
    };
    const struct {
        album_field f;
        std::string_view name;
        geometry::length_allowance allows;
    } fields[] = {
        {album_field::sh_wd, "Sheet width", size_beside(album_field::sh_ht)},
        {album_field::sh_ht, "Sheet height", size_beside(album_field::sh_wd)},
        {album_field::alb_wd, "Album width", size_beside(album_field::alb_ht)},
        {album_field::alb_ht, "Album height", size_beside(album_field::alb_wd)},
        {album_field::bind_margin, "Binding Margin", room},
        {album_field::extend_image, "Extend Image", room},
        {album_field::left_margin, "Left Margin", geometry::zero_or_more},
        {album_field::top_margin, "Top Margin", geometry::zero_or_more},
    };
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    for (const auto& [f, name, allows] : fields)
        if (auto r = geometry::read_length(name, kept(f), u, allows); !r.refusal.empty()) return r.refusal;
    // The numbers read as the album's run reads them, by its table's rows.
    const struct {
        album_field f;
        std::string_view key, name;
    } numbers[] = {{album_field::font_size, "font_size", "Desc. Point Size"},
                   {album_field::min_res, "min_res", "Min. Resolution"}};
    for (const auto& [f, key, name] : numbers) {
        const auto* row = album_settings_table().find(key);
        if (auto r = geometry::read_typed_number(row->reads, name, text(f), row->allows); !r.refusal.empty())
            return r.refusal;
    }
    return {};
}

void album_format_editor::add() {
    const std::string name = text(album_field::set_name);
    if (!is_valid_album_format_name(name)) {
        user_.message("Invalid format name.");
        return;
    }
    if (const std::string refusal = length_refusal(); !refusal.empty()) {
        user_.message(refusal);
        return;
    }
    if (base::find_text(state_.album_format_name, name) >= 0 &&
        !user_.question("Replace existing " + name + " defaults ?")) {
        if (row_ >= 0) select_row(row_);
        return;
    }
    if (!add_setting()) return;
    save_enabled_ = true;
}

void album_format_editor::save() {
    const base::io_status written =
        write_album_formats(state_, state_.album_formats_folder, text(album_field::desc));
    if (!written.ok) {
        // The store stays and the mark stays set, so saving can be tried again.
        user_.message(base::io_error_message(
            "Unable to save " + state_.album_formats_folder.filename().string(), written));
        return;
    }
    save_enabled_ = false;
}

void album_format_editor::move_up() {
    if (row_ <= 0) return;
    move(row_, row_ - 1);
}

void album_format_editor::move_down() {
    if (row_ < 0 || row_ >= static_cast<int>(rows().size()) - 1) return;
    move(row_, row_ + 1);
}

void album_format_editor::delete_named() {
    const std::string name = text(album_field::set_name);
    if (!user_.question("Delete default " + name + " ?")) return;
    const int at = base::find_text(state_.album_format_name, name);
    // A name that is not stored has nothing to remove: nothing changes.
    if (at < 0) return;
    state_.album_format_val.erase(state_.album_format_val.begin() + at);
    state_.album_format_name.erase(state_.album_format_name.begin() + at);
    if (row_ == at) {
        row_ = -1;
    } else if (row_ > at) {
        --row_;
    }
    clear_fields();
}

void album_format_editor::clear_all() {
    if (!user_.question("Clear all Defaults sizes ?")) return;
    // The file is emptied first; when that fails, nothing else changes.
    const base::io_status emptied = base::write_file_atomic(state_.album_formats_folder, "");
    if (!emptied.ok) {
        user_.message(base::io_error_message(
            "Unable to clear " + state_.album_formats_folder.filename().string(), emptied));
        return;
    }
    state_.album_format_name.clear();
    state_.album_format_val.clear();
    row_ = -1;
    load_new();
    assign(album_field::set_name, "");
}

void album_format_editor::import_from(const std::filesystem::path& file) {
    read_from(file);
    if (rows().empty()) {
        assign(album_field::set_name, "");
        load_defaults("");
    } else {
        select_row(0);
    }
    assign_unit(unit_row_of(state_.pref_unit));
}

void album_format_editor::export_to(const std::filesystem::path& file) {
    const base::io_status written = write_album_formats(state_, file, text(album_field::desc));
    if (!written.ok) {
        user_.message(base::io_error_message("Unable to save " + file.filename().string(), written));
    }
}

}  // namespace orvane
