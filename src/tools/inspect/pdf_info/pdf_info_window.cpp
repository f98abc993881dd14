/*
 * Builds a fixed-size dialog that reads one PDF at a time and shows its page summary, images or
 * fonts. A file comes in through the Select button or a drop on the large button; both paths end
 * in read(), which replaces the reader state and sets read_ok_. The page, image and font buttons
 * then query that kept state instead of opening the file again. Text and rows come from the
 * inspect functions, and the window only switches between a text box and a list that lie in the
 * same place. The standard copy is also written from the kept state, so the button for it is shown
 * only after a reading that allows it.
 */
#include "tools/inspect/pdf_info/pdf_info_window.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "base/file_io.h"
#include "base/file_types.h"
#include "geometry/units.h"
#include "pdf/writer/standard_copy.h"
#include "tools/inspect/pdf_info/pdf_info.h"
#include "ui/cancel_key.h"
#include "ui/caption_fit.h"
#include "ui/help_window.h"
#include "ui/page_places.h"
#include "ui/product_logo.h"
#include "ui/tab_order.h"

namespace orvane::ui {

namespace {

std::filesystem::path path_of(const QString& file) { return std::filesystem::path(file.toStdString()); }

// Keeps the order of the drop and skips URLs that are not local files, such as a link dragged from
// a browser. Null data or data without URLs gives an empty list, which the callers test before
// using front().
QStringList dropped_files(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

// Takes the six hex digits without "#": "00FF00" becomes "color: #00FF00;". The button's whole
// style sheet is replaced on each call, so any other style set on it would be lost.
void set_caption_colour(QPushButton* button, const QString& colour) {
    button->setStyleSheet(QStringLiteral("color: #%1;").arg(colour));
}

}  // namespace

pdf_info_window::pdf_info_window(QWidget* parent, app_state& state, hooks with)
    : QDialog(parent), app_(state), hooks_(std::move(with)), user_(this) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // A caller can supply its own way of choosing a file; the standard file dialog fills in only
    // when the hook is empty, so select_file() can call it without a test.
    if (!hooks_.choose_file) {
        hooks_.choose_file = [this] { return QFileDialog::getOpenFileName(this); };
    }
    // Has to come before the focus lookup below, which finds its button by the object name set in
    // build(). Renaming a widget there means changing the name here as well.
    build();
    chain_tabs(this, {"qt_tabwidget_tabbar", "help_button", "PushButton16", "opa_button", "std_pdf",
                      "content", "objects_list", "get_pages_button", "get_font_button", "get_images_button"});
    // Nothing is typed before a file is chosen.
    open_focus_in(this, findChild<QWidget*>(QStringLiteral("PushButton16")));
}

void pdf_info_window::build() {
    setWindowTitle("PDF Information");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // The places below are absolute pixel positions with no layout to adjust them, so the window
    // keeps one size.
    setFixedSize(900, 600);

    auto* help = new QPushButton("HELP", this);
    help->setObjectName("help_button");
    help->setGeometry(785, 19, 50, 20);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one by surprise.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &pdf_info_window::show_help);
    auto* notice = new QLabel(to_qt(app_.copyright), this);
    notice->setObjectName("copyright");
    notice->setAlignment(Qt::AlignCenter);
    notice->setGeometry(705, 560, 141, 20);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("TabPanel1");
    tabs_->setGeometry(50, 29, 800, 525);
    auto* tab = new QWidget;
    tabs_->addTab(tab, "PDF INFO");
    // The help button covers y 19 to 38 and the tab widget starts at y 29, so they overlap. The
    // tab widget was created later and would lie on top, hiding the button's lower half.
    help->raise();
    // Places are given in window coordinates; the page of the tab has its
    // own origin only once the window is shown.
    auto place = [this, tab](QWidget* w, int left, int top, int width, int height) {
        put_on_page(this, tab, w, QRect(left, top, width, height));
    };
    // A null action leaves the button without a click handler, as for the drop target. The
    // captures are by reference, which holds because the helper is used only while build() runs.
    auto button = [&](const char* name, const char* caption, QRect r, void (pdf_info_window::*action)()) {
        auto* b = new QPushButton(caption, tab);
        b->setObjectName(name);
        b->setAutoDefault(false);
        place(b, r.x(), r.y(), r.width(), r.height());
        if (action) connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto label = [&](const char* name, const char* text, QRect r, Qt::Alignment align) {
        auto* l = new QLabel(text, tab);
        l->setObjectName(name);
        l->setAlignment(align);
        place(l, r.x(), r.y(), r.width(), r.height());
        return l;
    };

    auto* logo = new QLabel(tab);
    logo->setObjectName("Canvas1");
    logo->setPixmap(product_logo().scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    place(logo, 785, 60, 50, 50);
    label("Label1", "PDF Filename", {231, 116, 100, 20}, Qt::AlignCenter);
    pdf_file_ = new QLineEdit(tab);
    pdf_file_->setObjectName("pdf_file");
    pdf_file_->setEnabled(false);
    place(pdf_file_, 349, 116, 203, 22);
    button("PushButton16", "Select", {571, 116, 80, 20}, &pdf_info_window::select_file);
    drop_button_ = button("opa_button", "Analyze PDF", {252, 156, 396, 78}, nullptr);
    drop_button_->setAcceptDrops(true);
    // Drag and drop events are delivered to the button itself, so the dialog has to filter them
    // there to handle them without a button subclass.
    drop_button_->installEventFilter(this);
    label("Label11", "Drop pdf files in the above box or Select pdf files", {252, 237, 396, 20},
          Qt::AlignLeft);
    std_pdf_ = button("std_pdf", "Create Standard PDF", {381, 273, 139, 49}, &pdf_info_window::standard_copy);
    std_pdf_->hide();
    label("Label14", "PDF Properties", {252, 341, 396, 20}, Qt::AlignLeft);
    content_ = new QTextEdit(tab);
    content_->setObjectName("content");
    content_->setReadOnly(true);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setAlignment(Qt::AlignCenter);
    place(content_, 200, 373, 500, 165);
    objects_list_ = new QTreeWidget(tab);
    objects_list_->setObjectName("objects_list");
    objects_list_->setRootIsDecorated(false);
    objects_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    objects_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Same rectangle as the text box; show_list() keeps just one of the two visible.
    place(objects_list_, 200, 373, 500, 165);
    set_list({"Object No.", "Color Space"}, "100");
    objects_list_->hide();
    button("get_pages_button", "Get Pages Info", {708, 374, 132, 20}, &pdf_info_window::show_pages);
    get_font_button_ =
        button("get_font_button", "Get Font Info", {708, 402, 132, 20}, &pdf_info_window::list_fonts);
    get_font_button_->hide();
    button("get_images_button", "Get Images Info", {708, 457, 132, 20}, &pdf_info_window::list_images);
    image_count_ = label("image_count", "", {708, 482, 132, 20}, Qt::AlignLeft);
}

// Looks at the text between the first and second dot of the whole path, not at the last suffix.
// "report.PDF" gives "PDF" and green; "report.v2.pdf" gives "v2" and red, as does a path without a
// dot. The result is only a colour: the event filter decides on acceptance by itself.
QString pdf_info_window::drag_colour(const QString& native_path) {
    const QStringList fields = native_path.split('.');
    const QString second = fields.size() > 1 ? fields[1] : QString();
    return second.compare("pdf", Qt::CaseInsensitive) == 0 ? "00FF00" : "FF0000";
}

// A show event arrives each time the window is shown again, but the places are settled only the
// first time. The base class runs first.
void pdf_info_window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (laid_out_) return;
    laid_out_ = true;
    settle_page_places(this, tabs_);
}

// QDialog closes on Escape by default, so the key is offered to swallow_cancel_key() first and the
// dialog sees only what that leaves.
void pdf_info_window::keyPressEvent(QKeyEvent* event) {
    if (swallow_cancel_key(event)) return;
    QDialog::keyPressEvent(event);
}

// Returning true ends the handling of the event, so the button never runs its own drag code for
// the three cases below. Other events, including those of other watched objects, go on to QDialog.
bool pdf_info_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == drop_button_) {
        switch (event->type()) {
            case QEvent::DragEnter: {
                auto* e = static_cast<QDragEnterEvent*>(event);
                const QStringList files = dropped_files(e->mimeData());
                if (files.isEmpty()) return true;
                set_caption_colour(drop_button_, drag_colour(QDir::toNativeSeparators(files.front())));
                // Only PDF files are taken, whatever colour the path gives.
                if (files.front().endsWith(".pdf", Qt::CaseInsensitive)) e->acceptProposedAction();
                return true;
            }
            case QEvent::DragLeave: set_caption_colour(drop_button_, "000000"); return true;
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(event);
                drop_files(dropped_files(e->mimeData()));
                e->acceptProposedAction();
                return true;
            }
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The previous path is forgotten before the answer is tested, so a cancelled dialog leaves pdf_in_
// empty, and standard_copy() then does nothing.
void pdf_info_window::select_file() {
    const QString chosen = hooks_.choose_file();
    pdf_in_.clear();
    pdf_file_->clear();
    if (chosen.isEmpty()) return;
    pdf_in_ = path_of(chosen);
    pdf_file_->setText(to_qt(pdf_in_.filename().string()));
    read(pdf_in_);
}

// An empty drop only resets the caption colour and leaves the current results in place. Otherwise
// the old results are cleared and the text box is brought back before reading, so a refused file
// doesn't appear under the rows of the last one.
void pdf_info_window::drop_files(const QStringList& files) {
    set_caption_colour(drop_button_, "000000");
    if (files.isEmpty()) return;
    objects_list_->clear();
    show_list(false);
    image_count_->clear();
    content_->clear();
    // Only the first of several files dropped together is read.
    pdf_in_ = path_of(files.front());
    pdf_file_->setText(to_qt(pdf_in_.filename().string()));
    read(pdf_in_);
    set_caption_colour(drop_button_, "000000");
}

// Both flags are lowered first and raised only after a successful reading, so each early return
// leaves the file marked as unread.
void pdf_info_window::read(const std::filesystem::path& file) {
    read_ok_ = false;
    encrypted_ = false;
    // A refused reading never leaves the copy offered: it would write from
    // the state of an earlier file.
    std_pdf_->hide();
    auto bytes = base::map_file(file);
    if (!bytes) {
        // Drops the earlier file's pages and bytes, so nothing of it remains in the reader when
        // the new file can't be opened.
        reader_ = pdf::reader_state{};
        user_.message("Unable to read " + file.filename().string());
        return;
    }
    const geometry::unit unit = geometry::unit_from_text(app_.pref_unit);
    pdf::reader_state fresh;
    fresh.options = inspect::information_options(unit);
    fresh.mb = std::move(*bytes);
    // The state is replaced whole, with options and bytes already in it, so no page list or cached
    // object carries over from the last file.
    reader_ = std::move(fresh);
    const inspect::reading result = inspect::read_document(reader_, user_);
    if (!result.read) return;
    read_ok_ = true;
    // Kept so that show_pages() can repeat the encryption notice without reading the file again.
    encrypted_ = result.encrypted;
    std_pdf_->setVisible(result.offer_standard_copy());
    const auto summary = inspect::information_summary(reader_, unit, encrypted_);
    content_->setPlainText(display_text(summary.text));
    // setAlignment() works on the paragraphs in the selection, so everything is selected first;
    // otherwise only the first paragraph would change. Moving the cursor to the start afterwards
    // drops the selection and scrolls to the top.
    content_->selectAll();
    content_->setAlignment(summary.left_aligned ? Qt::AlignLeft : Qt::AlignCenter);
    content_->moveCursor(QTextCursor::Start);
    image_count_->clear();
}

void pdf_info_window::show_list(bool visible) {
    objects_list_->setVisible(visible);
    content_->setVisible(!visible);
}

// Widths are comma-separated pixels, matched to columns from the left; a shorter list leaves the
// remaining columns at the width they have. The image list's "80,150,65,65,123" adds up to 483 of
// the box's 500 pixels. clear() removes the rows but keeps the headings.
void pdf_info_window::set_list(const QStringList& headings, const QString& widths) {
    objects_list_->setColumnCount(static_cast<int>(headings.size()));
    objects_list_->setHeaderLabels(headings);
    const QStringList w = widths.split(',');
    for (int i = 0; i < w.size(); ++i) objects_list_->setColumnWidth(i, w[i].trimmed().toInt());
    objects_list_->clear();
}

// The preferred unit is looked up again, so a change since the reading shows in the sizes. Whether
// the pages count as different in size was settled during the reading, in the unit of that time.
void pdf_info_window::show_pages() {
    image_count_->clear();
    objects_list_->clear();
    show_list(false);
    if (!read_ok_) {
        content_->clear();
        return;
    }
    const auto summary =
        inspect::information_summary(reader_, geometry::unit_from_text(app_.pref_unit), encrypted_);
    content_->setPlainText(display_text(summary.text));
    content_->selectAll();
    content_->setAlignment(summary.left_aligned ? Qt::AlignLeft : Qt::AlignCenter);
    content_->moveCursor(QTextCursor::Start);
}

void pdf_info_window::list_images() {
    image_count_->clear();
    show_list(true);
    set_list({"Object No.", "Image Color Space", "Width Px", "Height Px", "Pages"}, "80,150,65,65,123");
    // The headings are already set, so without a readable file the user sees an empty table.
    if (!read_ok_) return;
    const inspect::image_list images = inspect::list_images(reader_, user_);
    for (const auto& row : images.rows) {
        objects_list_->addTopLevelItem(
            new QTreeWidgetItem(QStringList{to_qt(row.number), to_qt(row.colour_space), to_qt(row.width),
                                            to_qt(row.height), to_qt(row.pages)}));
    }
    image_count_->setText(to_qt(inspect::image_count_caption(images.rows.size())));
}

// Runs the same resource walk as the image list, afresh on each press, so a missing object is
// reported again. The count label stays blank because it counts images only.
void pdf_info_window::list_fonts() {
    image_count_->clear();
    show_list(true);
    set_list({"Object No.", "Font"}, "100");
    for (const auto& row : inspect::list_fonts(reader_, user_)) {
        objects_list_->addTopLevelItem(new QTreeWidgetItem(QStringList{to_qt(row.number), to_qt(row.name)}));
    }
}

// The copy goes into the folder of the source file. write_standard_copy() returns a message only
// on failure; the button then stays for another try, while success hides it until the next reading
// offers it.
void pdf_info_window::standard_copy() {
    if (!read_ok_ || pdf_in_.empty()) return;
    const std::string name = pdf::standard_copy_name(pdf_in_.filename().string());
    if (auto failed =
            pdf::write_standard_copy(pdf_in_.parent_path() / name, reader_, pdf::xref_layout::grouped)) {
        user_.message(*failed);
        return;
    }
    user_.message("Standard version " + name + " created.");
    std_pdf_->hide();
}

void pdf_info_window::show_help() {
    auto* help = new help_window(this, app_, "help_pdf_info");
    // exec() blocks until the help window closes, and the window is then deleted, so `help` must
    // not be used after that call.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->exec();
}

// The caller owns the window. When there is a parent, the returned pointer has to be released
// before the parent is destroyed, because a Qt parent deletes the children it still has.
std::unique_ptr<QDialog> make_pdf_info_window(QWidget* parent, app_state& state) {
    return std::make_unique<pdf_info_window>(parent, state);
}

}  // namespace orvane::ui
