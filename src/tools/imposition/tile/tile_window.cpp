/*
 * Builds the tile form and keeps its controls and the engine's settings in step. Edits in the
 * fields and boxes reach the settings through the bindings, while the sheet popup, the units popup
 * and Switch change the settings first and then have show_settings write them back into the
 * controls. That writing raises the same signals as a user's edit, so a shared flag, showing_,
 * marks it and the handlers stay quiet meanwhile. A run ends with the same refresh, as it can
 * alter the settings too.
 */
#include "tools/imposition/tile/tile_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ui/caption_fit.h"
#include "ui/form_parts.h"
#include "ui/preset_popups.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

tile_window::tile_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_tile_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("TILE PAGES"));
    // Must come before the tab order, which names these controls, and before show_settings, which
    // uses the popup pointer set here.
    build_controls();
    // The sizes' column down, Switch after the fields beside it.
    declare_tab_order({"set_names", "unit", "sh_wd", "sh_ht", "prt_wd", "prt_ht", "overlap", "BevelButton1",
                       "duplex", "auto_rotate", "tile_no"});
    action_button()->setText(QStringLiteral("Tile Pages"));
    show_settings();
    // Loading the sheet sizes leaves the focus in the overlap.
    overlap_->setFocus();
}

// The cast is unchecked; it holds because the constructor hands the frame what make_tile_engine
// returns.
tile_engine& tile_window::tiles() { return static_cast<tile_engine&>(engine()); }

void tile_window::build_controls() {
    // Every field and box shows the row of the settings table its name
    // keys; the tool has no rules between them.
    control_list controls;
    // Places a length field and lists it under the name that ties it to its settings row. The
    // returned pointer is kept just for the two fields that later take the focus.
    auto length = [&](const char* name, int x, int y) {
        reporting_line_edit* f = place_length(*this, name, {x, y, 60, form_field_height});
        controls.push_back({name, f});
        return f;
    };
    auto check = [&](const char* name, const char* caption, int x, int y, int wd) {
        QCheckBox* b = form_check(name, caption, x, y, wd);
        controls.push_back({name, b});
        return b;
    };
    const char* unit = geometry::unit_text(geometry::unit_from_text(state().pref_unit));
    auto unit_label = [&](int index, int x, int y) {
        unit_label_[index] =
            form_label(("unit_label_" + std::to_string(index)).c_str(), unit, x, y, 31, Qt::AlignHCenter);
    };

    form_label("Label30", "Sheet Size", 294, 124, 88);
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 392, 123, 164, form_label_height);
    // Filled before its signal is connected below, so filling it does not count as choosing a
    // preset.
    fill_sheet_popup(set_names_, state());

    // Laid out hidden: nothing shows them, but the popup still converts.
    QLabel* units_label = form_label("Label3", "Units", 345, 155, 45);
    units_label->hide();
    unit_ = new QComboBox();
    // Row 0 is a caption, not a unit; units_chosen passes over it.
    for (const char* row : {"Change Units to", "mm", "in", "cm"}) unit_->addItem(QString::fromLatin1(row));
    place(unit_, "unit", 395, 155, 130, form_label_height);
    unit_->hide();
    form_label("Label41", "Plate Size", 52, 155, 100)->hide();
    form_label("plate_label", "", 335, 83, 124, Qt::AlignLeft)->hide();

    form_label("Label29", "Sheet Size", 317, 191, 68);
    sh_wd_ = length("sh_wd", 395, 188);
    unit_label(0, 459, 189);
    length("sh_ht", 496, 188);
    auto* switch_button = new QPushButton(QStringLiteral("Switch"));
    // In a dialog, Enter typed in a field could otherwise press this button and exchange the
    // sizes.
    switch_button->setAutoDefault(false);
    place(switch_button, "BevelButton1", 567, 188, 57, 22);
    form_label("Label27", "Print Size", 317, 222, 68);
    length("prt_wd", 395, 219);
    unit_label(1, 460, 219);
    length("prt_ht", 496, 219);
    form_label("Label25", "Overlap", 283, 253, 100);
    overlap_ = length("overlap", 395, 251);
    unit_label(2, 459, 252);
    check("duplex", "Duplex", 395, 288, 69);
    check("auto_rotate", "Auto Rotate", 345, 324, 100);
    check("tile_no", "Tile Number", 450, 324, 104);

    // The file intake sits higher than the frame puts it, under the options.
    script_button()->setGeometry(50, 10, 80, 20);
    place_on_tab(0, pdf_file(), QRect(345, 358, 299, 22));
    place_on_tab(0, action_button(), QRect(248, 390, 396, 78));
    form_label("Label1", "PDF Filename", 234, 358, 100);
    auto* hint =
        form_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                   248, 471, 396, Qt::AlignHCenter);
    set_caption_points(hint, 11);

    connect(set_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!showing_) preset_chosen(row);
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!showing_) units_chosen(row);
    });
    connect(switch_button, &QPushButton::clicked, this, [this] { switch_sizes(); });
    controls.push_back({"set_names", own_control{set_names_}});
    bindings_.bind(tile_settings_table(), std::move(controls));
    // The fields' rows read no presets (only the popup's rule does).
    bindings_.wire({this,
                    [this](const std::function<void(tile_form&)>& apply) {
                        tile_form none;
                        // While show_settings is writing, the change is dropped, since the value
                        // came from the settings.
                        if (!showing_) apply(none);
                    },
                    [this]() -> tile_settings& { return tiles().settings(); }},
                   [this] { return geometry::unit_from_text(state().pref_unit); });
}

void tile_window::preset_chosen(int row) {
    // Qt reports -1 when the popup has no current row.
    if (row < 0) return;
    choose_tile_popup_row(tiles().settings(), row, tile_presets_of(state()),
                          geometry::unit_from_text(state().pref_unit));
    show_settings();
    ready_to_type(overlap_);
}

void tile_window::units_chosen(int row) {
    if (row <= 0) return;
    // Read before pref_unit is overwritten below; afterwards both units would be the same and no
    // length would change. Going from mm to row 2, "in", a width of 320 becomes about 12.60.
    const geometry::unit from = geometry::unit_from_text(state().pref_unit);
    const geometry::unit to = geometry::unit_from_text(unit_->itemText(row).toStdString());
    state().pref_unit = geometry::unit_text(to);
    for (QLabel* l : unit_label_) l->setText(QString::fromLatin1(geometry::unit_text(to)));
    change_tile_units(tiles().settings(), from, to);
    show_settings();
    // Back to the caption, so that picking any unit next is a change of row and raises the signal.
    // Row 0 itself converts nothing.
    show_index(unit_, 0);
}

void tile_window::switch_sizes() {
    switch_tile_sizes(tiles().settings());
    show_settings();
    ready_to_type(sh_wd_);
}

void tile_window::show_settings() {
    // Without the flag, moving the popup would run preset_chosen and load the preset over sizes
    // typed by hand. It is a plain flag, not a count, so a nested call would lift the guard too
    // early.
    showing_ = true;
    const tile_settings& s = tiles().settings();
    set_names_->setCurrentIndex(tile_popup_row(s, tile_presets_of(state())));
    bindings_.show(s);
    showing_ = false;
}

void tile_window::do_action() {
    // Cleared before the run, so that the test below does not answer for an exchange made in an
    // earlier one.
    tiles().clear_switched();
    tool_window::do_action();
    // Auto Rotate may have exchanged the sizes: the fields show them, as
    // Switch would, with the sheet width in focus.
    show_settings();
    if (tiles().switched()) {
        ready_to_type(sh_wd_);
    }
}

std::unique_ptr<QDialog> make_tile_window(QWidget* parent, app_state& state) {
    return std::make_unique<tile_window>(parent, state);
}

}  // namespace orvane::ui
