/*
 * Connects the controls to form_, which holds the values and the enabled and shown states. An edit
 * by the user goes into form_, either through one of its rules followed by a full redraw or
 * straight into a value. A button then works from form_.values, not from the widgets, and passes
 * them with the chosen paths to a function in tools, whose returned text goes to say. The flag
 * showing_ keeps a redraw from being taken for an edit.
 */
#include "tools/data/data_generator/data_generator_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/file_io.h"
#include "base/file_types.h"
#include "tools/data/data_generator/data_generator_files.h"
#include "tools/data/data_generator/data_generator_numbers.h"
#include "ui/product_logo.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

// The frame wants an engine; this tool's work is done by its buttons, never
// by a run over PDF files.
class no_pdf_engine final : public tool_engine {
public:
    // Both overrides do nothing: analyze reports failure and write_pdf returns a default outcome.
    bool analyze(std::string, base::user_port&) override { return false; }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                            base::user_port&) override {
        return {};
    }
};

// Qt's file dialogs return an empty string on cancel; here it becomes the empty path that the
// button methods test for.
std::filesystem::path path_of(const QString& file) {
    return file.isEmpty() ? std::filesystem::path() : std::filesystem::path(file.toStdString());
}

}  // namespace

data_generator_window::data_generator_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, tools::data_generator_tool_description(),
                  std::make_unique<no_pdf_engine>()) {
    // The tool_window base is complete by now, so its tab panel and help button can be renamed and
    // moved.
    tab_panel()->setTabText(0, QStringLiteral("DATA GENERATOR"));
    // The frame's controls at this window's places.
    tab_panel()->setGeometry(50, 29, 800, 525);
    help_button()->setGeometry(785, 20, 50, 19);
    // These are the default dialogs; set_dialogs replaces both at once, so a caller has to supply
    // both functions.
    dialogs_.open_text = [](QWidget* owner) {
        return path_of(QFileDialog::getOpenFileName(owner, QString(),
                                                    to_qt(base::user_desktop_folder().string()),
                                                    dialog_filter(base::file_types::text)));
    };
    dialogs_.save_text = [](QWidget* owner) {
        return path_of(QFileDialog::getSaveFileName(
            owner, QString(), to_qt((base::user_desktop_folder() / "data.txt").string()),
            dialog_filter(base::file_types::text)));
    };
    // The controls come first: the tab order refers to them by the names given there, and
    // show_form and wire_controls use member pointers that are null until then.
    build_controls();
    // Row by row.
    declare_tab_order({"start_num",     "no_digits",    "skip",           "every",        "num_prefix",
                       "num_suffix",    "num_count",    "random_numbers", "random_alpha", "unique",
                       "unique_digits", "field_name",   "add_column",     "add_rows",     "digit_column",
                       "PushButton5",   "per_file",     "include_start",  "cards_page",   "Pages_set",
                       "page_wise",     "PushButton9",  "PushButton8",    "PushButton6",  "PushButton7",
                       "PushButton10",  "PushButton11", "blanks",         "set_button",   "pages_per_set",
                       "sets_per_file", "set_generate"});
    // The form is opened and shown before any signal is connected, so the first filling of the
    // controls runs no rule.
    form_.open();
    show_form();
    wire_controls();
}

// Looked up at each use, so a port set later serves from the next message on. Only the pointer is
// kept; the port must outlive its use here.
base::user_port& data_generator_window::port() { return port_ != nullptr ? *port_ : user(); }

// An empty text means there is nothing to report, as when the user declines to overwrite an
// existing split folder.
void data_generator_window::say(const std::string& message) {
    if (!message.empty()) port().message(message);
}

// Calling an empty std::function throws, so dialogs_ must hold a function whenever a button asks
// for a file.
std::filesystem::path data_generator_window::open_text() { return dialogs_.open_text(this); }
std::filesystem::path data_generator_window::save_text() { return dialogs_.save_text(this); }

// Creates the controls group by group at fixed places. Those that show_form or wire_controls need
// later are kept in members; push buttons are connected here and not kept.
void data_generator_window::build_controls() {
    // A field's label stands on its left, right-aligned; "Skip" and "Every"
    // stand centred above their fields.
    auto field = [&](const char* name, const char* label_name, const char* label_text, int x, int y, int wd,
                     bool right) {
        auto* f = new QLineEdit();
        f->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
        place(f, name, x, y, wd, form_field_height);
        // The label is 100 wide and ends 4 short of the field: for a field at x = 369 it runs from
        // 265 to 365. A null label_name leaves it out, for fields whose caption stands above.
        if (label_name != nullptr) form_label(label_name, label_text, x - 104, y + 1, 100, Qt::AlignRight);
        return f;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int wd,
                      void (data_generator_window::*action)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in a text
        // field could then press one.
        b->setAutoDefault(false);
        place(b, name, x, y, wd, 20);
        // The clicked signal carries a bool that the action does not take; Qt drops the surplus
        // argument.
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };

    // Number generation.
    start_num_ = field("start_num", "Label21", "Start Number", 369, 100, 139, true);
    no_digits_ = field("no_digits", "Label36", "Digits", 562, 100, 32, true);
    form_label("Label44", "Skip", 610, 80, 45, Qt::AlignHCenter);
    skip_ = field("skip", nullptr, nullptr, 610, 100, 45, true);
    // This label is kept in a member, unlike the one for "Skip", because show_form hides it
    // together with its field.
    every_label_ = form_label("every_label", "Every", 665, 80, 45, Qt::AlignHCenter);
    every_ = field("every", nullptr, nullptr, 665, 100, 45, true);
    num_prefix_ = field("num_prefix", "Label40", "Prefix", 369, 135, 72, false);
    num_suffix_ = field("num_suffix", "Label41", "Suffix", 499, 136, 76, false);
    num_count_ = field("num_count", "Label37", "Count", 369, 169, 72, true);
    random_numbers_ = form_check("random_numbers", "Random", 458, 170, 80);
    random_alpha_ = form_check("random_alpha", "Random Alpha", 539, 170, 113);
    unique_ = form_check("unique", "Unique", 663, 170, 73);
    unique_digits_ = form_check("unique_digits", "Digits", 739, 170, 60);
    field_name_ = field("field_name", "Label42", "Field Name", 369, 203, 139, false);
    add_column_ = form_check("add_column", "Add Column", 273, 234, 100);
    add_rows_ = form_check("add_rows", "Add Rows", 383, 234, 100);
    digit_column_ = form_check("digit_column", "Digits as Columns", 479, 234, 141);
    button("PushButton5", "GENERATE DATA", 277, 266, 342, &data_generator_window::generate_data);

    // File utilities.
    per_file_ = field("per_file", "Label45", "Cards / File", 186, 312, 72, true);
    include_start_ = form_check("include_start", "Include Start Number", 279, 313, 161);
    cards_page_ = field("cards_page", "Label38", "Cards / Page", 564, 312, 39, true);
    pages_set_ = field("Pages_set", "Label39", "Pages / Set", 692, 312, 52, true);
    page_wise_ = form_check("page_wise", "Page Wise", 751, 313, 90);
    button("PushButton9", "SPLIT FILE", 100, 344, 342, &data_generator_window::split_file);
    button("PushButton8", "COLLATE DATA", 462, 344, 342, &data_generator_window::collate_data);
    button("PushButton6", "COMBINE FILES ROW WISE", 100, 382, 342, &data_generator_window::combine_files);
    button("PushButton7", "APPEND FILES", 462, 382, 342, &data_generator_window::append_files);
    button("PushButton10", "LINE TO TAB", 100, 420, 342, &data_generator_window::line_to_tab);
    button("PushButton11", "TAB TO LINE", 462, 420, 226, &data_generator_window::tab_to_line);
    blanks_ = form_check("blanks", "Include Blanks", 693, 420, 116);

    // Set codes.
    button("set_button", "SET Code", 301, 477, 80, &data_generator_window::choose_set_file);
    pages_per_set_ = field("pages_per_set", "set_label1", "Pages / Set", 491, 476, 41, false);
    sets_per_file_ = field("sets_per_file", "set_label2", "Sets / File", 629, 476, 41, false);
    button("set_generate", "GENERATE DATA", 291, 510, 394, &data_generator_window::generate_set_files);

    // The logo's place in the tab's top right corner.
    auto* canvas = new QLabel();
    canvas->setPixmap(product_logo());
    place(canvas, "Canvas1", 785, 60, 50, 50);
}

void data_generator_window::show_form() {
    // Check boxes emit toggled for changes made by code as well as by the user. While this flag is
    // set the handlers ignore such signals; otherwise showing one tick would run a rule and start
    // another redraw halfway through this one.
    showing_ = true;
    const auto& v = form_.values;
    const auto& s = form_.states;
    show_text(start_num_, v.start_num.text());
    show_text(no_digits_, v.no_digits.text());
    show_text(skip_, v.skip.text());
    show_text(every_, v.every.text());
    show_text(num_prefix_, v.num_prefix);
    show_text(num_suffix_, v.num_suffix);
    show_text(num_count_, v.num_count.text());
    show_text(field_name_, v.field_name);
    show_tick(random_numbers_, v.random_numbers);
    show_tick(random_alpha_, v.random_alpha);
    show_tick(unique_, v.unique);
    show_tick(unique_digits_, v.unique_digits);
    show_tick(add_column_, v.add_column);
    show_tick(add_rows_, v.add_rows);
    show_tick(digit_column_, v.digit_column);
    show_text(per_file_, v.per_file.text());
    show_tick(include_start_, v.include_start);
    show_text(cards_page_, v.cards_page.text());
    show_text(pages_set_, v.pages_set.text());
    show_tick(page_wise_, v.page_wise);
    show_tick(blanks_, v.blanks);
    show_text(pages_per_set_, v.pages_per_set.text());
    show_text(sets_per_file_, v.sets_per_file.text());

    // Only controls whose state the form can change appear here; the others stay enabled and
    // visible as built.
    skip_->setEnabled(s.skip_enabled);
    every_->setVisible(s.every_shown);
    every_label_->setVisible(s.every_shown);
    num_count_->setEnabled(s.num_count_enabled);
    random_numbers_->setEnabled(s.random_numbers_enabled);
    random_alpha_->setEnabled(s.random_alpha_enabled);
    unique_->setVisible(s.unique_shown);
    unique_->setEnabled(s.unique_enabled);
    unique_digits_->setVisible(s.unique_digits_shown);
    cards_page_->setEnabled(s.cards_page_enabled);
    pages_set_->setEnabled(s.pages_set_enabled);
    // Cleared only after the last control is set. An early return above this line would leave the
    // flag on, and later edits would be ignored.
    showing_ = false;
}

// Makes two kinds of connection. The ruled ones call a setter of the form, which may change other
// values or states, and then redraw; the plain ones store a single value and redraw nothing. A
// setting that affects other controls therefore belongs with the ruled ones.
void data_generator_window::wire_controls() {
    // A change by the user runs the form's rule, then the form is shown.
    auto ruled_text = [this](QLineEdit* f, void (tools::data_generator_form::*rule)(std::string)) {
        // Unlike textChanged, textEdited is not emitted when code sets the text, so a redraw does
        // not come back as typing.
        connect(f, &QLineEdit::textEdited, this, [this, rule](const QString& text) {
            if (showing_) return;
            (form_.*rule)(from_qt(text));
            // The whole form is shown again, since the rule may have touched more than the edited
            // field.
            show_form();
        });
    };
    ruled_text(start_num_, &tools::data_generator_form::set_start_num);
    ruled_text(skip_, &tools::data_generator_form::set_skip);
    ruled_text(every_, &tools::data_generator_form::set_every);

    auto ruled_tick = [this](QCheckBox* b, void (tools::data_generator_form::*rule)(bool)) {
        connect(b, &QCheckBox::toggled, this, [this, rule](bool on) {
            // This test is what stops the loop from rule to show_form to toggled and back to a
            // rule.
            if (showing_) return;
            (form_.*rule)(on);
            show_form();
        });
    };
    ruled_tick(random_numbers_, &tools::data_generator_form::set_random_numbers);
    ruled_tick(random_alpha_, &tools::data_generator_form::set_random_alpha);
    ruled_tick(add_column_, &tools::data_generator_form::set_add_column);
    ruled_tick(add_rows_, &tools::data_generator_form::set_add_rows);

    // M is deduced from the member pointer, so one lambda serves both plain strings such as
    // num_prefix and number fields such as no_digits; M(...) builds the right type from the typed
    // text.
    auto plain_text = [this]<typename M>(QLineEdit* f, M tools::data_generator_settings::*value) {
        connect(f, &QLineEdit::textEdited, this, [this, value](const QString& text) {
            if (!showing_) form_.values.*value = M(from_qt(text));
        });
    };
    using settings = tools::data_generator_settings;
    plain_text(no_digits_, &settings::no_digits);
    plain_text(num_prefix_, &settings::num_prefix);
    plain_text(num_suffix_, &settings::num_suffix);
    plain_text(num_count_, &settings::num_count);
    plain_text(field_name_, &settings::field_name);
    plain_text(per_file_, &settings::per_file);
    plain_text(cards_page_, &settings::cards_page);
    plain_text(pages_set_, &settings::pages_set);
    plain_text(pages_per_set_, &settings::pages_per_set);
    plain_text(sets_per_file_, &settings::sets_per_file);

    // Stores the tick alone. Even unique, whose visibility is governed by the form, has no effect
    // on other controls when it is ticked.
    auto plain_tick = [this](QCheckBox* b, bool settings::*value) {
        connect(b, &QCheckBox::toggled, this, [this, value](bool on) {
            if (!showing_) form_.values.*value = on;
        });
    };
    plain_tick(unique_, &settings::unique);
    plain_tick(unique_digits_, &settings::unique_digits);
    plain_tick(digit_column_, &settings::digit_column);
    plain_tick(include_start_, &settings::include_start);
    plain_tick(page_wise_, &settings::page_wise);
    plain_tick(blanks_, &settings::blanks);
}

// The settings are checked before the save dialog opens, so nobody picks a file for a run that
// would be refused. A cancelled dialog ends the action without a message.
void data_generator_window::generate_data() {
    const auto& s = form_.values;
    if (auto refused = tools::check_generate_data(s)) return say(*refused);
    const std::filesystem::path output = save_text();
    if (output.empty()) return;
    say(tools::generate_data(s, output, port(), state().randomizer));
}

// Only stores the path; nothing is read or checked until the set group's generate button is
// pressed.
void data_generator_window::choose_set_file() { set_file_ = open_text(); }

// Opens no dialog and makes no check here: an unchosen set file is passed on as an empty path, and
// the message that comes back is shown.
void data_generator_window::generate_set_files() {
    say(tools::generate_set_files(form_.values, set_file_, port()));
}

// Asks for two inputs and then the output; a cancel at any step stops before anything is written.
// The order of choosing is the order of the arguments.
void data_generator_window::combine_files() {
    const auto first = open_text();
    if (first.empty()) return;
    const auto second = open_text();
    if (second.empty()) return;
    const auto output = save_text();
    if (output.empty()) return;
    say(tools::combine_files(first, second, output));
}

// Asks in the same order as combine_files, so the file picked first is also the first argument
// here.
void data_generator_window::append_files() {
    const auto first = open_text();
    if (first.empty()) return;
    const auto second = open_text();
    if (second.empty()) return;
    const auto output = save_text();
    if (output.empty()) return;
    say(tools::append_files(first, second, output));
}

// Refuses unusable settings before the first dialog, then asks for the input and the output. The
// port goes along so that the operation can speak to the user itself.
void data_generator_window::collate_data() {
    if (auto refused = tools::check_collate(form_.values)) return say(*refused);
    const auto input = open_text();
    if (input.empty()) return;
    const auto output = save_text();
    if (output.empty()) return;
    say(tools::collate_data(form_.values, input, output, port()));
}

// Asks for no output, because the parts go to a folder named after the input and placed beside it.
// The port is needed for the questions about field names and overwriting.
void data_generator_window::split_file() {
    if (auto refused = tools::check_split(form_.values)) return say(*refused);
    const auto input = open_text();
    if (input.empty()) return;
    say(tools::split_file(form_.values, input, port()));
}

// Takes the input path alone: no settings are checked and no output is asked for.
void data_generator_window::line_to_tab() {
    const auto input = open_text();
    if (input.empty()) return;
    say(tools::line_to_tab(input));
}

// Also asks for the input only, but passes the form's values along, which line_to_tab does not
// need.
void data_generator_window::tab_to_line() {
    const auto input = open_text();
    if (input.empty()) return;
    say(tools::tab_to_line(form_.values, input));
}

// The caller owns the window. Deleting it through the QDialog pointer is sound because Qt's widget
// destructors are virtual.
std::unique_ptr<QDialog> make_data_generator_window(QWidget* parent, app_state& state) {
    return std::make_unique<data_generator_window>(parent, state);
}

}  // namespace orvane::ui
