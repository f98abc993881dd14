#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"

#include <cstdlib>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QUrl>

#include "base/file_io.h"
#include "pdf/library/pdf_library.h"
#include "pdf/page_reader.h"
#include "tools/inspect/pdf_viewer/one_page_file.h"
#include "ui/help_window.h"

namespace orvane::ui {

// The page canvas: paints the shown part of the page picture over a white,
// framed area and turns clicks (and, in the crop mode, drags) into
// measurements.
class viewer_canvas final : public QWidget {
public:
    viewer_canvas(pdf_viewer_window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setObjectName("pdf_canvas");
    }
    int mode = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const inspect::fitted_size f = owner_->fitted();
        p.fillRect(0, 0, f.width, f.height, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(0, 0, f.width, f.height);
        if (!owner_->picture().isNull()) {
            const inspect::shown_part s = owner_->shown_part();
            p.drawImage(QRect(0, 0, f.width, f.height), owner_->picture(),
                        QRect(s.x, s.y, s.width, s.height));
        }
        if (dragging_) p.drawRect(QRectF(from_, to_).normalized());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (mode == 6) {
            dragging_ = true;
            from_ = to_ = e->position();
            update();
            return;
        }
        owner_->canvas_click(e->position().x(), e->position().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        to_ = e->position();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        dragging_ = false;
        update();
        owner_->canvas_crop(from_.x(), from_.y(), e->position().x(), e->position().y());
    }

private:
    pdf_viewer_window* owner_;
    bool dragging_ = false;
    QPointF from_, to_;
};

namespace {

QStringList dropped_files(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

// A button that takes dropped files.
class drop_button final : public QPushButton {
public:
    drop_button(const QString& caption, QWidget* parent, std::function<void(const QStringList&)> dropped)
        : QPushButton(caption, parent), dropped_(std::move(dropped)) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (!dropped_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        dropped_(dropped_files(e->mimeData()));
        e->acceptProposedAction();
    }

private:
    std::function<void(const QStringList&)> dropped_;
};

}  // namespace

pdf_viewer_window::pdf_viewer_window(QWidget* parent, app_state& state, hooks with)
    : QDialog(parent), app_(state), hooks_(std::move(with)), user_(this) {
    if (!hooks_.choose_file) hooks_.choose_file = [this] { return QFileDialog::getOpenFileName(this); };
    build();
}

pdf_viewer_window::~pdf_viewer_window() {
    // The working copy belongs to this window's run only.
    if (!main_copy_.empty()) base::delete_file(main_copy_);
}

void pdf_viewer_window::build() {
    setWindowTitle("PDF View");
    setFixedSize(800, 600);
    auto button = [this](const char* name, const QString& caption, QRect r,
                         void (pdf_viewer_window::*action)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setGeometry(r);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto field = [this](const char* name, QRect r) {
        auto* f = new QLineEdit(this);
        f->setObjectName(name);
        f->setGeometry(r);
        f->setReadOnly(true);
        return f;
    };
    action_button_ =
        new drop_button("Select PDF", this, [this](const QStringList& files) { load_files(files); });
    action_button_->setObjectName("action_button");
    action_button_->setGeometry(420, 20, 340, 40);
    connect(action_button_, &QPushButton::clicked, this, [this] {
        const QString chosen = hooks_.choose_file();
        if (!chosen.isEmpty()) load_files({chosen});
    });
    pdf_file_ = field("pdf_file", {420, 66, 340, 22});
    auto* notice = new QLabel(to_qt(app_.copyright), this);
    notice->setObjectName("copyright");
    notice->setAlignment(Qt::AlignRight);
    notice->setGeometry(420, 585, 340, 14);
    auto* help = new QPushButton("HELP", this);
    help->setObjectName("help_button");
    help->setGeometry(700, 560, 60, 22);
    connect(help, &QPushButton::clicked, this, [this] {
        auto* w = new help_window(this, app_, "help_pdf_view");
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->exec();
    });

    nav_ = new QWidget(this);
    nav_->setObjectName("nav");
    nav_->setGeometry(58, 20, 340, 30);
    auto nav_button = [this](const char* name, const char* caption, int left,
                             void (pdf_viewer_window::*action)()) {
        auto* b = new QPushButton(caption, nav_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setGeometry(left, 4, 40, 22);
        connect(b, &QPushButton::clicked, this, action);
    };
    nav_button("first_button", "<<", 0, &pdf_viewer_window::first_page);
    nav_button("prev_button", "<", 45, &pdf_viewer_window::previous_page);
    page_field_ = new QLineEdit(nav_);
    page_field_->setObjectName("page_field");
    page_field_->setGeometry(90, 4, 60, 22);
    nav_button("next_button", ">", 155, &pdf_viewer_window::next_page);
    nav_button("last_button", ">>", 200, &pdf_viewer_window::last_page);
    nav_button("go_button", "GO", 245, &pdf_viewer_window::go);
    nav_->hide();

    canvas_ = new viewer_canvas(this, this);
    canvas_->setGeometry(58, 67, inspect::canvas_max_width, inspect::canvas_max_height);
    hor_ = new QScrollBar(Qt::Horizontal, this);
    hor_->setObjectName("hor");
    hor_->setGeometry(58, 535, 326, 16);
    hor_->setRange(0, 0);
    ver_ = new QScrollBar(Qt::Vertical, this);
    ver_->setObjectName("ver");
    ver_->setGeometry(390, 67, 16, 460);
    ver_->setRange(0, 0);
    connect(hor_, &QScrollBar::valueChanged, this, [this](int v) {
        centre_x_ = picture_.width() / 2 + v;
        canvas_->update();
    });
    connect(ver_, &QScrollBar::valueChanged, this, [this](int v) {
        centre_y_ = picture_.height() / 2 + v;
        canvas_->update();
    });
    zoom_slider_ = new QSlider(Qt::Horizontal, this);
    zoom_slider_->setObjectName("zoom");
    zoom_slider_->setGeometry(58, 560, 326, 20);
    zoom_slider_->setRange(100, 1000);
    zoom_slider_->setPageStep(50);
    connect(zoom_slider_, &QSlider::valueChanged, this, &pdf_viewer_window::set_zoom);

    anchor_ = new QComboBox(this);
    anchor_->setObjectName("anchor");
    anchor_->addItems({"from Top Left", "from Top Right", "from Bottom Left", "from Bottom Right",
                       "between 2 Points", "margins", "crop"});
    anchor_->setGeometry(420, 110, 200, 24);
    connect(anchor_, qOverload<int>(&QComboBox::currentIndexChanged), this, &pdf_viewer_window::set_mode);

    auto row_label = [this](const char* name, const char* text, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(420, top, 100, 22);
        return l;
    };
    row_label("size_label", "Paper Size", 150);
    p1_label_ = row_label("p1_label", "Point 1", 180);
    p2_label_ = row_label("p2_label", "Point 2", 210);
    row_label("distance_label", "Distance", 240);
    const int tops[4] = {150, 180, 210, 240};
    for (int i = 0; i < 4; ++i) {
        px_[i] = field(QStringLiteral("px_%1").arg(i).toLatin1().constData(), {530, tops[i], 90, 22});
        py_[i] = field(QStringLiteral("py_%1").arg(i).toLatin1().constData(), {630, tops[i], 90, 22});
    }
    p1_label_->installEventFilter(this);
    p2_label_->installEventFilter(this);
    save_margins_ = button("save_margins", "Save Margins for Cropping in Resize", {420, 280, 300, 24},
                           &pdf_viewer_window::save_margins);
    button("clear_button", "Clear", {420, 310, 80, 24}, &pdf_viewer_window::clear_points);
    set_mode(0);
}

void pdf_viewer_window::load_files(const QStringList& files) {
    pdf_file_->clear();
    if (files.isEmpty()) return;
    const std::filesystem::path file(files.front().toStdString());
    pdf_file_->setText(to_qt(file.filename().string()));
    nav_->hide();
    picture_ = QImage();
    fitted_ = {};
    canvas_->update();
    auto bytes = base::map_file(file);
    if (!bytes) {
        user_.message("Unable to read " + file.filename().string());
        return;
    }
    action_button_->setText("Reading PDF");
    pdf::reader_state fresh;
    fresh.options = inspect::viewer_options();
    fresh.mb = std::move(*bytes);
    reader_ = std::move(fresh);
    if (!pdf::analyze(reader_, user_)) {
        action_button_->setText("Select PDF");
        return;
    }
    action_button_->setText("Loading PDF");
    copy_ = inspect::make_working_copy(reader_, user_);
    if (!app_.crop_folder.empty()) {
        main_copy_ = app_.crop_folder.parent_path() / "viewer_main.pdf";
        base::write_file_atomic(main_copy_, copy_.bytes);
    }
    action_button_->setText(to_qt(inspect::loaded_caption(reader_.pages.size())));
    if (reader_.pages.empty()) return;
    nav_->show();
    first_page();
}

void pdf_viewer_window::show_page(std::int64_t page) {
    const std::int64_t shown =
        inspect::page_to_show(static_cast<double>(page), static_cast<std::int64_t>(reader_.pages.size()));
    if (shown == 0) return;
    page_field_->setText(QString::number(shown));
    const auto file = inspect::one_page_file(copy_, reader_, shown);
    picture_ = QImage();
    fitted_ = {};
    if (file) {
        const auto rendered = pdf::render_pdf_bytes(*file, 1);
        if (rendered.result && rendered.picture.width > 0 && rendered.picture.height > 0) {
            picture_ =
                QImage(reinterpret_cast<const uchar*>(rendered.picture.pixels.data()), rendered.picture.width,
                       rendered.picture.height, rendered.picture.width * 3, QImage::Format_RGB888)
                    .copy();
        }
    }
    const std::string& dim = reader_.page_dim[static_cast<std::size_t>(shown - 1)];
    double v[4] = {0, 0, 0, 0};
    std::sscanf(dim.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
    // A box without width or height shows nothing.
    fitted_ = picture_.isNull() ? inspect::fitted_size{} : inspect::fit_page(v[2] - v[0], v[3] - v[1]);
    if (fitted_.width == 0) picture_ = QImage();
    const geometry::unit u = geometry::unit_from_text(app_.pref_unit);
    px_[0]->setText(to_qt(inspect::unit_text(v[2] - v[0], u)));
    py_[0]->setText(to_qt(inspect::unit_text(v[3] - v[1], u)));
    canvas_->resize(fitted_.width + 1, fitted_.height + 1);
    centre_x_ = picture_.width() / 2;
    centre_y_ = picture_.height() / 2;
    if (zoom_slider_->value() != 100) {
        zoom_slider_->setValue(100);
    } else {
        set_zoom(100);
    }
}

void pdf_viewer_window::first_page() { show_page(1); }
void pdf_viewer_window::last_page() { show_page(static_cast<std::int64_t>(reader_.pages.size())); }
namespace {

// The leading decimal number of a typed page field; 0 without one.
double typed_page(const QString& text) { return std::strtod(text.toStdString().c_str(), nullptr); }

}  // namespace

// The steps move the typed value by one while it stays within the pages
// (2.5 becomes 3.5 and shows page 3); the page shown is its whole part.
void pdf_viewer_window::previous_page() {
    const double v = typed_page(page_field_->text());
    if (v > 1) page_field_->setText(QString::number(v - 1, 'g', 15));
    go();
}
void pdf_viewer_window::next_page() {
    const double v = typed_page(page_field_->text());
    if (v < static_cast<double>(reader_.pages.size())) page_field_->setText(QString::number(v + 1, 'g', 15));
    go();
}
void pdf_viewer_window::go() {
    const std::int64_t page = inspect::page_to_show(typed_page(page_field_->text()),
                                                    static_cast<std::int64_t>(reader_.pages.size()));
    const QString typed = page_field_->text();
    show_page(page);
    // A fraction the steps left stays as typed when it names the page shown.
    if (static_cast<std::int64_t>(typed_page(typed)) == page) page_field_->setText(typed);
}

void pdf_viewer_window::set_zoom(int value) {
    zoom_ = value / 100.0;
    const auto h = inspect::zoom_range(picture_.width(), zoom_),
               v = inspect::zoom_range(picture_.height(), zoom_);
    hor_->setValue(0);
    hor_->setRange(h.minimum, h.maximum);
    ver_->setValue(0);
    ver_->setRange(v.minimum, v.maximum);
    centre_x_ = picture_.width() / 2;
    centre_y_ = picture_.height() / 2;
    canvas_->update();
}

inspect::shown_part pdf_viewer_window::shown_part() const {
    return inspect::shown(picture_.width(), picture_.height(), zoom_, centre_x_, centre_y_);
}

void pdf_viewer_window::set_mode(int index) {
    canvas_->mode = index;
    clear_points();
    const bool points = index >= 4;
    for (QWidget* w :
         {static_cast<QWidget*>(p1_label_), static_cast<QWidget*>(p2_label_), static_cast<QWidget*>(px_[1]),
          static_cast<QWidget*>(py_[1]), static_cast<QWidget*>(px_[2]), static_cast<QWidget*>(py_[2])}) {
        w->setVisible(points);
    }
    save_margins_->setEnabled(index == 5 || index == 6);
    if (points) {
        c_point_ = 1;
        p1_label_->setText(index == 4 ? "Point 1" : "Left Top");
        p2_label_->setText(index == 4 ? "Point 2" : "Right Bottom");
        point_colours();
    }
}

bool pdf_viewer_window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == p1_label_) choose_point(1);
        if (watched == p2_label_) choose_point(2);
    }
    return QDialog::eventFilter(watched, event);
}

void pdf_viewer_window::choose_point(int point) {
    c_point_ = point == 2 ? 2 : 1;
    if (c_point_ == 1 && anchor_->currentIndex() == 4) clear_points();
    point_colours();
}

void pdf_viewer_window::point_colours() {
    p1_label_->setStyleSheet(c_point_ == 1 ? "color: #000000;" : "color: #A0A0A0;");
    p2_label_->setStyleSheet(c_point_ == 2 ? "color: #000000;" : "color: #A0A0A0;");
}

void pdf_viewer_window::clear_points() {
    for (int i = 1; i < 4; ++i) {
        px_[i]->clear();
        py_[i]->clear();
    }
}

void pdf_viewer_window::set_field(QLineEdit* f, const std::optional<std::string>& value) {
    if (value) f->setText(to_qt(*value));
}

void pdf_viewer_window::canvas_click(double x, double y) {
    // Before a page is shown there is nothing to measure.
    if (picture_.isNull()) return;
    const auto at = inspect::to_picture(shown_part(), x, y, canvas_->width(), canvas_->height());
    const auto f = inspect::measure_click(
        static_cast<inspect::measure_mode>(std::clamp(anchor_->currentIndex(), 0, 6)), c_point_, at,
        picture_.width(), picture_.height(), geometry::unit_from_text(app_.pref_unit),
        from_qt(px_[1]->text()), from_qt(py_[1]->text()));
    if (f.clear) clear_points();
    set_field(px_[1], f.px_1);
    set_field(py_[1], f.py_1);
    set_field(px_[2], f.px_2);
    set_field(py_[2], f.py_2);
    set_field(px_[3], f.px_3);
    set_field(py_[3], f.py_3);
}

void pdf_viewer_window::canvas_crop(double from_x, double from_y, double to_x, double to_y) {
    if (picture_.isNull() || anchor_->currentIndex() != 6) return;
    const auto m = inspect::crop_rectangle(from_x, from_y, to_x, to_y, 0, 0, canvas_->width(),
                                           canvas_->height(), shown_part(), picture_.width(),
                                           picture_.height(), geometry::unit_from_text(app_.pref_unit));
    px_[1]->setText(to_qt(m.left));
    py_[1]->setText(to_qt(m.top));
    px_[2]->setText(to_qt(m.right));
    py_[2]->setText(to_qt(m.bottom));
}

void pdf_viewer_window::save_margins() {
    if (app_.crop_folder.empty()) return;
    const std::string line = inspect::crop_line(
        {from_qt(px_[1]->text()), from_qt(py_[1]->text()), from_qt(px_[2]->text()), from_qt(py_[2]->text())});
    const base::io_status written = base::write_file_atomic(app_.crop_folder, line);
    if (!written.ok)
        user_.message(
            base::io_error_message("Unable to write " + app_.crop_folder.filename().string(), written));
}

std::unique_ptr<QDialog> make_pdf_viewer_window(QWidget* parent, app_state& state) {
    return std::make_unique<pdf_viewer_window>(parent, state);
}

}  // namespace orvane::ui
