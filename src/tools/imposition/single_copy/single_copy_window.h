#pragma once
// "Impose Single Copy": the form of the single-copy tool on the shared tool
// window frame. The form's values and option rules live in the engine
// (single_copy_form); every control hands its change to the form and then
// shows what the form holds, so a user's change, a sheet set and a replayed
// script step all run the same rules.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/copies_controls_qt.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "ui/form_parts.h"
#include "ui/table_bindings.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvane::ui {

class color_picker;
class reporting_line_edit;

class single_copy_window final : public tool_window {
    Q_OBJECT
public:
    single_copy_window(QWidget* parent, app_state& state);

    single_copy_engine& single_engine();
    // Each control with the row of the form's table it shows.
    const table_bindings<single_copy_form, single_copy_settings>& bindings() const { return bindings_; }
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();
    // The frame's run; the writer may leave counts it found in the form.
    void do_action() override;

protected:
    void engine_to_form() override { show_form(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    // Ties each control to the row of the form's table it shows.
    void bind_controls();
    void wire_controls();
    // Runs one change on the form, then shows the form.
    template <typename F>
    void change(F&& f);
    void edit_job_description();

    // Controls the form shows; each carries its name as object name.
    QComboBox* set_names_ = nullptr;
    QPushButton* switch_button_ = nullptr;
    sheet_size_fields sheet_;
    color_picker* cut_color_picker_ = nullptr;
    copies_controls copies_;
    QCheckBox *repeat_ = nullptr, *page_wise_ = nullptr;
    QLabel* job_label_ = nullptr;
    QLabel* dir_label_ = nullptr;
    QRadioButton* hor_ver_[2] = {nullptr, nullptr};
    QCheckBox* cut_stack_ = nullptr;
    reporting_line_edit* layout_ = nullptr;
    QLabel* unit_label_[10] = {};
    // Hidden: nothing in the window shows them, but the rules and a replayed
    // step set them.
    QCheckBox *page_number_ = nullptr, *r_mark_ = nullptr, *top_strip_ = nullptr;
    reporting_line_edit* no_pg_ = nullptr;
    QLabel* pages_label_ = nullptr;
    color_picker *job_color_picker_ = nullptr, *back_color_picker_ = nullptr;
    reporting_line_edit *cut_mark_color_ = nullptr, *job_color_ = nullptr, *back_color_ = nullptr;
    table_bindings<single_copy_form, single_copy_settings> bindings_;
    bool showing_ = false;
};

// The window's factory for the registry ("single_copy").
std::unique_ptr<QDialog> make_single_copy_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
