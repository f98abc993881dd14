#pragma once
// "MULTIPLE COPIES": the form of the multiple-copies tool on the shared tool
// window frame. The form's values and rules live in the engine (ups_form);
// every control hands its change to the form and then shows what the form
// holds, so a user's change, a sheet set and a replayed step run the same
// rules.

#include <array>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/copies_controls_qt.h"
#include "tools/imposition/ups/ups_engine.h"
#include "ui/form_parts.h"
#include "ui/table_bindings.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace orvane::ui {

class color_picker;
class reporting_line_edit;

class ups_window final : public tool_window {
    Q_OBJECT
public:
    ups_window(QWidget* parent, app_state& state);

    ups_engine& ups();
    // Each control with the row of the form's table it shows.
    const table_bindings<ups_form, ups_settings>& bindings() const { return bindings_; }
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();
    void do_action() override;

protected:
    void engine_to_form() override { show_form(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    // Ties each control to the row of the form's table it shows.
    void bind_controls();
    void wire_controls();
    template <typename F>
    void change(F&& f);
    // A press on the "Job" or "Plate" label edits its text in "Text Input".
    void edit_description(bool job);
    // The hidden unit popup: every length into the unit of `row`.
    void change_unit(int row);

    QComboBox *set_names_ = nullptr, *unit_ = nullptr;
    QPushButton* switch_button_ = nullptr;
    sheet_size_fields sheet_;
    color_picker* cut_color_picker_ = nullptr;
    copies_controls copies_;
    QCheckBox *head_ = nullptr, *mixed_ = nullptr, *turn_ = nullptr, *tumble_ = nullptr,
              *flip_back_ = nullptr;
    QCheckBox *orientation_ = nullptr, *fill_blanks_ = nullptr;
    QLabel *cm_label_ = nullptr, *cmb_label_ = nullptr;
    reporting_line_edit* c_margin_ = nullptr;
    std::array<QLabel*, 11> unit_label_{};
    // Hidden: no code of the window shows them; the rules and a replayed
    // step set them.
    QCheckBox *auto_ = nullptr, *back_side_ = nullptr;
    QCheckBox *r_mark_ = nullptr, *top_strip_ = nullptr, *side_lay_ = nullptr, *sheet_outline_ = nullptr;
    QComboBox* plate_names_ = nullptr;
    QPushButton *save_desc_ = nullptr, *load_desc_ = nullptr;
    color_picker* job_color_picker_ = nullptr;
    reporting_line_edit *cut_mark_color_ = nullptr, *job_color_ = nullptr;
    // The plate: its size beside the popup and its description, shown and
    // closed while no plate is chosen.
    QLabel* plate_label_ = nullptr;
    reporting_line_edit *plate_desc_ = nullptr, *plate_desc_size_ = nullptr;
    // "Job" and the hidden "Plate": a press edits the description.
    QLabel *job_label_ = nullptr, *plate_label_37_ = nullptr;
    table_bindings<ups_form, ups_settings> bindings_;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_ups_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
