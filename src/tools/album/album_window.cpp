#include "tools/album/album_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "tools/album/album_defaults_window.h"
#include "tools/album/album_desc_dialog.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_name_dialog.h"
#include "ui/color_picker.h"
#include "ui/desktop_files.h"
#include "ui/length_field.h"

namespace orvane::ui {

namespace {

using S = album_settings;

tool_description album_description() {
    tool_description d;
    d.key = "jpeg_pdf";
    d.title = "JPEG to PHOTO ALBUM";
    d.caption = "Convert JPEG to PDF";
    d.prompt = "Select JPEG files to convert to PDF";
    d.help_key = "help_jpeg_pdf";
    d.intake = file_intake::own_list;
    d.has_file_field = false;
    return d;
}

bool is_jpeg_name(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    for (const char* e : {".jpg", ".jpeg", ".jpe", ".jfif"}) {
        if (base::same_text(ext, e)) return true;
    }
    return false;
}

std::vector<std::filesystem::path> jpeg_files(const QMimeData* data) {
    std::vector<std::filesystem::path> out;
    for (const auto& f : dropped_local_files(data)) {
        if (is_jpeg_name(f)) out.push_back(f);
    }
    return out;
}

struct text_item {
    const char* name;
    std::string S::*member;
};
const text_item text_items[] = {
    {"sh_wd", &S::sh_wd},
    {"sh_ht", &S::sh_ht},
    {"alb_wd", &S::alb_wd},
    {"alb_ht", &S::alb_ht},
    {"desc", &S::desc},
    {"desc_margin", &S::desc_margin},
    {"font_size", &S::font_size},
    {"bind_margin", &S::bind_margin},
    {"extend_image", &S::extend_image},
    {"left_margin", &S::left_margin},
    {"top_margin", &S::top_margin},
    {"min_res", &S::min_res},
    {"s_margin", &S::s_margin},
    {"t_margin", &S::t_margin},
    {"w_margin", &S::w_margin},
    {"opa_dia", &S::opa_dia},
    {"ex_pages", &S::ex_pages},
    {"select_pages", &S::select_pages},
    {"album_name", &S::album_name},
    {"fill_col", &S::fill_col},
    {"rows", &S::rows},
    {"columns", &S::columns},
};
struct check_item {
    const char* name;
    const char* caption;
    bool S::*member;
};
const check_item check_items[] = {
    {"combine_jpegs", "Combine JPEGs", &S::combine_jpegs},
    {"split_jpeg", "Split JPEGS", &S::split_jpeg},
    {"check_orientation", "Check Orientation", &S::check_orientation},
    {"flood", "Flood Fill", &S::flood},
    {"even_start", "Even Start", &S::even_start},
    {"centre_image", "Centre Image", &S::centre_image},
    {"cut_marks", "Cut Marks", &S::cut_marks},
    {"opa", "OPA Marks", &S::opa},
    {"name_sort", "Sort by File name", &S::name_sort},
};
struct popup_item {
    const char* name;
    std::vector<const char*> rows;
    int S::*member;
};
const popup_item popup_items[] = {
    {"unit_menu", {"mm", "in", "cm"}, &S::unit_menu},
    {"fit", {"Fit to Page", "Fill Color"}, &S::fit},
    {"hor_ver", {"Hor", "Ver"}, &S::hor_ver},
    {"auto_size",
     {"Auto Size : OFF", "Auto Size : 1+2+1", "Auto Size : 1+1+1", "Auto Size : 2+2+2", "Auto Size : R+R+R"},
     &S::auto_size},
    {"blanks", {"No blanks", "Add blanks - F&B", "Add blank - Front", "Add blank - Back"}, &S::blanks},
    {"desc_loc", {"At Bottom", "At Top", "At Top & Bottom", "In Binding Margin"}, &S::desc_loc},
    {"color_profile", {"sRGB", "RGB"}, &S::color_profile},
};

}  // namespace

album_list_view::album_list_view(QWidget* parent) : QTreeWidget(parent) {
    setAcceptDrops(true);
    setColumnCount(10);
    setHeaderLabels({QStringLiteral("Drop JPEG Files"), QStringLiteral("Width"), QStringLiteral("Height"),
                     QStringLiteral("Res"), QStringLiteral("Split"), QStringLiteral("Pages")});
    const int widths[] = {150, 70, 70, 50, 50, 50};
    for (int i = 0; i < 6; ++i) setColumnWidth(i, widths[i]);
    for (int i = 6; i < 10; ++i) setColumnHidden(i, true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void album_list_view::dragEnterEvent(QDragEnterEvent* event) {
    if (!jpeg_files(event->mimeData()).empty()) event->acceptProposedAction();
}
void album_list_view::dragMoveEvent(QDragMoveEvent* event) {
    if (!jpeg_files(event->mimeData()).empty()) event->acceptProposedAction();
}
void album_list_view::dropEvent(QDropEvent* event) {
    const auto files = jpeg_files(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    emit files_dropped(files);
}

album_window::album_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, album_description(), std::make_unique<album_tool_engine>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("JPEG TO PHOTO ALBUM"));
    ask_name = [this](const std::string& proposed) { return ask_album_name(this->state(), proposed, this); };
    // The list unit is the preferred unit, fixed while the window is open.
    const int unit_row = static_cast<int>(geometry::unit_from_text(state.pref_unit));
    album().settings().unit_menu = unit_row;
    build();
    read_defaults();
    engine_to_form();
    unit_menu_->setEnabled(false);
}

QLineEdit* album_window::field(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void album_window::build() {
    auto label = [&](const char* name, const char* text, int x, int y, int wd) {
        auto* l = new QLabel(QString::fromUtf8(text));
        place(l, name, x, y, wd, 20);
        return l;
    };
    auto unit_label = [&](int x, int y) {
        auto* l = new QLabel(QStringLiteral("mm"));
        l->setAlignment(Qt::AlignCenter);
        place(l, "unit_label", x, y, 28, 20);
        unit_labels_.push_back(l);
    };
    auto text = [&](const char* name, int x, int y, int wd, bool length) {
        QLineEdit* f = nullptr;
        if (length) {
            auto* m = new measure();
            m->set_unit_source([this] { return geometry::unit_from_text(album().unit()); });
            f = m;
        } else {
            f = new QLineEdit();
        }
        f->setAlignment(Qt::AlignRight);
        place(f, name, x, y, wd, 22);
        return f;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        place(b, name, x, y, wd, 22);
        return b;
    };

    // Top band: units and album formats.
    label("Label17", "Units", 300, 62, 40);
    button("PushButton5", "NEW", 430, 60, 50);
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 485, 60, 180, 22);
    auto* set_formats_button = button("PushButton8", "SET FORMATS", 670, 60, 110);

    // The image list.
    auto* select = button("PushButton4", "Select JPEG files", 300, 115, 150);
    file_list_ = new album_list_view();
    place(file_list_, "file_list", 200, 175, 450, 150);
    auto* up = new QToolButton();
    up->setArrowType(Qt::UpArrow);
    place(up, "up", 652, 175, 16, 16);
    auto* down = new QToolButton();
    down->setArrowType(Qt::DownArrow);
    place(down, "down", 652, 192, 16, 16);
    auto* remove = button("PushButton1", "x", 652, 212, 20);

    // Sizes.
    label("Label34", "Sheet Size", 470, 92, 80);
    text("sh_wd", 550, 90, 60, true);
    unit_label(610, 91);
    text("sh_ht", 640, 90, 60, true);
    label("Label35", "Album Size", 470, 117, 80);
    text("alb_wd", 550, 115, 60, true);
    unit_label(610, 116);
    text("alb_ht", 640, 115, 60, true);

    // Options.
    int col = 0;
    for (const check_item& c : check_items) {
        auto* box = new QCheckBox(QString::fromUtf8(c.caption));
        const int x = 60 + (col % 5) * 150, y = col < 5 ? 330 : 355;
        place(box, c.name, x, y, 145, 20);
        ++col;
    }
    int pop = 0;
    for (const popup_item& p : popup_items) {
        auto* combo = new QComboBox();
        for (const char* r : p.rows) combo->addItem(QString::fromUtf8(r));
        const int x = 60 + (pop % 4) * 180, y = pop < 4 ? 380 : 405;
        place(combo, p.name, pop == 0 ? 345 : x, pop == 0 ? 60 : y, pop == 0 ? 70 : 170, 22);
        if (p.member == &S::color_profile) combo->setVisible(false);
        if (p.member == &S::unit_menu) unit_menu_ = combo;
        ++pop;
    }
    auto* picker = new color_picker();
    place(picker, "fill_color_picker", 600, 405, 120, 22);
    picker->link_custom_color(&state().cmyk, [this] { return state().run_mode; });

    // Description, margins and OPA.
    auto* text_label = label("olap_label2", "Text", 60, 435, 40);
    text_label->setStyleSheet(QStringLiteral("color: rgb(0, 167, 0)"));
    text_label->installEventFilter(this);
    text("desc", 100, 433, 500, false)->setAlignment(Qt::AlignLeft);
    label("Label_dm", "Desc. Margin", 60, 462, 80);
    text("desc_margin", 140, 460, 50, true);
    unit_label(190, 461);
    label("Label_fs", "Font Size", 225, 462, 60);
    text("font_size", 285, 460, 40, false);
    label("Label_bm", "Binding Margin", 340, 462, 95);
    text("bind_margin", 435, 460, 50, true);
    unit_label(485, 461);
    label("Label_ei", "Extend Image", 520, 462, 85);
    text("extend_image", 605, 460, 50, true);
    unit_label(655, 461);
    label("Label_lt", "Left & Top Margins", 60, 490, 120);
    text("left_margin", 180, 488, 50, false);
    text("top_margin", 235, 488, 50, false);
    unit_label(285, 489);
    label("Label16", "Min. Resolution", 470, 142, 100);
    text("min_res", 570, 140, 50, false);
    label("Label_sel", "Select Pages", 320, 490, 80);
    text("select_pages", 400, 488, 80, false);
    button("PushButton9", "Clear Saved", 485, 488, 90);
    auto* logo = button("logo_button", "Logo", 580, 488, 60);
    label("Label_opa", "OPA", 60, 92, 30);
    text("s_margin", 90, 90, 45, true);
    text("t_margin", 140, 90, 45, true);
    text("w_margin", 190, 90, 45, true);
    text("opa_dia", 240, 90, 45, true);
    unit_label(285, 91);
    text("ex_pages", 90, 115, 100, false);
    label("Label15", "PAGE COUNT", 680, 175, 100)->setAlignment(Qt::AlignCenter);
    total_ = label("total", "0", 680, 195, 100);
    total_->setAlignment(Qt::AlignCenter);
    QFont big = total_->font();
    big.setBold(true);
    big.setPointSize(24);
    total_->setFont(big);
    total_->setMinimumHeight(40);
    // The action button beside the list, under the page count.
    place_on_tab(0, action_button(), QRect(680, 250, 150, 60));
    // Hidden fields the run and the script step read.
    for (const char* hidden : {"album_name", "fill_col", "rows", "columns"})
        text(hidden, 0, 0, 10, false)->setVisible(false);
    while (unit_labels_.size() < 11) unit_label(0, 0), unit_labels_.back()->setVisible(false);

    connect(file_list_, &album_list_view::files_dropped, this,
            [this](const auto& files) { take_jpegs(files, false); });
    connect(select, &QPushButton::clicked, this, [this] {
        const QStringList names = QFileDialog::getOpenFileNames(
            this, QStringLiteral("Select JPEG files to convert to PDF"), QString(),
            QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif *.JPG *.JPEG)"));
        std::vector<std::filesystem::path> files;
        for (const auto& n : names) files.emplace_back(n.toStdString());
        take_jpegs(files, true);
    });
    connect(up, &QToolButton::clicked, this, [this] {
        album().list().move_up();
        show_list();
    });
    connect(down, &QToolButton::clicked, this, [this] {
        album().list().move_down();
        show_list();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        album().list().remove_row(static_cast<int>(album().list().crow()));
        show_list();
    });
    connect(file_list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!showing_ && item) album().list().set_crow(file_list_->indexOfTopLevelItem(item));
    });
    connect(logo, &QPushButton::clicked, this, [this] {
        // Cancelling the dialog removes the logo.
        const QString name =
            QFileDialog::getOpenFileName(this, QStringLiteral("Select logo"), QString(),
                                         QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif *.JPG *.JPEG)"));
        album().settings().logo = name.toStdString();
    });
    connect(set_formats_button, &QPushButton::clicked, this, [this] { set_formats(); });
    connect(findChild<QPushButton*>(QStringLiteral("PushButton9")), &QPushButton::clicked, this,
            [this] { album().saved().clear(); });
    connect(findChild<QPushButton*>(QStringLiteral("PushButton5")), &QPushButton::clicked, this, [this] {
        set_names_->setCurrentIndex(0);
        format_chosen(0);
    });
    connect(set_names_, &QComboBox::activated, this, [this](int row) { format_chosen(row); });
    connect(picker, &color_picker::row_changed, this, [this, picker](int row) {
        album().settings().fill_color_picker = row;
        field("fill_col")->setText(picker->color_value(row));
    });
}

bool album_window::eventFilter(QObject* watched, QEvent* event) {
    // "Text" edits the description in the album page description dialog.
    if (watched->objectName() == QStringLiteral("olap_label2") && event->type() == QEvent::MouseButtonPress) {
        auto* d = field("desc");
        d->setText(to_qt(edit_album_desc(state(), from_qt(d->text()), this)));
        return true;
    }
    return tool_window::eventFilter(watched, event);
}

void album_window::read_defaults() {
    const album_format_read read = read_album_formats(state(), state().album_formats_folder);
    if (!read.ok) user().message(read.error);
    set_names_->clear();
    set_names_->addItem(QStringLiteral("Album Format"));
    for (const auto& name : state().album_format_name) set_names_->addItem(to_qt(name));
    set_names_->setCurrentIndex(0);
    if (read.desc) {
        album().settings().desc = *read.desc;
        if (auto* d = field("desc")) d->setText(to_qt(*read.desc));
    }
}

void album_window::set_formats() {
    form_to_engine();
    open_album_defaults(state(), this, [this] { read_defaults(); });
}

void album_window::format_chosen(int row) {
    form_to_engine();
    album_settings& s = album().settings();
    album().list().clear();
    album().saved().clear();
    if (row >= 1 && row - 1 < static_cast<int>(state().album_format_name.size())) {
        const std::string name = state().album_format_name[row - 1];
        geometry::unit from = geometry::unit_from_text(album().unit());
        const geometry::unit to = from;
        auto length = [&](const std::string& v) {
            if (v.empty()) return std::string();
            return geometry::fixed_number(
                geometry::pref_units(geometry::to_points(geometry::read_number(v), from), to), 2);
        };
        for (const auto& [key, value] : album_format_entries(state(), name, name)) {
            if (base::same_text(key, "pref_unit"))
                from = geometry::unit_from_text(value);
            else if (base::same_text(key, "sh_wd"))
                s.sh_wd = length(value);
            else if (base::same_text(key, "sh_ht"))
                s.sh_ht = length(value);
            else if (base::same_text(key, "alb_wd"))
                s.alb_wd = length(value);
            else if (base::same_text(key, "alb_ht"))
                s.alb_ht = length(value);
            else if (base::same_text(key, "bind_margin"))
                s.bind_margin = length(value);
            else if (base::same_text(key, "extend_image"))
                s.extend_image = length(value);
            else if (base::same_text(key, "left_margin"))
                s.left_margin = length(value);
            else if (base::same_text(key, "top_margin"))
                s.top_margin = length(value);
            else if (base::same_text(key, "hor_ver"))
                s.hor_ver = geometry::read_number(value) >= 1 ? 1 : 0;
            else if (base::same_text(key, "font_size"))
                s.font_size = value;
            else if (base::same_text(key, "min_res"))
                s.min_res = value;
            else if (base::same_text(key, "in_binding"))
                s.desc_loc = base::true_false(value) ? 3 : 0;
            else if (base::same_text(key, "centre_image"))
                s.centre_image = base::true_false(value);
            else if (base::same_text(key, "cut_marks"))
                s.cut_marks = base::true_false(value);
        }
        s.album_name = name;
    }
    engine_to_form();
}

void album_window::take_jpegs(const std::vector<std::filesystem::path>& files, bool replace) {
    form_to_engine();
    const album_intake_result r = album().list().intake(files, album().list_options(), user(), replace);
    album_settings& s = album().settings();
    s.combine_jpegs = true;
    if (r.split_ticked) s.split_jpeg = true;
    if (r.hor_ver) s.hor_ver = *r.hor_ver;
    state().files = album().list().files();
    engine_to_form();
    if (auto* item = file_list_->topLevelItem(r.selected)) file_list_->setCurrentItem(item);
}

void album_window::show_list() {
    showing_ = true;
    const album_list& list = album().list();
    file_list_->clear();
    for (const album_row& row : list.rows()) {
        QStringList cells;
        for (const auto& c : row.cells) cells << to_qt(c);
        auto* item = new QTreeWidgetItem(file_list_, cells);
        if (row.bold) {
            QFont f = item->font(0);
            f.setBold(true);
            for (int c = 0; c < 10; ++c) item->setFont(c, f);
        }
    }
    total_->setText(QString::number(list.total_pages()));
    if (auto* item = file_list_->topLevelItem(static_cast<int>(list.crow())))
        file_list_->setCurrentItem(item);
    state().files = list.files();
    showing_ = false;
}

void album_window::form_to_engine() {
    album_settings& s = album().settings();
    for (const text_item& t : text_items) {
        if (auto* f = field(t.name)) s.*t.member = from_qt(f->text());
    }
    for (const check_item& c : check_items) {
        if (auto* b = findChild<QCheckBox*>(QString::fromLatin1(c.name))) s.*c.member = b->isChecked();
    }
    for (const popup_item& p : popup_items) {
        if (auto* combo = findChild<QComboBox*>(QString::fromLatin1(p.name)))
            s.*p.member = combo->currentIndex();
    }
}

void album_window::engine_to_form() {
    const album_settings& s = album().settings();
    for (const text_item& t : text_items) {
        auto* f = field(t.name);
        if (f && from_qt(f->text()) != s.*t.member) f->setText(to_qt(s.*t.member));
    }
    for (const check_item& c : check_items) {
        if (auto* b = findChild<QCheckBox*>(QString::fromLatin1(c.name))) b->setChecked(s.*c.member);
    }
    for (const popup_item& p : popup_items) {
        if (auto* combo = findChild<QComboBox*>(QString::fromLatin1(p.name)))
            combo->setCurrentIndex(s.*p.member);
    }
    if (auto* picker = findChild<color_picker*>(QStringLiteral("fill_color_picker"))) {
        picker->select_row(s.fill_color_picker, change_report::silent);
    }
    for (QLabel* l : unit_labels_) l->setText(to_qt(album().unit()));
    if (!album().list().rows().empty() || file_list_->topLevelItemCount() > 0) show_list();
    total_->setText(QString::number(album().list().total_pages()));
}

void album_window::do_action() {
    form_to_engine();
    album().run(user(), ask_name);
    engine_to_form();
}

std::unique_ptr<QDialog> make_album_window(QWidget* parent, app_state& state) {
    return std::make_unique<album_window>(parent, state);
}

}  // namespace orvane::ui
