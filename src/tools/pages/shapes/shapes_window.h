#pragma once
// "Add Shapes": the form of the add shapes tool on the shared tool window
// frame. The form's values and rules live in the engine (shapes_form);
// every control hands its change to the form and then shows what the form
// holds, so a user's change and a replayed step run the same rules.

#include <memory>
#include <string>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "ui/colour_rows.h"
#include "ui/form_controls.h"
#include "ui/gradient_table.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class shapes_window final : public tool_window {
    Q_OBJECT
public:
    shapes_window(QWidget* parent, app_state& state);

    shapes_engine& shapes();
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    void wire_controls();
    template <typename F>
    void change(F&& f);

    QRadioButton* line_box_[6] = {};
    QComboBox* circle_menu_ = nullptr;
    QLabel *first_x_ = nullptr, *second_x_ = nullptr, *second_y_ = nullptr, *unit1_ = nullptr,
           *unit2_ = nullptr, *unit3_ = nullptr, *rad_label_ = nullptr;
    reporting_line_edit *p_x1_ = nullptr, *p_y1_ = nullptr, *p_x2_ = nullptr, *p_y2_ = nullptr,
                        *p_r_ = nullptr;
    QPlainTextEdit* path_box_ = nullptr;
    reporting_line_edit* p_t_ = nullptr;
    QCheckBox* dash_ = nullptr;
    reporting_line_edit *r_n_ = nullptr, *r_x_ = nullptr, *r_y_ = nullptr;
    QLabel *rx_label_ = nullptr, *ry_label_ = nullptr;
    QRadioButton* odd_even_[4] = {};
    page_list* pg_no_ = nullptr;
    QLabel* pg_label_ = nullptr;
    colour_row fill_, stroke_;
    gradient_group gradient_;
    QCheckBox *back_ground_ = nullptr, *clip_ = nullptr;
    bool showing_ = false;
};

// The window's factory for the registry ("shapes").
std::unique_ptr<QDialog> make_shapes_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
