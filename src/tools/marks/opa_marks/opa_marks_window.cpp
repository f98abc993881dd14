/*
 * Builds the marks form and keeps it and the engine's settings in step. A user's change goes
 * through a handler into the settings, mostly by way of the rule functions of opa_marks_settings,
 * and show_settings then copies the settings back into the widgets, because one change may have
 * filled other fields. The flag showing_ is up during that copy, so signals the copy itself raises
 * are not taken for edits. The constructor lays out the widgets, settles the opening settings,
 * shows them and then connects the signals, in that order. The preferred unit in the shared state
 * is millimetres from construction until before_close.
 */
#include "tools/marks/opa_marks/opa_marks_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/color_picker.h"
#include "ui/list_tab_stops.h"
#include "ui/page_list_field.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/row_table.h"
#include "ui/separator_free_delegate.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

constexpr int align_row = bar_align;

}  // namespace

opa_marks_window::opa_marks_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_opa_marks_engine(state)) {
    // The unit belongs to the shared application state, so the user's choice has to be kept before
    // it is overwritten; before_close puts it back.
    old_pref_unit_ = state.pref_unit;
    state.pref_unit = "mm";

    // Qt reads a single ampersand in a tab's text as a shortcut marker, so the doubled one is what
    // shows as "&".
    tab_panel()->setTabText(0, QStringLiteral("OPA && CNC REGISTRATION MARKS"));
    place_on_tab(0, action_button(), QRect(252, 434, 396, 78));
    place_on_tab(0, pdf_file(), QRect(349, 404, 299, 22));
    // Shown, and so above the tab panel's top edge, clear of the tab's caption.
    script_button()->setGeometry(46, 2, 80, 20);
    script_button()->setVisible(true);

    // The object name set here is the one declare_tab_order lists further down, so renaming a
    // widget means changing both places.
    auto place = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, r);
    };
    auto field = [&](const char* name, QRect r) {
        auto* f = new QLineEdit();
        f->setAlignment(Qt::AlignRight);
        place(f, name, r);
        return f;
    };
    auto button = [&](const char* name, const char* caption, QRect r) {
        QPushButton* b = make_push_button(nullptr, caption, QRect());
        place(b, name, r);
        return b;
    };

    opa_button_ = new QRadioButton(QStringLiteral("OPA"));
    place(opa_button_, "opa_cnc_0", QRect(90, 80, 60, 20));
    cnc_button_ = new QRadioButton(QStringLiteral("CNC"));
    place(cnc_button_, "opa_cnc_1", QRect(160, 80, 60, 20));
    load_default_ = button("PushButton18", "Load Default", QRect(250, 80, 100, 20));
    dia_label_ = form_label("Label17", "OPA Diameter", 70, 115, 110, Qt::AlignLeft, 20);
    opa_dia_ = field("opa_dia", QRect(185, 115, 60, 22));
    form_label("Label16", "mm", 250, 115, 30, Qt::AlignLeft, 20);
    save_default_ = button("PushButton17", "Save Default", QRect(290, 115, 100, 20));
    top_label_ = form_label("Label15", "Top Margin", 70, 145, 110, Qt::AlignLeft, 20);
    top_margin_ = field("top_margin", QRect(185, 145, 60, 22));
    form_label("Label14", "mm", 250, 145, 30, Qt::AlignLeft, 20);
    side_label_ = form_label("Label6", "Side Margin", 70, 175, 110, Qt::AlignLeft, 20);
    side_margin_ = field("side_margin", QRect(185, 175, 60, 22));
    form_label("Label5", "mm", 250, 175, 30, Qt::AlignLeft, 20);
    white_label_ = form_label("Label13", "White Space", 70, 205, 110, Qt::AlignLeft, 20);
    white_ = field("white", QRect(185, 205, 60, 22));
    form_label("Label4", "mm", 250, 205, 30, Qt::AlignLeft, 20);
    colour_label_ = form_label("Label3", "OPA Color", 70, 235, 110, Qt::AlignLeft, 20);
    // The colour picker and the OPA popup share one rectangle; show_settings makes the one visible
    // that suits the kind. The lambda holds the state by reference, so the state has to outlive
    // the picker.
    cnc_color_ = new color_picker();
    cnc_color_->link_custom_color(&state.cmyk, [&state] { return state.run_mode; });
    place(cnc_color_, "cnc_color", QRect(185, 235, 110, 22));
    opa_color_ = new QComboBox();
    // The rows must keep the order of opa_color_names, since the row number itself is what
    // set_opa_color receives and what opa_color stores: 0 is "Black", 1 is "Scodix".
    for (const std::string_view name : opa_color_names) opa_color_->addItem(to_qt(name));
    place(opa_color_, "opa_color", QRect(185, 235, 110, 22));

    bar_code_ = new QCheckBox(QStringLiteral("Bar Code"));
    place(bar_code_, "bar_code", QRect(470, 80, 100, 20));
    form_label("Label20", "Width", 470, 110, 45, Qt::AlignLeft, 20);
    sheet_width_ = field("sheet_width", QRect(520, 110, 60, 22));
    form_label("Label21", "Height", 595, 110, 45, Qt::AlignLeft, 20);
    sheet_height_ = field("sheet_height", QRect(645, 110, 60, 22));
    form_label("Label18", "Batch", 470, 140, 45, Qt::AlignLeft, 20);
    batch_string_ = field("batch_string", QRect(520, 140, 60, 22));
    form_label("Label19", "Start", 595, 140, 45, Qt::AlignLeft, 20);
    batch_no_ = field("batch_no", QRect(645, 140, 60, 22));
    // The table begins with no rows; show_settings gives it as many as bar_box has and creates the
    // cells.
    bar_box_ = new QTableWidget(0, 3);
    QStringList headings;
    for (const std::string_view h : bar_box_headings) headings << to_qt(h);
    bar_box_->setHorizontalHeaderLabels(headings);
    bar_box_->verticalHeader()->hide();
    bar_box_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bar_box_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row names are no values, and Align takes the popup's text by a
    // click.
    open_cells_where(bar_box_, [](int row, int column) { return column != 0 && row != align_row; });
    bar_box_->setItemDelegate(new separator_free_delegate(bar_box_, {0}));
    bar_box_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The heading and all six rows show without scrolling.
    bar_box_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six rows of 24 take 144 of the table's 180 pixels, which leaves 36 for the heading and the
    // frame. A seventh row or a taller one would use that up.
    bar_box_->verticalHeader()->setDefaultSectionSize(24);
    place(bar_box_, "bar_box", QRect(470, 170, 250, 180));
    default_button_ = button("default_button", "Default", QRect(730, 170, 70, 20));
    // No signal of this popup is connected: choosing an entry changes no setting until a cell of
    // the Align row is clicked, when cell_clicked reads the text shown here.
    align_menu_ = new QComboBox();
    for (const std::string_view name : bar_align_names) align_menu_->addItem(to_qt(name));
    place(align_menu_, "align_menu", QRect(730, 300, 70, 22));

    // Select Pages, its field and its hint stand between the barcode table
    // and the file field.
    form_label("Label23", "Select Pages", 252, 337, 100, Qt::AlignLeft, 20);
    ex_pages_ = new page_list();
    place(ex_pages_, "ex_pages", QRect(252, 357, 396, 22));
    form_small_label("Label22", "e.g. 1,5-7,10 or Odd or Even or blank for all", 252, 381, 396, 9);
    auto* label1 = form_label("Label1", "PDF Filename", 237, 405, 100, Qt::AlignLeft, 20);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* label11 =
        form_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                   252, 515, 396, Qt::AlignLeft, 20);
    label11->setAlignment(Qt::AlignCenter);

    // The kind's row, then the marks' column down, Save Default after the
    // fields beside it; then the bar code's column, the pages.
    declare_tab_order({"opa_cnc_0", "opa_cnc_1", "PushButton18", "opa_dia", "top_margin", "side_margin",
                       "white", "opa_color", "cnc_color", "PushButton17", "bar_code", "sheet_width",
                       "sheet_height", "batch_string", "batch_no", "bar_box", "default_button", "align_menu",
                       "ex_pages"});

    // The opening: Bar Code unticked, the defaults file, the opening sheet
    // size; a replayed step is applied after it by the frame.
    opa_settings& s = marks_engine().settings();
    set_bar_code(s, false);
    if (!state.defaults_folder.empty()) {
        // Despite its name, opa_folder holds the path of a file, which stands beside the defaults
        // folder: "x/defaults" gives "x/opa_defaults.txt". A message from the reading is kept for
        // showEvent, as the window is not yet on screen.
        state.opa_folder = state.defaults_folder.parent_path() / "opa_defaults.txt";
        opening_message_ = read_opa_defaults(state.opa_folder, s);
    }
    // These two follow the reading of the defaults file on purpose of order: whatever sheet size
    // the settings hold by then gives way to 320 by 475. The width goes through its rule function,
    // the height is simply stored.
    set_sheet_width(s, "320");
    s.sheet_height = "475";
    // The form is filled before the connections below exist, so this first filling sets off none
    // of the handlers.
    show_settings();
    action_button()->setText(to_qt(opa_marks_caption(s)));

    // The signal clicked comes from the user's click and not from setChecked. With toggled,
    // show_settings would set off kind_chosen and load the kind's defaults over the user's values.
    connect(opa_button_, &QRadioButton::clicked, this, [this] { kind_chosen(true); });
    connect(cnc_button_, &QRadioButton::clicked, this, [this] { kind_chosen(false); });
    connect(load_default_, &QPushButton::clicked, this, [this] {
        set_defaults(marks_engine().settings());
        show_settings();
    });
    connect(save_default_, &QPushButton::clicked, this, [this] { save_defaults(); });
    for (QLineEdit* f : {opa_dia_, top_margin_, side_margin_, white_, sheet_width_, sheet_height_,
                         batch_string_, batch_no_}) {
        // textEdited is raised by typing and not by setText, so show_settings can rewrite these
        // fields from within field_edited without calling it again.
        connect(f, &QLineEdit::textEdited, this, [this, f] { field_edited(f); });
    }
    // textChanged also reports text set by code. When show_settings is what sets it, the handler
    // stores the same text again, which changes nothing.
    connect(ex_pages_, &QLineEdit::textChanged, this,
            [this](const QString& t) { marks_engine().settings().ex_pages = from_qt(t); });
    connect(opa_color_, &QComboBox::activated, this, [this](int row) {
        set_opa_color(marks_engine().settings(), row);
        show_settings();
    });
    // The setting takes the colour's value as text, not the row. No other field depends on it
    // here, so the form is not shown again.
    connect(cnc_color_, &color_picker::row_changed, this, [this](int row) {
        if (showing_) return;
        marks_engine().settings().opa_value = from_qt(cnc_color_->color_value(row));
    });
    connect(bar_code_, &QCheckBox::clicked, this, [this](bool ticked) {
        set_bar_code(marks_engine().settings(), ticked);
        show_settings();
    });
    connect(default_button_, &QPushButton::clicked, this, [this] {
        // Just the table goes back to its laid-out values; the sheet width and margins stay, so
        // the cells may then differ from what set_barcode computes (310 against 310.5 for Barcode
        // 2's X).
        marks_engine().settings().bar_box = laid_out_bar_box();
        show_settings();
    });
    connect(bar_box_, &QTableWidget::cellClicked, this, [this](int r, int c) { cell_clicked(r, c); });
    connect(bar_box_, &QTableWidget::cellChanged, this, [this](int r, int c) { cell_changed(r, c); });
}

// The child widgets are destroyed by the QWidget base, after this class's own members are gone.
// Cutting the table's connections first keeps a late cell signal from reaching a handler that uses
// those members.
opa_marks_window::~opa_marks_window() { bar_box_->disconnect(this); }

// The cast is unchecked and rests on the constructor, which hands the base the result of
// make_opa_marks_engine.
opa_marks_engine& opa_marks_window::marks_engine() { return static_cast<opa_marks_engine&>(engine()); }

void opa_marks_window::showEvent(QShowEvent* event) {
    tool_window::showEvent(event);
    opa_dia_->setFocus();
    if (opening_message_) {
        // The message is taken out and the optional emptied before the box opens, so a further
        // show event, even one while the box is up, does not repeat it. The reset is needed
        // because moving the string out leaves the optional engaged.
        const std::string message = std::move(*opening_message_);
        opening_message_.reset();
        user().message(message);
    }
}

// Copies the settings into the widgets, with captions, visibility and enabling following the kind
// and the Bar Code tick. It may be called after any change of the settings. The flag matters above
// all for the table, whose cellChanged is raised by setItem and setText as well as by the user.
void opa_marks_window::show_settings() {
    showing_ = true;
    const opa_settings& s = marks_engine().settings();
    opa_button_->setChecked(s.opa);
    cnc_button_->setChecked(!s.opa);
    dia_label_->setText(s.opa ? QStringLiteral("OPA Diameter") : QStringLiteral("CNC Mark Length"));
    white_label_->setText(s.opa ? QStringLiteral("White Space") : QStringLiteral("Bottom Margin"));
    colour_label_->setText(s.opa ? QStringLiteral("OPA Color") : QStringLiteral("MARK Color"));
    show_text(opa_dia_, s.opa_dia.text());
    show_text(top_margin_, s.top_margin.text());
    show_text(side_margin_, s.side_margin.text());
    show_text(white_, s.white.text());
    opa_color_->setCurrentIndex(s.opa_color);
    opa_color_->setVisible(s.opa);
    cnc_color_->setVisible(!s.opa);
    bar_code_->setChecked(s.bar_code);
    bar_code_->setEnabled(s.opa);
    // These follow the tick alone, while the tick box itself follows the kind.
    for (QWidget* w : std::initializer_list<QWidget*>{sheet_width_, sheet_height_, batch_string_, batch_no_,
                                                      bar_box_, default_button_, align_menu_}) {
        w->setEnabled(s.bar_code);
    }
    show_text(sheet_width_, s.sheet_width.text());
    show_text(sheet_height_, s.sheet_height.text());
    show_text(batch_string_, s.batch_string);
    show_text(batch_no_, s.batch_no.text());
    // Setting equal text would still move the cursor to the end, which would disturb someone
    // typing in the middle of the list.
    if (ex_pages_->text() != to_qt(s.ex_pages)) ex_pages_->setText(to_qt(s.ex_pages));
    bar_box_->setRowCount(static_cast<int>(s.bar_box.size()));
    for (int r = 0; r < static_cast<int>(s.bar_box.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QString text = to_qt(s.bar_box[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            QTableWidgetItem* item = bar_box_->item(r, c);
            // Cells are created once and reused afterwards; the table owns them from setItem on. A
            // cell whose text already agrees is left untouched.
            if (!item) {
                item = new QTableWidgetItem(text);
                if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                bar_box_->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    showing_ = false;
}

void opa_marks_window::engine_to_form() {
    show_settings();
    action_button()->setText(to_qt(opa_marks_caption(marks_engine().settings())));
}

void opa_marks_window::kind_chosen(bool opa) {
    opa_settings& s = marks_engine().settings();
    select_kind(s, opa);
    show_settings();
    // Row 0 is selected silently so that row_changed does not write opa_value, which keeps what
    // select_kind put there.
    if (!opa) cnc_color_->select_row(0, change_report::silent);
    action_button()->setText(to_qt(opa_marks_caption(s)));
}

// Stores the text as typed, without judging it, so that a half-typed number can stand;
// opa_length_refusal judges the lengths later. The diameter, the top and side margins and the
// sheet width pass through rule functions because other settings depend on them, the remaining
// fields are plain stores. The form is shown again since a rule may have changed the barcode
// table.
void opa_marks_window::field_edited(QLineEdit* field) {
    opa_settings& s = marks_engine().settings();
    std::string text = from_qt(field->text());
    if (field == opa_dia_) {
        set_margin_text(s, s.opa_dia, std::move(text));
    } else if (field == top_margin_) {
        set_margin_text(s, s.top_margin, std::move(text));
    } else if (field == side_margin_) {
        set_margin_text(s, s.side_margin, std::move(text));
    } else if (field == sheet_width_) {
        set_sheet_width(s, std::move(text));
    } else if (field == white_) {
        s.white = geometry::held_length(std::move(text));
    } else if (field == sheet_height_) {
        s.sheet_height = geometry::held_length(std::move(text));
    } else if (field == batch_string_) {
        s.batch_string = std::move(text);
    } else if (field == batch_no_) {
        s.batch_no = geometry::held_count(std::move(text));
    }
    show_settings();
}

void opa_marks_window::cell_clicked(int row, int column) {
    auto& box = marks_engine().settings().bar_box;
    // Column 0 carries the row names, which a click neither edits nor aligns.
    if (column == 0 || row < 0 || row >= static_cast<int>(box.size())) return;
    if (row == align_row) {
        // The clicked column decides which barcode takes the alignment: with "Centre" in the
        // popup, a click in column 2 centres Barcode 2 and leaves Barcode 1 alone.
        box[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
            from_qt(align_menu_->currentText());
        show_settings();
        return;
    }
    // Opens the editor on a single click.
    bar_box_->editItem(bar_box_->item(row, column));
}

void opa_marks_window::cell_changed(int row, int column) {
    // Without this, filling the table in show_settings would write cells back into the box it is
    // reading.
    if (showing_) return;
    auto& box = marks_engine().settings().bar_box;
    if (row < 0 || row >= static_cast<int>(box.size()) || column < 0 || column > 2) return;
    box[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        from_qt(bar_box_->item(row, column)->text());
}

// The other fields reach the settings as they are edited. A cell editor still open is the
// exception: its text has not arrived through cell_changed yet, so it is committed first.
void opa_marks_window::form_to_engine() {
    commit_open_editor(bar_box_);
    marks_engine().settings().ex_pages = from_qt(ex_pages_->text());
}

void opa_marks_window::do_action() {
    tool_window::do_action();
    action_button()->setText(to_qt(opa_marks_caption(marks_engine().settings())));
}

void opa_marks_window::save_defaults() {
    form_to_engine();
    // The path is empty when the constructor found no defaults folder. It is then worked out here
    // by the same rule and kept in the state for the next save.
    if (state().opa_folder.empty()) {
        if (state().defaults_folder.empty()) {
            user().message("The settings folder is not known, so the defaults cannot be saved.");
            return;
        }
        state().opa_folder = state().defaults_folder.parent_path() / "opa_defaults.txt";
    }
    // A returned message means that nothing was saved, be it a refused field or a folder that
    // cannot be written; a successful save says nothing.
    if (const auto message = write_opa_defaults(state().opa_folder, marks_engine().settings()))
        user().message(*message);
}

// Counterpart of the constructor's switch to millimetres.
void opa_marks_window::before_close() { state().pref_unit = old_pref_unit_; }

std::unique_ptr<QDialog> make_opa_marks_window(QWidget* parent, app_state& state) {
    return std::make_unique<opa_marks_window>(parent, state);
}

}  // namespace orvane::ui
