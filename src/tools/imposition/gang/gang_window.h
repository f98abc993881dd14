#pragma once
// "GANG": the gang-up tool's form on the shared tool window frame. The
// form's values and option rules live in the engine (gang_form); every
// control hands its change to the form and then shows what the form holds,
// so a user's change, a preset and a replayed script step all run the same
// rules.

#include <array>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/gang/gang_tool.h"
#include "ui/form_parts.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane::ui {

class color_picker;
class reporting_line_edit;

class gang_window final : public tool_window {
    Q_OBJECT
public:
    gang_window(QWidget* parent, app_state& state);

    gang_tool& gang();
    // Each control with the row of the form's table it shows.
    const table_bindings<gang_form, gang_settings>& bindings() const { return bindings_; }
    void do_action() override;
    // Shows the form's values and states in the controls, reporting nothing.
    void show_settings();

    QCheckBox* front() const { return front_; }
    QCheckBox* back() const { return back_; }
    QCheckBox* frontback() const { return frontback_; }
    QCheckBox* turn() const { return turn_; }
    QCheckBox* c_strip() const { return c_strip_; }
    QCheckBox* top_strip() const { return top_strip_; }
    QComboBox* set_names() const { return set_names_; }
    QComboBox* plate_names() const { return plate_names_; }
    QComboBox* unit() const { return unit_; }
    QLineEdit* plate_desc() const;
    QLineEdit* job_desc() const;
    QLineEdit* sh_wd() const;
    QLineEdit* prt_wd() const;
    QPushButton* switch_button() const { return switch_button_; }
    color_picker* cut_color_picker() const { return cut_color_picker_; }
    // The members of the two control arrays by Index; nothing for an Index
    // the array lacks (the unit labels have no member 4).
    QRadioButton* gang_type(int member) const;
    QLabel* unit_label(int member) const;
    QLabel* job_label() const { return job_label_; }
    QLabel* plate_desc_label() const { return plate_desc_label_; }

protected:
    void engine_to_form() override { show_settings(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    // Ties each control to the row of the form's table it shows.
    void bind_controls();
    void wire_controls();
    void set_focus_order();
    template <typename F>
    void change(F&& f);
    void edit_description(reporting_line_edit* field, bool plate);

    QComboBox *set_names_ = nullptr, *plate_names_ = nullptr, *unit_ = nullptr;
    sheet_size_fields sheet_;
    layout_fields layout_;
    reporting_line_edit *plate_desc_ = nullptr, *plate_desc_size_ = nullptr, *cut_mark_color_ = nullptr;
    color_picker* cut_color_picker_ = nullptr;
    QCheckBox *front_ = nullptr, *back_ = nullptr, *frontback_ = nullptr, *turn_ = nullptr;
    QCheckBox *cut_mark_ = nullptr, *color_strip_ = nullptr, *c_strip_ = nullptr, *top_strip_ = nullptr;
    std::array<QRadioButton*, 3> gang_type_{};
    std::array<QLabel*, 7> unit_label_{};
    QLabel *plate_label_ = nullptr, *job_label_ = nullptr, *plate_desc_label_ = nullptr;
    QPushButton* switch_button_ = nullptr;
    table_bindings<gang_form, gang_settings> bindings_;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_gang_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
