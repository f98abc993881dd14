#include "tools/imposition/manual/manual_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text_compare.h"
#include "tools/imposition/manual/manual_editing.h"
#include "tools/imposition/manual/manual_placement.h"

namespace orvane::ui {

namespace {

constexpr int field_height = 22;

}  // namespace

manual_sheet_view::manual_sheet_view(const manual_layout& layout, const double& zoom, QWidget* parent)
    : QWidget(parent), layout_(layout), zoom_(zoom) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void manual_sheet_view::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto& l = layout_;
    const double z = zoom_;
    p.setPen(QColor(0, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(static_cast<int>(cell_value(l.left_m) * z), static_cast<int>(cell_value(l.top_m) * z),
               static_cast<int>(cell_value(l.prt_wd) * z), static_cast<int>(cell_value(l.prt_ht) * z));
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const manual_preview_box b = manual_box(l.rows[i], l, z);
        if (!b.drawn) continue;
        const bool current = static_cast<int>(i) == l.current_page;
        const QColor outline = current ? QColor(255, 0, 0) : QColor(0, 0, 0);
        const QColor label = current ? QColor(255, 0, 0) : QColor(0, 0, 255);
        p.save();
        p.translate(b.centre_x, b.centre_y);
        p.rotate(b.turn);
        p.setPen(outline);
        p.setBrush(l.overlap ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(-b.width / 2, -b.height / 2, b.width, b.height));
        p.restore();
        p.save();
        p.translate(b.label_x, b.label_y);
        p.rotate(b.turn);
        p.setPen(label);
        const QString text = QString::fromStdString(b.label);
        if (l.back_side)
            p.drawText(QPointF(-p.fontMetrics().horizontalAdvance(text), 0), text);
        else
            p.drawText(QPointF(0, 0), text);
        p.restore();
    }
}

void manual_sheet_view::mousePressEvent(QMouseEvent* event) {
    // The window answers through the layout whether the press takes the pointer.
    tracking_ = true;
    emit pressed(event->position().toPoint());
}

void manual_sheet_view::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ && (event->buttons() & Qt::LeftButton)) emit dragged(event->position().toPoint());
}

void manual_sheet_view::mouseReleaseEvent(QMouseEvent*) { tracking_ = false; }

manual_window::manual_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, manual_tool_description(), std::make_unique<manual_engine>()) {
    tab_panel()->setTabText(0, QStringLiteral("MANUAL IMPOSITION"));
    // The window works in millimetres while it is open.
    old_pref_unit_ = state.pref_unit;
    state.pref_unit = "mm";
    build_controls();
    manual_layout& l = layout();
    // The zoom starts at 1 and then follows the sheet the presets load.
    zoom_ = 1;
    manual_init_defaults(l, state.default_group_name, state.default_group_val);
    l.sheet_count = 1;
    l.sheet_no = "1";
    l.free_rotate = false;
    change_sheet();
    show_layout();
}

// A window destroyed without closing (its owner went first) still gives the
// user's unit back.
manual_window::~manual_window() { restore_unit(); }

void manual_window::before_close() { restore_unit(); }

void manual_window::restore_unit() {
    if (unit_restored_) return;
    unit_restored_ = true;
    state().pref_unit = old_pref_unit_;
}

void manual_window::build_controls() {
    auto place = [this](QWidget* w, const char* name, int x, int y, int wd, int ht) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, QRect(x, y, wd, ht));
    };
    auto label = [&](const char* name, const char* text, int x, int y, int wd) {
        auto* q = new QLabel(QString::fromUtf8(text));
        q->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(q, name, x, y, wd, 20);
        return q;
    };
    auto text = [&](const char* name, std::string manual_layout::*value, int x, int y, int wd,
                    bool read_only = false) {
        auto* f = new QLineEdit();
        f->setAlignment(Qt::AlignRight);
        f->setReadOnly(read_only);
        place(f, name, x, y, wd, field_height);
        texts_.push_back({f, value});
        connect(f, &QLineEdit::textChanged, this, [this, f, value](const QString& t) {
            if (showing_) return;
            layout().*value = from_qt(t);
            if (value == &manual_layout::left_m) manual_left_margin_changed(layout());
            if (value == &manual_layout::top_m) manual_top_margin_changed(layout());
            if (f->objectName().startsWith("sh_") || f->objectName().startsWith("prt_")) change_sheet();
            sheets_->update();
        });
        return f;
    };
    auto check = [&](const char* name, const char* caption, bool manual_layout::*value, int x, int y, int wd,
                     std::optional<manual_option> rule) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place(b, name, x, y, wd, 20);
        boxes_.push_back({b, value});
        connect(b, &QCheckBox::toggled, this, [this, value, rule](bool on) {
            if (showing_) return;
            layout().*value = on;
            if (rule) manual_option_changed(layout(), *rule);
            if (value == &manual_layout::back_side) {
                const std::string caption = manual_back_side_changed(layout());
                if (!caption.empty()) {
                    manual().set_caption(caption);
                    action_button()->setText(to_qt(caption));
                }
            }
            show_layout();
        });
        return b;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int wd) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        place(b, name, x, y, wd, 22);
        return b;
    };

    label("Label33", "Sheet Size", 10, 100, 80);
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 95, 100, 150, field_height);
    for (const auto& n : state().default_group_name) set_names_->addItem(to_qt(n));
    connect(set_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        manual_choose_sheet_set(layout(), from_qt(set_names_->currentText()), state().default_group_name,
                                state().default_group_val);
        change_sheet();
        show_layout();
    });
    label("Label32", "Sheet Size", 10, 128, 80);
    text("sh_wd", &manual_layout::sh_wd, 95, 128, 70);
    text("sh_ht", &manual_layout::sh_ht, 170, 128, 70);
    label("unit_label_0", "mm", 240, 128, 25);
    label("Label35", "Print Size", 10, 154, 80);
    text("prt_wd", &manual_layout::prt_wd, 95, 154, 70);
    text("prt_ht", &manual_layout::prt_ht, 170, 154, 70);
    label("unit_label_1", "mm", 240, 154, 25);
    // The derived margins lie behind the typed ones until a label names them.
    text("right_m", &manual_layout::right_m, 95, 180, 70, true);
    text("bottom_m", &manual_layout::bottom_m, 195, 180, 70, true);
    text("left_m", &manual_layout::left_m, 95, 180, 70);
    text("top_m", &manual_layout::top_m, 195, 180, 70);
    label("Label13", "Bleed", 10, 206, 80);
    text("bleed", &manual_layout::bleed, 95, 206, 70);
    label("Label14", "Offset", 160, 206, 30);
    text("bleed_offset", &manual_layout::bleed_offset, 195, 206, 70);
    label("Label15", "Gutter X", 10, 232, 80);
    text("g_x", &manual_layout::g_x, 95, 232, 70);
    label("Label16", "Gutter Y", 160, 232, 30);
    text("g_y", &manual_layout::g_y, 195, 232, 70);
    check("cut_mark", "Cut Marks", &manual_layout::cut_mark, 95, 258, 100, std::nullopt);

    page_details_ = new QTableWidget(0, manual_column_count);
    place(page_details_, "page_details", 10, 290, 430, 230);
    QStringList headings;
    for (auto h : manual_headings) headings << to_qt(h);
    page_details_->setHorizontalHeaderLabels(headings);
    const int widths[] = {40, 60, 60, 45, 35, 60, 60, 60};
    for (int c = 0; c < manual_column_count; ++c) page_details_->setColumnWidth(c, widths[c]);
    page_details_->setSelectionMode(QAbstractItemView::SingleSelection);
    page_details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    page_details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page_details_->verticalHeader()->hide();
    page_details_->viewport()->installEventFilter(this);
    connect(page_details_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!showing_) selection_changed(row);
    });
    connect(page_details_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (showing_) return;
        manual_row* r = layout().row_at(item->row());
        if (r) (*r)[static_cast<std::size_t>(item->column())] = from_qt(item->text());
        sheets_->update();
    });

    sheets_ = new manual_sheet_view(layout(), zoom_);
    sheets_->setAutoFillBackground(false);
    place(sheets_, "sheets", 560, 40, 320, 475);
    connect(sheets_, &manual_sheet_view::pressed, this, [this](QPoint at) {
        if (manual_pointer_down(layout(), at.x(), at.y(), zoom_)) show_layout();
    });
    connect(sheets_, &manual_sheet_view::dragged, this, [this](QPoint at) {
        manual_pointer_drag(layout(), at.x(), at.y(), zoom_);
        show_layout();
    });

    label("Label12", "Sheet", 450, 40, 50);
    sheet_no_ = text("sheet_no", &manual_layout::sheet_no, 505, 40, 40, true);
    auto* up = button("navigate_up", "\u25b2", 505, 64, 20);
    auto* down = button("navigate_down", "\u25bc", 525, 64, 20);
    connect(up, &QPushButton::clicked, this, [this] {
        manual_sheet_up(layout(), user());
        show_layout();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        manual_sheet_down(layout());
        show_layout();
    });

    check("rside", "R Side", &manual_layout::rside, 290, 100, 100, manual_option::rside);
    check("lside", "L Side", &manual_layout::lside, 290, 122, 100, manual_option::lside);
    check("above", "Above", &manual_layout::above, 290, 144, 100, manual_option::above);
    check("below", "Below", &manual_layout::below, 290, 166, 100, manual_option::below);
    check("auto_fill", "Auto Fill", &manual_layout::auto_fill, 290, 188, 100, std::nullopt);
    check("auto_fill_sheet", "Auto Fill Sheet", &manual_layout::auto_fill_sheet, 290, 210, 140,
          manual_option::auto_fill_sheet);
    check("auto_fill_pages", "Auto Fill all Pages", &manual_layout::auto_fill_pages, 290, 232, 150,
          manual_option::auto_fill_pages);
    check("arbitrary", "Random", &manual_layout::arbitrary, 440, 100, 100, manual_option::arbitrary);
    check("free", "Free Rotate", &manual_layout::free_rotate, 440, 122, 110, manual_option::free_rotate);
    check("centre_page", "Auto Centre", &manual_layout::centre_page, 440, 144, 110,
          manual_option::centre_page);
    check("duplex", "Duplex", &manual_layout::duplex, 440, 166, 100, std::nullopt);
    check("back_side", "Back Side", &manual_layout::back_side, 440, 188, 100, std::nullopt);
    check("overlap", "View Overlap", &manual_layout::overlap, 440, 210, 110, std::nullopt);

    auto pressable = [&](const char* name, const char* caption, int x, int y, int wd) {
        QLabel* q = label(name, caption, x, y, wd);
        q->installEventFilter(this);
        pressable_.push_back(q);
        return q;
    };
    pressable("Label34", "X", 440, 290, 20);
    QLineEdit* loc_x = text("loc_x", &manual_layout::loc_x, 465, 290, 60);
    pressable("Label17", "Y", 440, 316, 20);
    QLineEdit* loc_y = text("loc_y", &manual_layout::loc_y, 465, 316, 60);
    for (QLineEdit* f : {loc_x, loc_y})
        connect(f, &QLineEdit::returnPressed, this, [this] {
            manual_commit_position(layout());
            show_layout();
        });
    pressable("lm_label", "L M", 10, 180, 80)->setStyleSheet("color: rgb(255, 0, 0)");
    pressable("bm_label", "T M", 160, 180, 30)->setStyleSheet("color: rgb(255, 0, 0)");
    pressable("sort_order", "Page Wise", 10, 525, 80);
    pressable("shift_label", "Hor/Ver Shift", 450, 490, 90);
    pressable("all_label", "All", 380, 525, 40);
    text("shift_amt", &manual_layout::shift_amt, 450, 515, 50);
    auto arrows = [&](const char* name, int x, int y, auto up, auto down) {
        auto* u = button((std::string(name) + "_up").c_str(), "\u25b2", x, y, 20);
        auto* d = button((std::string(name) + "_down").c_str(), "\u25bc", x + 20, y, 20);
        connect(u, &QPushButton::clicked, this, [this, up] {
            up();
            show_layout();
        });
        connect(d, &QPushButton::clicked, this, [this, down] {
            down();
            show_layout();
        });
    };
    arrows(
        "hor_shift", 505, 515, [this] { manual_hor_shift(layout(), true); },
        [this] { manual_hor_shift(layout(), false); });
    arrows(
        "ver_shift", 505, 540, [this] { manual_ver_shift(layout(), true); },
        [this] { manual_ver_shift(layout(), false); });
    arrows(
        "layer", 10, 550, [this] { page_details_->setCurrentCell(manual_layer(layout(), true), 0); },
        [this] { page_details_->setCurrentCell(manual_layer(layout(), false), 0); });
    auto* add = button("add_button", "+", 450, 350, 30);
    text("times", &manual_layout::times, 485, 350, 40);
    auto* rep = button("rep_button", "+R", 450, 378, 40);
    auto* del = button("del_button", "CLEAR", 450, 406, 75);
    auto* fresh = button("new_button", "NEW", 450, 434, 75);
    auto* cancel = button("PushButton1", "C", 450, 462, 30);
    connect(add, &QPushButton::clicked, this, [this] {
        manual_add_copies(layout());
        show_layout();
    });
    connect(rep, &QPushButton::clicked, this, [this] {
        manual_repeat_rotations(layout(), page_details_->currentRow());
        show_layout();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        manual_clear_sheet(layout());
        show_layout();
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        const std::string caption = manual_new_layout(layout(), user());
        if (!state().default_group_name.empty())
            manual_choose_sheet_set(layout(), state().default_group_name.front(), state().default_group_name,
                                    state().default_group_val);
        manual().set_caption(caption);
        action_button()->setText(to_qt(caption));
        change_sheet();
        show_layout();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        layout().rows.clear();
        manual().set_caption(std::string(manual_impose_caption));
        action_button()->setText(to_qt(manual_impose_caption));
        show_layout();
    });
    arrange();
}

void manual_window::arrange() {
    // Window coordinates; the frame's action button and file field move
    // under the page list, clear of the preview.
    struct spot {
        const char* name;
        int x, y, w, h;
    };
    static const spot spots[] = {
        {"Label33", 56, 60, 70, 20},
        {"set_names", 130, 60, 150, 22},
        {"Label32", 56, 88, 70, 20},
        {"sh_wd", 130, 88, 60, 22},
        {"sh_ht", 195, 88, 60, 22},
        {"unit_label_0", 258, 88, 25, 20},
        {"Label35", 56, 114, 70, 20},
        {"prt_wd", 130, 114, 60, 22},
        {"prt_ht", 195, 114, 60, 22},
        {"unit_label_1", 258, 114, 25, 20},
        {"lm_label", 56, 140, 70, 20},
        {"right_m", 130, 140, 55, 22},
        {"left_m", 130, 140, 55, 22},
        {"bm_label", 186, 140, 45, 20},
        {"bottom_m", 234, 140, 50, 22},
        {"top_m", 234, 140, 50, 22},
        {"Label13", 56, 166, 70, 20},
        {"bleed", 130, 166, 55, 22},
        {"Label14", 186, 166, 45, 20},
        {"bleed_offset", 234, 166, 50, 22},
        {"Label15", 56, 192, 70, 20},
        {"g_x", 130, 192, 55, 22},
        {"Label16", 186, 192, 45, 20},
        {"g_y", 234, 192, 50, 22},
        {"cut_mark", 130, 218, 100, 20},
        {"rside", 296, 60, 115, 20},
        {"lside", 296, 82, 115, 20},
        {"above", 296, 104, 115, 20},
        {"below", 296, 126, 115, 20},
        {"auto_fill", 296, 148, 115, 20},
        {"auto_fill_sheet", 296, 170, 120, 20},
        {"auto_fill_pages", 296, 192, 130, 20},
        {"arbitrary", 425, 60, 90, 20},
        {"free", 425, 82, 90, 20},
        {"centre_page", 425, 104, 90, 20},
        {"duplex", 425, 126, 90, 20},
        {"back_side", 425, 148, 90, 20},
        {"overlap", 425, 170, 90, 20},
        {"page_details", 56, 245, 360, 180},
        {"sort_order", 56, 428, 70, 20},
        {"layer_up", 130, 427, 20, 22},
        {"layer_down", 150, 427, 20, 22},
        {"Label12", 425, 200, 35, 20},
        {"sheet_no", 462, 200, 45, 22},
        {"navigate_up", 462, 224, 22, 22},
        {"navigate_down", 485, 224, 22, 22},
        {"Label34", 425, 252, 20, 20},
        {"loc_x", 450, 252, 58, 22},
        {"Label17", 425, 278, 20, 20},
        {"loc_y", 450, 278, 58, 22},
        {"add_button", 425, 306, 28, 22},
        {"times", 458, 306, 50, 22},
        {"rep_button", 425, 332, 40, 22},
        {"del_button", 425, 358, 83, 22},
        {"new_button", 425, 384, 83, 22},
        {"PushButton1", 425, 410, 28, 22},
        {"shift_label", 425, 440, 85, 20},
        {"shift_amt", 425, 464, 45, 22},
        {"hor_shift_up", 472, 464, 18, 22},
        {"hor_shift_down", 490, 464, 18, 22},
        {"all_label", 425, 490, 40, 20},
        {"ver_shift_up", 472, 490, 18, 22},
        {"ver_shift_down", 490, 490, 18, 22},
        {"sheets", 516, 60, 320, 475},
    };
    for (const spot& s : spots)
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(s.name)))
            place_on_tab(0, w, QRect(s.x, s.y, s.w, s.h));
    place_on_tab(0, pdf_file(), QRect(175, 428, 241, 20));
    place_on_tab(0, action_button(), QRect(56, 455, 360, 70));
}

void manual_window::change_sheet() {
    zoom_ = manual_zoom(layout().sh_wd, layout().sh_ht, zoom_);
    const manual_canvas_size c = manual_canvas(layout().sh_wd, layout().sh_ht, zoom_);
    sheets_->resize(c.width, c.height);
    sheets_->update();
}

void manual_window::show_layout() {
    showing_ = true;
    const manual_layout& l = layout();
    for (const auto& t : texts_) {
        const QString v = to_qt(l.*(t.value));
        if (t.field->text() != v) t.field->setText(v);
    }
    for (const auto& b : boxes_) b.box->setChecked(l.*(b.value));
    for (const char* name :
         {"rside", "lside", "above", "below", "auto_fill", "auto_fill_sheet", "auto_fill_pages"})
        if (auto* b = findChild<QCheckBox*>(QString::fromLatin1(name))) b->setEnabled(l.placing_enabled);
    for (const char* name : {"g_x", "g_y"})
        if (auto* f = findChild<QLineEdit*>(QString::fromLatin1(name))) f->setEnabled(l.placing_enabled);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("arbitrary"))) b->setEnabled(l.arbitrary_enabled);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("centre_page"))) b->setEnabled(l.centre_enabled);
    // In angle mode the turn arrows work only under Free Rotate.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("hor_shift_up")))
        b->setEnabled(!l.angle_scale || l.free_rotate);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("hor_shift_down")))
        b->setEnabled(!l.angle_scale || l.free_rotate);
    page_details_->setRowCount(static_cast<int>(l.rows.size()));
    for (int r = 0; r < static_cast<int>(l.rows.size()); ++r) {
        for (int c = 0; c < manual_column_count; ++c) {
            const QString v = to_qt(l.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            QTableWidgetItem* item = page_details_->item(r, c);
            if (!item)
                page_details_->setItem(r, c, new QTableWidgetItem(v));
            else if (item->text() != v)
                item->setText(v);
        }
    }
    showing_ = false;
    sheets_->update();
}

void manual_window::selection_changed(int row) {
    layout().prev_page = layout().current_page;
    layout().current_page = row;
    sheets_->update();
}

void manual_window::cell_clicked(int row, int column) {
    const manual_click_result r = manual_cell_click(layout(), row, column, user(), random_);
    show_layout();
    if (r.edit_cell) {
        if (QTableWidgetItem* item = page_details_->item(row, column)) {
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            page_details_->editItem(item);
        }
    }
    if (!r.consumed) {
        page_details_->setCurrentCell(row, column);
        // The list's own handler runs even when the row was already selected.
        if (layout().current_page != row) selection_changed(row);
    }
}

void manual_window::label_pressed(const QString& name) {
    manual_layout& l = layout();
    auto* q = findChild<QLabel*>(name);
    if (name == "Label34")
        manual_align_x(l);
    else if (name == "Label17")
        manual_align_y(l);
    else if (name == "lm_label") {
        l.right_margin = !l.right_margin;
        q->setText(l.right_margin ? "R M" : "L M");
        // One field of the pair shows: the one the label names.
        findChild<QLineEdit*>("left_m")->setVisible(!l.right_margin);
        findChild<QLineEdit*>("right_m")->setVisible(l.right_margin);
    } else if (name == "bm_label") {
        l.bottom_margin = !l.bottom_margin;
        q->setText(l.bottom_margin ? "B M" : "T M");
        findChild<QLineEdit*>("top_m")->setVisible(!l.bottom_margin);
        findChild<QLineEdit*>("bottom_m")->setVisible(l.bottom_margin);
    } else if (name == "sort_order") {
        manual_sort_click(l);
        q->setText(to_qt(l.sort_order));
    } else if (name == "shift_label") {
        l.angle_scale = !l.angle_scale;
        q->setText(l.angle_scale ? "Angle/Scale" : "Hor/Ver Shift");
    } else if (name == "all_label") {
        l.scope_one = !l.scope_one;
        q->setText(l.scope_one ? "One" : "All");
    }
    show_layout();
}

bool manual_window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLabel* q : pressable_) {
            if (watched != q) continue;
            label_pressed(q->objectName());
            return true;
        }
    }
    if (watched == page_details_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        const QModelIndex at = page_details_->indexAt(m->position().toPoint());
        if (at.isValid()) {
            cell_clicked(at.row(), at.column());
            return true;
        }
    }
    return tool_window::eventFilter(watched, event);
}

void manual_window::action_clicked() {
    if (base::same_text(manual().caption(), manual_impose_caption))
        tool_window::action_clicked();
    else
        do_action();
}

void manual_window::do_action() {
    manual().do_action(state().files, user());
    action_button()->setText(to_qt(manual().caption()));
    show_layout();
}

std::unique_ptr<QDialog> make_manual_window(QWidget* parent, app_state& state) {
    return std::make_unique<manual_window>(parent, state);
}

}  // namespace orvane::ui
