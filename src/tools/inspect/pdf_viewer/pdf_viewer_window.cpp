/*
 * Connects the viewer's controls to its engine and geometry functions. A file list passes through
 * do_action() to the engine, and render() turns one page into the picture, its fitted size and its
 * centre. Zoom and scroll bars then change only the factor and the shown centre, from which
 * shown_part() works out the visible area for painting, clicking and cropping alike. The index
 * chosen in anchor_ decides whether a press measures a point or starts a rectangle. Measured
 * values are kept as text in the px_ and py_ fields, where later clicks and save_margins() read
 * them back.
 */
#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "pdf/library/pdf_library.h"
#include "tools/inspect/pdf_viewer/one_page_file.h"
#include "ui/desktop_files.h"
#include "ui/product_logo.h"
#include "ui/push_button.h"

namespace orvane::ui {

namespace {

// Where the page canvas stands in the window; fitting a page resizes it and
// moves the scroll bars, its corner stays.
constexpr int canvas_left = 58, canvas_top = 67;
constexpr int bar_thickness = 15, bar_gap = 5;

const QColor point_black(0x00, 0x00, 0x00);
const QColor point_grey(0xA0, 0xA0, 0xA0);

// The leading decimal number of a typed page field; 0 without one.
double typed_number(const QString& text) { return std::strtod(text.toStdString().c_str(), nullptr); }

// The shortest text of a stepped page number: "3" for 3, "3.5" for 3.5.
QString page_text(double v) { return QString::number(v, 'g', 15); }

}  // namespace

viewer_canvas::viewer_canvas(pdf_viewer_window* owner) : owner_(owner) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
}

// Scales the shown part of the picture onto the fitted area. The frame's right and bottom lines
// fall at x = width and y = height, one pixel beyond the fill, which is why render() makes the
// canvas one pixel larger each way.
void viewer_canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const inspect::fitted_size f = owner_->fitted();
    p.fillRect(0, 0, f.width, f.height, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(0, 0, f.width, f.height);
    if (owner_->picture().isNull()) return;
    const inspect::shown_part s = owner_->shown_part();
    p.drawImage(QRect(0, 0, f.width, f.height), owner_->picture(), QRect(s.x, s.y, s.width, s.height));
}

void viewer_canvas::mousePressEvent(QMouseEvent* e) {
    // The crop rectangle is the window's: a press over the page starts it in
    // window coordinates, and the drag may leave the canvas.
    const QPoint at = mapTo(owner_, e->position().toPoint());
    // The window takes the press only in crop mode with a picture. Qt sends the following moves
    // and the release to the widget that was pressed, so this flag makes the canvas pass them on
    // until the release.
    cropping_ = owner_->mouse_down(at.x(), at.y());
    if (!cropping_) owner_->canvas_click(e->position().x(), e->position().y());
}

void viewer_canvas::mouseMoveEvent(QMouseEvent* e) {
    if (!cropping_) return;
    const QPoint at = mapTo(owner_, e->position().toPoint());
    owner_->mouse_drag(at.x(), at.y());
}

void viewer_canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!cropping_) return;
    cropping_ = false;
    const QPoint at = mapTo(owner_, e->position().toPoint());
    owner_->mouse_up(at.x(), at.y());
}

void viewer_canvas::dragEnterEvent(QDragEnterEvent* e) {
    // No colour hint here: only the action button shows one.
    e->acceptProposedAction();
}

void viewer_canvas::dropEvent(QDropEvent* e) {
    const auto files = dropped_local_files(e->mimeData());
    e->acceptProposedAction();
    owner_->files_dropped(files);
}

pdf_viewer_window::pdf_viewer_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, inspect::viewer_tool_description(),
                  std::make_unique<inspect::viewer_engine>()) {
    // The tab order, the focus and the zero timer below all rely on controls that build() creates
    // and names, so it comes first.
    build();
    // The SCRIPT button is pressed once, as soon as the window is up; it
    // shows a file handed over in view_file.
    timer()->setInterval(0);
    // An interval of 0 fires once the event loop runs, so the constructor has finished before
    // timer_fired() is called.
    timer()->setSingleShot(true);
    timer()->start();
    // The file, the pages, the zoom, then each corner's row.
    declare_tab_order({action_button(), "first_button", "Prev_button", "page_field",   "next_button",
                       "last_button",   "go_button",    "live",        "zoom",         "px_0",
                       "py_0",          "px_1",         "py_1",        "px_2",         "py_2",
                       "anchor",        "px_3",         "py_3",        "clear_button", "save_margins"});
    // Its fields only show places: the file is loaded first.
    open_focus_in(this, action_button());
}

// Covers a window destroyed without before_close(); after a normal close the removal is asked for
// a second time.
pdf_viewer_window::~pdf_viewer_window() { viewer().remove_main_copy(); }

// Creates the controls first and connects most of their value signals last, because the handlers
// touch many controls at once and must not run while some pointers are still null.
void pdf_viewer_window::build() {
    tab_panel()->setTabText(0, QStringLiteral("PDF VIEWER"));
    tab_panel()->setGeometry(50, 29, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    action_button()->setObjectName(QStringLiteral("action_button"));
    place_on_tab(0, action_button(), QRect(422, 154, 396, 78));
    progress()->setObjectName(QStringLiteral("progress"));
    progress()->setGeometry(16, 52, 365, 20);
    pdf_file()->setObjectName(QStringLiteral("pdf_file"));
    place_on_tab(0, pdf_file(), QRect(585, 122, 170, 22));
    help_button()->setObjectName(QStringLiteral("help_button"));
    script_button()->setObjectName(QStringLiteral("script_button"));
    copyright_label()->setObjectName(QStringLiteral("copyright"));

    auto* logo = new QLabel();
    logo->setPixmap(product_logo());
    place(logo, "Canvas1", 785, 60, 50, 50);
    form_label("Label1", "PDF Filename", 473, 123, 100);

    // Placed at its largest size for now; render() shrinks it to each page's proportions and moves
    // the scroll bars along.
    canvas_ = new viewer_canvas(this);
    place(canvas_, "pdf_canvas", canvas_left, canvas_top, inspect::canvas_max_width,
          inspect::canvas_max_height);

    auto button = [this](const char* name, const char* caption, QRect r,
                         void (pdf_viewer_window::*action)()) {
        QPushButton* b = form_push(name, caption, r.x(), r.y(), r.width(), r.height());
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    page_field_ = new QLineEdit();
    page_field_->setAlignment(Qt::AlignRight);
    place(page_field_, "page_field", 683, 259, 40, 22);
    navigation_[0] = button("first_button", "<<", {589, 260, 40, 20}, &pdf_viewer_window::first_page);
    navigation_[1] = button("Prev_button", "<", {635, 260, 40, 20}, &pdf_viewer_window::previous_page);
    navigation_[2] = button("next_button", ">", {731, 260, 40, 20}, &pdf_viewer_window::next_page);
    navigation_[3] = button("last_button", ">>", {778, 260, 40, 20}, &pdf_viewer_window::last_page);
    navigation_[4] = page_field_;
    navigation_[5] = button("go_button", "GO", {683, 289, 40, 20}, &pdf_viewer_window::go);

    // The order of these entries is the mode number used throughout: 0 to 3 are the corners, 4 the
    // two points, 5 the margins and 6 the crop. canvas_click() casts the index to measure_mode, so
    // entries cannot be reordered here alone.
    anchor_ = form_popup("anchor",
                         {"from Top Left", "from Top Right", "from Bottom Left", "from Bottom Right",
                          "between 2 Points", "margins", "crop"},
                         410, 451, 171, 20);
    zoom_ = new QSlider(Qt::Horizontal);
    // The slider holds hundredths of the zoom factor: 100 is zoom 1, 250 is 2.5 and 1000 is 10.
    zoom_->setRange(100, 1000);
    zoom_->setValue(100);
    zoom_->setSingleStep(1);
    zoom_->setPageStep(50);
    place(zoom_, "zoom", 410, 321, 171, 23);
    live_ = form_check("live", "Live Zoom", 453, 292, 100);
    live_->setChecked(true);
    // The slider follows the box from the start: ticked, it zooms while it
    // is dragged.
    zoom_->setTracking(live_->isChecked());

    // Read-only, since the texts come from measurements; they can still be pressed to choose a
    // point, which eventFilter() handles.
    auto field = [this](const char* name, int x, int y) {
        auto* f = new QLineEdit();
        f->setReadOnly(true);
        f->setAlignment(Qt::AlignRight);
        place(f, name, x, y, 60, 22);
        return f;
    };
    // Row 0 holds the paper size, rows 1 and 2 the two points or the four margins, and row 3 the
    // distance.
    px_[0] = field("px_0", 665, 350);
    py_[0] = field("py_0", 739, 350);
    px_[1] = field("px_1", 665, 385);
    py_[1] = field("py_1", 739, 384);
    px_[2] = field("px_2", 665, 417);
    py_[2] = field("py_2", 739, 417);
    px_[3] = field("px_3", 665, 451);
    py_[3] = field("py_3", 739, 450);
    p1_label_ = form_label("p1_label", "Point 1", 553, 385, 96);
    p2_label_ = form_label("p2_label", "Point 2", 553, 418, 96);
    form_label("Label6", "Distance", 582, 452, 67);
    button("clear_button", "C", {807, 451, 35, 20}, &pdf_viewer_window::clear_points);
    form_label("Label7", "Paper Size", 582, 351, 67);

    ver_ = new QScrollBar(Qt::Vertical);
    place(ver_, "ver", 385, canvas_top, bar_thickness, inspect::canvas_max_height);
    hor_ = new QScrollBar(Qt::Horizontal);
    place(hor_, "hor", canvas_left, 529, inspect::canvas_max_width, bar_thickness);
    for (QScrollBar* bar : {ver_, hor_}) {
        // This range lasts until the first zoom_changed(), which sets one that suits the picture
        // and the zoom.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setSingleStep(5);
        bar->setTracking(true);
    }
    ver_->setPageStep(20);
    hor_->setPageStep(1);
    form_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files", 422,
               236, 396, Qt::AlignHCenter);
    save_margins_ = button("save_margins", "Save Margins for Cropping in Resize", {585, 491, 257, 20},
                           &pdf_viewer_window::save_margins);

    // The crop rectangle's four edges lie over everything, in window
    // coordinates; they show only while a rectangle is dragged.
    for (int i = 0; i < 4; ++i) {
        // Children of the window itself, not of the canvas, so the rectangle can reach beyond the
        // page. Mouse events pass through them, otherwise an edge lying under the pointer would
        // catch presses meant for the canvas.
        box_line_[i] = new QFrame(this);
        box_line_[i]->setObjectName(QStringLiteral("box_line_%1").arg(i));
        box_line_[i]->setAutoFillBackground(true);
        QPalette p = box_line_[i]->palette();
        p.setColor(QPalette::Window, Qt::black);
        box_line_[i]->setPalette(p);
        box_line_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        box_line_[i]->hide();
    }

    connect(zoom_, &QSlider::valueChanged, this, &pdf_viewer_window::zoom_changed);
    // Without tracking, a dragged slider reports its value only when it is let go, so the page is
    // zoomed once per drag.
    connect(live_, &QCheckBox::toggled, this, [this](bool on) { zoom_->setTracking(on); });
    // A bar's value is the distance from the picture's centre, in picture pixels: with a picture
    // 600 wide, pic_x_ is 300 and a value of 50 centres the view on 350.
    connect(hor_, &QScrollBar::valueChanged, this, [this](int v) {
        pc_x_ = pic_x_ + v;
        canvas_->update();
    });
    connect(ver_, &QScrollBar::valueChanged, this, [this](int v) {
        pc_y_ = pic_y_ + v;
        canvas_->update();
    });
    // Connected after the list is filled, because adding the first entry already changes the
    // current index. That is why the opening mode is set by a direct call at the end.
    connect(anchor_, qOverload<int>(&QComboBox::currentIndexChanged), this, &pdf_viewer_window::mode_changed);
    // Labels and line edits have no clicked signal, so their presses are caught by the event
    // filter.
    for (QWidget* pressed :
         {static_cast<QWidget*>(py_[1]), static_cast<QWidget*>(py_[2]), static_cast<QWidget*>(p1_label_),
          static_cast<QWidget*>(p2_label_), static_cast<QWidget*>(px_[0]), static_cast<QWidget*>(py_[0])}) {
        pressed->installEventFilter(this);
    }

    // The opening state: no document, zoom 1, the first mode set up as a
    // change to it would (point rows hidden, nothing to save).
    progress()->hide();
    show_navigation(false);
    mode_changed(0);
}

void pdf_viewer_window::show_navigation(bool shown) {
    for (QWidget* w : navigation_) w->setVisible(shown);
}

// Puts the caption back to black after a drag may have coloured it. A drop without local files
// leaves the shared list and the shown page as they were.
void pdf_viewer_window::files_dropped(const std::vector<std::filesystem::path>& files) {
    action_button()->set_caption_colour(Qt::black);
    if (files.empty()) return;
    state().files = files;
    do_action();
}

void pdf_viewer_window::do_action() {
    const std::vector<std::filesystem::path> files = state().files;
    // A list that names no file changes nothing but the emptied name field.
    if (inspect::viewer_engine::names_file(files)) {
        // Cleared before loading, so a file that fails to load leaves an empty canvas without
        // navigation instead of the previous document's page.
        picture_ = QImage();
        fitted_ = {};
        canvas_->update();
        show_navigation(false);
    }
    // The working copy lies in the settings folder, beside crop.txt.
    const std::filesystem::path main_copy = state().crop_folder.empty()
                                                ? std::filesystem::path()
                                                : state().crop_folder.parent_path() / "viewer_main.pdf";
    // Despite its name, crop_folder is the path of the crop file itself, hence parent_path():
    // /s/crop.txt gives /s/viewer_main.pdf. When it is not set, the copy's path is passed empty.
    const inspect::load_result loaded = viewer().load(files, main_copy, user());
    if (loaded != inspect::load_result::loaded) return;
    // A document without pages has nothing to step through or show.
    if (viewer().page_count() == 0) return;
    show_navigation(true);
    first_page();
}

// Shows one page and resets the view for it. The number is clamped again here, and without pages
// the function returns before it touches the present picture.
void pdf_viewer_window::render(std::int64_t page) {
    const std::int64_t shown = inspect::page_to_show(static_cast<double>(page), viewer().page_count());
    if (shown == 0) return;
    picture_ = QImage();
    fitted_ = {};
    if (const auto file = viewer().page_file(shown)) {
        const auto rendered = pdf::render_pdf_bytes(*file, 1);
        if (rendered.result && rendered.picture.width > 0 && rendered.picture.height > 0) {
            // QImage only refers to the pixel buffer it is given, so copy() is needed before
            // rendered goes out of scope. The row length is passed because the rows are packed at
            // three bytes a pixel, while QImage would otherwise expect them padded to four bytes.
            picture_ =
                QImage(reinterpret_cast<const uchar*>(rendered.picture.pixels.data()), rendered.picture.width,
                       rendered.picture.height, rendered.picture.width * 3, QImage::Format_RGB888)
                    .copy();
        }
    }
    // Fitting the page: its box gives the proportions and the paper size.
    const auto box = viewer().page_box(shown);
    // A missing box counts as 0 by 0, which ends in an empty picture and a paper size of zero.
    const double width = box ? box->width() : 0, height = box ? box->height() : 0;
    fitted_ = picture_.isNull() ? inspect::fitted_size{} : inspect::fit_page(width, height);
    // A box without width or height shows nothing.
    if (fitted_.width == 0 || fitted_.height == 0) picture_ = QImage();
    // The added pixel makes room for the frame. For a page fitted to 300 by 400 the canvas is 301
    // by 401, the vertical bar stands at x = 58 + 301 + 5 = 364 and the horizontal one at y = 67 +
    // 401 + 5 = 473.
    place_on_tab(0, canvas_, QRect(canvas_left, canvas_top, fitted_.width + 1, fitted_.height + 1));
    place_on_tab(
        0, hor_,
        QRect(canvas_left, canvas_top + fitted_.height + 1 + bar_gap, fitted_.width + 1, bar_thickness));
    place_on_tab(
        0, ver_,
        QRect(canvas_left + fitted_.width + 1 + bar_gap, canvas_top, bar_thickness, fitted_.height + 1));
    // Must be set before the zoom is reset below, since zoom_changed() copies this centre into the
    // shown one. Halves are whole pixels: a width of 595 gives 297.
    pic_x_ = pc_x_ = picture_.width() / 2;
    pic_y_ = pc_y_ = picture_.height() / 2;
    // Back to zoom 1, the view centred and both bars without range.
    if (zoom_->value() != zoom_->minimum()) {
        // The change of value calls zoom_changed() through the signal.
        zoom_->setValue(zoom_->minimum());
    } else {
        // Setting a slider to the value it already has emits nothing, so the ranges for the new
        // picture need a direct call.
        zoom_changed(zoom_->minimum());
    }
    px_[0]->setText(to_qt(inspect::unit_text(width, unit())));
    py_[0]->setText(to_qt(inspect::unit_text(height, unit())));
    canvas_->update();
}

void pdf_viewer_window::first_page() {
    page_field_->setText(QStringLiteral("1"));
    render(1);
}

// The steps move the typed value by one while it stays within the pages
// (2.5 becomes 3.5 and shows page 3); the page shown is its whole part.
void pdf_viewer_window::previous_page() {
    const double v = typed_number(page_field_->text());
    // From 1.5 the field becomes 0.5, which go() shows as page 1 and rewrites as "1".
    if (v > 1) page_field_->setText(page_text(v - 1));
    go();
}

void pdf_viewer_window::next_page() {
    const double v = typed_number(page_field_->text());
    // The limit is tested before the step, so 2.5 in a three-page file becomes 3.5 and still shows
    // page 3; the next press leaves it there.
    if (v < static_cast<double>(viewer().page_count())) page_field_->setText(page_text(v + 1));
    go();
}

void pdf_viewer_window::last_page() {
    page_field_->setText(QString::number(viewer().page_count()));
    render(viewer().page_count());
}

// Text without a leading number reads as 0, so "abc" shows page 1 and the field then says "1".
void pdf_viewer_window::go() {
    const QString typed = page_field_->text();
    const std::int64_t page = inspect::page_to_show(typed_number(typed), viewer().page_count());
    render(page);
    // A number outside the pages is shown as the page it was clamped to; a
    // fraction the steps left stays as typed when it names the page shown.
    if (static_cast<std::int64_t>(typed_number(typed)) != page) page_field_->setText(QString::number(page));
}

// Runs for every slider change and for each rendered page, as the bar ranges depend on both the
// zoom and the picture's size.
void pdf_viewer_window::zoom_changed(int value) {
    z_value_ = value / 100.0;
    const auto h = inspect::zoom_range(picture_.width(), z_value_);
    const auto v = inspect::zoom_range(picture_.height(), z_value_);
    // Value 0 means the centre of the page, so both bars return to it before they get their new
    // range.
    hor_->setValue(0);
    hor_->setRange(h.minimum, h.maximum);
    ver_->setValue(0);
    ver_->setRange(v.minimum, v.maximum);
    // Every zoom brings the view back to the page's centre.
    pc_x_ = pic_x_;
    pc_y_ = pic_y_;
    canvas_->update();
}

// Computed afresh on each call and used for painting, clicks and the crop alike, so a press is
// measured on exactly the part that is painted.
inspect::shown_part pdf_viewer_window::shown_part() const {
    return inspect::shown(picture_.width(), picture_.height(), z_value_, pc_x_, pc_y_);
}

// Sets up the controls for a mode. The old values are cleared first, because rows 1 to 3 mean
// something else in another mode, and saving is enabled only for modes 5 and 6, whose fields hold
// margins. An index of -1, no selection, leaves saving disabled.
void pdf_viewer_window::mode_changed(int index) {
    save_margins_->setEnabled(false);
    clear_points();
    if (index < 0) return;
    if (index <= 3) {
        show_points(false);
        return;
    }
    show_points(true);
    c_point_ = 1;
    set_point_colour();
    p1_label_->setText(index == 4 ? QStringLiteral("Point 1") : QStringLiteral("Left Top"));
    p2_label_->setText(index == 4 ? QStringLiteral("Point 2") : QStringLiteral("Right Bottom"));
    if (index >= 5) save_margins_->setEnabled(true);
}

// Hides or shows rows 1 and 2 only; the paper size and the distance stay visible in every mode.
void pdf_viewer_window::show_points(bool shown) {
    for (QWidget* w :
         {static_cast<QWidget*>(p1_label_), static_cast<QWidget*>(px_[1]), static_cast<QWidget*>(py_[1]),
          static_cast<QWidget*>(p2_label_), static_cast<QWidget*>(px_[2]), static_cast<QWidget*>(py_[2])}) {
        w->setVisible(shown);
    }
}

void pdf_viewer_window::set_point_colour() {
    // The black label names the point the next click on the page sets.
    set_caption_colour(p1_label_, c_point_ == 1 ? point_black : point_grey);
    set_caption_colour(p2_label_, c_point_ == 1 ? point_grey : point_black);
}

void pdf_viewer_window::clear_points() {
    // Starts at 1 because row 0 holds the paper size, which belongs to the page and not to a
    // measurement.
    for (int i = 1; i < 4; ++i) {
        px_[i]->clear();
        py_[i]->clear();
    }
}

bool pdf_viewer_window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Choosing the point the next click sets; the control still gets
        // its press.
        if (watched == py_[1]) {
            c_point_ = 1;
            set_point_colour();
        } else if (watched == py_[2] || watched == p2_label_) {
            // The fields are kept, so the second point can be set again against the same first
            // one.
            c_point_ = 2;
            set_point_colour();
        } else if (watched == p1_label_) {
            // Between two points a new measurement starts; the margins stay.
            if (anchor_->currentIndex() < 5) clear_points();
            c_point_ = 1;
            set_point_colour();
        } else if (watched == px_[0] || watched == py_[0]) {
            c_point_ = 1;  // the labels keep their colours
        }
    }
    return tool_window::eventFilter(watched, event);
}

// No value means the measurement does not concern this field, which then keeps its text.
void pdf_viewer_window::set_field(QLineEdit* f, const std::optional<std::string>& value) {
    if (value) f->setText(to_qt(*value));
}

// Read from the settings at each use, so a changed unit applies from the next measurement or page;
// texts already shown are not converted.
geometry::unit pdf_viewer_window::unit() { return geometry::unit_from_text(state().pref_unit); }

void pdf_viewer_window::canvas_click(double x, double y) {
    // Before a page is shown there is nothing to measure.
    if (picture_.isNull()) return;
    const int mode = anchor_->currentIndex();
    // Keeps the cast below within the listed modes; a combo box without a selection gives -1.
    if (mode < 0 || mode > 6) return;
    const auto at = inspect::to_picture(shown_part(), x, y, canvas_->width(), canvas_->height());
    // The first point is remembered nowhere but in its two fields, so their texts are passed along
    // for measurements that need it.
    const auto f =
        inspect::measure_click(static_cast<inspect::measure_mode>(mode), c_point_, at, picture_.width(),
                               picture_.height(), unit(), from_qt(px_[1]->text()), from_qt(py_[1]->text()));
    // Clearing comes before the new values are written, otherwise it would wipe them too.
    if (f.clear) clear_points();
    set_field(px_[1], f.px_1);
    set_field(py_[1], f.py_1);
    set_field(px_[2], f.px_2);
    set_field(py_[2], f.py_2);
    set_field(px_[3], f.px_3);
    set_field(py_[3], f.py_3);
}

QRect pdf_viewer_window::canvas_in_window() const {
    // mapTo() adds up the offsets of all parents between canvas and window, while geometry() would
    // give the place within the direct parent only. The crop start and end are window coordinates
    // and need the same origin.
    return QRect(canvas_->mapTo(this, QPoint(0, 0)), canvas_->size());
}

// Called by the canvas and by the window's own press handler, so a rectangle may also start beside
// the page. False leaves the press to the caller.
bool pdf_viewer_window::mouse_down(int x, int y) {
    if (anchor_->currentIndex() != 6 || picture_.isNull()) return false;
    // The last position starts equal to the origin, so the first drag adds just its own movement.
    o_x_ = prev_x_ = x;
    o_y_ = prev_y_ = y;
    drect_width_ = drect_height_ = 0;
    cropping_ = true;
    // The edges are placed before they are shown, so the previous rectangle does not flash up.
    draw_box();
    for (QFrame* line : box_line_) {
        line->raise();
        line->show();
    }
    return true;
}

void pdf_viewer_window::mouse_drag(int x, int y) {
    if (!cropping_) return;
    // The steps add up to the signed distance from the start: from x = 100 to 130 and back to 90
    // gives 30 - 40 = -10.
    drect_width_ += x - prev_x_;
    drect_height_ += y - prev_y_;
    prev_x_ = x;
    prev_y_ = y;
    draw_box();
}

void pdf_viewer_window::mouse_up(int x, int y) {
    if (!cropping_) return;
    cropping_ = false;
    for (QFrame* line : box_line_) line->hide();
    const QRect c = canvas_in_window();
    // Uses the release position itself, not the summed drag, so the result is right even if no
    // move event came in between.
    const auto m = inspect::crop_rectangle(o_x_, o_y_, x, y, c.left(), c.top(), c.width(), c.height(),
                                           shown_part(), picture_.width(), picture_.height(), unit());
    px_[1]->setText(to_qt(m.left));
    py_[1]->setText(to_qt(m.top));
    px_[2]->setText(to_qt(m.right));
    py_[2]->setText(to_qt(m.bottom));
}

// Draws the four edges from the start and the signed size. A drag to the left or upwards makes the
// size negative, so each line begins at the smaller end; the added pixel covers both corners: from
// 100 to 90 is 11 pixels long.
void pdf_viewer_window::draw_box() {
    const int dw = drect_width_, dh = drect_height_;
    auto horizontal = [](QFrame* line, int x1, int x2, int y) {
        line->setGeometry(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1);
    };
    auto vertical = [](QFrame* line, int x, int y1, int y2) {
        line->setGeometry(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1);
    };
    horizontal(box_line_[0], o_x_, o_x_ + dw, o_y_);
    vertical(box_line_[1], o_x_ + dw, o_y_, o_y_ + dh);
    horizontal(box_line_[2], o_x_ + dw, o_x_, o_y_ + dh);
    vertical(box_line_[3], o_x_, o_y_, o_y_ + dh);
}

void pdf_viewer_window::mousePressEvent(QMouseEvent* e) {
    // A press that starts no crop goes on to the base class.
    if (!mouse_down(e->position().toPoint().x(), e->position().toPoint().y()))
        tool_window::mousePressEvent(e);
}

void pdf_viewer_window::mouseMoveEvent(QMouseEvent* e) {
    // Only for rectangles started on the window itself; those started on the canvas arrive through
    // viewer_canvas.
    if (cropping_) mouse_drag(e->position().toPoint().x(), e->position().toPoint().y());
}

void pdf_viewer_window::mouseReleaseEvent(QMouseEvent* e) {
    if (cropping_) mouse_up(e->position().toPoint().x(), e->position().toPoint().y());
}

void pdf_viewer_window::save_margins() {
    if (state().crop_folder.empty()) return;
    // The order is left, top, right, bottom, the same in which mouse_up() fills the fields. The
    // texts are passed as they stand, in the unit they were measured in, and an unmeasured side is
    // passed empty.
    const std::string line = inspect::crop_line(
        {from_qt(px_[1]->text()), from_qt(py_[1]->text()), from_qt(px_[2]->text()), from_qt(py_[2]->text())});
    // Replaced whole: the resize tool never reads half a line.
    const base::io_status written = base::write_file_atomic(state().crop_folder, line);
    // The fields keep their values after a failed write, so saving can simply be tried again.
    if (!written.ok) {
        user().message(
            base::io_error_message("Unable to write " + state().crop_folder.filename().string(), written));
    }
}

// Goes through the button, so the automatic start and a press by the user take the same path.
void pdf_viewer_window::timer_fired() { script_button()->click(); }

void pdf_viewer_window::script_pressed() {
    // A file handed over in view_file is shown; the window stays open.
    if (state().view_file.empty()) return;
    // Replaces the shared file list, since do_action() takes its file from there.
    state().files = {state().view_file};
    do_action();
}

void pdf_viewer_window::before_close() { viewer().remove_main_copy(); }

std::unique_ptr<QDialog> make_pdf_viewer_window(QWidget* parent, app_state& state) {
    return std::make_unique<pdf_viewer_window>(parent, state);
}

}  // namespace orvane::ui
