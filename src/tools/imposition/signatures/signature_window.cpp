#include "tools/imposition/signatures/signature_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "tools/imposition/signatures/signature_template_file.h"
#include "tools/imposition/signatures/signature_templates.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

namespace {

constexpr int field_height = 22;
constexpr int label_height = 20;

std::string text_of(const QLineEdit* f) { return f ? f->text().toStdString() : std::string(); }

void show_text(QLineEdit* f, const std::string& t) {
    if (!f) return;
    const QString q = QString::fromStdString(t);
    if (f->text() != q) {
        const QSignalBlocker quiet(f);
        f->setText(q);
    }
}

void show_tick(QCheckBox* b, bool on) {
    if (!b || b->isChecked() == on) return;
    const QSignalBlocker quiet(b);
    b->setChecked(on);
}

bool is_gap_unit(const std::string& t) {
    if (t.size() < 2) return false;
    const std::string_view end = std::string_view(t).substr(t.size() - 2);
    return base::same_text(end, "in") || base::same_text(end, "mm") || base::same_text(end, "cm");
}

}  // namespace

signature_window::signature_window(QWidget* parent, app_state& state, bool lite)
    : tool_window(parent, state, signature_tool_description(),
                  [&state, lite]() -> std::unique_ptr<tool_engine> {
                      return lite ? make_signature_lite_engine(state).engine
                                  : make_signature_engine(state).engine;
                  }()),
      lite_(lite) {
    tab_panel()->setTabText(0, QStringLiteral("FOLDED SIGNATURES"));
    build_controls();
    show_settings();
}

void signature_window::build_controls() {
    auto place = [this](QWidget* w, const char* name, int x, int y, int wd, int ht) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, QRect(x, y, wd, ht));
    };
    auto label = [&](const char* name, const char* text, int x, int y, int wd) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(l, name, x, y, wd, label_height);
        return l;
    };
    auto field = [&](const char* name, int x, int y, int wd) {
        auto* f = new QLineEdit();
        f->setAlignment(Qt::AlignRight);
        place(f, name, x, y, wd, field_height);
        connect(f, &QLineEdit::textEdited, this, [this] {
            form_to_engine();
            show_settings();
        });
        return f;
    };
    auto check = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place(b, name, x, y, wd, label_height);
        connect(b, &QCheckBox::toggled, this, [this] { form_to_engine(); });
        return b;
    };

    signature_type_ = new QComboBox();
    for (const auto& name : signature_template_names())
        signature_type_->addItem(QString::fromStdString(name));
    place(signature_type_, "signature_type", 20, 90, 200, field_height);
    connect(signature_type_, &QComboBox::currentIndexChanged, this,
            [this](int row) { template_chosen(row); });
    label("Label21", "Sides", 230, 90, 40);
    sides_ = field("sides", 272, 90, 36);
    label("Label20", "Rows", 310, 90, 40);
    rows_ = field("rows", 352, 90, 36);
    label("Label19", "Cols", 390, 90, 40);
    columns_ = field("columns", 432, 90, 36);
    label("Label33", "Section Gap  Hor", 20, 120, 120);
    h_gap_ = field("h_gap", 142, 120, 50);
    label("Label31", "Ver", 194, 120, 30);
    v_gap_ = field("v_gap", 226, 120, 50);
    page_order_label_ = label("page_order_label", "Page Order", 20, 150, 90);
    page_order_help_label_ = label("page_order_help_label", "One line per side", 112, 150, 330);
    page_order_help_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    custom_ = new QPlainTextEdit();
    custom_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(custom_, "custom", 20, 172, 450, 70);
    connect(custom_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) signature().settings().custom = custom_->toPlainText().toStdString();
    });
    save_as_ = new QPushButton(QStringLiteral("Save as"));
    place(save_as_, "save_as", 480, 172, 80, 24);
    load_from_ = new QPushButton(QStringLiteral("Load from"));
    place(load_from_, "load_from", 480, 200, 80, 24);
    connect(save_as_, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Save Signature Template"),
            QString::fromStdString((base::user_desktop_folder() / "custom.stp").string()),
            QStringLiteral("template (*.stp)"));
        if (!file.isEmpty()) save_template_to(file.toStdString());
    });
    connect(load_from_, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Load Signature Template"),
            QString::fromStdString(base::user_desktop_folder().string()), QStringLiteral("template (*.stp)"));
        if (!file.isEmpty()) load_template_from(file.toStdString());
    });

    landscape_ = check("landscape", "Landscape", 20, 250, 110);
    pageno_ = check("pageno", "Page", 140, 250, 70);
    cut_marks_ = check("cut_marks", "Cut Marks", 220, 250, 100);
    inner_ = check("inner", "Inner", 330, 250, 70);
    section_ = check("section", "Section Marker", 410, 250, 140);
    label("job_label", lite_ ? "Job Desc" : "Job", 20, 280, 60);
    job_desc_ = field("job_desc", 82, 280, 360);
    job_desc_->setAlignment(Qt::AlignLeft);
    job_desc_->setPlaceholderText(QStringLiteral("[filename], [page], [pageof], [date] for substitution"));
    if (lite_) return;

    job_desc_size_ = field("job_desc_size", 450, 280, 36);
    label("plate_label", "Plate", 20, 310, 60);
    plate_desc_ = field("plate_desc", 82, 310, 360);
    plate_desc_->setAlignment(Qt::AlignLeft);
    plate_desc_->setPlaceholderText(QStringLiteral("[filename], [page], [pageof], [date] for substitution"));
    plate_desc_size_ = field("plate_desc_size", 450, 310, 36);
    label("Label34", "Sheet Size", 20, 340, 90);
    sh_wd_ = field("sh_wd", 112, 340, 65);
    sh_ht_ = field("sh_ht", 182, 340, 65);
    label("bleed_label", "Bleed", 250, 340, 50);
    bleed_ = field("bleed", 302, 340, 50);
    label("cut_mark_label", "Cut Mark", 20, 370, 90);
    bleed_length_ = field("bleed_length", 112, 370, 50);
    label("offset_label", "offset", 165, 370, 50);
    bleed_offset_ = field("bleed_offset", 217, 370, 50);
    draw_sheet_ = check("draw_sheet", "Sheet Reference", 20, 400, 140);
    side_lay_ = check("side_lay", "Side Lay Marks", 170, 400, 130);
    r_mark_ = check("r_mark", "Side Reg. Mark", 310, 400, 130);
    top_strip_ = check("top_strip", "Top Color Strip", 450, 400, 140);
    label("plate_names_label", "Plate", 20, 430, 60);
    plate_names_ = new QComboBox();
    for (const auto& row : signature().plate_rows()) plate_names_->addItem(QString::fromStdString(row));
    place(plate_names_, "plate_names", 82, 430, 164, field_height);
    plate_caption_ = new QLabel();
    place(plate_caption_, "plate_caption", 252, 430, 160, label_height);
    connect(plate_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_) return;
        form_to_engine();
        plate_caption_->setText(QString::fromStdString(signature().choose_plate(row)));
        show_settings();
    });
    // Side lay gauges need a plate and a sheet set; neither is chosen yet.
    side_lay_->setEnabled(false);
    plate_desc_->setEnabled(false);
    plate_desc_size_->setEnabled(false);
}

void signature_window::template_chosen(int row) {
    if (showing_) return;
    form_to_engine();
    choose_signature_template(signature().settings(), row);
    show_settings();
    if (signature_custom(signature().settings())) sides_->setFocus();
}

void signature_window::form_to_engine() {
    if (showing_) return;
    auto& s = signature().settings();
    s.sides = text_of(sides_);
    s.rows = text_of(rows_);
    s.columns = text_of(columns_);
    s.h_gap = text_of(h_gap_);
    s.v_gap = text_of(v_gap_);
    // The full form converts a gap typed with a unit at once; the lite form
    // keeps it as typed.
    if (!lite_) {
        const auto u = geometry::unit_from_text(state().pref_unit);
        if (is_gap_unit(s.h_gap)) s.h_gap = geometry::convert_units(s.h_gap, u);
        if (is_gap_unit(s.v_gap)) s.v_gap = geometry::convert_units(s.v_gap, u);
    }
    s.custom = custom_->toPlainText().toStdString();
    s.landscape = landscape_->isChecked();
    s.pageno = pageno_->isChecked();
    s.cut_marks = cut_marks_->isChecked();
    s.inner = inner_->isChecked();
    s.section = section_->isChecked();
    s.job_desc = text_of(job_desc_);
    if (lite_) return;
    s.job_desc_size = text_of(job_desc_size_);
    s.plate_desc = text_of(plate_desc_);
    s.plate_desc_size = text_of(plate_desc_size_);
    s.sh_wd = text_of(sh_wd_);
    s.sh_ht = text_of(sh_ht_);
    s.bleed = text_of(bleed_);
    s.bleed_length = text_of(bleed_length_);
    s.bleed_offset = text_of(bleed_offset_);
    s.draw_sheet = draw_sheet_->isChecked();
    s.side_lay = side_lay_->isChecked();
    s.r_mark = r_mark_->isChecked();
    s.top_strip = top_strip_->isChecked();
}

void signature_window::show_settings() {
    showing_ = true;
    const auto& s = signature().settings();
    if (signature_type_->currentIndex() != s.signature_type)
        signature_type_->setCurrentIndex(s.signature_type);
    const bool custom = signature_custom(s);
    show_text(sides_, s.sides);
    show_text(rows_, s.rows);
    show_text(columns_, s.columns);
    show_text(h_gap_, s.h_gap);
    show_text(v_gap_, s.v_gap);
    if (custom_->toPlainText().toStdString() != s.custom)
        custom_->setPlainText(QString::fromStdString(s.custom));
    for (QLineEdit* f : {sides_, rows_, columns_}) f->setReadOnly(!custom);
    custom_->setReadOnly(!custom);
    for (QWidget* w : std::initializer_list<QWidget*>{page_order_label_, page_order_help_label_, custom_,
                                                      save_as_, load_from_})
        w->setVisible(custom);
    save_as_->setEnabled(custom);
    load_from_->setEnabled(custom);
    page_order_help_label_->setText(QString::fromStdString(signature_help_label(s)));
    show_tick(landscape_, s.landscape);
    show_tick(pageno_, s.pageno);
    show_tick(cut_marks_, s.cut_marks);
    show_tick(inner_, s.inner);
    show_tick(section_, s.section);
    show_text(job_desc_, s.job_desc);
    if (!lite_) {
        show_text(job_desc_size_, s.job_desc_size);
        show_text(plate_desc_, s.plate_desc);
        show_text(plate_desc_size_, s.plate_desc_size);
        show_text(sh_wd_, s.sh_wd);
        show_text(sh_ht_, s.sh_ht);
        show_text(bleed_, s.bleed);
        show_text(bleed_length_, s.bleed_length);
        show_text(bleed_offset_, s.bleed_offset);
        show_tick(draw_sheet_, s.draw_sheet);
        show_tick(side_lay_, s.side_lay);
        show_tick(r_mark_, s.r_mark);
        show_tick(top_strip_, s.top_strip);
        const bool plate = signature().plate().chosen;
        plate_desc_->setEnabled(plate);
        plate_desc_size_->setEnabled(plate);
        // The gauges stand against a sheet set on a plate.
        side_lay_->setEnabled(plate && !base::same_text(s.set_name, "None"));
    }
    showing_ = false;
}

void signature_window::save_template_to(const std::filesystem::path& file) {
    form_to_engine();
    if (const auto message = save_signature_template(file, signature().settings()))
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(*message));
}

void signature_window::load_template_from(const std::filesystem::path& file) {
    const auto loaded = load_signature_template(file);
    if (!loaded.values) {
        // A file that cannot be read changes no control.
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(loaded.message));
        return;
    }
    apply_template_file(signature().settings(), *loaded.values, !lite_,
                        geometry::unit_from_text(state().pref_unit));
    show_settings();
}

std::unique_ptr<QDialog> make_signature_window(QWidget* parent, app_state& state) {
    const bool replay = base::same_text(state.run_mode, "r");
    return std::make_unique<signature_window>(parent, state, !replay);
}

}  // namespace orvane::ui
