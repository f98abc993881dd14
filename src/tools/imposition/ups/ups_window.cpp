#include "tools/imposition/ups/ups_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "geometry/colors.h"
#include "sheet_marks/description_file.h"
#include "tools/imposition/ups/ups_output.h"
#include "ui/color_picker.h"
#include "ui/length_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"
#include "ui/variable_input_dialog.h"

namespace orvane::ui {

namespace {

constexpr int field_height = 22;
constexpr int label_height = 20;

}  // namespace

ups_window::ups_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, ups_tool_description(),
                  [&state]() -> std::unique_ptr<tool_engine> { return make_ups_engine(state).engine; }()) {
    tab_panel()->setTabText(0, QStringLiteral("MULTIPLE COPIES"));
    build_controls();
    auto& s = ups().settings();
    if (s.cut_color_picker == geometry::custom_row) s.cut_mark_color = custom_color();
    show_form();
    sh_wd_->setFocus();
    sh_wd_->selectAll();
    wire_controls();
}

ups_engine& ups_window::ups() { return static_cast<ups_engine&>(engine()); }

template <typename F>
void ups_window::change(F&& f) {
    if (showing_) return;
    ups_form form = ups().form([this] { return custom_color(); }, &user());
    f(form);
    show_form();
}

std::string ups_window::custom_color() {
    return from_qt(cut_color_picker_->color_value(geometry::custom_row));
}

void ups_window::build_controls() {
    auto unit_source = [this] { return geometry::unit_from_text(state().pref_unit); };
    auto label = [&](const char* name, const char* text, int x, int y, int wd,
                     Qt::Alignment align = Qt::AlignRight) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(align | Qt::AlignVCenter);
        place(l, name, x, y, wd, label_height);
        return l;
    };
    auto small_label = [&](const char* name, const char* text, int x, int y, int wd) {
        QLabel* l = label(name, text, x, y, wd, Qt::AlignHCenter);
        QFont f = l->font();
        f.setPointSize(10);
        // The hints keep their place and width and shrink until they fit.
        while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > wd)
            f.setPointSize(f.pointSize() - 1);
        l->setFont(f);
        return l;
    };
    auto length = [&](const char* name, int x, int y, int wd, bool negative = false) -> reporting_line_edit* {
        length_field* f = negative ? static_cast<length_field*>(new measure_n()) : new measure();
        f->set_unit_source(unit_source);
        f->setAlignment(Qt::AlignRight);
        place(f, name, x, y, wd, field_height);
        return f;
    };
    auto text = [&](const char* name, int x, int y, int wd, Qt::Alignment align = Qt::AlignRight) {
        auto* f = new reporting_line_edit();
        f->setAlignment(align);
        place(f, name, x, y, wd, field_height);
        return f;
    };
    auto check = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place(b, name, x, y, wd, label_height);
        return b;
    };
    auto unit_label = [&](int index, int x, int y) {
        unit_label_[static_cast<std::size_t>(index)] =
            label(("unit_label_" + std::to_string(index)).c_str(), "mm", x, y, 31, Qt::AlignHCenter);
    };

    // Sizes, bleed, folds and cut marks (left column).
    label("Label35", "Sheet Size", 52, 115, 100);
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 160, 114, 164, field_height);
    label("Label34", "Sheet Size", 52, 145, 100);
    sh_wd_ = length("sh_wd", 160, 145, 65);
    unit_label(0, 227, 146);
    sh_ht_ = length("sh_ht", 260, 145, 65);
    auto* switch_button = new QPushButton(QStringLiteral("Switch"));
    switch_button->setAutoDefault(false);
    switch_button->setFocusPolicy(Qt::NoFocus);
    place(switch_button, "BevelButton1", 335, 145, 57, 22);
    connect(switch_button, &QPushButton::clicked, this,
            [this] { change([](ups_form& f) { f.switch_sizes(); }); });
    label("Label32", "Print Size", 52, 176, 100);
    prt_wd_ = length("prt_wd", 160, 176, 65);
    unit_label(1, 227, 177);
    prt_ht_ = length("prt_ht", 260, 176, 65);
    label("Label30", "Bleed", 52, 209, 100);
    bleed_ = length("bleed", 160, 209, 65);
    unit_label(2, 227, 210);
    label("Label37", "Folds H", 300, 210, 50, Qt::AlignLeft);
    fold_h_ = text("fold_h", 350, 209, 33);
    label("Label38", "V", 392, 210, 14, Qt::AlignLeft);
    fold_v_ = text("fold_v", 408, 209, 33);
    label("Label28", "Cut Mark", 52, 242, 100);
    bleed_length_ = length("bleed_length", 160, 242, 65);
    unit_label(3, 227, 243);
    bleed_offset_ = length("bleed_offset", 260, 242, 65, true);
    label("Label24", "offset", 330, 243, 50, Qt::AlignLeft);
    label("Label23", "Cut Mark Color", 52, 271, 100);
    cut_color_picker_ = new color_picker();
    place(cut_color_picker_, "cut_color_picker", 160, 270, 97, field_height);
    sheet_centre_ = check("sheet_centre", "Sheet Centre Mark", 270, 271, 150);

    // Rows, columns, centring, scale, gutters and margins (right column).
    label("Label20", "Rows", 494, 121, 62);
    rows_ = text("rows", 560, 121, 60);
    label("Label19", "Cols", 625, 122, 32, Qt::AlignLeft);
    columns_ = text("columns", 658, 121, 60);
    small_label("Label21", "Leave blank to maximize", 560, 143, 158);
    centre_page_ = check("centre_page", "Center Individual page", 494, 164, 175);
    equal_margins_ = check("equal_margins", "Equal Margins", 680, 164, 130);
    label("Label44", "Scale X", 494, 195, 62);
    scale_x_ = text("scale_x", 560, 195, 60);
    unit_label(10, 622, 196);
    scale_y_ = text("scale_y", 655, 195, 60);
    percent_ = check("percent", "%", 722, 196, 45);
    label("Label18", "Gutter X", 494, 228, 62);
    xg_ = length("xg", 560, 228, 60);
    unit_label(4, 622, 229);
    yg_ = length("yg", 655, 228, 60);
    label("Label16", "Y", 718, 229, 20, Qt::AlignLeft);
    label("Label15", "Margin Left", 474, 256, 82);
    left_margin_ = length("left_margin", 560, 256, 60);
    unit_label(5, 622, 257);
    top_margin_ = length("top_margin", 655, 256, 60);
    label("Label13", "Top", 718, 257, 50, Qt::AlignLeft);
    small_label("Label12", "Leave blank to centre", 560, 277, 158);

    // Job description.
    label("Label40", "Job", 446, 320, 37, Qt::AlignLeft);
    job_desc_ = text("job_desc", 485, 319, 315, Qt::AlignLeft);
    job_desc_size_ = text("job_desc_size", 804, 319, 40);
    small_label("Label42", "[filename], [page], [pageof], [date] for substitution", 485, 343, 315);

    // Layout modes and options (middle band).
    duplex_ = check("duplex", "Duplex", 56, 370, 80);
    head_ = check("head", "Head-Head", 140, 370, 100);
    mixed_ = check("mixed", "Mixed Layout", 245, 370, 115);
    flip_back_ = check("flip_back", "Flip Back Side", 365, 370, 120);
    turn_ = check("turn", "Work && Turn", 490, 370, 115);
    tumble_ = check("tumble", "Work && Tumble", 610, 370, 125);
    auto_rotate_ = check("auto_rotate", "Auto Rotate", 56, 394, 110);
    cut_marks_ = check("cut_marks", "Cut Marks", 170, 394, 95);
    inner_ = check("inner", "Inner", 270, 394, 70);
    orientation_ = check("orientation", "Hor. Orientation", 345, 394, 135);
    fill_blanks_ = check("fill_blanks", "Fill Blanks", 485, 394, 100);
    cm_label_ = label("cm_label", "Centre Margin", 590, 394, 100);
    c_margin_ = length("c_margin", 695, 394, 50);
    unit_label(6, 748, 395);
    cmb_label_ = small_label("cmb_label", "Leave blank to centre", 695, 416, 130);
    label("Label1", "PDF Filename", 233, 418, 100);
    small_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                248, 524, 396);

    // OPA marks (bottom left).
    opa_ = check("opa", "OPA Marks", 56, 426, 120);
    label("opalabel1", "Side Margin", 56, 451, 80, Qt::AlignLeft);
    s_margin_ = length("s_margin", 140, 451, 40);
    unit_label(7, 183, 452);
    label("opalabel2", "Top Margin", 56, 476, 80, Qt::AlignLeft);
    t_margin_ = length("t_margin", 140, 476, 40);
    unit_label(8, 183, 477);
    label("opalabel3", "White Margin", 56, 501, 80, Qt::AlignLeft);
    w_margin_ = length("w_margin", 140, 501, 40);
    unit_label(9, 183, 502);

    // Hidden controls: the plate and its marks, the job colour, the
    // automatic sheet size and fit, the back side and the colour texts.
    auto_ = check("auto", "Auto Sheet Size", 335, 115, 120);
    fit_page_ = check("fit_page", "Fit to Page", 494, 66, 100);
    back_side_ = check("back_side", "Back Side", 600, 66, 100);
    r_mark_ = check("r_mark", "Side Reg. Mark", 56, 524, 120);
    top_strip_ = check("top_strip", "Top Color Strip", 56, 546, 120);
    side_lay_ = check("side_lay", "Side Lay Marks", 725, 424, 110);
    sheet_outline_ = check("sheet_outline", "Sheet Outline", 600, 424, 110);
    plate_names_ = new QComboBox();
    plate_names_->addItem(QStringLiteral("None"));
    for (const auto& n : state().default_plate_name) plate_names_->addItem(to_qt(n));
    place(plate_names_, "plate_names", 160, 83, 164, field_height);
    plate_label_ = label("plate_label", "", 335, 83, 124, Qt::AlignLeft);
    job_color_picker_ = new color_picker();
    place(job_color_picker_, "job_color_picker", 560, 300, 97, field_height);
    cut_mark_color_ = text("cut_mark_color", 660, 300, 60, Qt::AlignLeft);
    job_color_ = text("job_color", 725, 300, 60, Qt::AlignLeft);
    plate_desc_ = text("plate_desc", 446, 444, 250, Qt::AlignLeft);
    plate_desc_size_ = text("plate_desc_size", 700, 444, 40);
    // "Save Desc." and "Load Desc.": laid out hidden, bound all the same.
    auto push = [&](const char* name, const char* caption, int x, int y) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        place(b, name, x, y, 80, field_height);
        return b;
    };
    auto* save_desc = push("PushButton6", "Save Desc.", 764, 367);
    auto* load_desc = push("PushButton7", "Load Desc.", 764, 444);
    connect(save_desc, &QPushButton::clicked, this, [this] {
        sheets::save_descriptions(state().plate_desc_folder,
                                  {ups().settings().job_desc, ups().plate().plate_desc}, user());
    });
    connect(load_desc, &QPushButton::clicked, this, [this] {
        const auto pair = sheets::load_descriptions(state().plate_desc_folder, user());
        if (!pair) return;
        // A text naming variables in braces is filled in by the user first.
        auto filled = [this](const std::string& text, const char* title) {
            if (text.find('{') == std::string::npos) return text;
            return from_qt(get_variables::run(QString::fromUtf8(title), to_qt(text), this));
        };
        ups().settings().job_desc = filled(pair->job, "Data for Job Description");
        if (ups().plate().chosen())
            ups().plate().plate_desc = filled(pair->plate, "Data for Plate Description");
        show_form();
    });
    save_desc->hide();
    load_desc->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{
             auto_, fit_page_, back_side_, r_mark_, top_strip_, side_lay_, sheet_outline_, plate_names_,
             plate_label_, job_color_picker_, cut_mark_color_, job_color_, plate_desc_, plate_desc_size_})
        w->hide();
    for (color_picker* p : {cut_color_picker_, job_color_picker_})
        p->link_custom_color(&state().cmyk, [this] { return state().run_mode; });
    set_names_->addItem(QStringLiteral("Custom"));
    for (const auto& n : state().default_group_name) set_names_->addItem(to_qt(n));
}

void ups_window::wire_controls() {
    auto on_text = [this](reporting_line_edit* field, auto apply) {
        connect(field, &reporting_line_edit::value_changed, this,
                [this, apply](const QString& t) { change([&](ups_form& f) { apply(f, from_qt(t)); }); });
    };
    auto plain = [&](reporting_line_edit* field, std::string ups_settings::*member) {
        on_text(field, [this, member](ups_form&, std::string v) { ups().settings().*member = std::move(v); });
    };
    auto on_tick = [this](QCheckBox* box, auto apply) {
        connect(box, &QCheckBox::toggled, this,
                [this, apply](bool on) { change([&](ups_form& f) { apply(f, on); }); });
    };
    auto plain_tick = [&](QCheckBox* box, bool ups_settings::*member) {
        on_tick(box, [this, member](ups_form&, bool on) { ups().settings().*member = on; });
    };
    connect(set_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        change([row](ups_form& f) { f.select_set(row); });
        sh_wd_->setFocus();
        sh_wd_->selectAll();
    });
    connect(plate_names_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](ups_form& f) { f.select_plate(row); }); });
    for (auto [field, member] :
         std::initializer_list<std::pair<reporting_line_edit*, std::string ups_settings::*>>{
             {sh_wd_, &ups_settings::sh_wd},
             {sh_ht_, &ups_settings::sh_ht},
             {prt_wd_, &ups_settings::prt_wd},
             {prt_ht_, &ups_settings::prt_ht},
             {bleed_, &ups_settings::bleed},
             {fold_h_, &ups_settings::fold_h},
             {fold_v_, &ups_settings::fold_v},
             {bleed_length_, &ups_settings::bleed_length},
             {bleed_offset_, &ups_settings::bleed_offset},
             {scale_x_, &ups_settings::scale_x},
             {scale_y_, &ups_settings::scale_y},
             {xg_, &ups_settings::xg},
             {yg_, &ups_settings::yg},
             {left_margin_, &ups_settings::left_margin},
             {top_margin_, &ups_settings::top_margin},
             {job_desc_, &ups_settings::job_desc},
             {job_desc_size_, &ups_settings::job_desc_size},
             {c_margin_, &ups_settings::c_margin},
             {s_margin_, &ups_settings::s_margin},
             {t_margin_, &ups_settings::t_margin},
             {w_margin_, &ups_settings::w_margin}})
        plain(field, member);
    on_text(plate_desc_, [this](ups_form&, std::string v) { ups().plate().plate_desc = std::move(v); });
    on_text(plate_desc_size_,
            [this](ups_form&, std::string v) { ups().plate().plate_desc_size = std::move(v); });
    on_text(rows_, [](ups_form& f, std::string v) { f.set_rows(std::move(v)); });
    on_text(columns_, [](ups_form& f, std::string v) { f.set_columns(std::move(v)); });
    on_tick(centre_page_, [](ups_form& f, bool on) { f.set_centre_page(on); });
    on_tick(equal_margins_, [](ups_form& f, bool on) { f.set_equal_margins(on); });
    on_tick(cut_marks_, [](ups_form& f, bool on) { f.set_cut_marks(on); });
    on_tick(percent_, [](ups_form& f, bool on) { f.set_percent(on); });
    on_tick(mixed_, [](ups_form& f, bool on) { f.set_mixed(on); });
    on_tick(turn_, [](ups_form& f, bool on) { f.set_turn(on); });
    on_tick(tumble_, [](ups_form& f, bool on) { f.set_tumble(on); });
    on_tick(head_, [](ups_form& f, bool on) { f.set_head(on); });
    on_tick(duplex_, [](ups_form& f, bool on) { f.set_duplex(on); });
    on_tick(auto_, [](ups_form& f, bool on) { f.set_auto_size(on); });
    on_tick(fit_page_, [](ups_form& f, bool on) { f.set_fit_page(on); });
    for (auto [box, member] : std::initializer_list<std::pair<QCheckBox*, bool ups_settings::*>>{
             {flip_back_, &ups_settings::flip_back},
             {auto_rotate_, &ups_settings::auto_rotate},
             {inner_, &ups_settings::inner},
             {sheet_centre_, &ups_settings::sheet_centre},
             {orientation_, &ups_settings::orientation},
             {fill_blanks_, &ups_settings::fill_blanks},
             {opa_, &ups_settings::opa},
             {back_side_, &ups_settings::back_side},
             {r_mark_, &ups_settings::r_mark},
             {top_strip_, &ups_settings::top_strip}})
        plain_tick(box, member);
    on_tick(side_lay_, [this](ups_form&, bool on) { ups().plate().side_lay = on; });
    on_tick(sheet_outline_, [this](ups_form&, bool on) { ups().plate().sheet_outline = on; });
    connect(cut_color_picker_, &color_picker::row_changed, this, [this](int row) {
        change([&](ups_form& f) {
            auto& s = ups().settings();
            if (row == s.cut_color_picker && row == geometry::custom_row)
                s.cut_mark_color = custom_color();
            else
                f.set_cut_color(row);
        });
    });
    connect(job_color_picker_, &color_picker::row_changed, this, [this](int row) {
        change([&](ups_form& f) { f.set_job_color(geometry::color_rows[std::max(row, 0)].name); });
    });
}

void ups_window::do_action() {
    tool_window::do_action();
    show_form();
}

void ups_window::show_form() {
    showing_ = true;
    const ups_settings& s = ups().settings();
    const ups_view& v = ups().view();
    const sheets::plate& p = ups().plate();
    {
        const QSignalBlocker quiet(set_names_);
        set_names_->setCurrentIndex(s.set_names < set_names_->count() ? s.set_names : -1);
    }
    {
        const QSignalBlocker quiet(plate_names_);
        const int row = plate_names_->findText(to_qt(p.name), Qt::MatchFixedString);
        plate_names_->setCurrentIndex(row < 0 ? 0 : row);
    }
    for (auto [field, value] : std::initializer_list<std::pair<reporting_line_edit*, const std::string*>>{
             {sh_wd_, &s.sh_wd},
             {sh_ht_, &s.sh_ht},
             {prt_wd_, &s.prt_wd},
             {prt_ht_, &s.prt_ht},
             {bleed_, &s.bleed},
             {fold_h_, &s.fold_h},
             {fold_v_, &s.fold_v},
             {bleed_length_, &s.bleed_length},
             {bleed_offset_, &s.bleed_offset},
             {rows_, &s.rows},
             {columns_, &s.columns},
             {scale_x_, &s.scale_x},
             {scale_y_, &s.scale_y},
             {xg_, &s.xg},
             {yg_, &s.yg},
             {left_margin_, &s.left_margin},
             {top_margin_, &s.top_margin},
             {job_desc_, &s.job_desc},
             {job_desc_size_, &s.job_desc_size},
             {c_margin_, &s.c_margin},
             {s_margin_, &s.s_margin},
             {t_margin_, &s.t_margin},
             {w_margin_, &s.w_margin},
             {cut_mark_color_, &s.cut_mark_color},
             {job_color_, &s.job_color},
             {plate_desc_, &p.plate_desc},
             {plate_desc_size_, &p.plate_desc_size}})
        show_text(field, *value);
    for (auto [box, on] :
         std::initializer_list<std::pair<QCheckBox*, bool>>{{centre_page_, s.centre_page},
                                                            {equal_margins_, s.equal_margins},
                                                            {percent_, s.percent},
                                                            {duplex_, s.duplex},
                                                            {head_, s.head},
                                                            {mixed_, s.mixed},
                                                            {turn_, s.turn},
                                                            {tumble_, s.tumble},
                                                            {flip_back_, s.flip_back},
                                                            {auto_rotate_, s.auto_rotate},
                                                            {cut_marks_, s.cut_marks},
                                                            {inner_, s.inner},
                                                            {sheet_centre_, s.sheet_centre},
                                                            {orientation_, s.orientation},
                                                            {fill_blanks_, s.fill_blanks},
                                                            {opa_, s.opa},
                                                            {auto_, s.auto_size},
                                                            {fit_page_, s.fit_page},
                                                            {back_side_, s.back_side},
                                                            {r_mark_, s.r_mark},
                                                            {top_strip_, s.top_strip},
                                                            {side_lay_, p.side_lay},
                                                            {sheet_outline_, p.sheet_outline}})
        show_tick(box, on);
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    job_color_picker_->select_row(geometry::color_row_index(s.job_color_row), change_report::silent);
    for (reporting_line_edit* f : {xg_, yg_, left_margin_, top_margin_}) f->setEnabled(v.margins_enabled);
    for (reporting_line_edit* f : {sh_wd_, sh_ht_, prt_wd_, prt_ht_}) f->setEnabled(v.sizes_enabled);
    turn_->setEnabled(v.turn_enabled);
    tumble_->setEnabled(v.tumble_enabled);
    head_->setEnabled(v.head_enabled);
    mixed_->setEnabled(v.mixed_enabled);
    duplex_->setEnabled(v.duplex_enabled);
    flip_back_->setEnabled(v.flip_back_enabled);
    auto_rotate_->setEnabled(v.auto_rotate_enabled);
    auto_rotate_->setText(to_qt(v.auto_rotate_caption));
    auto_->setEnabled(v.auto_size_enabled);
    back_side_->setEnabled(v.back_side_enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{orientation_, fill_blanks_, cm_label_, c_margin_,
                                                      cmb_label_, unit_label_[6]})
        w->setVisible(v.halves_controls_shown);
    sheet_centre_->setVisible(v.sheet_centre_shown);
    for (QWidget* w :
         std::initializer_list<QWidget*>{plate_desc_, plate_desc_size_, side_lay_, sheet_outline_})
        w->setEnabled(v.plate_fields_enabled);
    plate_label_->setText(to_qt(v.plate_caption));
    for (std::size_t i = 0; i < unit_label_.size(); ++i) {
        unit_label_[i]->setText(to_qt(i == 10 ? v.scale_caption : v.unit));
    }
    showing_ = false;
}

std::unique_ptr<QDialog> make_ups_window(QWidget* parent, app_state& state) {
    return std::make_unique<ups_window>(parent, state);
}

}  // namespace orvane::ui
