/*
 * Lays out the six blank pages fields and keeps them in step with the engine's settings. An edit
 * goes to set_blank_field, whose rule may change other fields, and then the whole form is filled
 * again from the settings, which alone decide what is shown.
 */
#include "tools/pages/blank_pages/blank_pages_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

// This array, names, text_of and fields_ share one index, so a position must mean the same field
// in all four: index 3 is pg_after throughout.
constexpr blank_field order[6] = {blank_field::fblanks,  blank_field::lblanks, blank_field::ablanks,
                                  blank_field::pg_after, blank_field::vblanks, blank_field::vpage};
constexpr const char* names[6] = {"fblanks", "lblanks", "ablanks", "pg_after", "vblanks", "vpage"};

// The pointer table is local, but the string belongs to s, so the result lives as long as s does.
// i must be 0 to 5.
const std::string& text_of(const blank_pages_settings& s, int i) {
    const std::string* t[6] = {&s.fblanks.text(), &s.lblanks.text(), &s.ablanks.text(),
                               &s.pg_after,       &s.vblanks.text(), &s.vpage.text()};
    return *t[i];
}

}  // namespace

blank_pages_window::blank_pages_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_blank_pages_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("BLANK PAGES"));
    auto field = [&](int i, int x, int y, int wd, bool right = true) {
        auto* f = new QLineEdit();
        if (right) f->setAlignment(Qt::AlignRight);
        place(f, names[i], x, y, wd, 22);
        fields_[i] = f;
    };
    const int rows[4] = {140, 180, 220, 260};
    form_label("Label12", "Add", 200, rows[0], 40, Qt::AlignLeft);
    field(0, 245, rows[0], 50);
    form_label("Label13", "blank pages at the beginning", 305, rows[0], 250, Qt::AlignLeft);
    form_label("Label15", "Add", 200, rows[1], 40, Qt::AlignLeft);
    field(1, 245, rows[1], 50);
    form_label("Label14", "pages at the end", 305, rows[1], 250, Qt::AlignLeft);
    form_label("Label17", "Add", 200, rows[2], 40, Qt::AlignLeft);
    field(2, 245, rows[2], 50);
    form_label("Label16", "pages after", 305, rows[2], 90, Qt::AlignLeft);
    field(3, 400, rows[2], 180, false);
    form_small_label("Label20", "e.g. 10,20,25", 590, rows[2], 100, 10, Qt::AlignLeft);
    form_label("Label19", "Add", 200, rows[3], 40, Qt::AlignLeft);
    field(4, 245, rows[3], 50);
    vlabel1_ = form_label("vlabel1", "", 305, rows[3], 130, Qt::AlignLeft);
    field(5, 440, rows[3], 50);
    vlabel2_ = form_label("vlabel2", "", 500, rows[3], 80, Qt::AlignLeft);
    form_file_labels({233, 418}, {248, 524}, 10);

    show_settings();
    for (int i = 0; i < 6; ++i) {
        connect(fields_[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            // setText emits textChanged, so a refill would come back here as an edit. Typing 2 in
            // vblanks empties the first four fields and sets vpage to "1"; without this return,
            // showing that "1" would run the vpage rule in the middle of the loop.
            if (showing_) return;
            set_blank_field(blank_engine().settings(), order[i], t.toStdString());
            show_settings();
        });
    }
    declare_tab_order({"fblanks", "lblanks", "ablanks", "pg_after", "vblanks", "vpage"});
}

void blank_pages_window::show_settings() {
    showing_ = true;
    const blank_pages_settings& s = blank_engine().settings();
    for (int i = 0; i < 6; ++i) {
        show_text(fields_[i], text_of(s, i));
    }
    vlabel1_->setText(to_qt(s.vlabel1));
    vlabel2_->setText(to_qt(s.vlabel2));
    showing_ = false;
}

std::unique_ptr<QDialog> make_blank_pages_window(QWidget* parent, app_state& state) {
    return std::make_unique<blank_pages_window>(parent, state);
}

}  // namespace orvane::ui
