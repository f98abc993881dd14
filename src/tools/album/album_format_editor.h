#pragma once
// The editing model of the ALBUM DEFAULTS window: the named album formats of
// the shared store, the description template they share, and the form that
// shows, adds and replaces them. The window only copies values between its
// controls and this model, so every rule runs without a display.
//
// As in the window users know, a value set by code runs that control's
// change handling at once, nested inside the assignment; setting the value a
// control already holds runs none.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "geometry/length.h"
#include "state/app_state.h"

namespace orvane {

// The controls of the form that hold a text.
enum class album_field {
    set_name,
    desc,
    sh_wd,
    sh_ht,
    alb_wd,
    alb_ht,
    bind_margin,
    extend_image,  // length fields
    font_size,
    left_margin,
    top_margin,
    min_res,  // plain number fields
};
inline constexpr int album_field_count = 12;

enum class album_check { in_binding, centre_image, cut_marks };

// The rows of the unit popup, in order.
inline constexpr std::array<std::string_view, 3> album_unit_rows{"mm", "in", "cm"};

class album_format_editor {
public:
    // Runs when the editor has closed: the album window reads the formats
    // file again.
    using closed_fn = std::function<void()>;

    album_format_editor(app_state& state, base::user_port& user, closed_fn on_closed = {});

    // --- Opening and closing ---
    void open();
    // True when the window is to stay open (unsaved changes and No).
    bool close_requested();
    // The window has closed: the preferred unit goes back, the window key is
    // released and the album window reads the formats again.
    void closed();

    // --- What the user does ---
    void edit(album_field f, std::string_view text);
    void set_check(album_check c, bool ticked) { checks_[static_cast<int>(c)] = ticked; }
    void choose_hor_ver(int row) { hor_ver_ = row == 1 ? 1 : 0; }
    void choose_unit(int row);
    void choose_row(int row);  // -1 clears the selection
    void add();                // "Add/Update Setting"
    void save();               // "Save Defaults"
    void move_up();
    void move_down();
    void delete_named();  // "Delete Size"
    void clear_all();     // "Clear Defaults"
    // "Import Defaults" with the chosen file; "Export Defaults" to one.
    void import_from(const std::filesystem::path& file);
    void export_to(const std::filesystem::path& file);

    // --- What the window shows ---
    const std::string& text(album_field f) const { return fields_[static_cast<int>(f)]; }
    bool checked(album_check c) const { return checks_[static_cast<int>(c)]; }
    int hor_ver() const { return hor_ver_; }
    int unit_row() const { return unit_row_; }
    // The text of the five unit labels.
    const std::string& unit_caption() const { return unit_caption_; }
    bool save_enabled() const { return save_enabled_; }
    int selected_row() const { return row_; }
    const std::vector<std::string>& rows() const { return state_.album_format_name; }
    const std::string& start_unit() const { return start_unit_; }
    // The sheet width is to get the focus with its text selected.
    bool take_focus_request() { return std::exchange(focus_sh_wd_, false); }

private:
    void assign(album_field f, std::string_view text);
    // A length field takes `held`: its two decimals shown, its exact length
    // kept for the format.
    void assign_length(album_field f, geometry::held_length held);
    // The text a format keeps for a field: a length's exact value behind its
    // two decimals, every other field's text.
    std::string kept(album_field f) const;
    void assign_unit(int row);
    void select_row(int row);

    void set_name_changed();
    void number_field_changed(album_field f);
    void row_changed();
    void load_units();

    void load_defaults(const std::string& name);
    void load_new();
    void clear_fields();
    void reset_fields();
    bool add_setting();
    // The refusal of the first length of the form that is no length its
    // field allows; empty when all read.
    std::string length_refusal() const;
    void read_from(const std::filesystem::path& file);
    void move(int from, int to);

    app_state& state_;
    base::user_port& user_;
    closed_fn on_closed_;
    std::array<std::string, album_field_count> fields_;
    // The lengths behind the length fields' texts.
    std::array<geometry::held_length, album_field_count> lengths_;
    std::array<bool, 3> checks_{false, false, true};
    int hor_ver_ = 0;
    int unit_row_ = 0;
    std::string unit_caption_ = "mm";
    int row_ = -1;
    bool save_enabled_ = true;
    bool focus_sh_wd_ = false;
    std::string start_unit_;
};

}  // namespace orvane
