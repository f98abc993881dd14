#include "tools/pages/variable_data/variable_data_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "base/text_compare.h"
#include "base/text_streams.h"
#include "data_files/loaded_data_file.h"
#include "geometry/colors.h"
#include "scripts/variables.h"
#include "tools/pages/variable_data/variable_data_output.h"
#include "ui/color_picker.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

constexpr int field_height = 22;
constexpr int label_height = 20;

}  // namespace

variable_data_window::variable_data_window(QWidget* parent, app_state& state)
    : tool_window(
          parent, state, variable_data_tool_description(),
          [&state]() -> std::unique_ptr<tool_engine> { return make_variable_data_engine(state).engine; }()),
      form_(static_cast<variable_data_engine&>(engine()).settings()) {
    // Every length of the tool is millimetres while the window is open.
    old_pref_unit_ = state.pref_unit;
    state.pref_unit = "mm";
    tab_panel()->setTabText(0, QStringLiteral("VARIABLE DATA"));
    build_controls();
    form_.open();
    show_form();
    wire_controls();
}

variable_data_engine& variable_data_window::data_engine() {
    return static_cast<variable_data_engine&>(engine());
}

void variable_data_window::before_close() { state().pref_unit = old_pref_unit_; }

template <typename F>
void variable_data_window::change(F&& f) {
    if (showing_) return;
    f(form_);
    show_form();
}

void variable_data_window::build_controls() {
    // Places are given from the tab page's corner; the frame takes window
    // coordinates.
    auto place = [this](QWidget* w, const char* name, int x, int y, int wd, int ht) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, QRect(x + 50, y + 30, wd, ht));
        return w;
    };
    auto label = [&](const char* name, const char* text, int x, int y, int wd) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(l, name, x, y, wd, label_height);
        return l;
    };
    auto text = [&](const char* name, int x, int y, int wd) {
        auto* f = new reporting_line_edit();
        place(f, name, x, y, wd, field_height);
        return f;
    };
    auto push = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        place(b, name, x, y, wd, field_height);
        return b;
    };
    auto popup = [&](const char* name, std::initializer_list<std::string_view> rows, int x, int y, int wd) {
        auto* c = new QComboBox();
        for (std::string_view r : rows) c->addItem(to_qt(r));
        place(c, name, x, y, wd, field_height);
        return c;
    };

    variable_type_ = popup(
        "variable_type", {"Text", "Jpeg", "Code 128", "EAN 13", "UPC A", "Code 39", "Code i25"}, 20, 20, 110);
    auto* plus = push("PushButton1", "+", 135, 20, 30);
    auto* plus_plus = push("PushButton4", "++", 170, 20, 35);
    mtext_align_ = popup("mtext_align", {"Left", "Centre", "Right"}, 210, 20, 90);
    vtext_align_ = popup("vtext_align", {"Bottom", "Centre", "Top"}, 305, 20, 90);
    font_name_ = new QComboBox();
    for (std::string_view f : variable_data_font_rows) font_name_->addItem(to_qt(f));
    place(font_name_, "font_name", 400, 20, 170, field_height);
    auto* minus = push("PushButton2", "-", 575, 20, 30);
    auto* clear = push("PushButton3", "New", 610, 20, 50);
    auto* up = push("up_arrow", "\u25B2", 665, 20, 25);
    auto* down = push("down_arrow", "\u25BC", 695, 20, 25);

    variable_box_ = new QTableWidget(0, static_cast<int>(variable_data_columns));
    variable_box_->setSelectionMode(QAbstractItemView::SingleSelection);
    variable_box_->setSelectionBehavior(QAbstractItemView::SelectRows);
    const int widths[] = {80, 60, 60, 45, 50, 55, 55, 180, 35, 50};
    for (int i = 0; i < 10; ++i) variable_box_->setColumnWidth(i, widths[i]);
    variable_box_->horizontalHeader()->setStretchLastSection(true);
    place(variable_box_, "variable_box", 20, 50, 760, 160);
    auto* hint = new QLabel(QStringLiteral("Blank-centre, Negative-distance from right/top"));
    place(hint, "hint_label", 20, 212, 400, label_height);

    label("Label1", "Start", 20, 240, 50);
    num_start_ = text("num_start", 75, 240, 60);
    label("Label2", "Min. Digits", 140, 240, 80);
    digits_ = text("digits", 225, 240, 40);
    of_pages_ = new QCheckBox(QStringLiteral("of pages"));
    place(of_pages_, "of_pages", 275, 240, 90, label_height);
    label("Label3", "Prefix Text", 20, 270, 80);
    prefix_text_ = text("prefix_text", 105, 270, 150);
    label("Label4", "Suffix Text", 260, 270, 80);
    suffix_text_ = text("suffix_text", 345, 270, 150);

    static constexpr const char* page_rows[] = {"Odd Pages", "Even Pages", "All Pages", "Selected"};
    for (int i = 0; i < 4; ++i) {
        odd_even_[i] = new QRadioButton(QString::fromLatin1(page_rows[i]));
        place(odd_even_[i], ("odd_even_" + std::to_string(i)).c_str(), 20 + 100 * i, 300, 95, label_height);
    }
    first_page_ = new QCheckBox(QStringLiteral("Skip First Page"));
    place(first_page_, "first_page", 420, 300, 130, label_height);
    pg_no_ = new page_list();
    place(pg_no_, "pg_no", 20, 328, 250, field_height);
    qty_label_ = label("qty_label", "Qty", 275, 328, 40);
    pg_qty_ = text("pg_qty", 320, 328, 70);
    pg_qty_->setAlignment(Qt::AlignRight);
    pg_label_ = new QLabel(QStringLiteral("e.g. 1,5-10,12 or Right,Left or Bottom,Top"));
    place(pg_label_, "pg_label", 20, 352, 350, label_height);

    label("Label5", "Text Color", 520, 240, 90);
    text_color_picker_ = new color_picker();
    place(text_color_picker_, "text_color_picker", 615, 240, 100, field_height);
    stroke_label_ = label("stroke_label", "Stroke Color", 520, 270, 90);
    stroke_color_picker_ = new color_picker();
    place(stroke_color_picker_, "stroke_color_picker", 615, 270, 100, field_height);
    label("Label6", "Fill Opacity", 520, 300, 90);
    fill_opacity_ = text("fill_opacity", 615, 300, 45);
    fill_opacity_slider_ = new QSlider(Qt::Horizontal);
    fill_opacity_slider_->setRange(0, 100);
    place(fill_opacity_slider_, "fill_opacity_slider", 665, 300, 120, field_height);
    label("Label7", "Stroke Opacity", 510, 328, 100);
    stroke_opacity_ = text("stroke_opacity", 615, 328, 45);
    stroke_opacity_slider_ = new QSlider(Qt::Horizontal);
    stroke_opacity_slider_->setRange(0, 100);
    place(stroke_opacity_slider_, "stroke_opacity_slider", 665, 328, 120, field_height);
    label("Label8", "Stroke Width", 510, 356, 100);
    stroke_width_ = text("stroke_width", 615, 356, 45);

    data_button_ = push("data_button", "Select Data File", 600, 385, 115);
    auto* save = push("save_settings", "Save", 600, 412, 55);
    auto* load = push("load_settings", "Load", 660, 412, 55);

    gradient_box_ = new QTreeWidget();
    gradient_box_->setColumnCount(2);
    gradient_box_->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Loc")});
    gradient_box_->setRootIsDecorated(false);
    gradient_box_->setColumnWidth(0, 70);
    gradient_box_->setColumnWidth(1, 35);
    place(gradient_box_, "gradient_box", 0, 380, 110, 80);
    auto* gr_add = push("gr_add", "+", 115, 380, 30);
    auto* gr_del = push("gr_del", "-", 115, 405, 30);
    auto* gr_clear = push("PushButton7", "C", 115, 430, 30);
    linear_ = new QCheckBox(QStringLiteral("Linear"));
    place(linear_, "linear", 0, 490, 65, label_height);
    radial_ = new QCheckBox(QStringLiteral("Radial"));
    place(radial_, "Radial", 70, 490, 65, label_height);
    ang_rad_label_ = label("ang_rad_label", "Angle", 0, 465, 45);
    ang_menu_ = popup("ang_menu", {"0", "90", "180", "270"}, 50, 465, 55);
    ang_rad_ = text("ang_rad", 110, 465, 40);
    connect(gr_add, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_add(); }); });
    connect(gr_del, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_remove(); }); });
    connect(gr_clear, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.gradient_clear(); }); });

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
    connect(up, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.move_current(-1); }); });
    connect(down, &QPushButton::clicked, this,
            [this] { change([](variable_data_form& f) { f.move_current(1); }); });
    connect(data_button_, &QPushButton::clicked, this, [this] {
        if (data_engine().settings().data.loaded)
            clear_data();
        else
            choose_data_file();
    });
    connect(save, &QPushButton::clicked, this, &variable_data_window::save_settings);
    connect(load, &QPushButton::clicked, this, &variable_data_window::load_settings);
}

void variable_data_window::wire_controls() {
    auto on_text = [this](reporting_line_edit* field, auto apply) {
        connect(field, &reporting_line_edit::value_changed, this, [this, apply](const QString& t) {
            change([&](variable_data_form& f) { apply(f, from_qt(t)); });
        });
    };
    on_text(num_start_, [](variable_data_form& f, std::string v) { f.type_num_start(v); });
    on_text(digits_, [](variable_data_form& f, std::string v) { f.settings().digits = v; });
    on_text(prefix_text_, [](variable_data_form& f, std::string v) { f.settings().prefix_text = v; });
    on_text(suffix_text_, [](variable_data_form& f, std::string v) { f.settings().suffix_text = v; });
    on_text(pg_qty_, [](variable_data_form& f, std::string v) { f.settings().pg_qty = v; });
    on_text(fill_opacity_, [](variable_data_form& f, std::string v) { f.type_opacity(true, v); });
    on_text(stroke_opacity_, [](variable_data_form& f, std::string v) { f.type_opacity(false, v); });
    on_text(stroke_width_, [](variable_data_form& f, std::string v) {
        f.settings().stroke_width = v;
        f.panel_changed();
    });
    connect(pg_no_, &QLineEdit::textEdited, this, [this](const QString& t) {
        change([&](variable_data_form& f) { f.type_page_list(from_qt(t)); });
    });
    connect(of_pages_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](variable_data_form& f) { f.settings().of_pages = on; }); });
    connect(first_page_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](variable_data_form& f) { f.settings().first_page = on; }); });
    for (int i = 0; i < 4; ++i) {
        connect(odd_even_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            change([i](variable_data_form& f) { f.choose_pages(static_cast<variable_data_pages>(i)); });
        });
    }
    connect(font_name_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](variable_data_form& f) { f.pick_font(row); }); });
    connect(text_color_picker_, &color_picker::row_changed, this, [this](int row) {
        const std::string custom =
            row == geometry::custom_row ? from_qt(text_color_picker_->color_value(row)) : "";
        change([row, custom](variable_data_form& f) { f.pick_fill(row, custom); });
    });
    connect(stroke_color_picker_, &color_picker::row_changed, this, [this](int row) {
        const std::string custom =
            row == geometry::custom_row ? from_qt(stroke_color_picker_->color_value(row)) : "";
        change([row, custom](variable_data_form& f) { f.pick_stroke(row, custom); });
    });
    connect(fill_opacity_slider_, &QSlider::valueChanged, this, [this](int v) {
        change([v](variable_data_form& f) { f.type_opacity(true, std::to_string(v)); });
    });
    connect(stroke_opacity_slider_, &QSlider::valueChanged, this, [this](int v) {
        change([v](variable_data_form& f) { f.type_opacity(false, std::to_string(v)); });
    });
    connect(linear_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](variable_data_form& f) { f.set_linear(on); }); });
    connect(radial_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](variable_data_form& f) { f.set_radial(on); }); });
    connect(ang_menu_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](variable_data_form& f) { f.choose_angle(row); }); });
    on_text(ang_rad_, [](variable_data_form& f, std::string v) { f.type_radius(v); });
    connect(gradient_box_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        const int row = gradient_box_->indexOfTopLevelItem(item);
        if (row >= 0) form_.gradient_select(static_cast<std::size_t>(row));
        if (column == 1) gradient_box_->editItem(item, 1);
    });
    connect(gradient_box_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (showing_ || column != 1) return;
        const int row = gradient_box_->indexOfTopLevelItem(item);
        const std::string typed = from_qt(item->text(1));
        change([&](variable_data_form& f) { f.gradient_location(static_cast<std::size_t>(row), typed); });
    });
    connect(variable_box_, &QTableWidget::cellClicked, this,
            [this](int row, int) { change([row](variable_data_form& f) { f.select_row(row); }); });
    connect(variable_box_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (showing_) return;
        const std::string typed = from_qt(variable_box_->item(row, column)->text());
        change([&](variable_data_form& f) {
            f.type_cell(row, static_cast<std::size_t>(column), typed);
            f.leave_cell(row, static_cast<std::size_t>(column));
        });
    });
}

void variable_data_window::do_action() {
    tool_window::do_action();
    show_form();
}

void variable_data_window::show_form() {
    showing_ = true;
    variable_data_settings& s = data_engine().settings();
    const variable_data_view& v = form_.view();
    {
        const QSignalBlocker quiet(variable_box_);
        const QStringList titles = to_qt(v.titles).split(QLatin1Char('\t'));
        variable_box_->setHorizontalHeaderLabels(titles);
        variable_box_->setRowCount(static_cast<int>(s.items.size()));
        for (std::size_t r = 0; r < s.items.size(); ++r) {
            for (std::size_t c = 0; c < variable_data_columns; ++c) {
                const QString t = to_qt(s.items[r][c]);
                auto* item = variable_box_->item(static_cast<int>(r), static_cast<int>(c));
                if (!item) {
                    item = new QTableWidgetItem(t);
                    variable_box_->setItem(static_cast<int>(r), static_cast<int>(c), item);
                } else if (item->text() != t) {
                    item->setText(t);
                }
                // The Font cell changes through the font popup only.
                if (c == vcol_font) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
        }
        if (form_.crow() >= 0 && form_.crow() < static_cast<std::int64_t>(s.items.size()))
            variable_box_->selectRow(static_cast<int>(form_.crow()));
    }
    show_text(num_start_, s.num_start);
    show_text(digits_, s.digits);
    show_text(prefix_text_, s.prefix_text);
    show_text(suffix_text_, s.suffix_text);
    show_tick(of_pages_, s.of_pages);
    show_tick(first_page_, s.first_page);
    first_page_->setVisible(v.first_page_visible);
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(odd_even_[i]);
        odd_even_[i]->setChecked(static_cast<int>(s.odd_even) == i);
    }
    if (pg_no_->text() != to_qt(s.pg_no)) {
        const QSignalBlocker quiet(pg_no_);
        pg_no_->setText(to_qt(s.pg_no));
    }
    pg_no_->setEnabled(v.pg_no_enabled);
    pg_label_->setVisible(v.pg_label_visible);
    qty_label_->setVisible(v.qty_visible);
    pg_qty_->setVisible(v.qty_visible);
    show_text(pg_qty_, s.pg_qty);
    {
        const QSignalBlocker quiet(font_name_);
        font_name_->setCurrentIndex(std::clamp(s.font_name, 0, 7));
    }
    text_color_picker_->select_row(s.text_color_picker, change_report::silent);
    stroke_color_picker_->select_row(s.stroke_color_picker, change_report::silent);
    stroke_label_->setText(to_qt(v.stroke_label));
    show_text(fill_opacity_, s.fill_opacity);
    show_text(stroke_opacity_, s.stroke_opacity);
    show_text(stroke_width_, s.stroke_width);
    stroke_width_->setVisible(v.stroke_width_visible);
    vtext_align_->setVisible(v.vtext_align_visible);
    {
        const QSignalBlocker quiet(fill_opacity_slider_);
        fill_opacity_slider_->setValue(v.fill_slider);
    }
    {
        const QSignalBlocker quiet(stroke_opacity_slider_);
        stroke_opacity_slider_->setValue(v.stroke_slider);
    }
    data_button_->setText(to_qt(data_files::data_button_caption(s.data)));
    const auto& list = form_.gradient();
    {
        const QSignalBlocker quiet(gradient_box_);
        gradient_box_->clear();
        for (const auto& stop : list.stops()) {
            auto* item = new QTreeWidgetItem({to_qt(stop.color), to_qt(stop.location)});
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            gradient_box_->addTopLevelItem(item);
        }
        if (list.selected() && *list.selected() < list.size())
            gradient_box_->setCurrentItem(gradient_box_->topLevelItem(static_cast<int>(*list.selected())));
    }
    show_tick(linear_, list.linear());
    show_tick(radial_, list.radial());
    linear_->setEnabled(list.types_enabled());
    radial_->setEnabled(list.types_enabled());
    {
        const QSignalBlocker quiet(ang_menu_);
        ang_menu_->setCurrentIndex(std::clamp(form_.panel().ang_menu, 0, 3));
    }
    show_text(ang_rad_, form_.panel().ang_rad);
    ang_rad_label_->setText(list.radial() ? QStringLiteral("Radius") : QStringLiteral("Angle"));
    ang_menu_->setVisible(!list.radial());
    ang_rad_->setVisible(!list.linear());
    showing_ = false;
}

void variable_data_window::choose_data_file() {
    std::optional<std::filesystem::path> file;
    if (choose_path_) {
        file = choose_path_(this, false);
    } else {
        const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Select Data File"));
        if (!name.isEmpty()) file = std::filesystem::path(from_qt(name));
    }
    if (!file) return;
    qt_user_port user(this);
    const std::string message = data_files::load_data_file(data_engine().settings().data, *file, user);
    if (!message.empty()) {
        user.message(message);
        return;
    }
    change([this](variable_data_form& f) { f.data_loaded(data_engine().settings().data.datacount); });
}

void variable_data_window::clear_data() {
    data_files::clear_data_file(data_engine().settings().data);
    change([](variable_data_form& f) { f.data_cleared(); });
}

void variable_data_window::save_settings() {
    std::optional<std::filesystem::path> file;
    if (choose_path_) {
        file = choose_path_(this, true);
    } else {
        const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Settings"),
                                                          QStringLiteral("variable_data.txt"));
        if (!name.isEmpty()) file = std::filesystem::path(from_qt(name));
    }
    if (!file) return;
    // Its own stream: a recording in progress keeps its file.
    base::line_writer out;
    out.open(*file, false);
    write_variable_data_step(out, data_engine().settings());
    if (!out.close().ok) qt_user_port(this).message("Unable to write " + file->filename().string());
}

void variable_data_window::load_settings() {
    std::optional<std::filesystem::path> file;
    if (choose_path_) {
        file = choose_path_(this, false);
    } else {
        const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Load Settings"));
        if (!name.isEmpty()) file = std::filesystem::path(from_qt(name));
    }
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
    if (const auto line = in.read_line()) {
        apply_variable_data_line(data_engine().settings(), *line, [this](std::string_view v) {
            return scripts::decode_desc(v, state().script_key, state().script_var);
        });
    }
    change([](variable_data_form& f) {
        if (!f.settings().items.empty()) f.select_row(0);
    });
}

std::unique_ptr<QDialog> make_variable_data_window(QWidget* parent, app_state& state) {
    return std::make_unique<variable_data_window>(parent, state);
}

}  // namespace orvane::ui
