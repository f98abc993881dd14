#pragma once
// "Centre Pin Books & Sections": the form of the centre-pin tool on the
// shared tool window frame. The form's values and option rules live in the
// engine (centre_pin_form); every control hands its change to the form and
// then shows what the form holds, so a user's change and a replayed script
// step run the same rules.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "ui/form_parts.h"
#include "ui/tool_window.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace orvane::ui {

class color_picker;
class reporting_line_edit;

class centre_pin_window final : public tool_window {
    Q_OBJECT
public:
    centre_pin_window(QWidget* parent, app_state& state);

    centre_pin_engine& pin_engine();
    // Each control with the row of the form's table it shows.
    const table_bindings<centre_pin_form, centre_pin_settings>& bindings() const { return bindings_; }
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();
    void do_action() override;

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    // Ties each control to the row of the form's table it shows.
    void bind_controls();
    void wire_controls();
    // Runs one change on the form, then shows the form. `custom` is the
    // popup whose "Custom" row the change may choose.
    template <typename F>
    void change(F&& f, color_picker* custom = nullptr);

    QLabel* book_kind_ = nullptr;    // Label13
    QLabel* odd_caption_ = nullptr;  // Label23
    QRadioButton* hor_[2] = {nullptr, nullptr};
    QCheckBox *last_rotate_ = nullptr, *auto_blanks_ = nullptr;
    reporting_line_edit *sec_pages_ = nullptr, *custom_sec_ = nullptr, *min_pages_ = nullptr,
                        *odd_sec_no_ = nullptr;
    QCheckBox* sec_mark_ = nullptr;
    color_picker* scut_color_picker_ = nullptr;
    QLabel* width_label_ = nullptr;  // Label17
    reporting_line_edit* sm_width_ = nullptr;
    reporting_line_edit* scut_color_ = nullptr;
    reporting_line_edit* desc_ = nullptr;
    reporting_line_edit* bleed_ = nullptr;
    QCheckBox* centre_bleed_ = nullptr;
    reporting_line_edit* extra_ = nullptr;
    reporting_line_edit* thick_ = nullptr;
    QCheckBox* creep_scale_ = nullptr;
    QCheckBox *cut_marks_ = nullptr, *ecut_marks_ = nullptr;
    color_picker *cut_color_picker_ = nullptr, *ecut_color_picker_ = nullptr;
    reporting_line_edit *cut_color_ = nullptr, *ecut_color_ = nullptr;
    QWidget* notes_[9] = {};  // the note's labels and fields, in the order they are shown
    reporting_line_edit *note_text_ = nullptr, *note_size_ = nullptr, *note_x_ = nullptr, *note_y_ = nullptr;
    QLabel* unit_label_[4] = {};
    QLabel* note_labelunits_ = nullptr;
    table_bindings<centre_pin_form, centre_pin_settings> bindings_;
    bool showing_ = false;
};

// The window's factory for the registry ("centre_pin").
std::unique_ptr<QDialog> make_centre_pin_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
