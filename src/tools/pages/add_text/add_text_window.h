#pragma once
// "Add Text": the form of the add text tool on the shared tool window frame.
// The form's values and rules live in the engine (add_text_form); every
// control hands its change to the form and then shows what the form holds,
// so a user's change, a data file and a replayed script step all run the
// same rules.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "ui/colour_rows.h"
#include "ui/form_controls.h"
#include "ui/gradient_table.h"
#include "ui/numbering_fields.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class add_text_window final : public tool_window {
    Q_OBJECT
public:
    add_text_window(QWidget* parent, app_state& state);

    add_text_engine& text_engine();
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();

    // Chooses the data file: nullopt when the user cancels. Tests replace the
    // open dialog with this.
    using data_chooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;
    void set_data_chooser(data_chooser choose) { choose_data_ = std::move(choose); }
    // "Data File" and "Clear Data".
    void choose_data_file();
    void clear_data();

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    void wire_controls();
    template <typename F>
    void change(F&& f);

    numbering_fields numbering_;
    reporting_line_edit *d_page_ = nullptr, *field_ = nullptr;
    QLabel* field_label_ = nullptr;
    QComboBox* font_name_ = nullptr;
    reporting_line_edit *text_size_ = nullptr, *increase_by_ = nullptr;
    // The text's colour and fill opacity, and its stroke.
    colour_row fill_, stroke_;
    reporting_line_edit* stroke_width_ = nullptr;
    reporting_line_edit *p_x_ = nullptr, *p_y_ = nullptr, *rot_ = nullptr, *p_lead_ = nullptr,
                        *p_kern_ = nullptr;
    QComboBox *text_align_ = nullptr, *kern_align_ = nullptr;
    QLabel* unit_label_[3] = {};
    QCheckBox* first_page_ = nullptr;
    QRadioButton* odd_even_[4] = {};
    reporting_line_edit* pg_qty_ = nullptr;
    page_list* pg_no_ = nullptr;
    // The gradient group, laid out hidden.
    gradient_group gradient_;
    data_chooser choose_data_;
    bool showing_ = false;
};

// The window's factory for the registry ("add_text").
std::unique_ptr<QDialog> make_add_text_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
