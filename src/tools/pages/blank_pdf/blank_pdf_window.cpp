/*
 * Binds the width, height and page count fields to the blank PDF engine's settings. Edits are
 * stored as they are made, without a check; the action button hands the settings to the engine's
 * run, which does the checking and the writing and tells the window whether to close.
 */
#include "tools/pages/blank_pdf/blank_pdf_window.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "base/file_io.h"
#include "ui/form_parts.h"
#include "ui/length_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

blank_pdf_window::blank_pdf_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, blank_pdf_tool_description(), std::make_unique<blank_pdf_engine>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("BLANK PDF"));
    form_label("Label13", "Width", 250, 200, 60);
    page_width_ = place_length(*this, "page_width", QRect(316, 200, 80, 22));
    form_label("Label16", state.pref_unit.c_str(), 400, 200, 30, Qt::AlignLeft);
    form_label("Label14", "Height", 440, 200, 60);
    page_height_ = place_length(*this, "page_height", QRect(506, 200, 80, 22));
    form_label("Label17", state.pref_unit.c_str(), 590, 200, 30, Qt::AlignLeft);
    form_label("Label15", "Pages", 250, 240, 60);
    page_nos_ = new QLineEdit();
    page_nos_->setAlignment(Qt::AlignRight);
    place(page_nos_, "page_nos", 316, 240, 80, 22);
    form_label("Label1", "PDF Filename", 233, 418, 100);

    // Filling the fields before connecting them keeps this first fill from writing the rounded
    // text back over the exact default lengths.
    show_settings();
    // The settings hold the exact length a unit's name gives; the fields
    // show it to two decimals.
    for (auto [field, member] : {std::pair{page_width_, &blank_pdf_settings::page_width},
                                 std::pair{page_height_, &blank_pdf_settings::page_height}}) {
        field->report_unit_names(true);
        // The member pointer is captured by value because the loop's variables end with each pass;
        // it lets one handler serve both lengths. The unit is asked for at each change.
        connect(field, &reporting_line_edit::value_changed, this, [this, m = member](const QString& t) {
            blank_engine().settings().*m =
                geometry::held_length::typed(t.toStdString(), blank_engine().unit());
        });
    }
    // Text that is no count is stored too, and is refused only when the tool runs.
    connect(page_nos_, &QLineEdit::textChanged, this,
            [this](const QString& t) { blank_engine().settings().page_nos = t.toStdString(); });
    declare_tab_order({"page_width", "page_height", "page_nos"});
}

void blank_pdf_window::show_settings() {
    const blank_pdf_settings& s = blank_engine().settings();
    show_text(page_width_, s.page_width.text());
    show_text(page_height_, s.page_height.text());
    show_text(page_nos_, s.page_nos.text());
}

// The folder is worked out first because the engine's run empties the state's file list.
void blank_pdf_window::do_action() {
    // The dialog opens beside the file a script hands over, else on the desktop.
    const std::filesystem::path folder =
        state().files.empty() ? base::user_desktop_folder() : blank_pdf_folder(state().files);
    // run returns true when the window is to close; otherwise it stays open with its settings, for
    // instance to try again.
    if (blank_engine().run(folder, user(), opener())) close();
}

std::unique_ptr<QDialog> make_blank_pdf_window(QWidget* parent, app_state& state) {
    return std::make_unique<blank_pdf_window>(parent, state);
}

}  // namespace orvane::ui
