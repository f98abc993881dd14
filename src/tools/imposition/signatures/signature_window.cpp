#include "tools/imposition/signatures/signature_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "sheet_marks/description_file.h"
#include "tools/imposition/signatures/signature_template_file.h"
#include "tools/imposition/signatures/signature_templates.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/description_label.h"
#include "ui/form_parts.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

std::string text_of(const QLineEdit* f) { return f ? f->text().toStdString() : std::string(); }

void show_rows(QComboBox* popup, const std::vector<std::string>& rows, int row) {
    const QSignalBlocker quiet(popup);
    if (popup->count() != static_cast<int>(rows.size())) {
        popup->clear();
        for (const auto& r : rows) popup->addItem(QString::fromStdString(r));
    }
    popup->setCurrentIndex(row);
}

// The preset popups show the name the settings hold, which a replayed step
// carries; the form's own row while no row has that name.
int row_named(const std::vector<std::string>& rows, const std::string& name, int otherwise) {
    const int row = base::find_text(rows, name);
    return row < 0 ? otherwise : row;
}

bool is_gap_unit(const std::string& t) {
    if (t.size() < 2) return false;
    const std::string_view end = std::string_view(t).substr(t.size() - 2);
    return base::same_text(end, "in") || base::same_text(end, "mm") || base::same_text(end, "cm");
}

constexpr const char* substitution_cue = "[filename], [page], [pageof], [date] for substitution";
constexpr const char* lite_substitution_cue = "[filename], [page], [date] for substitution";

}  // namespace

signature_window::signature_window(QWidget* parent, app_state& state, bool lite)
    : tool_window(parent, state, lite ? make_signature_lite_engine(state) : make_signature_engine(state)),
      lite_(lite) {
    tab_panel()->setTabText(0, QStringLiteral("FOLDED SIGNATURES"));
    // The frame's controls at this window's places (both forms): the tab
    // panel a little right of and above the frame's, the SCRIPT button shown
    // wholly above its top edge (lower, it would cover the top of the tab's
    // caption), and the file intake at the foot of the tab page under a
    // caption and a hint. Every control keeps its window coordinates
    // whatever the panel's place.
    tab_panel()->setGeometry(50, 20, 800, 525);
    script_button()->setGeometry(50, 0, 80, 20);
    script_button()->show();
    place_on_tab(0, pdf_file(), QRect(349, 395, 299, 22));
    place_on_tab(0, action_button(), QRect(252, 427, 396, 78));
    build_controls();
    // The sheet's column down, then the signature's rows beside it.
    declare_tab_order({"unit",
                       "plate_names",
                       "set_names",
                       "sh_wd",
                       "sh_ht",
                       "prt_wd",
                       "prt_ht",
                       "bleed",
                       "bleed_length",
                       "bleed_offset",
                       "cut_color_picker",
                       "cut_mark_color",
                       "draw_sheet",
                       "load_from",
                       "save_as",
                       "signature_type",
                       "landscape",
                       "custom",
                       "r_mark",
                       "top_strip",
                       "side_lay",
                       "job_desc",
                       "job_desc_size",
                       "plate_desc",
                       "plate_desc_size",
                       "cut_marks",
                       "inner",
                       "pageno",
                       "section",
                       "PushButton7",
                       "PushButton6"});
    // Both colour popups share the one custom colour; either asks for it.
    form_ = std::make_unique<signature_form>(signature().settings(), signature().plate(), view_,
                                             state.pref_unit, lite_, defaults::preset_lists_of(state),
                                             [this] { return custom_color_of(cut_color_picker_); });
    form_->open();
    show_settings();
}

template <typename Rule>
void signature_window::change(Rule rule) {
    if (showing_) return;
    form_to_engine();
    rule(*form_);
    show_settings();
}

void signature_window::build_controls() {
    // Each control has its place in the full form and, where the lite form
    // moves it, another there.
    auto place_at = [this](QWidget* w, const char* name, QRect full, QRect lite) {
        const QRect r = lite_ && !lite.isNull() ? lite : full;
        return place(w, name, r.x(), r.y(), r.width(), r.height());
    };
    auto label = [&](const char* name, const char* text, QRect full, QRect lite = {},
                     Qt::Alignment align = Qt::AlignRight) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(align | Qt::AlignVCenter);
        place_at(l, name, full, lite);
        return l;
    };
    auto field = [&](const char* name, QRect full, QRect lite = {}, Qt::Alignment align = Qt::AlignRight) {
        auto* f = new QLineEdit();
        f->setAlignment(align);
        place_at(f, name, full, lite);
        connect(f, &QLineEdit::textEdited, this, [this] {
            form_to_engine();
            show_settings();
        });
        return f;
    };
    auto length = [&](const char* name, QRect full, bool negative = false) {
        // The field may convert while the window is being torn down (the
        // focus leaves it as the window hides): it reads the shared state,
        // never the window's form, as the form reads the unit.
        length_field* f = new_length_field(
            [shared = &state(), lite = lite_] {
                return lite ? geometry::unit::mm : geometry::unit_from_text(shared->pref_unit);
            },
            negative);
        place_at(f, name, full, {});
        connect(f, &reporting_line_edit::value_changed, this, [this] {
            if (!showing_) form_to_engine();
        });
        return f;
    };
    auto check = [&](const char* name, const char* caption, QRect full, QRect lite = {}) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place_at(b, name, full, lite);
        connect(b, &QCheckBox::toggled, this, [this] { form_to_engine(); });
        return b;
    };
    auto push = [&](const char* name, const char* caption, QRect full, QRect lite = {}) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        place_at(b, name, full, lite);
        return b;
    };
    auto popup = [&](const char* name, QRect full) {
        auto* p = new QComboBox();
        place_at(p, name, full, {});
        return p;
    };

    label("Label1", "PDF Filename", {238, 395, 100, 20});
    auto* hint =
        label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
              {252, 508, 396, 20}, {}, Qt::AlignHCenter);
    set_caption_points(hint, 11);

    // The signature template.
    load_from_ = push("load_from", "Load from", {554, 51, 80, 20}, {367, 59, 80, 20});
    save_as_ = push("save_as", "Save as", {639, 51, 80, 20}, {452, 59, 80, 20});
    auto* canvas = new QWidget();
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setFocusPolicy(Qt::NoFocus);
    place_at(canvas, "Canvas1", {785, 51, 50, 50}, {});
    signature_type_ = new QComboBox();
    for (const auto& name : signature_template_names())
        signature_type_->addItem(QString::fromStdString(name));
    place_at(signature_type_, "signature_type", {532, 81, 226, 20}, {345, 87, 226, 20});
    connect(signature_type_, &QComboBox::currentIndexChanged, this,
            [this](int row) { template_chosen(row); });
    label("Label21", "Sides", {508, 116, 38, 20}, {321, 116, 38, 20});
    sides_ = field("sides", {551, 116, 45, 22}, {364, 116, 45, 22});
    label("Label20", "Rows", {602, 117, 38, 20}, {415, 117, 38, 20});
    rows_ = field("rows", {649, 116, 45, 22}, {462, 116, 45, 22});
    label("Label19", "Cols", {702, 116, 31, 20}, {515, 116, 31, 20}, Qt::AlignLeft);
    columns_ = field("columns", {734, 116, 45, 22}, {547, 116, 45, 22});
    page_order_help_label_ = label("page_order_help_label", "One line per side", {509, 140, 268, 20},
                                   {322, 140, 268, 20}, Qt::AlignHCenter);
    set_caption_points(page_order_help_label_, 9);
    page_order_label_ = label("page_order_label", "Page Order", {419, 170, 84, 20}, {232, 170, 84, 20});
    custom_ = new QPlainTextEdit();
    custom_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    custom_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place_at(custom_, "custom", {511, 162, 266, 80}, {319, 162, 266, 80});
    connect(custom_, &QPlainTextEdit::textChanged, this, [this] { form_to_engine(); });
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

    // Section gaps and orientation.
    label("Label33", "Section Gap  Hor", {435, 246, 124, 20}, {248, 246, 124, 20});
    h_gap_ = field("h_gap", {567, 245, 50, 22}, {380, 245, 50, 22});
    label("Label31", "Ver", {619, 245, 24, 20}, {432, 245, 24, 20});
    v_gap_ = field("v_gap", {650, 245, 50, 22}, {463, 245, 50, 22});
    // The gaps show their unit after them, as every other length does.
    gap_unit_label_ = label("gap_unit_label", "mm", {702, 246, 20, 20}, {515, 246, 24, 20}, Qt::AlignLeft);
    landscape_ = check("landscape", "Landscape", {722, 246, 100, 20}, {604, 117, 100, 20});
    // The counts and gaps are typed into with the mouse; the Tab key passes
    // them by.
    for (QLineEdit* f : {sides_, rows_, columns_, h_gap_, v_gap_}) f->setFocusPolicy(Qt::ClickFocus);

    // Units, plate, sheet set and sizes.
    // The captions of the left column end where they were laid out but start
    // on the tab page, not on its frame.
    auto* units_label = label("Label2", "Units", {52, 50, 104, 20});
    unit_ = popup("unit", {162, 49, 130, 20});
    for (const auto row : signature_unit_rows) unit_->addItem(QString::fromLatin1(row.data(), row.size()));
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row > 0) change([row](signature_form& f) { f.select_unit(row); });
    });
    const form_wiring<signature_form, signature_settings> wiring{
        this, [this](const std::function<void(signature_form&)>& apply) { change(apply); },
        [this]() -> signature_settings& { return signature().settings(); }};
    auto* plate_size_label = label("Label36", "Plate Size", {52, 78, 104, 20});
    plate_names_ = popup("plate_names", {162, 78, 164, 20});
    wire_plate(wiring, plate_names_);
    plate_label_ = label("plate_label", "", {338, 79, 124, 20}, {}, Qt::AlignLeft);
    plate_label_->setAttribute(Qt::WA_TranslucentBackground);
    auto* set_label = label("Label34", "Sheet Size", {52, 105, 104, 20});
    set_names_ = popup("set_names", {162, 105, 164, 20});
    auto* sheet_label = label("Label39", "Sheet Size", {52, 146, 104, 20});
    sheet_.sh_wd = length("sh_wd", {162, 146, 65, 22});
    auto unit_label = [&](int index, QRect r) {
        auto* l = new QLabel(QStringLiteral("mm"));
        l->setAlignment(Qt::AlignCenter);
        place_at(l, "unit_label", r, {});
        l->setProperty("Index", index);
        unit_label_[static_cast<std::size_t>(index)] = l;
        return l;
    };
    unit_label(0, {232, 146, 31, 20});
    sheet_.sh_ht = length("sh_ht", {266, 146, 65, 22});
    switch_ = push("BevelButton1", "Switch", {341, 146, 57, 22});
    switch_->setFocusPolicy(Qt::NoFocus);
    wire_sheet_set(wiring, set_names_, switch_, sheet_.sh_wd);
    auto* print_label = label("Label30", "Print Size", {52, 180, 104, 20});
    sheet_.prt_wd = length("prt_wd", {162, 177, 65, 22});
    unit_label(1, {232, 177, 31, 20});
    sheet_.prt_ht = length("prt_ht", {266, 177, 65, 22});

    // Bleed, cut marks and colours.
    auto* bleed_label = label("Label28", "Bleed", {52, 209, 103, 20});
    sheet_.bleed = length("bleed", {162, 209, 65, 22});
    unit_label(2, {231, 210, 31, 20});
    auto* cut_label = label("Label26", "Cut Mark", {52, 243, 104, 20});
    sheet_.bleed_length = length("bleed_length", {162, 243, 65, 22});
    unit_label(3, {231, 244, 31, 20});
    sheet_.bleed_offset = length("bleed_offset", {264, 243, 65, 22}, true);
    auto* offset_label = label("Label24", "offset", {334, 244, 43, 20}, {}, Qt::AlignLeft);
    auto* cut_colour_label = label("Label23", "Cut Mark Color", {52, 273, 104, 20});
    cut_color_picker_ = place_color_picker(*this, "cut_color_picker", {162, 273, 97, 20});
    connect(cut_color_picker_, &color_picker::row_changed, this,
            [this](int row) { change([row](signature_form& f) { f.set_cut_color(row); }); });
    cut_mark_color_ = field("cut_mark_color", {266, 272, 60, 22}, {}, Qt::AlignLeft);
    if (!lite_) {
        label("Label40", "Job ID Color", {52, 302, 103, 20});
        job_color_picker_ = place_color_picker(*this, "job_color_picker", {162, 302, 97, 20});
        connect(job_color_picker_, &color_picker::row_changed, this,
                [this](int row) { change([row](signature_form& f) { f.set_job_color(row); }); });
        job_color_ = field("job_color", {266, 302, 60, 22}, {}, Qt::AlignLeft);
    }
    draw_sheet_ = check("draw_sheet", "Sheet Reference", {162, 332, 128, 20});

    // Mark options.
    r_mark_ = check("r_mark", "Side Reg. Mark", {419, 278, 120, 20});
    top_strip_ = check("top_strip", "Top Color Strip", {554, 278, 118, 20});
    side_lay_ = check("side_lay", "Side Lay Marks", {681, 278, 121, 20});
    cut_marks_ = check("cut_marks", "Cut Marks", {338, 362, 91, 20});
    inner_ = check("inner", "Inner", {434, 362, 62, 20});
    pageno_ = check("pageno", "Page", {497, 362, 62, 20});
    section_ = check("section", "Section Marker", {559, 362, 123, 20});

    // Job and plate descriptions.
    job_label_ = label("Label38", lite_ ? "Job Desc" : "Job", {369, 304, 44, 20}, {168, 304, 104, 20});
    job_desc_ = field("job_desc", {419, 304, 385, 22}, {278, 304, 385, 22}, Qt::AlignLeft);
    job_desc_->setPlaceholderText(QString::fromLatin1(lite_ ? lite_substitution_cue : substitution_cue));
    job_desc_size_ = field("job_desc_size", {808, 304, 40, 22});
    plate_desc_label_ = label("Label37", "Plate", {369, 331, 44, 20});
    plate_desc_ = field("plate_desc", {419, 331, 384, 22}, {}, Qt::AlignLeft);
    plate_desc_->setPlaceholderText(QString::fromLatin1(lite_ ? lite_substitution_cue : substitution_cue));
    plate_desc_size_ = field("plate_desc_size", {808, 331, 40, 22});
    load_desc_ = push("PushButton7", "Load Desc.", {755, 362, 80, 20});
    save_desc_ = push("PushButton6", "Save Desc.", {755, 387, 80, 20});
    connect(save_desc_, &QPushButton::clicked, this, [this] {
        form_to_engine();
        sheets::save_descriptions(state().plate_desc_folder, form_->descriptions(), user());
    });
    connect(load_desc_, &QPushButton::clicked, this, [this] {
        const auto pair = sheets::load_descriptions(state().plate_desc_folder, user());
        if (!pair) return;
        change([this, &pair](signature_form& f) {
            f.load_descriptions(*pair, [this](std::string_view title, const std::string& text) {
                return fill_description_variables(title, text, this);
            });
        });
    });
    if (!lite_) {
        // Green labels: a click edits the description in a larger dialog.
        for (QLabel* l : {job_label_, plate_desc_label_}) make_description_label(l, this);
    }

    // Hidden in both forms.
    for (QWidget* w : std::initializer_list<QWidget*>{units_label, unit_, print_label, sheet_.prt_wd,
                                                      sheet_.prt_ht, unit_label_[1], cut_mark_color_})
        w->hide();
    if (job_color_) job_color_->hide();
    bind_controls();
    if (!lite_) return;
    // The lite form works with no sheet set and no plate: their controls
    // are kept, hidden, for the rules that read them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             plate_names_,      plate_size_label,    plate_label_,        set_names_,     set_label,
             sheet_.sh_wd,      sheet_.sh_ht,        sheet_label,         switch_,        sheet_.bleed,
             bleed_label,       sheet_.bleed_length, sheet_.bleed_offset, cut_label,      offset_label,
             cut_color_picker_, cut_colour_label,    unit_label_[0],      unit_label_[2], unit_label_[3],
             r_mark_,           top_strip_,          side_lay_,           draw_sheet_,    plate_desc_label_,
             plate_desc_,       plate_desc_size_,    job_desc_size_,      save_desc_,     load_desc_})
        w->hide();
}

void signature_window::bind_controls() {
    // The lite form has no job colour controls: its step carries the colour
    // it opened with.
    bindings_.bind(signature_settings_table(),
                   joined_controls({{{"signature_type", own_control{signature_type_}},
                                     {"sides", sides_},
                                     {"rows", rows_},
                                     {"columns", columns_},
                                     {"landscape", landscape_},
                                     {"custom", custom_},
                                     {"job_desc", job_desc_},
                                     {"job_desc_size", job_desc_size_},
                                     {"plate_desc", plate_desc_},
                                     {"plate_desc_size", plate_desc_size_},
                                     {"cut_color_picker", own_control{cut_color_picker_}},
                                     {"cut_mark_color", cut_mark_color_},
                                     {"draw_sheet", draw_sheet_},
                                     {"cut_marks", cut_marks_},
                                     {"inner", inner_},
                                     {"r_mark", r_mark_},
                                     {"top_strip", top_strip_},
                                     {"side_lay", side_lay_},
                                     {"pageno", pageno_},
                                     {"section", section_},
                                     {"h_gap", h_gap_},
                                     {"v_gap", v_gap_},
                                     {"set_name", own_control{set_names_}},
                                     {"plate_name", own_control{plate_names_}},
                                     {"job_color_picker", own_control{job_color_picker_}},
                                     {"job_color", job_color_}},
                                    sheet_.controls()}));
    // The sizes are shown as the settings hold them: the length fields' own
    // conversion waits for the user's typing.
    bindings_.show_as_held();
}

bool signature_window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !lite_) {
        if (watched == job_label_) {
            edit_description(job_desc_, signature().settings().job_desc);
            return true;
        }
        if (watched == plate_desc_label_) {
            // Without a plate there is no plate description to edit.
            if (plate_desc_->isEnabled()) edit_description(plate_desc_, signature().settings().plate_desc);
            return true;
        }
    }
    return tool_window::eventFilter(watched, event);
}

void signature_window::edit_description(QLineEdit* field, std::string& text) {
    form_to_engine();
    text = ui::edit_description(state(), text_of(field), this);
    show_settings();
}

void signature_window::template_chosen(int row) {
    if (showing_) return;
    form_to_engine();
    choose_signature_template(signature().settings(), row, form_->unit());
    show_settings();
    if (signature_custom(signature().settings())) sides_->setFocus();
}

void signature_window::form_to_engine() {
    if (showing_) return;
    auto& s = signature().settings();
    bindings_.read(s);
    // A length shown with fewer decimals than it holds (a replayed lite
    // step's, a template's millimetre gap in inches) keeps its whole value
    // while the field still shows that text. The lite form shows its
    // section gaps in the preferred unit and keeps them in millimetres.
    bindings_.each_length_field([&](const auto& row, QLineEdit* field) {
        const auto held = held_lengths_.find(field);
        if (held != held_lengths_.end() && field->text() == held->second.first)
            row.set_length_text(s, held->second.second);
        else if (lite_ && is_gap_field(field))
            row.set_length_text(s, lite_gap(row.length_text(s), shown_unit(), geometry::unit::mm));
    });
    // A length typed with a unit's name into a plain field (the section
    // gaps) is held at once as the length it names, in both forms, the lite
    // form's in millimetres: the field then shows it in the preferred unit
    // with two decimals, as the length fields beside it convert as they are
    // typed into.
    bindings_.each_length_field([&](const auto& row, QLineEdit* field) {
        const std::string text = row.length_text(s);
        if (!qobject_cast<length_field*>(field) && is_gap_unit(text) && row.length_member)
            row.length_member(s)->hold_unit_name(form_->unit());
    });
}

bool signature_window::is_gap_field(const QLineEdit* field) const {
    return field == h_gap_ || field == v_gap_;
}

geometry::unit signature_window::shown_unit() { return geometry::unit_from_text(state().pref_unit); }

std::string signature_window::lite_gap(const std::string& text, geometry::unit from, geometry::unit to) {
    // A gap typed with a unit's name or no plain number is kept as typed,
    // and so is one below 0: the run refuses it quoting what was typed, not
    // the millimetres it would stand for.
    const auto typed = geometry::whole_number(text);
    if (!typed || *typed < 0) return text;
    return signature_gap_in(geometry::held_length(text), from, to).line_text();
}

void signature_window::show_settings() {
    showing_ = true;
    const auto& s = signature().settings();
    if (signature_type_->currentIndex() != s.signature_type)
        signature_type_->setCurrentIndex(s.signature_type);
    const bool custom = signature_custom(s);
    std::map<const QLineEdit*, QString> typed_before;
    for (const QLineEdit* f : {h_gap_, v_gap_}) typed_before[f] = f->text();
    bindings_.show(s);
    for (QLineEdit* f : {sides_, rows_, columns_}) f->setReadOnly(!custom);
    custom_->setReadOnly(!custom);
    for (QWidget* w : std::initializer_list<QWidget*>{page_order_label_, page_order_help_label_, custom_,
                                                      save_as_, load_from_})
        w->setVisible(custom);
    save_as_->setEnabled(custom);
    load_from_->setEnabled(custom);
    page_order_help_label_->setText(QString::fromStdString(signature_help_label(s)));
    // The sizes and section gaps are shown as the settings hold them, with
    // no more decimals than a length field writes: the length fields' own
    // conversion waits for the user's typing.
    held_lengths_.clear();
    bindings_.each_length_field([&](const auto& row, QLineEdit* field) {
        const std::string held = row.length_text(signature().settings());
        std::string length = held;
        if (is_gap_field(field)) {
            // A gap being typed stays as typed while it stands for the gap
            // kept ("1." while a decimal is on its way).
            const std::string typed = typed_before[field].toStdString();
            const std::string kept = lite_ ? lite_gap(typed, shown_unit(), geometry::unit::mm) : typed;
            if (kept == held) {
                show_text(field, typed);
                return;
            }
            if (lite_) length = lite_gap(held, geometry::unit::mm, shown_unit());
        }
        geometry::held_length shown(length);
        shown.hold_shown();
        if (shown.text() != length) {
            held_lengths_[field] = {QString::fromStdString(shown.text()), held};
            length = shown.text();
        }
        show_text(field, length);
    });
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    if (job_color_picker_) job_color_picker_->select_row(s.job_color_picker, change_report::silent);
    show_rows(set_names_, view_.set_rows, row_named(view_.set_rows, s.set_name, view_.set_row));
    show_rows(plate_names_, view_.plate_rows, row_named(view_.plate_rows, s.plate_name, view_.plate_row));
    // The units popup always returns to its prompt.
    show_index(unit_, 0);
    plate_label_->setText(QString::fromStdString(view_.plate_caption));
    plate_desc_->setEnabled(view_.plate_fields_enabled);
    plate_desc_size_->setEnabled(view_.plate_fields_enabled);
    side_lay_->setEnabled(view_.side_lay_enabled);
    for (QLabel* l : unit_label_) l->setText(QString::fromStdString(view_.unit));
    // The gaps are shown in the preferred unit in both forms (the lite form
    // holds them in millimetres).
    gap_unit_label_->setText(QString::fromLatin1(geometry::unit_text(shown_unit())));
    showing_ = false;
}

void signature_window::before_close() { form_->close(); }

void signature_window::save_template_to(const std::filesystem::path& file) {
    form_to_engine();
    if (const auto message = save_signature_template(file, signature().settings(), signature().unit()))
        user().message(*message);
}

void signature_window::load_template_from(const std::filesystem::path& file) {
    form_to_engine();
    // A file that cannot be read, or holds what a run would refuse, changes
    // no control.
    if (const auto message =
            load_signature_template_into(file, signature().settings(), !lite_, signature().unit())) {
        user().message(*message);
        return;
    }
    show_settings();
}

std::unique_ptr<QDialog> make_signature_window(QWidget* parent, app_state& state) {
    const bool replay = base::same_text(state.run_mode, "r");
    return std::make_unique<signature_window>(parent, state, !replay);
}

}  // namespace orvane::ui
