#include "tools/imposition/gang/gang_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace orvane::ui {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

gang_window::gang_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, gang_tool_description(), std::make_unique<gang_tool>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("GANG"));
    build_controls();
    show_settings();
}

gang_tool& gang_window::gang() { return static_cast<gang_tool&>(engine()); }

void gang_window::build_controls() {
    int row = 0;
    const auto label = [&](const char* text, int x, int y, int w = 90) {
        auto* l = new QLabel(QString::fromUtf8(text));
        place_on_tab(0, l, QRect(x, y, w, 20));
        return l;
    };
    const auto field = [&](const char* caption, int x, int y) {
        label(caption, x, y);
        auto* e = new QLineEdit();
        place_on_tab(0, e, QRect(x + 95, y, 70, 22));
        return e;
    };
    const auto tick = [&](const char* caption, int x, int y) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place_on_tab(0, b, QRect(x, y, 140, 20));
        return b;
    };
    (void)row;
    set_names_ = new QComboBox();
    set_names_->addItem(QStringLiteral("Custom"));
    for (const auto& n : state().default_group_name) set_names_->addItem(q(n));
    place_on_tab(0, set_names_, QRect(20, 50, 180, 22));
    sh_wd_ = field("Sheet Width", 20, 80);
    sh_ht_ = field("Sheet Height", 200, 80);
    prt_wd_ = field("Print Width", 20, 108);
    prt_ht_ = field("Print Height", 200, 108);
    unit_label_[0] = label("", 380, 80, 30);
    unit_label_[1] = label("", 380, 108, 30);
    bleed_ = field("Bleed", 20, 136);
    bleed_length_ = field("Cut Mark", 200, 136);
    bleed_offset_ = field("Offset", 20, 164);
    xg_ = field("Gutter X", 200, 164);
    yg_ = field("Gutter Y", 20, 192);
    left_margin_ = field("Left Margin", 200, 192);
    top_margin_ = field("Top Margin", 20, 220);
    label("Leave blank to centre", 200, 220, 160);
    job_desc_ = field("Description", 20, 248);
    job_desc_size_ = field("Size", 200, 248);
    plate_names_ = new QComboBox();
    plate_names_->addItem(QStringLiteral("None"));
    for (const auto& n : state().default_plate_name) plate_names_->addItem(q(n));
    place_on_tab(0, plate_names_, QRect(20, 276, 180, 22));
    plate_label_ = label("", 210, 276, 150);
    plate_desc_ = field("Plate Desc.", 20, 304);
    plate_desc_size_ = field("Size", 200, 304);
    front_ = tick("Front", 420, 50);
    back_ = tick("Back", 420, 74);
    frontback_ = tick("Front && Back", 420, 98);
    turn_ = tick("Work && Turn", 420, 122);
    cut_mark_ = tick("Cut Marks", 420, 150);
    color_strip_ = tick("Color Strip", 420, 174);
    c_strip_ = tick("Color Strips", 420, 198);
    top_strip_ = tick("Only Top Strip", 420, 222);
    const char* types[] = {"Size Wise", "Height Wise", "Width Wise"};
    for (int k = 0; k < 3; ++k) {
        gang_type_[static_cast<std::size_t>(k)] = new QRadioButton(QString::fromUtf8(types[k]));
        place_on_tab(0, gang_type_[static_cast<std::size_t>(k)], QRect(420, 250 + 24 * k, 140, 20));
    }

    connect(set_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_) return;
        form_to_engine();
        gang().select_sheet(row);
        show_settings();
    });
    connect(plate_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_) return;
        form_to_engine();
        gang().select_plate(row);
        show_settings();
    });
    for (QCheckBox* b : {front_, back_, frontback_, turn_}) {
        connect(b, &QCheckBox::toggled, this, [this, b](bool) { sides_changed(b); });
    }
    connect(c_strip_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        top_strip_->setEnabled(!on);
        if (on) top_strip_->setChecked(false);
    });
    connect(top_strip_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        c_strip_->setEnabled(!on);
        if (on) c_strip_->setChecked(false);
    });
}

// Front and Back exclude each other, and so do Front & Back and Work & Turn;
// a two-sided run has no single side.
void gang_window::sides_changed(QCheckBox* box) {
    if (showing_) return;
    showing_ = true;
    if (box->isChecked()) {
        if (box == front_) back_->setChecked(false);
        if (box == back_) front_->setChecked(false);
        if (box == frontback_) turn_->setChecked(false);
        if (box == turn_) frontback_->setChecked(false);
    }
    const bool two_sided = frontback_->isChecked() || turn_->isChecked();
    front_->setEnabled(!two_sided);
    back_->setEnabled(!two_sided);
    showing_ = false;
}

void gang_window::form_to_engine() {
    auto& g = gang().settings();
    g.sh_wd = s(sh_wd_), g.sh_ht = s(sh_ht_), g.prt_wd = s(prt_wd_), g.prt_ht = s(prt_ht_);
    g.bleed = s(bleed_), g.bleed_length = s(bleed_length_), g.bleed_offset = s(bleed_offset_);
    g.xg = s(xg_), g.yg = s(yg_), g.left_margin = s(left_margin_), g.top_margin = s(top_margin_);
    g.job_desc = s(job_desc_), g.job_desc_size = s(job_desc_size_);
    g.plate_desc = s(plate_desc_), g.plate_desc_size = s(plate_desc_size_);
    g.front = front_->isChecked(), g.back = back_->isChecked();
    g.frontback = frontback_->isChecked(), g.turn = turn_->isChecked();
    g.cut_mark = cut_mark_->isChecked(), g.color_strip = color_strip_->isChecked();
    g.c_strip = c_strip_->isChecked(), g.top_strip = top_strip_->isChecked();
    for (int k = 0; k < 3; ++k) {
        if (gang_type_[static_cast<std::size_t>(k)]->isChecked()) g.type = static_cast<orvane::gang_type>(k);
    }
}

void gang_window::show_settings() {
    showing_ = true;
    const auto& g = gang().settings();
    set_names_->setCurrentIndex(g.set_names < set_names_->count() ? g.set_names : 0);
    sh_wd_->setText(q(g.sh_wd)), sh_ht_->setText(q(g.sh_ht)), prt_wd_->setText(q(g.prt_wd));
    prt_ht_->setText(q(g.prt_ht)), bleed_->setText(q(g.bleed)), bleed_length_->setText(q(g.bleed_length));
    bleed_offset_->setText(q(g.bleed_offset)), xg_->setText(q(g.xg)), yg_->setText(q(g.yg));
    left_margin_->setText(q(g.left_margin)), top_margin_->setText(q(g.top_margin));
    job_desc_->setText(q(g.job_desc)), job_desc_size_->setText(q(g.job_desc_size));
    plate_desc_->setText(q(g.plate_desc)), plate_desc_size_->setText(q(g.plate_desc_size));
    front_->setChecked(g.front), back_->setChecked(g.back);
    frontback_->setChecked(g.frontback), turn_->setChecked(g.turn);
    front_->setEnabled(!g.two_sided()), back_->setEnabled(!g.two_sided());
    cut_mark_->setChecked(g.cut_mark), color_strip_->setChecked(g.color_strip);
    c_strip_->setChecked(g.c_strip), top_strip_->setChecked(g.top_strip);
    gang_type_[static_cast<std::size_t>(g.type)]->setChecked(true);
    const bool plate = gang().plate_name() != "None";
    plate_label_->setText(q(gang().plate().label));
    plate_desc_->setEnabled(plate), plate_desc_size_->setEnabled(plate);
    for (QLabel* l : unit_label_) l->setText(q(state().pref_unit));
    showing_ = false;
}

void gang_window::do_action() {
    form_to_engine();
    const bool close_now = gang().run(user(), opener());
    show_settings();
    if (close_now) close();
}

std::unique_ptr<QDialog> make_gang_window(QWidget* parent, app_state& state) {
    return std::make_unique<gang_window>(parent, state);
}

}  // namespace orvane::ui
