#pragma once
// "PDF View": shows a file's pages one at a time on a canvas, zooms and
// scrolls, and measures on the page: distances from a corner, between two
// points, and the four margins (clicked or dragged as a crop rectangle),
// which "Save Margins for Cropping in Resize" writes to crop.txt. No
// control of the main menu opens it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include "pdf/reader_state.h"
#include "state/app_state.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"
#include "tools/inspect/pdf_viewer/viewer_geometry.h"
#include "ui/qt_ports.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

namespace orvane::ui {

class viewer_canvas;

class pdf_viewer_window final : public QDialog {
    Q_OBJECT
public:
    struct hooks {
        std::function<QString()> choose_file;  // the action button's dialog
    };
    pdf_viewer_window(QWidget* parent, app_state& state, hooks with = {});
    ~pdf_viewer_window() override;

    void load_files(const QStringList& files);  // drop, or the dialog's choice
    void first_page();
    void previous_page();
    void next_page();
    void last_page();
    void go();
    void set_zoom(int value);
    void set_mode(int index);
    void choose_point(int point);
    void clear_points();
    void save_margins();
    // A click on the canvas, and a crop rectangle, in canvas pixels.
    void canvas_click(double x, double y);
    void canvas_crop(double from_x, double from_y, double to_x, double to_y);

    // What the canvas draws.
    const QImage& picture() const { return picture_; }
    inspect::shown_part shown_part() const;
    inspect::fitted_size fitted() const { return fitted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_page(std::int64_t page);
    void set_field(QLineEdit* field, const std::optional<std::string>& value);
    void point_colours();

    app_state& app_;
    hooks hooks_;
    qt_user_port user_;
    pdf::reader_state reader_;
    inspect::working_copy copy_;
    std::filesystem::path main_copy_;
    QImage picture_;
    inspect::fitted_size fitted_;
    double zoom_ = 1.0;
    int centre_x_ = 0, centre_y_ = 0;
    int c_point_ = 1;

    QPushButton* action_button_ = nullptr;
    QLineEdit* pdf_file_ = nullptr;
    QLineEdit* page_field_ = nullptr;
    QWidget* nav_ = nullptr;
    viewer_canvas* canvas_ = nullptr;
    QSlider* zoom_slider_ = nullptr;
    QScrollBar* hor_ = nullptr;
    QScrollBar* ver_ = nullptr;
    QComboBox* anchor_ = nullptr;
    QLabel* p1_label_ = nullptr;
    QLabel* p2_label_ = nullptr;
    QLineEdit* px_[4] = {};
    QLineEdit* py_[4] = {};
    QPushButton* save_margins_ = nullptr;
};

std::unique_ptr<QDialog> make_pdf_viewer_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
