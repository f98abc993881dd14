#pragma once
// "Data Generator": the number, file and set-code groups on the shared tool
// window frame, without its action button, file field, progress bar or
// script hand-over. The option rules live in data_generator_form; each
// button reads the controls as they stand, asks for its files and calls the
// core operation, then shows the message it returns.

#include <filesystem>
#include <functional>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/data/data_generator/data_generator_settings.h"
#include "ui/tool_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane::ui {

class data_generator_window final : public tool_window {
    Q_OBJECT
public:
    // The platform's text file dialogs; tests replace them. Each returns the
    // empty path when the user cancels.
    struct dialogs {
        std::function<std::filesystem::path(QWidget*)> open_text;
        std::function<std::filesystem::path(QWidget*)> save_text;  // proposes "data.txt"
    };

    data_generator_window(QWidget* parent, app_state& state);

    void set_dialogs(dialogs with) { dialogs_ = std::move(with); }
    // Where messages and questions go; the window's own boxes unless set.
    void set_user_port(base::user_port* user) { port_ = user; }

    tools::data_generator_form& form() { return form_; }
    // Shows the form's values and states in the controls, reporting nothing.
    void show_form();

    // The buttons, callable as if pressed.
    void generate_data();       // "GENERATE DATA" of the number group
    void choose_set_file();     // "SET Code"
    void generate_set_files();  // "GENERATE DATA" of the set group
    void combine_files();       // "COMBINE FILES ROW WISE"
    void append_files();        // "APPEND FILES"
    void collate_data();        // "COLLATE DATA"
    void split_file();          // "SPLIT FILE"
    void line_to_tab();         // "LINE TO TAB"
    void tab_to_line();         // "TAB TO LINE"

    const std::filesystem::path& set_file() const { return set_file_; }

private:
    void build_controls();
    void wire_controls();
    base::user_port& port();
    void say(const std::string& message);
    std::filesystem::path open_text();
    std::filesystem::path save_text();

    tools::data_generator_form form_;
    dialogs dialogs_;
    base::user_port* port_ = nullptr;
    // The set-code list chosen last; empty before a choice and after a
    // cancelled one.
    std::filesystem::path set_file_;
    bool showing_ = false;

    QLineEdit *start_num_ = nullptr, *no_digits_ = nullptr, *skip_ = nullptr, *every_ = nullptr;
    QLabel* every_label_ = nullptr;
    QLineEdit *num_prefix_ = nullptr, *num_suffix_ = nullptr, *num_count_ = nullptr, *field_name_ = nullptr;
    QCheckBox *random_numbers_ = nullptr, *random_alpha_ = nullptr, *unique_ = nullptr,
              *unique_digits_ = nullptr;
    QCheckBox *add_column_ = nullptr, *add_rows_ = nullptr, *digit_column_ = nullptr;
    QLineEdit *per_file_ = nullptr, *cards_page_ = nullptr, *pages_set_ = nullptr;
    QCheckBox *include_start_ = nullptr, *page_wise_ = nullptr, *blanks_ = nullptr;
    QLineEdit *pages_per_set_ = nullptr, *sets_per_file_ = nullptr;
};

// The window's factory for the registry ("data_generator").
std::unique_ptr<QDialog> make_data_generator_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
