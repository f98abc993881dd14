#pragma once
// "PDF Viewer": shows a file's pages one at a time on a canvas, zooms and
// scrolls, and measures on the page: distances from a corner, between two
// points, and the four margins (clicked, or dragged as a crop rectangle),
// which "Save Margins for Cropping in Resize" writes to crop.txt for the
// resize tool. No control of the main menu opens it. The window moves
// values between its controls and the viewer's engine and geometry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

#include "state/app_state.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"
#include "tools/inspect/pdf_viewer/viewer_geometry.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QSlider;

namespace orvane::ui {

class pdf_viewer_window;

// The page canvas: paints the shown part of the page picture over a white,
// framed area, takes dropped files like the action button, and turns presses
// into measurements (or, in the crop mode, into the window's crop rectangle).
class viewer_canvas final : public QWidget {
    Q_OBJECT
public:
    explicit viewer_canvas(pdf_viewer_window* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    pdf_viewer_window* owner_;
    bool cropping_ = false;
};

class pdf_viewer_window final : public tool_window {
    Q_OBJECT
public:
    pdf_viewer_window(QWidget* parent, app_state& state);
    ~pdf_viewer_window() override;

    inspect::viewer_engine& viewer() { return static_cast<inspect::viewer_engine&>(engine()); }

    // Loads the first file of the shared file list.
    void do_action() override;

    // What the canvas draws.
    const QImage& picture() const { return picture_; }
    inspect::shown_part shown_part() const;
    inspect::fitted_size fitted() const { return fitted_; }
    int current_point() const { return c_point_; }
    viewer_canvas* canvas() const { return canvas_; }

    // A press on the canvas at canvas pixels: the measuring click.
    void canvas_click(double x, double y);
    // The window's own mouse events, in window coordinates: in the crop mode
    // a press starts the crop rectangle (true: taken), a drag grows it and
    // the release turns it into the four margins.
    bool mouse_down(int x, int y);
    void mouse_drag(int x, int y);
    void mouse_up(int x, int y);
    // Files dropped on the action button or the canvas.
    void files_dropped(const std::vector<std::filesystem::path>& files);

protected:
    void timer_fired() override;
    void script_pressed() override;
    void before_close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void show_navigation(bool shown);
    void render(std::int64_t page);
    void first_page();
    void previous_page();
    void next_page();
    void last_page();
    void go();
    void zoom_changed(int value);
    void mode_changed(int index);
    void set_point_colour();
    void show_points(bool shown);
    void clear_points();
    void save_margins();
    void draw_box();
    void set_field(QLineEdit* field, const std::optional<std::string>& value);
    geometry::unit unit();
    QRect canvas_in_window() const;

    QImage picture_;
    inspect::fitted_size fitted_;
    double z_value_ = 1.0;       // the zoom factor
    int pic_x_ = 0, pic_y_ = 0;  // the picture's centre
    int pc_x_ = 0, pc_y_ = 0;    // the shown part's centre
    int c_point_ = 1;
    // The crop rectangle in window coordinates: its start, signed size and
    // the last position dragged to.
    int o_x_ = 0, o_y_ = 0, drect_width_ = 0, drect_height_ = 0, prev_x_ = 0, prev_y_ = 0;
    bool cropping_ = false;

    QLineEdit* page_field_ = nullptr;
    QWidget* navigation_[6] = {};
    viewer_canvas* canvas_ = nullptr;
    QSlider* zoom_ = nullptr;
    QCheckBox* live_ = nullptr;
    QScrollBar* hor_ = nullptr;
    QScrollBar* ver_ = nullptr;
    QComboBox* anchor_ = nullptr;
    QLabel* p1_label_ = nullptr;
    QLabel* p2_label_ = nullptr;
    QLineEdit* px_[4] = {};
    QLineEdit* py_[4] = {};
    QWidget* save_margins_ = nullptr;
    QFrame* box_line_[4] = {};
};

std::unique_ptr<QDialog> make_pdf_viewer_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
