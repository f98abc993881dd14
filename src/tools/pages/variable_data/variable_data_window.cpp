/*
 * Builds and runs the variable data window: it lays out the controls, turns what is typed or
 * clicked into calls on `form_`, and draws the result. `form_` works on the settings the engine
 * holds, so window, form and engine share one value. Edits pass through `change()`, which hands
 * the form to a small function and `show_form()` as the redraw. `showing_` is set while that
 * redraw fills the controls, so that handlers can tell its signals from the user's. Saving and
 * loading use a two-line text file, the step name and then the settings line.
 */
#include "tools/pages/variable_data/variable_data_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

#include "base/text_compare.h"
#include "base/text_streams.h"
#include "data_files/loaded_data_file.h"
#include "frame/variables.h"
#include "geometry/colors.h"
#include "tools/pages/variable_data/variable_data_output.h"
#include "ui/color_picker.h"
#include "ui/colour_rows.h"
#include "ui/form_wiring.h"
#include "ui/gradient_table.h"
#include "ui/list_tab_stops.h"
#include "ui/numbering_fields.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/row_table.h"
#include "ui/select_on_focus.h"
#include "ui/shown_values.h"
#include "ui/up_down_arrows.h"

namespace orvane::ui {

namespace {

// Refuses, as they are typed, the characters that separate the stored line.
class cell_validator final : public QValidator {
public:
    // The column is kept because what a cell may hold depends on it: `validate` passes it to
    // `cell_accepts` with each character.
    cell_validator(std::size_t column, QObject* parent) : QValidator(parent), column_(column) {}
    // Judges characters only, and answers Invalid or Acceptable, never Intermediate: a half typed
    // number such as "-" is not questioned here as a number. Codes from 128 up pass untested, so
    // "é" (233) is accepted in whatever column; the test also keeps the cast to `char` within its
    // range.
    State validate(QString& input, int&) const override {
        for (QChar c : input) {
            if (c.unicode() < 128 && !cell_accepts(static_cast<char>(c.unicode()), column_)) return Invalid;
        }
        return Acceptable;
    }

private:
    std::size_t column_;
};

// The item table's cell editor: a line with the validator above that
// reports every typed change.
class cell_delegate final : public QStyledItemDelegate {
public:
    using typed_report = std::function<void(int row, int column, const QString& text)>;
    // The report is a plain callback, so the delegate needs to know nothing of the window or its
    // form.
    cell_delegate(QObject* parent, typed_report typed)
        : QStyledItemDelegate(parent), typed_(std::move(typed)) {}

    // Called by the view each time a cell opens. The view takes over the returned editor, and the
    // validator and the connection both hang on that editor, so they go when it goes.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new cell_validator(static_cast<std::size_t>(index.column()), editor));
        // Row and column are copied out because a `QModelIndex` is not meant to be kept. The
        // editor therefore reports the row it was opened on, even if rows were moved under it
        // meanwhile. `textEdited` fires for the user's typing and not for text set by code, so
        // filling the editor reports nothing.
        const int row = index.row(), column = index.column();
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         [this, row, column](const QString& text) { typed_(row, column, text); });
        return editor;
    }

private:
    typed_report typed_;
};

}  // namespace

// The order of construction matters: the base class receives the engine first, and only then can
// `form_` be bound to that engine's settings.
variable_data_window::variable_data_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_variable_data_engine(state)),
      form_(static_cast<variable_data_engine&>(engine()).settings()) {
    // Every length of the tool is millimetres while the window is open.
    old_pref_unit_ = state.pref_unit;
    // The unit belongs to the shared application state, not to this window, so the old one is
    // remembered just above and put back by `before_close()`.
    state.pref_unit = "mm";
    tab_panel()->setTabText(0, QStringLiteral("VARIABLE DATA"));
    disconnect_children_when_destroyed();
    reshow_after_runs();
    build_controls();
    // The settings and the item's kind down the left, then the item's
    // fields, the list, then row by row: the colours, the gradient's
    // buttons, the pages and the second opacity beside them, the gradient.
    declare_tab_order({"PushButton3",
                       "save_settings",
                       "load_settings",
                       "PushButton4",
                       "variable_type",
                       "PushButton1",
                       "PushButton2",
                       "num_start",
                       "digits",
                       "of_pages",
                       "prefix_text",
                       "suffix_text",
                       "mtext_align",
                       "vtext_align",
                       "data_button",
                       "field_names",
                       "pg_qty",
                       "variable_box",
                       "text_color_picker",
                       "stroke_color_picker",
                       "stroke_width",
                       "font_name",
                       "fill_opacity_slider",
                       "fill_opacity",
                       "PushButton7",
                       "gr_add",
                       "gr_del",
                       "odd_even_2",
                       "odd_even_0",
                       "odd_even_1",
                       "odd_even_3",
                       "stroke_opacity_slider",
                       "stroke_opacity",
                       "gradient_box",
                       "linear",
                       "Radial",
                       "ang_rad",
                       "ang_menu",
                       "pg_no",
                       action_button(),
                       "text_col",
                       "stroke_col",
                       "first_page"});
    // The casts give the braced list one element type; the loop could not deduce it from differing
    // pointer types. Each of these fields selects its whole text on focus, so typing replaces the
    // old value.
    for (QLineEdit* f :
         {static_cast<QLineEdit*>(numbering_.prefix_text), static_cast<QLineEdit*>(numbering_.num_start),
          static_cast<QLineEdit*>(pg_qty_), static_cast<QLineEdit*>(numbering_.digits)})
        select_all_on_focus(f);
    // The form opens before the first drawing, since `show_form()` reads its view. Wiring comes
    // after the drawing, so filling the controls for the first time reaches none of the handlers
    // made in `wire_controls()`. Those connected in `build_controls()` already exist by then and
    // depend on `showing_`.
    form_.open();
    show_form();
    wire_controls();
    numbering_.num_start->setFocus();
}

// The cast is unchecked. It holds because the constructor gives the base class an engine made by
// `make_variable_data_engine`; a different engine there would break every use of this.
variable_data_engine& variable_data_window::data_engine() {
    return static_cast<variable_data_engine&>(engine());
}

// Other fields reach the settings as they are typed, but a table cell is in general stored when
// its editor closes. A cell still open is committed here so that its text is not left behind.
void variable_data_window::form_to_engine() { commit_open_editor(variable_box_); }

// Counterpart of the constructor's switch to "mm".
void variable_data_window::before_close() { state().pref_unit = old_pref_unit_; }

template <typename F>
void variable_data_window::change(F&& f) {
    // Callers rely on `f` having run by the time this returns: several lambdas capture locals by
    // reference, and `cell_clicked()` reads its answer straight afterwards. The form is handed
    // over as a getter and the redraw as a callback, so the shared helper needs no knowledge of
    // this window.
    change_form(
        showing_, [this]() -> variable_data_form& { return form_; }, f, [this] { show_form(); });
}

void variable_data_window::build_controls() {
    // Places are window coordinates; the frame puts each control on the tab
    // page.
    auto label = [&](const char* name, const char* text, int x, int y, int wd, int ht = form_label_height,
                     Qt::Alignment align = Qt::AlignLeft, int size = 0) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(align | Qt::AlignVCenter);
        // A size of 0 leaves the label with its default font.
        if (size > 0) {
            // The small hints are sized to their places in pixels.
            QFont f = l->font();
            f.setPixelSize(size);
            l->setFont(f);
        }
        place(l, name, x, y, wd, ht);
        return l;
    };
    auto right_label = [&](const char* name, const char* text, int x, int y, int wd) {
        return label(name, text, x, y, wd, form_label_height, Qt::AlignRight);
    };
    auto tick = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place(b, name, x, y, wd, form_label_height);
        return b;
    };
    auto slider = [&](const char* name, int x, int y) {
        QSlider* sl = make_opacity_slider();
        place(sl, name, x, y, 81, 23);
        return sl;
    };

    // The run furniture.
    place_frame({.tab_panel = QRect(50, 29, 800, 519),
                 .help = QRect(785, 20, 50, 19),
                 .script = QRect(50, 10, 80, 20),
                 .action = QRect(252, 449, 396, 78),
                 .pdf_file = QRect(349, 421, 299, 22)});
    // A click leaves the keyboard focus where it was, so pressing the button does not by itself
    // close a cell being typed. `form_to_engine()` commits that cell.
    action_button()->setFocusPolicy(Qt::NoFocus);
    right_label("Label1", "PDF Filename", 238, 421, 100);
    // The panel is shorter than the others: the hint keeps its place and
    // ends at the panel's edge.
    label("Label11", "Drop pdf files into the above button or Click the button to select pdf files", 252, 530,
          396, 16, Qt::AlignHCenter, 11);

    // Settings and the data file.
    label("Label21", "Settings", 59, 66, 163, form_label_height, Qt::AlignHCenter);
    auto* clear = form_push("PushButton3", "New", 59, 87, 50, form_label_height);
    auto* save = form_push("save_settings", "Save", 116, 87, 50, form_label_height);
    auto* load = form_push("load_settings", "Load", 173, 87, 50, form_label_height);
    data_button_ = form_push("data_button", "Select Data File", 725, 151, 115, form_label_height);
    field_names_ = form_popup("field_names", {"Select Field"}, 477, 151, 158, form_label_height);

    // Numbering.
    right_label("Label23", "Start", 238, 88, 68);
    // The pattern also lets the field be empty. Thirteen digits reach 9999999999999, which is
    // beyond a 32 bit integer, so code that turns this text into a number needs a wider type.
    numbering_.num_start = form_text("num_start", 313, 87, 105, Qt::AlignRight);
    // Digits only, at most thirteen.
    numbering_.num_start->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,13}")), numbering_.num_start));
    right_label("Label22", "Min. Digits", 421, 88, 70);
    numbering_.digits = form_text("digits", 493, 87, 40, Qt::AlignRight);
    numbering_.of_pages = tick("of_pages", "of pages", 545, 88, 77);
    right_label("Label20", "Prefix Text", 206, 118, 100);
    numbering_.prefix_text = form_text("prefix_text", 313, 117, 158, Qt::AlignLeft | Qt::AlignVCenter);
    right_label("Label19", "Suffix Text", 472, 117, 69);
    numbering_.suffix_text = form_text("suffix_text", 549, 116, 158, Qt::AlignLeft | Qt::AlignVCenter);
    label("auto_label", "Blank or $auto - Prefix+Number+Suffix", 457, 171, 200, form_label_height,
          Qt::AlignHCenter, 10);

    // Page selection; left to right "All Pages", "Odd Pages", "Even Pages",
    // "Selected".
    static constexpr QRect page_places[] = {QRect(352, 345, 94, 20), QRect(456, 345, 100, 20),
                                            QRect(251, 345, 85, 20), QRect(569, 345, 84, 20)};
    // The captions and `page_places` follow the order of `variable_data_pages`, not the order on
    // screen. Index 2, "All Pages", has the rectangle at x 251 and so stands leftmost, while index
    // 0, "Odd Pages", stands second at x 352. Moving a button means changing its rectangle;
    // reordering the captions would change which choice is stored.
    form_radios(odd_even_, "odd_even_", {"Odd Pages", "Even Pages", "All Pages", "Selected"}, page_places);
    pg_no_ = new page_list();
    place(pg_no_, "pg_no", 277, 371, 345, form_field_height);
    pg_label_ = label("pg_label", "e.g. 1,5-10,12 or Right,Left or Bottom,Top", 352, 394, 203,
                      form_label_height, Qt::AlignHCenter, 10);
    qty_label_ = label("qty_label", "Qty", 640, 151, 27);
    pg_qty_ = form_text("pg_qty", 667, 151, 48, Qt::AlignRight);
    first_page_ = tick("first_page", "Skip First Page", 679, 520, 121);
    // Hidden from the start; `show_form()` decides from the view whether it appears.
    first_page_->hide();

    // The item table and its buttons.
    label("Label34", "Variable Type", 61, 125, 93, form_label_height, Qt::AlignHCenter);
    // No handler listens to this popup. Its text is read when "+" or "++" is clicked, so changing
    // it leaves existing items alone.
    variable_type_ = form_popup("variable_type", {}, 59, 151, 95, form_label_height);
    for (std::string_view type : variable_types) variable_type_->addItem(to_qt(type));
    auto* plus_plus = form_push("PushButton4", "++", 160, 125, 37, form_label_height);
    auto* plus = form_push("PushButton1", "+", 160, 151, 37, form_label_height);
    auto* minus = form_push("PushButton2", "-", 204, 151, 37, form_label_height);
    place(up_down_arrows(nullptr, "UpDownArrows1", QRect(0, 0, 13, 23), arrows_), "UpDownArrows1", 252, 151,
          13, 23);
    mtext_align_ = form_popup("mtext_align", {"Left", "Centre", "Right"}, 287, 151, 80, form_label_height);
    vtext_align_ = form_popup("vtext_align", {"Bottom", "Centre", "Top"}, 376, 151, 80, form_label_height);

    variable_box_ = new QTableWidget(0, static_cast<int>(variable_data_columns));
    // A click decides whether a cell opens for typing; the keys follow the
    // same rule.
    set_up_row_table(variable_box_);
    // The form is asked at the moment a cell is about to open, because the answer can differ from
    // row to row with the kind of item.
    open_cells_where(variable_box_, [this](int row, int column) {
        return form_.typed_cell(row, static_cast<std::size_t>(column));
    });
    variable_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    variable_box_->setShowGrid(true);
    // An EAN 13 or UPC A symbol's readable size follows its width as typed.
    variable_box_->setItemDelegate(
        new cell_delegate(variable_box_, [this](int row, int column, const QString& t) {
            // Other columns wait for `cellChanged`, when the editor closes. The width goes to the
            // form at each keystroke, without `leave_cell`, because the cell is still being
            // edited.
            if (column != static_cast<int>(vcol_width)) return;
            const std::string typed = from_qt(t);
            change([&](variable_data_form& f) { f.type_cell(row, vcol_width, typed); });
        }));
    // Ten widths for eleven columns: the last one, the colour, stretches over what remains. The
    // ten add up to 670 of the table's 782 pixels, leaving it about 112 less the frame and a
    // vertical scroll bar. With the horizontal bar switched off, widths adding up to more than the
    // table would push the last columns out of sight.
    const int widths[] = {80, 60, 60, 45, 50, 55, 55, 180, 35, 50};
    for (int i = 0; i < 10; ++i) variable_box_->setColumnWidth(i, widths[i]);
    variable_box_->horizontalHeader()->setStretchLastSection(true);
    place(variable_box_, "variable_box", 59, 190, 782, 98);
    label("Label35", "Blank-centre, Negative-distance from right/top", 139, 289, 261, 16, Qt::AlignLeft, 10);

    // Colours, stroke, opacities and the font.
    right_label("Label12", "Text Color", 56, 311, 67);
    fill_.picker = new color_picker();
    place(fill_.picker, "text_color_picker", 124, 311, 97, form_label_height);
    // This field stays hidden and only mirrors `text_col` from the settings; the user chooses the
    // colour in the picker. `stroke_col` below is kept the same way.
    fill_.colour = form_text("text_col", 660, 495, 80, Qt::AlignLeft | Qt::AlignVCenter);
    fill_.colour->hide();
    stroke_label_ = right_label("stroke_label", "Stroke Color", 227, 311, 106);
    stroke_.picker = new color_picker();
    place(stroke_.picker, "stroke_color_picker", 337, 311, 97, form_label_height);
    stroke_.colour = form_text("stroke_col", 756, 495, 80, Qt::AlignLeft | Qt::AlignVCenter);
    stroke_.colour->hide();
    stroke_width_ = form_text("stroke_width", 439, 311, 43, Qt::AlignRight);
    right_label("Label14", "Font", 491, 311, 32);
    font_name_ = new QComboBox();
    for (std::string_view f : variable_data_font_rows) font_name_->addItem(to_qt(f));
    place(font_name_, "font_name", 528, 311, 173, form_label_height);
    // The opacity caption lies on the window, over the tab panel's edge.
    auto* opacity_caption = new QLabel(QStringLiteral("Text & Stroke Opacity"), this);
    opacity_caption->setObjectName(QStringLiteral("Label27"));
    opacity_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    opacity_caption->setGeometry(713, 289, 142, form_label_height);
    opacity_caption->raise();
    fill_.slider = slider("fill_opacity_slider", 714, 311);
    fill_.opacity = form_text("fill_opacity", 802, 311, 38, Qt::AlignRight);
    stroke_.slider = slider("stroke_opacity_slider", 714, 337);
    stroke_.opacity = form_text("stroke_opacity", 802, 337, 38, Qt::AlignRight);

    // The gradient editor.
    label("Label36", "Gradient", 59, 343, 58);
    auto* gr_clear = form_push("PushButton7", "C", 125, 343, 30, form_label_height);
    auto* gr_add = form_push("gr_add", "+", 167, 343, 30, form_label_height);
    auto* gr_del = form_push("gr_del", "-", 209, 343, 30, form_label_height);
    gradient_.table = new QTreeWidget();
    gradient_.table->setColumnCount(2);
    gradient_.table->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Loc")});
    gradient_.table->setRootIsDecorated(false);
    gradient_.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradient_.table->setColumnWidth(0, 110);
    gradient_.table->header()->setStretchLastSection(true);
    // Only the location column can be typed in; the colour column is shown but never opens.
    open_cells_where(gradient_.table, [](int, int column) { return column == 1; });
    place(gradient_.table, "gradient_box", 59, 368, 183, 82);
    gradient_.linear = tick("linear", "Linear", 75, 453, 70);
    gradient_.radial = tick("Radial", "Radial", 145, 453, 70);
    gradient_.ang_rad_label = label("ang_rad_label", "Angle", 75, 477, 43);
    // The radius field and the angle popup share one place. `show_form()` hides the popup for a
    // radial gradient and the field for a linear one. When neither type is set both stay visible,
    // and raising the popup keeps it on top.
    gradient_.ang_rad = form_text("ang_rad", 119, 479, 53, Qt::AlignRight);
    gradient_.ang_menu = form_popup("ang_menu", {"0", "90", "180", "270"}, 119, 479, 52, form_label_height);
    gradient_.ang_menu->raise();

    connect(gr_add, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_add(); }); });
    connect(gr_del, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_remove(); }); });
    connect(gr_clear, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_clear(); }); });

    // The popups are read inside the handler, so the new item takes the type and alignments shown
    // at the moment of the click.
    connect(plus, &QPushButton::clicked, this, [this] {
        change([this](variable_data_form& f) {
            f.add_item(from_qt(variable_type_->currentText()), mtext_align_->currentIndex(),
                       vtext_align_->currentIndex());
        });
    });
    connect(plus_plus, &QPushButton::clicked, this, [this] {
        change([this](variable_data_form& f) {
            f.add_from_current(from_qt(variable_type_->currentText()), mtext_align_->currentIndex(),
                               vtext_align_->currentIndex());
        });
    });
    connect(minus, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.remove_current(); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.clear_items(); }); });
    // The first arrow moves the current item one row towards the top, the second one row down.
    connect(arrows_[0], &QToolButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.move_current(-1); }); });
    connect(arrows_[1], &QToolButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.move_current(1); }); });
    // One button with two roles, chosen by whether a data file is loaded. Its caption is worked
    // out from the same data in `show_form()`, so the two stay in step.
    connect(data_button_, &QPushButton::clicked, this, [this] {
        if (data_engine().settings().data.loaded)
            clear_data();
        else
            choose_data_file();
    });
    // The flag is tested here because one branch opens a file dialog instead of going through
    // `change()`; without the test, a redraw that changed the row could open it. The "Select Data
    // File" row is recognised by its text, as its position depends on the fields listed.
    connect(field_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_) return;
        if (base::same_text(from_qt(field_names_->itemText(row)), "Select Data File")) {
            choose_data_file();
            return;
        }
        change([row](variable_data_form& f) { f.choose_field(row); });
    });
    // Both alignments are sent whichever popup moved, so the form gets the pair as it now stands.
    auto on_align = [this] {
        change([this](variable_data_form& f) {
            f.choose_align(mtext_align_->currentIndex(), vtext_align_->currentIndex());
        });
    };
    connect(mtext_align_, &QComboBox::currentIndexChanged, this, on_align);
    connect(vtext_align_, &QComboBox::currentIndexChanged, this, on_align);
    connect(save, &QPushButton::clicked, this, &variable_data_window::save_settings);
    connect(load, &QPushButton::clicked, this, &variable_data_window::load_settings);
}

void variable_data_window::wire_controls() {
    // The wiring gets two ways in: the first runs a form method and redraws, the second reaches
    // the settings directly for the plain fields, which are named by a member pointer. A field
    // whose change affects other controls belongs on the first.
    const form_wiring<variable_data_form, variable_data_settings> wiring{
        this, [this](const std::function<void(variable_data_form&)>& apply) { change(apply); },
        [this]() -> variable_data_settings& { return data_engine().settings(); }};
    numbering_.wire(wiring, [](variable_data_form& f, std::string v) { f.type_num_start(v); });
    wiring.plain(pg_qty_, &variable_data_settings::pg_qty);
    // The width has no form method of its own: the text is stored as typed, then `panel_changed()`
    // tells the form that a colour panel value is new.
    wiring.on_text(stroke_width_, [](variable_data_form& f, std::string v) {
        f.settings().stroke_width = std::move(v);
        f.panel_changed();
    });
    connect(pg_no_, &QLineEdit::textEdited, this, [this](const QString& t) {
        change([&](variable_data_form& f) { f.type_page_list(from_qt(t)); });
    });
    wiring.plain_tick(first_page_, &variable_data_settings::first_page);
    // The button's index is cast straight to the enum, so the radios must keep its order: index 3
    // becomes `selected`, which is also how `show_form()` ticks them.
    wiring.on_choice(odd_even_, 4, [](variable_data_form& f, int i) {
        f.choose_pages(static_cast<variable_data_pages>(i));
    });
    connect(font_name_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](variable_data_form& f) { f.pick_font(row); }); });
    // The picker's colour value is read only for the custom row; for other rows an empty text is
    // passed, and the row number alone tells the form what was picked.
    connect(fill_.picker, &color_picker::row_changed, this, [this](int row) {
        const std::string custom = row == geometry::custom_row ? from_qt(fill_.picker->color_value(row)) : "";
        change([row, custom](variable_data_form& f) { f.pick_fill(row, custom); });
    });
    connect(stroke_.picker, &color_picker::row_changed, this, [this](int row) {
        const std::string custom =
            row == geometry::custom_row ? from_qt(stroke_.picker->color_value(row)) : "";
        change([row, custom](variable_data_form& f) { f.pick_stroke(row, custom); });
    });
    // The flag given to `type_opacity` tells the two opacities apart: true for fill, false for
    // stroke. The slider's number is turned into text, so that dragging to 50 and typing "50" take
    // the same path.
    fill_.wire_opacity(
        wiring, [](variable_data_form& f, std::string v) { f.type_opacity(true, v); },
        [](variable_data_form& f, int v) { f.type_opacity(true, std::to_string(v)); });
    stroke_.wire_opacity(
        wiring, [](variable_data_form& f, std::string v) { f.type_opacity(false, v); },
        [](variable_data_form& f, int v) { f.type_opacity(false, std::to_string(v)); });
    gradient_.wire_types(wiring, &variable_data_form::set_linear, &variable_data_form::set_radial);
    connect(gradient_.ang_menu, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](variable_data_form& f) { f.choose_angle(row); }); });
    wiring.on_text(gradient_.ang_rad, [](variable_data_form& f, std::string v) { f.type_radius(v); });
    // The selection goes to `form_` directly and not through `change()`, so no redraw comes
    // between the click and the opening of the editor in the location column. An index of -1, for
    // an item that is not a top level row, selects nothing.
    connect(gradient_.table, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        const int row = gradient_.table->indexOfTopLevelItem(item);
        if (row >= 0) form_.gradient_select(static_cast<std::size_t>(row));
        if (column == 1) gradient_.table->editItem(item, 1);
    });
    // `itemChanged` also fires when code writes to an item, so the flag keeps the redraw of the
    // stops from being taken for typing. The text is copied before `change()`, whose redraw goes
    // over these same items.
    connect(gradient_.table, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (showing_ || column != 1) return;
        const int row = gradient_.table->indexOfTopLevelItem(item);
        const std::string typed = from_qt(item->text(1));
        change([&](variable_data_form& f) { f.gradient_location(static_cast<std::size_t>(row), typed); });
    });
    connect(variable_box_, &QTableWidget::cellClicked, this, &variable_data_window::cell_clicked);
    // Storing the text and leaving the cell happen in one `change()`, in that order, so
    // `leave_cell` finds the new text already in place and the table is not drawn with the cell
    // half handled.
    connect(variable_box_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (showing_) return;
        const std::string typed = from_qt(variable_box_->item(row, column)->text());
        change([&](variable_data_form& f) {
            f.type_cell(row, static_cast<std::size_t>(column), typed);
            f.leave_cell(row, static_cast<std::size_t>(column));
        });
    });
}

// The form decides what a click does and answers with a message, a wish to edit, or both. The
// message is shown only after `change()` has returned. The item is looked up after that too,
// because the redraw may have altered the table, and a cell without an item is passed over.
void variable_data_window::cell_clicked(int row, int column) {
    if (showing_) return;
    cell_click click;
    change([&](variable_data_form& f) { click = f.click_cell(row, static_cast<std::size_t>(column)); });
    if (!click.message.empty()) user().message(click.message);
    if (click.edit) {
        if (QTableWidgetItem* item = variable_box_->item(row, column)) variable_box_->editItem(item);
    }
}

// Copies the settings and the form's view into the controls, and is the one place that does so for
// the whole window. `showing_` is raised on the first line and lowered on the last by plain
// assignment, so an early return or an exception in between would leave the handlers that test it
// deaf.
void variable_data_window::show_form() {
    showing_ = true;
    variable_data_settings& s = data_engine().settings();
    const variable_data_view& v = form_.view();
    {
        // The blocker holds back the table's own signals, such as `cellChanged`, while cells are
        // rewritten. The titles arrive as one text with tabs between them, one for each column.
        const QSignalBlocker quiet(variable_box_);
        const QStringList titles = to_qt(v.titles).split(QLatin1Char('\t'));
        variable_box_->setHorizontalHeaderLabels(titles);
        // Surplus rows are dropped and missing ones added here, so the loop below has a row for
        // each item.
        variable_box_->setRowCount(static_cast<int>(s.items.size()));
        for (std::size_t r = 0; r < s.items.size(); ++r) {
            for (std::size_t c = 0; c < variable_data_columns; ++c) {
                QTableWidgetItem* item =
                    show_cell(variable_box_, static_cast<int>(r), static_cast<int>(c), to_qt(s.items[r][c]));
                // Columns 1 to 6 stand right, two pixels in from the edge.
                if (c >= vcol_x && c <= vcol_height)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        // The current row selected again would move its current cell to the
        // row's first, closing the cell being typed.
        const int crow = static_cast<int>(form_.crow());
        if (form_.crow() >= 0 && form_.crow() < static_cast<std::int64_t>(s.items.size()) &&
            (variable_box_->currentRow() != crow || !variable_box_->selectionModel()->isRowSelected(crow)))
            variable_box_->selectRow(crow);
    }
    numbering_.show(s);
    show_tick(first_page_, s.first_page);
    first_page_->setVisible(v.first_page_visible);
    for (int i = 0; i < 4; ++i) show_tick(odd_even_[i], static_cast<int>(s.odd_even) == i);
    show_text(pg_no_, s.pg_no);
    pg_no_->setEnabled(v.pg_no_enabled);
    pg_label_->setVisible(v.pg_label_visible);
    qty_label_->setVisible(v.qty_visible);
    pg_qty_->setVisible(v.qty_visible);
    show_text(pg_qty_, s.pg_qty);
    // The clamp guards only the display: a stored 12 would show row 7, the last of the eight
    // fonts, and stay 12 in the settings.
    show_index(font_name_, std::clamp(s.font_name, 0, 7));
    fill_.picker->select_row(s.text_color_picker, change_report::silent);
    stroke_.picker->select_row(s.stroke_color_picker, change_report::silent);
    stroke_label_->setText(to_qt(v.stroke_label));
    show_text(fill_.opacity, s.fill_opacity);
    show_text(stroke_.opacity, s.stroke_opacity);
    show_text(stroke_width_, s.stroke_width);
    stroke_width_->setVisible(v.stroke_width_visible);
    vtext_align_->setVisible(v.vtext_align_visible);
    show_value(fill_.slider, v.fill_slider);
    show_value(stroke_.slider, v.stroke_slider);
    data_button_->setText(to_qt(data_files::data_button_caption(s.data)));
    // The button is moved only when the view asks for another left edge; `data_button_left_`
    // remembers the last one applied, so ordinary redraws do not place it again.
    if (data_button_left_ != v.data_button_left) {
        data_button_left_ = v.data_button_left;
        place_on_tab(0, data_button_, QRect(data_button_left_, 151, 115, form_label_height));
    }
    {
        // Clearing and refilling would change the current index and so fire the popup's handler,
        // hence the blocker. The rows are compared first and rebuilt only if the count or a text
        // differs.
        const QSignalBlocker quiet(field_names_);
        const auto rows = data_files::field_list(s.data);
        bool same = field_names_->count() == static_cast<int>(rows.size());
        for (int i = 0; same && i < field_names_->count(); ++i)
            same = field_names_->itemText(i) == to_qt(rows[i]);
        if (!same) {
            field_names_->clear();
            for (const std::string& r : rows) field_names_->addItem(to_qt(r));
        }
        // Set even when the rows are unchanged, because the chosen field may have moved. The clamp
        // needs at least one row: with none, its upper bound would be -1, below its lower bound of
        // 0, which `std::clamp` does not allow.
        field_names_->setCurrentIndex(std::clamp(v.field_row, 0, field_names_->count() - 1));
    }
    field_names_->setVisible(v.field_names_visible);
    show_index(mtext_align_, v.mtext_align);
    show_index(vtext_align_, v.vtext_align);
    show_text(fill_.colour, s.text_col);
    show_text(stroke_.colour, s.stroke_col);
    gradient_.ang_menu->setEnabled(v.angle_enabled);
    gradient_.ang_rad->setEnabled(v.angle_enabled);
    const auto& list = form_.gradient();
    show_gradient_stops(gradient_.table, list.stops(), list.selected());
    gradient_.show_types(list.linear(), list.radial(), list.types_enabled());
    // The menu index is kept within its four angles, 0 to 3. The caption reads "Radius" for a
    // radial gradient and "Angle" otherwise, also when no type is set.
    gradient_.show_angle(std::clamp(form_.panel().ang_menu, 0, 3), form_.panel().ang_rad,
                         list.radial() ? "Radius" : "Angle");
    gradient_.ang_menu->setVisible(!list.radial());
    gradient_.ang_rad->setVisible(!list.linear());
    showing_ = false;
}

// If `choose_path_` is set it answers in place of the dialogs, and the title goes unused. A
// cancelled dialog returns an empty name, which becomes `nullopt`, so callers need test only for
// that.
std::optional<std::filesystem::path> variable_data_window::choose_path(bool save, const QString& title) {
    if (choose_path_) return choose_path_(this, save);
    const QString name = save ? QFileDialog::getSaveFileName(this, title, QStringLiteral("variable_data.txt"))
                              : QFileDialog::getOpenFileName(this, title);
    if (name.isEmpty()) return std::nullopt;
    return std::filesystem::path(from_qt(name));
}

// Cancelling still goes through `change()`: the user may have come here by picking a popup row,
// and the redraw sets the popup back to the row the view holds.
void variable_data_window::choose_data_file() {
    const auto file = choose_path(false, QStringLiteral("Select Data File"));
    if (!file) {
        change([](variable_data_form& f) { f.data_choice_cancelled(); });
        numbering_.num_start->setFocus();
        return;
    }
    qt_user_port user(this);
    // An empty message means the file was loaded. Otherwise the message is shown and `data_loaded`
    // is not called.
    const std::string message = data_files::load_data_file(data_engine().settings().data, *file, user);
    if (!message.empty()) {
        user.message(message);
        return;
    }
    change([this](variable_data_form& f) { f.data_loaded(data_engine().settings().data.datacount); });
}

// The data is emptied before the form is told, because the redraw that follows takes the button's
// caption and the field list from it.
void variable_data_window::clear_data() {
    data_files::clear_data_file(data_engine().settings().data);
    change([](variable_data_form& f) { f.data_cleared(); });
}

void variable_data_window::save_settings() {
    const auto file = choose_path(true, QStringLiteral("Save Settings"));
    if (!file) return;
    // Settings are saved to be run: what the run would refuse is refused
    // now, by caption and text, and nothing is written.
    variable_data_settings held = data_engine().settings();
    // The check works on a copy, while the engine's own settings are what is written. Checking
    // lengths can rewrite cells, as `variable_cell_refusal` does when it turns "1in" into
    // millimetres, and such changes reach neither the table nor the file.
    if (auto refused = variable_data_settings_refusal(held)) {
        qt_user_port(this).message(*refused);
        return;
    }
    // Its own stream: a recording in progress keeps its file.
    base::line_writer out;
    out.open(*file, false);
    write_variable_data_step(out, data_engine().settings());
    // Success is asked for once, at the close, and a failure is reported by the file's name
    // without its folder.
    if (!out.close().ok) qt_user_port(this).message("Unable to write " + file->filename().string());
}

// Expects the two lines that `save_settings()` writes; anything after them is not read. The
// settings are left alone until the first line has been recognised, so a wrong file changes
// nothing.
void variable_data_window::load_settings() {
    const auto file = choose_path(false, QStringLiteral("Load Settings"));
    if (!file) return;
    base::line_reader in;
    qt_user_port user(this);
    if (!in.open_file(*file)) {
        user.message("Unable to read " + file->filename().string());
        return;
    }
    const auto first = in.read_line();
    if (!first || !base::same_text(*first, "variable_data")) {
        user.message("Invalid file.");
        return;
    }
    // The line is laid over the current settings, so a key it lacks keeps its present value, and
    // the loaded data file, which is never in the line, stays. Values are decoded with the script
    // variables first, as the line may carry them. If the second line is missing nothing is
    // applied, but the redraw below still runs.
    if (const auto line = in.read_line()) {
        apply_variable_data_line(data_engine().settings(), *line, [this](std::string_view v) {
            return scripts::decode_desc(v, state().script_key, state().script_var);
        });
    }
    // The settings were changed behind the form's back, so this brings form and controls up to
    // date. The first row becomes current only if there is one.
    change([](variable_data_form& f) {
        if (!f.settings().items.empty()) f.select_row(0);
    });
}

// Returns the window as a plain `QDialog`, so callers need not know its class. The caller owns it
// through the pointer even though it also has a Qt parent, and must let it go before that parent
// is destroyed.
std::unique_ptr<QDialog> make_variable_data_window(QWidget* parent, app_state& state) {
    return std::make_unique<variable_data_window>(parent, state);
}

}  // namespace orvane::ui
