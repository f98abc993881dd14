#pragma once
// "Manual Imposition": the page list, the sheet set-up, the option boxes and
// the scaled preview of the sheet shown. The window only moves values
// between its controls and the layout and forwards events to the engine's
// operations; after each it shows what the layout holds and repaints.

#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QWidget>

#include "base/ports.h"
#include "state/app_state.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_layout.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QPushButton;
class QLineEdit;
class QLabel;
class QMouseEvent;
class QTableWidget;

namespace orvane::ui {

// The preview canvas: draws the sheet shown from the layout.
class manual_sheet_view final : public QWidget {
    Q_OBJECT
public:
    manual_sheet_view(const manual_layout& layout, const double& zoom, QWidget* parent = nullptr);

    // Answers whether a press takes the pointer: only then do the moves
    // with the button held arrive as drags.
    std::function<bool(QPoint)> on_press;

signals:
    void dragged(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool tracking_ = false;
    const manual_layout& layout_;
    const double& zoom_;
};

class manual_window final : public tool_window {
    Q_OBJECT
public:
    manual_window(QWidget* parent, app_state& state);
    ~manual_window() override;

    manual_engine& manual() { return static_cast<manual_engine&>(engine()); }
    manual_layout& layout() { return manual().layout(); }
    double zoom() const { return zoom_; }
    manual_sheet_view* sheet_view() const { return sheets_; }
    QTableWidget* page_list() const { return page_details_; }
    QFrame* sheet_frame() const { return frame_; }

    // Shows the layout in the controls, reporting nothing.
    void show_layout();
    // A click on a page list cell, as the list delivers it before moving
    // its selection.
    void cell_clicked(int row, int column);
    void do_action() override;

protected:
    void action_clicked() override;
    void before_close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_controls();
    void change_sheet();
    // A button's refusal, when it has one, told to the user.
    void say(const std::string& refusal);
    void selection_changed(int row);
    void label_pressed(const QString& name);

    void restore_unit();

    std::string old_pref_unit_;
    bool unit_restored_ = false;
    double zoom_ = 1;
    bool showing_ = false;
    base::random_source random_;

    QComboBox* set_names_ = nullptr;
    QTableWidget* page_details_ = nullptr;
    QFrame* frame_ = nullptr;
    manual_sheet_view* sheets_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* sheet_no_ = nullptr;
    // A field holds a text (a count, a shift) or a length.
    struct text_binding {
        QLineEdit* field;
        std::string manual_layout::*value = nullptr;
        geometry::held_length manual_layout::*length = nullptr;
    };
    std::vector<text_binding> texts_;
    struct box_binding {
        QCheckBox* box;
        bool manual_layout::*value;
    };
    std::vector<box_binding> boxes_;
    std::vector<QLabel*> pressable_;
};

std::unique_ptr<QDialog> make_manual_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
