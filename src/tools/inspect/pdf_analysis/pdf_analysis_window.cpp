#include "tools/inspect/pdf_analysis/pdf_analysis_window.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "base/file_io.h"
#include "geometry/units.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/mac_roman.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/standard_copy.h"
#include "tools/inspect/pdf_analysis/pdf_analysis.h"
#include "tools/inspect/pdf_info/pdf_info.h"
#include "ui/cancel_key.h"
#include "ui/caption_fit.h"
#include "ui/page_places.h"
#include "ui/tab_order.h"
#include "ui/tool_windows.h"

namespace orvane::ui {

namespace {

QStringList dropped_files(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

// Raw bytes shown one Mac Roman character a byte.
QString mac_roman_text(std::string_view bytes) { return display_text(pdf::mac_roman_to_utf8(bytes)); }

}  // namespace

pdf_analysis_window::pdf_analysis_window(QWidget* parent, app_state& state, hooks with)
    : QDialog(parent), app_(state), hooks_(std::move(with)), user_(this) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    if (!hooks_.choose_file) hooks_.choose_file = [this] { return QFileDialog::getOpenFileName(this); };
    if (!hooks_.open_information) {
        QPointer<QWidget> opener = parent;
        app_state* app = &app_;
        hooks_.open_information = [opener, app] {
            // Once this window's own modal run has ended.
            QTimer::singleShot(0, [opener, app] { open_tool_window(opener.data(), *app, "pdf_info"); });
        };
    }
    build();
    // Row by row; the list's buttons after it. The drop button under Select
    // takes files by drop alone and no keyboard focus.
    chain_tabs(this, {"qt_tabwidget_tabbar", "help_button",  "page_box",     "search",
                      "PushButton22",        "PushButton20", "PushButton21", "PushButton19",
                      "PushButton24",        "set_pos",      "PushButton25", "objects_list",
                      "PushButton33",        "PushButton34", "PushButton16", "only_open",
                      "PushButton26",        "all",          "nchar",        "PushButton18",
                      "object_no",           "PushButton7",  "PushButton4",  "PushButton6",
                      "PushButton23",        "content",      "PushButton3",  "decode_length",
                      "PushButton2",         "PushButton27", "PushButton31", "PushButton32",
                      "PushButton36",        "PushButton29", "PushButton30", "PushButton35",
                      "PushButton1"});
    // Nothing is typed before a file is chosen.
    open_focus_in(this, findChild<QWidget*>(QStringLiteral("PushButton16")));
}

void pdf_analysis_window::build() {
    setWindowTitle("PDF Analyze");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(900, 600);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("TabPanel1");
    tabs_->setGeometry(50, 29, 800, 525);
    auto* file_tab = new QWidget;
    auto* analyze_tab = new QWidget;
    tabs_->addTab(file_tab, "PDF FILE");
    tabs_->addTab(analyze_tab, "Analyze");

    auto* notice = new QLabel("Object browser", this);
    notice->setObjectName("Label2");
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notice->setGeometry(705, 560, 141, 20);

    // Every place below is in the window's coordinates, whatever the panel's.
    auto put = [this](QWidget* tab, QWidget* w, const char* name, QRect r) {
        w->setObjectName(name);
        put_on_page(this, tab, w, r);
    };
    auto button = [&](QWidget* tab, const char* name, const char* caption, QRect r,
                      void (pdf_analysis_window::*action)()) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        put(tab, b, name, r);
        if (action) connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto field = [&](QWidget* tab, const char* name, const QString& text, QRect r) {
        auto* f = new QLineEdit(text);
        put(tab, f, name, r);
        return f;
    };
    auto label = [&](QWidget* tab, const char* name, const QString& text, QRect r,
                     Qt::Alignment align = Qt::AlignLeft, int points = 0) {
        auto* l = new QLabel(text);
        l->setAlignment(align | Qt::AlignVCenter);
        if (points > 0) {
            QFont f = l->font();
            f.setPointSize(points);
            l->setFont(f);
        }
        put(tab, l, name, r);
        return l;
    };

    // First tab: the file.
    auto* page_box = new QTreeWidget;
    page_box->setHeaderLabels({"Page", "Account", "Order"});
    page_box->setColumnWidth(0, 60);
    page_box->setColumnWidth(1, 200);
    page_box->setColumnWidth(2, 100);
    page_box->setRootIsDecorated(false);
    page_box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    put(file_tab, page_box, "page_box", {252, 64, 363, 200});
    put(file_tab, new QWidget, "Canvas1", {785, 60, 50, 50});
    label(file_tab, "Label1", "PDF Filename", {231, 276, 100, 20}, Qt::AlignRight);
    pdf_file_ = field(file_tab, "pdf_file", QString(), {349, 276, 203, 22});
    pdf_file_->setEnabled(false);
    button(file_tab, "PushButton16", "Select", {571, 276, 80, 20}, &pdf_analysis_window::select_file);
    drop_button_ = button(file_tab, "action_button", "Analyze PDF", {252, 310, 396, 78}, nullptr);
    drop_button_->setFocusPolicy(Qt::NoFocus);
    drop_button_->setAcceptDrops(true);
    drop_button_->installEventFilter(this);
    only_open_ = new QCheckBox("Open PDF");
    put(file_tab, only_open_, "only_open", {662, 333, 94, 20});
    label(file_tab, "Label11", "Drop pdf files in the above box or Select pdf files", {252, 389, 396, 20},
          Qt::AlignHCenter, 10);
    label(file_tab, "Label14", "PDF Properties", {252, 421, 396, 20}, Qt::AlignHCenter, 10);
    display_ = field(file_tab, "display", QString(), {252, 441, 396, 22});
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignCenter);
    display_->setFocusPolicy(Qt::ClickFocus);
    std_pdf_ = button(file_tab, "std_pdf", "Create Standard PDF", {381, 482, 139, 49},
                      &pdf_analysis_window::standard_copy);
    std_pdf_->setFocusPolicy(Qt::NoFocus);
    std_pdf_->hide();
    button(file_tab, "PushButton36", "PDF INFO", {70, 514, 80, 20}, &pdf_analysis_window::pdf_info);

    // Second tab: the object browser.
    QWidget* t = analyze_tab;
    search_ = field(t, "search", "xref", {237, 93, 154, 22});
    button(t, "PushButton22", "First", {421, 94, 60, 20}, &pdf_analysis_window::first);
    button(t, "PushButton20", "Prev", {493, 93, 60, 20}, &pdf_analysis_window::previous);
    button(t, "PushButton21", "Next", {565, 93, 60, 20}, &pdf_analysis_window::next);
    button(t, "PushButton19", "Last", {637, 93, 60, 20}, &pdf_analysis_window::last);
    button(t, "PushButton24", "All", {709, 93, 60, 20}, &pdf_analysis_window::all_hits);
    label(t, "Label12", "Position", {237, 123, 55, 20}, Qt::AlignRight);
    set_pos_ = field(t, "set_pos", QString(), {298, 123, 93, 22});
    set_pos_->installEventFilter(this);
    button(t, "PushButton25", "All Objects", {421, 127, 132, 20}, &pdf_analysis_window::all_objects);
    no_of_objects_ = label(t, "no_of_objects", QString(), {565, 127, 45, 20});

    objects_list_ = new QTreeWidget;
    objects_list_->setRootIsDecorated(false);
    put(t, objects_list_, "objects_list", {220, 158, 477, 226});
    set_list({"Object No.", "Location"}, "100");
    connect(objects_list_, &QTreeWidget::itemClicked, this, &pdf_analysis_window::cell_clicked);

    button(t, "PushButton33", "Get Images Info", {708, 172, 132, 20}, &pdf_analysis_window::images);
    image_count_ = label(t, "image_count", QString(), {709, 199, 130, 20});
    button(t, "PushButton34", "Get Font Info", {706, 235, 132, 20}, &pdf_analysis_window::fonts);
    font_count_ = label(t, "font_count", QString(), {765, 259, 45, 20});
    button(t, "PushButton26", "Page Objects", {100, 350, 99, 20}, &pdf_analysis_window::page_objects);
    auto* all = new QCheckBox("All");
    put(t, all, "all", {175, 408, 49, 20});
    nchar_ = field(t, "nchar", QString(), {237, 408, 80, 22});
    button(t, "PushButton18", "Read", {329, 409, 80, 20}, &pdf_analysis_window::do_read);
    object_no_ = field(t, "object_no", QString(), {445, 408, 80, 22});
    button(t, "PushButton7", "Get Obj", {535, 408, 80, 20}, &pdf_analysis_window::get_obj);
    button(t, "PushButton4", "Analyze", {628, 409, 80, 20}, &pdf_analysis_window::analyze_again);
    button(t, "PushButton6", "xrefs", {733, 409, 80, 20}, &pdf_analysis_window::xrefs);
    button(t, "PushButton23", "Decode", {144, 440, 80, 20}, &pdf_analysis_window::decode);
    content_ = new QPlainTextEdit;
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    put(t, content_, "content", {236, 441, 379, 100});
    button(t, "PushButton3", "Trailer", {628, 441, 80, 20}, &pdf_analysis_window::trailer);
    label(t, "Label13", "Length", {73, 467, 59, 20}, Qt::AlignRight);
    decode_length_ = field(t, "decode_length", QString(), {144, 466, 80, 22});
    button(t, "PushButton2", "Root", {626, 473, 80, 20}, &pdf_analysis_window::root);
    button(t, "PushButton27", "Labels", {733, 473, 80, 20}, &pdf_analysis_window::labels);
    // The upper pair codes with the older ASCII85 routines, the lower pair
    // with the current ones.
    button(t, "PushButton31", "ASCII85 E", {60, 492, 80, 20}, &pdf_analysis_window::ascii85_encode_old);
    button(t, "PushButton32", "ASCII85 D", {144, 492, 80, 20}, &pdf_analysis_window::ascii85_decode_old);
    button(t, "PushButton29", "ASCII85 E", {60, 517, 80, 20}, &pdf_analysis_window::ascii85_encode);
    button(t, "PushButton30", "ASCII85 D", {144, 517, 80, 20}, &pdf_analysis_window::ascii85_decode);
    button(t, "PushButton35", "Pages", {626, 517, 80, 20}, &pdf_analysis_window::pages);
    button(t, "PushButton1", "Page Obj", {733, 517, 80, 20}, &pdf_analysis_window::page_obj);
}

void pdf_analysis_window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (laid_out_) return;
    laid_out_ = true;
    settle_page_places(this, tabs_);
}

void pdf_analysis_window::keyPressEvent(QKeyEvent* event) {
    if (swallow_cancel_key(event)) return;
    QDialog::keyPressEvent(event);
}

bool pdf_analysis_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == drop_button_) {
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            const QStringList files = dropped_files(e->mimeData());
            if (!files.isEmpty()) {
                const bool pdf = files.front().endsWith(".pdf", Qt::CaseInsensitive);
                drop_button_->setStyleSheet(pdf ? "color: #00FF00;" : "color: #FF0000;");
                if (pdf) e->acceptProposedAction();
            }
            return true;
        }
        if (event->type() == QEvent::DragLeave) {
            drop_button_->setStyleSheet("color: #000000;");
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            drop_files(dropped_files(e->mimeData()));
            e->acceptProposedAction();
            return true;
        }
    }
    if (watched == set_pos_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search_->clear();
            nchar_->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void pdf_analysis_window::select_file() {
    const QString chosen = hooks_.choose_file();
    pdf_in_.clear();
    pdf_file_->clear();
    if (chosen.isEmpty()) return;
    load(std::filesystem::path(chosen.toStdString()));
}

void pdf_analysis_window::drop_files(const QStringList& files) {
    drop_button_->setStyleSheet("color: #000000;");
    if (files.isEmpty()) return;
    load(std::filesystem::path(files.front().toStdString()));
}

void pdf_analysis_window::load(const std::filesystem::path& file) {
    pdf_in_ = file;
    pdf_file_->setText(to_qt(file.filename().string()));
    read_ok_ = false;
    std_pdf_->hide();
    auto bytes = base::map_file(file);
    // The index of an earlier file never applies to new bytes.
    pdf::reader_state fresh;
    fresh.options = inspect::analysis_options();
    if (bytes) fresh.mb = std::move(*bytes);
    reader_ = std::move(fresh);
    loaded_ = bytes.has_value();
    if (!loaded_) {
        user_.message("Unable to read " + file.filename().string());
        return;
    }
    if (!only_open_->isChecked()) analyze();
}

void pdf_analysis_window::analyze() {
    if (!loaded_) return;
    read_ok_ = false;
    std_pdf_->hide();
    pdf::reader_state fresh;
    fresh.options = inspect::analysis_options();
    fresh.mb = std::move(reader_.mb);
    reader_ = std::move(fresh);
    const inspect::reading result = inspect::read_document(reader_, user_);
    if (!result.read) return;
    read_ok_ = true;
    encrypted_ = result.encrypted;
    std_pdf_->setVisible(result.offer_standard_copy());
    search_->clear();
    set_pos_->clear();
    objects_list_->clear();
    pages();
}

void pdf_analysis_window::pdf_info() {
    close();
    hooks_.open_information();
}

void pdf_analysis_window::standard_copy() {
    if (!read_ok_ || pdf_in_.empty()) return;
    const std::string name = pdf::standard_copy_name(pdf_in_.filename().string());
    if (auto failed =
            pdf::write_standard_copy(pdf_in_.parent_path() / name, reader_, pdf::xref_layout::complete)) {
        user_.message(*failed);
        return;
    }
    user_.message("Standard version " + name + " created.");
    std_pdf_->hide();
}

void pdf_analysis_window::show_bytes(std::string_view bytes) {
    content_->setPlainText(mac_roman_text(bytes));
}

std::string pdf_analysis_window::content_bytes() const {
    return pdf::to_mac_roman(system_text(content_->toPlainText()));
}

void pdf_analysis_window::set_list(const QStringList& headings, const QString& widths) {
    objects_list_->setColumnCount(static_cast<int>(headings.size()));
    objects_list_->setHeaderLabels(headings);
    const QStringList w = widths.split(',');
    for (int i = 0; i < w.size(); ++i) objects_list_->setColumnWidth(i, w[i].trimmed().toInt());
    objects_list_->clear();
}

void pdf_analysis_window::hit_list() { set_list({"String", "Location"}, "100"); }

void pdf_analysis_window::add_row(const QStringList& cells) {
    objects_list_->addTopLevelItem(new QTreeWidgetItem(cells));
}

void pdf_analysis_window::page_obj() { show_bytes(reader_.pages_object); }
void pdf_analysis_window::root() { content_->setPlainText(mac_roman_text(reader_.root_object)); }
void pdf_analysis_window::trailer() { content_->setPlainText(mac_roman_text(reader_.trailer_object)); }
void pdf_analysis_window::analyze_again() { analyze(); }
void pdf_analysis_window::xrefs() { content_->setPlainText(display_text(inspect::xrefs_listing(reader_))); }

void pdf_analysis_window::get_obj() {
    const inspect::object_lookup r = inspect::get_obj(reader_, from_qt(object_no_->text()), user_);
    if (r.nchar) nchar_->setText(to_qt(*r.nchar));
    if (r.search) search_->setText(to_qt(*r.search));
    if (r.set_pos) set_pos_->setText(to_qt(*r.set_pos));
    if (!r.message.empty()) {
        user_.message(r.message);
        return;
    }
    content_->setPlainText(r.mac_roman ? mac_roman_text(r.content) : display_text(r.content));
    if (!r.content.empty()) current_ = r.content;
}

void pdf_analysis_window::do_read() {
    const inspect::block_read r = inspect::read_block(reader_.mb.view(), from_qt(set_pos_->text()),
                                                      from_qt(nchar_->text()), from_qt(search_->text()));
    if (!r.done) return;
    set_pos_->setText(to_qt(r.set_pos));
    nchar_->setText(to_qt(r.nchar));
    current_ = std::string(r.bytes);
    show_bytes(r.bytes);
}

void pdf_analysis_window::first() {
    hit_list();
    set_pos_->setText(
        QString::number(inspect::search_forward(reader_.mb.view(), from_qt(search_->text()), 0)));
    nchar_->clear();
}

void pdf_analysis_window::next() {
    hit_list();
    const std::string text = from_qt(search_->text());
    const std::int64_t from =
        inspect::typed_number(from_qt(set_pos_->text())) + static_cast<std::int64_t>(text.size());
    set_pos_->setText(QString::number(inspect::search_forward(reader_.mb.view(), text, from)));
    nchar_->clear();
}

void pdf_analysis_window::previous() {
    hit_list();
    const std::int64_t before = inspect::typed_number(from_qt(set_pos_->text()));
    set_pos_->setText(
        QString::number(inspect::search_backward(reader_.mb.view(), from_qt(search_->text()), before)));
    nchar_->clear();
}

void pdf_analysis_window::last() {
    hit_list();
    set_pos_->setText(
        QString::number(inspect::search_backward(reader_.mb.view(), from_qt(search_->text()), 0)));
    nchar_->clear();
}

void pdf_analysis_window::all_hits() {
    hit_list();
    const QString text = search_->text();
    for (const std::int64_t hit : inspect::all_hits(reader_.mb.view(), from_qt(text))) {
        add_row({text, QString::number(hit)});
    }
    nchar_->clear();
}

void pdf_analysis_window::all_objects() {
    set_list({"Object No.", "Object Type & Subtype", "Location"}, "100,150");
    const auto rows = inspect::all_objects(reader_.mb.view());
    for (const auto& row : rows) add_row({to_qt(row.number), to_qt(row.type), QString::number(row.location)});
    nchar_->clear();
    no_of_objects_->setText(QString::number(rows.size()));
    image_count_->clear();
    font_count_->clear();
}

void pdf_analysis_window::page_objects() {
    const std::int64_t start = inspect::typed_number(from_qt(nchar_->text()));
    objects_list_->clear();
    if (!read_ok_) return;
    pdf::get_page_objects(reader_, start, user_);
    if (!reader_.current_object.empty()) current_ = std::string(reader_.current_object);
    for (const std::int64_t n : reader_.page_objects) add_row({QString::number(n)});
}

void pdf_analysis_window::labels() {
    if (!read_ok_) return;
    const std::string text = inspect::labels_text(reader_, user_);
    if (!reader_.current_object.empty()) current_ = std::string(reader_.current_object);
    content_->setPlainText(display_text(text));
}

void pdf_analysis_window::images() {
    set_list({"Object No.", "Image Color Space", "Width Px", "Height Px", "Pages"}, "80,150,65,65,100");
    std::size_t count = 0;
    if (read_ok_) {
        const inspect::image_list list = inspect::list_images(reader_, user_);
        for (const auto& row : list.rows) {
            add_row({to_qt(row.number), to_qt(row.colour_space), to_qt(row.width), to_qt(row.height),
                     to_qt(row.pages)});
        }
        count = list.rows.size();
    }
    image_count_->setText("Image Count : " + QString::number(count));
    nchar_->clear();
    font_count_->clear();
    no_of_objects_->clear();
}

void pdf_analysis_window::fonts() {
    set_list({"Object No.", "Font"}, "100");
    const auto rows = read_ok_ ? inspect::list_fonts(reader_, user_) : std::vector<inspect::font_row>{};
    for (const auto& row : rows) add_row({to_qt(row.number), to_qt(row.name)});
    font_count_->setText(QString::number(rows.size()));
    image_count_->clear();
    no_of_objects_->clear();
}

void pdf_analysis_window::pages() {
    if (!read_ok_) return;
    const auto summary =
        inspect::analysis_summary(reader_, geometry::unit_from_text(app_.pref_unit), encrypted_);
    display_->setText(display_text(summary.head));
    content_->setPlainText(mac_roman_text(summary.text));
}

void pdf_analysis_window::decode() {
    const inspect::decode_outcome r = inspect::decode_object(reader_, current_);
    if (!r.decoded) {
        // The Length shown is of what this Decode gave: nothing.
        decode_length_->clear();
        user_.message(r.message);
        return;
    }
    show_bytes(r.bytes);
    // The bytes decoded: the view shows a CR LF as one line end.
    decode_length_->setText(QString::number(r.bytes.size()));
}

void pdf_analysis_window::ascii85_encode() { show_bytes(pdf::ascii85_encode(content_bytes())); }
void pdf_analysis_window::ascii85_decode() { show_bytes(pdf::ascii85_decode(content_bytes()).bytes); }
void pdf_analysis_window::ascii85_encode_old() { show_bytes(pdf::ascii85_encode_old(content_bytes())); }
void pdf_analysis_window::ascii85_decode_old() { show_bytes(pdf::ascii85_decode_old(content_bytes()).bytes); }

void pdf_analysis_window::cell_clicked(QTreeWidgetItem* item, int column) {
    if (item == nullptr) return;
    if (objects_list_->columnCount() == 3) {
        search_->setText(item->text(0) + " 0 obj");
        set_pos_->setText(item->text(2));
        nchar_->clear();
        do_read();
    }
    // The pages of an image are too long for their column.
    if (column == 0 && objects_list_->columnCount() >= 5) user_.message(from_qt(item->text(4)));
}

std::unique_ptr<QDialog> make_pdf_analysis_window(QWidget* parent, app_state& state) {
    return std::make_unique<pdf_analysis_window>(parent, state);
}

}  // namespace orvane::ui
