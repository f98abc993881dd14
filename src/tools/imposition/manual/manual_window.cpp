/*
 * Builds the manual imposition window and ties its controls to one layout object. A control's
 * signal writes the layout, a manual_ function works out what follows, and show_layout copies the
 * result back into the controls and repaints the preview. While it copies, showing_ is set and the
 * handlers of fields, boxes and list return at once, so the copying is not taken for typing. A
 * change of sheet size goes through change_sheet first, because the preview's zoom and canvas
 * depend on it.
 */
#include "tools/imposition/manual/manual_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "tools/imposition/manual/manual_editing.h"
#include "tools/imposition/manual/manual_placement.h"
#include "ui/caption_fit.h"
#include "ui/list_tab_stops.h"
#include "ui/page_places.h"
#include "ui/push_button.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// Nobody hands the view a new layout or zoom later: the window changes its own and calls update(),
// and the next paint reads them. Both must therefore outlive the view.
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
    // The print area in green, drawn before the rows so that pages lie over it. The casts cut the
    // scaled lengths to whole pixels.
    p.drawRect(static_cast<int>(l.left_m.number(manual_unit) * z),
               static_cast<int>(l.top_m.number(manual_unit) * z),
               static_cast<int>(l.prt_wd.number(manual_unit) * z),
               static_cast<int>(l.prt_ht.number(manual_unit) * z));
    // Rows are painted in list order, so a later row lies on top. The current row is the one whose
    // index equals current_page; with -1 there, no row is red.
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const manual_preview_box b = manual_box(l.rows[i], l, z);
        if (!b.drawn) continue;
        const bool current = static_cast<int>(i) == l.current_page;
        const QColor outline = current ? QColor(255, 0, 0) : QColor(0, 0, 0);
        const QColor label = current ? QColor(255, 0, 0) : QColor(0, 0, 255);
        p.save();
        // Moving the origin to the box's centre before turning makes the page turn about its own
        // middle. In the other order the centre itself would swing round the view's corner.
        p.translate(b.centre_x, b.centre_y);
        p.rotate(b.turn);
        p.setPen(outline);
        // With the overlap option on, the white fill hides whatever earlier rows drew beneath this
        // box, their labels included. Without it the outlines show through one another.
        p.setBrush(l.overlap ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(-b.width / 2, -b.height / 2, b.width, b.height));
        p.restore();
        // The label starts again from untransformed coordinates, since its anchor is given in view
        // pixels and not relative to the box.
        p.save();
        p.translate(b.label_x, b.label_y);
        p.rotate(b.turn);
        p.setPen(label);
        const QString text = QString::fromStdString(b.label);
        // On the back the text ends at its anchor instead of starting there: a label 12 pixels
        // wide runs from -12 to 0 along the turned baseline.
        if (l.back_side)
            p.drawText(QPointF(-p.fontMetrics().horizontalAdvance(text), 0), text);
        else
            p.drawText(QPointF(0, 0), text);
        p.restore();
    }
}

// The handler's answer decides whether a drag begins. A press that it refuses, or a view without a
// handler, leaves tracking_ false, and later moves are ignored.
void manual_sheet_view::mousePressEvent(QMouseEvent* event) {
    tracking_ = on_press && on_press(event->position().toPoint());
}

void manual_sheet_view::mouseMoveEvent(QMouseEvent* event) {
    // The held button is tested as well as the flag, so a move with the left button up never
    // drags, even if no release arrived.
    if (tracking_ && (event->buttons() & Qt::LeftButton)) emit dragged(event->position().toPoint());
}

void manual_sheet_view::mouseReleaseEvent(QMouseEvent*) { tracking_ = false; }

// The order matters: the unit is kept before it is replaced, the controls exist before the tab
// order and first focus refer to them by name, and the layout has its defaults before anything is
// sized or shown from it.
manual_window::manual_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, manual_tool_description(), std::make_unique<manual_engine>()) {
    tab_panel()->setTabText(0, QStringLiteral("MANUAL IMPOSITION"));
    // The window works in millimetres while it is open.
    old_pref_unit_ = state.pref_unit;
    state.pref_unit = "mm";
    build_controls();
    // The sheet's own row and its sizes, then the column of fills, sides,
    // places, margins and gutters down, then the list and its buttons.
    declare_tab_order(
        {"sheet_no",        "del_button", "new_button", "free",        "centre_page",  "shift_amt",
         "set_names",       "sh_wd",      "sh_ht",      "prt_wd",      "prt_ht",       "auto_fill_pages",
         "auto_fill_sheet", "auto_fill",  "arbitrary",  "lside",       "rside",        "below",
         "above",           "loc_x",      "loc_y",      "left_m",      "right_m",      "top_m",
         "bottom_m",        "g_x",        "g_y",        "bleed",       "bleed_offset", "page_details",
         "rep_button",      "times",      "add_button", "PushButton1", "overlap",      "duplex",
         "back_side",       "cut_mark"});
    // A sheet is sized before any page is laid on it.
    open_focus_in(this, findChild<QWidget*>(QStringLiteral("sh_wd")));
    manual_layout& l = layout();
    // The zoom starts at 1 and then follows the sheet the presets load.
    zoom_ = 1;
    manual_init_defaults(l, state.default_group_name, state.default_group_val);
    l.sheet_count = 1;
    l.sheet_no = "1";
    l.free_rotate = false;
    // Sizes the preview from the sheet size just loaded. The show_layout after it fills the
    // fields, which are still blank at this point.
    change_sheet();
    show_layout();
}

// A window destroyed without closing (its owner went first) still gives the
// user's unit back.
manual_window::~manual_window() { restore_unit(); }

void manual_window::before_close() { restore_unit(); }

// Runs on closing and again on destruction, and only the first run acts. Without the flag,
// destroying a window closed earlier would overwrite a unit chosen in the meantime.
void manual_window::restore_unit() {
    if (unit_restored_) return;
    unit_restored_ = true;
    state().pref_unit = old_pref_unit_;
}

// Each helper below makes one kind of control, places it under an object name and records it for
// show_layout or eventFilter. The names are more than labels: the tab order, show_layout,
// label_pressed and the size test in `changed` find controls by them, so a name changed here has
// to change there too. Handlers that outlive this call capture by value.
void manual_window::build_controls() {
    // Every place is in window pixels; the frame's place() puts the control
    // on the tab page. Controls come in the order they stack where they
    // overlap: a typed margin lies in front of the derived one.
    auto label = [&](const char* name, const char* caption, int x, int y, int wd,
                     Qt::Alignment align = Qt::AlignLeft) {
        auto* q = new QLabel(QString::fromUtf8(caption));
        q->setAlignment(align | Qt::AlignVCenter);
        q->setAttribute(Qt::WA_TranslucentBackground);
        place(q, name, x, y, wd, form_label_height);
        return q;
    };
    auto field = [&](const char* name, int x, int y, int wd, bool read_only, Qt::Alignment align) {
        auto* f = new QLineEdit();
        f->setAlignment(align);
        f->setReadOnly(read_only);
        place(f, name, x, y, wd, form_field_height);
        return f;
    };
    // What follows a typed field. The underscore in the prefix matters: "sh_wd" and "sh_ht" resize
    // the preview, while "shift_amt" does not match. The resize comes first so that show_layout
    // paints at the new zoom.
    auto changed = [this](QLineEdit* f) {
        if (f->objectName().startsWith("sh_") || f->objectName().startsWith("prt_")) change_sheet();
        show_layout();
    };
    auto text = [&](const char* name, std::string manual_layout::*value, int x, int y, int wd,
                    bool read_only = false, Qt::Alignment align = Qt::AlignRight) {
        QLineEdit* f = field(name, x, y, wd, read_only, align);
        // An entry of texts_ has either a plain text member or a length member set, with the other
        // null; show_layout picks by that.
        texts_.push_back({f, value, nullptr});
        // Runs at each keystroke, not only when the field is left, so the preview follows the
        // typing.
        connect(f, &QLineEdit::textChanged, this, [this, f, value, changed](const QString& t) {
            if (showing_) return;
            layout().*value = from_qt(t);
            // A place or shift typed with a unit's name is converted as
            // every length field converts it; the counts are no lengths.
            if (value != &manual_layout::sheet_no && value != &manual_layout::times)
                layout().*value = geometry::held_length::typed_line(layout().*value, manual_unit);
            changed(f);
        });
        return f;
    };
    auto length = [&](const char* name, geometry::held_length manual_layout::*value, int x, int y, int wd,
                      bool read_only = false) {
        QLineEdit* f = field(name, x, y, wd, read_only, Qt::AlignRight);
        texts_.push_back({f, nullptr, value});
        connect(f, &QLineEdit::textChanged, this, [this, f, value, changed](const QString& t) {
            // The read-only margins are changed by show_layout alone, so their handler ends here.
            if (showing_) return;
            // A length typed with a unit's name is held as the exact length
            // it names, so the layout and the sheet's size check read one
            // length.
            layout().*value = geometry::held_length::typed(from_qt(t), manual_unit);
            // The margin functions run after the typed value is stored, because they are given
            // only the layout and have to find the new margin in it.
            if (value == &manual_layout::left_m) manual_left_margin_changed(layout());
            if (value == &manual_layout::top_m) manual_top_margin_changed(layout());
            changed(f);
        });
        return f;
    };
    auto check = [&](const char* name, const char* caption, bool manual_layout::*value, int x, int y, int wd,
                     std::optional<manual_option> rule) {
        auto* b = new QCheckBox(QString::fromUtf8(caption));
        place(b, name, x, y, wd, form_label_height);
        boxes_.push_back({b, value});
        connect(b, &QCheckBox::toggled, this, [this, value, rule](bool on) {
            if (showing_) return;
            // The new state is stored before the option's rule runs, so the rule sees the box as
            // the user left it. Whatever else the rule changes in the layout reaches the other
            // boxes through show_layout.
            layout().*value = on;
            if (rule) manual_option_changed(layout(), *rule);
            if (value == &manual_layout::back_side) {
                const std::string caption = manual_back_side_changed(layout());
                // An empty caption leaves the action button alone. Otherwise the engine's caption
                // and the button's text change together, since action_clicked decides by the
                // engine's caption what the button does.
                if (!caption.empty()) {
                    manual().set_caption(caption);
                    action_button()->setText(to_qt(caption));
                    progress()->hide();
                }
            }
            show_layout();
        });
        return b;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int wd, int ht) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        // A push button in a dialog is otherwise pressed by Return typed in a field, and Return in
        // the X and Y fields has to commit the position instead.
        b->setAutoDefault(false);
        place(b, name, x, y, wd, ht);
        return b;
    };
    auto pressable = [&](const char* name, const char* caption, int x, int y, int wd, Qt::Alignment align,
                         const QColor& colour) {
        QLabel* q = label(name, caption, x, y, wd, align);
        set_caption_colour(q, colour);
        // A label sends no click signal, so the window filters its events; eventFilter recognises
        // it through pressable_ and passes its object name to label_pressed.
        q->installEventFilter(this);
        pressable_.push_back(q);
        return q;
    };
    // Up-down arrows: one narrow control of two halves, neither taking the
    // focus, so the field being typed in keeps it.
    auto arrows = [&](const char* name, int x, int y, int wd, int ht, auto up, auto down) {
        auto* pair = new QWidget();
        place(pair, name, x, y, wd, ht);
        const int half = ht / 2;
        for (const bool upper : {true, false}) {
            auto* b = new QToolButton(pair);
            b->setObjectName(QString::fromLatin1(upper ? "up" : "down"));
            b->setArrowType(upper ? Qt::UpArrow : Qt::DownArrow);
            // The halves share one pixel row: at height 23, half is 11, the upper button covers
            // rows 0 to 11 and the lower one rows 11 to 22.
            b->setGeometry(0, upper ? 0 : half, wd, upper ? half + 1 : ht - half);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, upper, up, down] {
                if (upper)
                    up();
                else
                    down();
                // Repaints after either arrow, so the actions passed in only have to change the
                // layout.
                show_layout();
            });
        }
        return pair;
    };

    // The sheet set-up and the frame's file intake (right-hand column).
    // The derived margins stay hidden behind the typed ones until their
    // label names them.
    length("right_m", &manual_layout::right_m, 399, 297, 60, true)->hide();
    script_button()->setGeometry(50, 10, 80, 20);
    place_on_tab(0, action_button(), QRect(399, 446, 429, 78));
    progress()->setGeometry(27, 52, 374, 20);
    place_on_tab(0, pdf_file(), QRect(529, 414, 299, 22));
    label("Label1", "PDF Filename", 417, 414, 100, Qt::AlignHCenter);
    {
        QLabel* hint =
            label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                  399, 527, 429);
        set_caption_points(hint, 11);
        // One pixel shorter than laid out, so that the hint ends inside the panel.
        resize_placed(hint, QSize(429, 19));
    }
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 590, 111, 164, 14);
    for (const auto& n : state().default_group_name) set_names_->addItem(to_qt(n));
    // Connected after the names are added, because the first name added to an empty box becomes
    // current and would signal a choice. The guard skips changes made by show_layout as well as
    // row -1, which means that nothing is chosen.
    connect(set_names_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        manual_choose_sheet_set(layout(), from_qt(set_names_->currentText()), state().default_group_name,
                                state().default_group_val);
        change_sheet();
        show_layout();
    });
    label("Label33", "Sheet Size", 618, 83, 88, Qt::AlignHCenter);
    check("cut_mark", "Cut Marks", &manual_layout::cut_mark, 726, 393, 91, std::nullopt);

    page_details_ = new QTableWidget(0, manual_column_count);
    place(page_details_, "page_details", 549, 197, 257, 178);
    QStringList headings;
    for (auto h : manual_headings) headings << to_qt(h);
    page_details_->setHorizontalHeaderLabels(headings);
    // Indexed up to manual_column_count, so a new column needs a width here too.
    const int widths[] = {40, 60, 60, 45, 35, 60, 60, 60};
    for (int c = 0; c < manual_column_count; ++c) page_details_->setColumnWidth(c, widths[c]);
    page_details_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    page_details_->horizontalHeader()->setSectionsClickable(false);
    page_details_->setSortingEnabled(false);
    page_details_->setDragEnabled(false);
    page_details_->setGridStyle(Qt::DotLine);
    // The columns are wider than the list: the bar reaches X, Y and Scale.
    page_details_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page_details_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page_details_->setSelectionMode(QAbstractItemView::SingleSelection);
    page_details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click places a page; only Free Rotate opens its cells for typing.
    open_cells_where(page_details_,
                     [this](int row, int column) { return manual_cell_typed(layout(), row, column); });
    page_details_->verticalHeader()->hide();
    // Mouse events of a table reach its viewport, not the table itself, so the filter that turns
    // presses into placements has to sit there.
    page_details_->viewport()->installEventFilter(this);
    // Also fires when the arrow keys or setCurrentCell move the selection. The guard keeps rows
    // added or removed by show_layout from changing the current and previous rows.
    connect(page_details_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!showing_) selection_changed(row);
    });
    // Fires after the user edits a cell, but also when show_layout rewrites one, which the guard
    // skips. Only the preview is repainted: a full show_layout would replace the text just typed
    // with its shown form.
    connect(page_details_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (showing_) return;
        manual_row* r = layout().row_at(item->row());
        if (!r) return;
        std::string& cell = (*r)[static_cast<std::size_t>(item->column())];
        cell = from_qt(item->text());
        // A place typed with a unit's name is the length it names, as the
        // preview, the placements and the writer read it.
        if (item->column() == col_x || item->column() == col_y)
            cell = geometry::held_length::typed_line(cell, manual_unit);
        sheets_->update();
    });

    length("sh_ht", &manual_layout::sh_ht, 730, 135, 65);
    label("unit_label_0", "mm", 696, 136, 31);
    length("sh_wd", &manual_layout::sh_wd, 629, 135, 65);
    label("Label32", "Sheet Size", 553, 136, 68, Qt::AlignHCenter);

    // The preview: a white frame one pixel round the canvas; both keep
    // their top-left corners when the sheet's size changes.
    frame_ = new QFrame();
    frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame_->setLineWidth(1);
    {
        QPalette p = frame_->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        frame_->setPalette(p);
    }
    frame_->setAutoFillBackground(true);
    place(frame_, "Rectangle1", 65, 59, 322, 477);
    // Lies inside the frame's one-pixel border, hence the offset of 1 and a canvas two pixels
    // smaller than the frame each way. change_sheet keeps that difference.
    sheets_ = new manual_sheet_view(layout(), zoom_, frame_);
    sheets_->setObjectName(QStringLiteral("sheets"));
    sheets_->setGeometry(1, 1, 320, 475);
    sheets_->setFocusPolicy(Qt::NoFocus);
    // Positions arrive in canvas pixels and go on with the zoom they were drawn at. Returning true
    // starts a drag; the repaint before it shows what the press changed in the layout.
    sheets_->on_press = [this](QPoint at) {
        if (!manual_pointer_down(layout(), at.x(), at.y(), zoom_)) return false;
        show_layout();
        return true;
    };
    connect(sheets_, &manual_sheet_view::dragged, this, [this](QPoint at) {
        manual_pointer_drag(layout(), at.x(), at.y(), zoom_);
        show_layout();
    });

    // Sheet navigation and the layout buttons (middle column, top).
    sheet_no_ = text("sheet_no", &manual_layout::sheet_no, 422, 74, 48, true, Qt::AlignLeft);
    // Only the way up is given the user port, so only that step can put a question to the user.
    arrows(
        "navigate", 470, 73, 13, 23, [this] { manual_sheet_up(layout(), user()); },
        [this] { manual_sheet_down(layout()); });
    label("Label12", "Sheet", 426, 54, 44, Qt::AlignHCenter);
    auto* del = button("del_button", "CLEAR", 495, 61, 70, 20);
    check("below", "Below", &manual_layout::below, 400, 217, 63, manual_option::below);
    check("above", "Above", &manual_layout::above, 475, 217, 66, manual_option::above);
    length("bleed", &manual_layout::bleed, 400, 385, 60);
    label("Label13", "Bleed", 400, 365, 60);
    length("bleed_offset", &manual_layout::bleed_offset, 475, 385, 60);
    label("Label14", "Offset", 475, 365, 60);
    length("g_x", &manual_layout::g_x, 400, 340, 60);
    label("Label15", "Gutter X", 400, 320, 60, Qt::AlignHCenter);
    length("g_y", &manual_layout::g_y, 475, 340, 60);
    label("Label16", "Gutter Y", 475, 320, 60);

    check("auto_fill_sheet", "Auto Fill Sheet", &manual_layout::auto_fill_sheet, 400, 157, 119,
          manual_option::auto_fill_sheet);
    // The position of the selected page; Return in either field commits both.
    QLineEdit* loc_x = text("loc_x", &manual_layout::loc_x, 400, 257, 60);
    pressable("Label34", "X", 400, 238, 60, Qt::AlignHCenter, QColor(0, 113, 51));
    QLineEdit* loc_y = text("loc_y", &manual_layout::loc_y, 475, 257, 60);
    pressable("Label17", "Y", 475, 238, 60, Qt::AlignHCenter, QColor(0, 136, 66));
    // Typing alone stores the text in the layout without committing it as the page's position;
    // that waits for Return.
    for (QLineEdit* f : {loc_x, loc_y})
        connect(f, &QLineEdit::returnPressed, this, [this] {
            manual_commit_position(layout());
            show_layout();
        });
    check("auto_fill_pages", "Auto Fill all Pages", &manual_layout::auto_fill_pages, 400, 137, 136,
          manual_option::auto_fill_pages);
    auto* add = button("add_button", "+", 814, 287, 26, 20);
    auto* fresh = button("new_button", "NEW", 590, 58, 70, 22);
    check("lside", "L Side", &manual_layout::lside, 399, 197, 67, manual_option::lside);
    check("rside", "R Side", &manual_layout::rside, 475, 197, 67, manual_option::rside);
    check("back_side", "Back Side", &manual_layout::back_side, 628, 393, 87, std::nullopt);
    check("auto_fill", "Auto Fill", &manual_layout::auto_fill, 400, 177, 77, std::nullopt);
    length("prt_ht", &manual_layout::prt_ht, 730, 165, 65);
    label("unit_label_1", "mm", 696, 165, 31);
    length("prt_wd", &manual_layout::prt_wd, 629, 165, 65);
    label("Label35", "Print Size", 553, 165, 68, Qt::AlignHCenter);
    // Each margin pair shares one place; the red label names the one shown.
    length("left_m", &manual_layout::left_m, 399, 297, 60);
    pressable("lm_label", "L M", 399, 277, 60, Qt::AlignLeft, QColor(255, 0, 0));
    length("bottom_m", &manual_layout::bottom_m, 474, 297, 60, true)->hide();
    pressable("bm_label", "T M", 474, 277, 60, Qt::AlignLeft, QColor(255, 0, 0));
    check("free", "Free Rotate", &manual_layout::free_rotate, 668, 61, 100, manual_option::free_rotate);

    // The nudge row: scope, step, the two arrow pairs and their mode.
    arrows(
        "hor_shift", 446, 109, 13, 23, [this] { say(manual_hor_shift(layout(), true)); },
        [this] { say(manual_hor_shift(layout(), false)); });
    arrows(
        "ver_shift", 465, 109, 13, 23, [this] { say(manual_ver_shift(layout(), true)); },
        [this] { say(manual_ver_shift(layout(), false)); });
    text("shift_amt", &manual_layout::shift_amt, 391, 110, 50);
    pressable("shift_label", "Hor/Ver Shift", 482, 111, 81, Qt::AlignLeft, QColor(255, 0, 0));
    // manual_layer returns the row to select. setCurrentCell then reaches selection_changed
    // through the list's signal, and the arrow's own show_layout refreshes the cells afterwards.
    arrows(
        "layer", 818, 225, 15, 23, [this] { page_details_->setCurrentCell(manual_layer(layout(), true), 0); },
        [this] { page_details_->setCurrentCell(manual_layer(layout(), false), 0); });
    check("overlap", "View Overlap", &manual_layout::overlap, 707, 374, 105, std::nullopt);
    check("arbitrary", "Random", &manual_layout::arbitrary, 478, 177, 78, manual_option::arbitrary);
    length("top_m", &manual_layout::top_m, 474, 297, 60);

    auto* rep = button("rep_button", "+R", 810, 197, 32, 20);
    pressable("sort_order", "Page Wise", 551, 374, 100, Qt::AlignLeft, QColor(0, 0, 0));
    pressable("all_label", "All", 392, 88, 24, Qt::AlignLeft, QColor(204, 9, 32));
    check("centre_page", "Auto Centre", &manual_layout::centre_page, 495, 83, 100,
          manual_option::centre_page);
    check("duplex", "Duplex", &manual_layout::duplex, 550, 393, 72, std::nullopt);
    // Clear of the page list on its left; its right edge lines up with "+R"
    // above it, inside the tab page.
    text("times", &manual_layout::times, 806, 257, 36);

    // "C" belongs to the window, not the tab page; Escape presses it.
    cancel_ = new QPushButton(QStringLiteral("C"), this);
    cancel_->setObjectName(QStringLiteral("PushButton1"));
    cancel_->setAutoDefault(false);
    cancel_->setGeometry(814, 321, 26, 20);
    // Keeps the button in front of the window's other children, which would otherwise cover it and
    // take its clicks.
    cancel_->raise();

    connect(add, &QPushButton::clicked, this, [this] {
        say(manual_add_copies(layout()));
        show_layout();
    });
    connect(rep, &QPushButton::clicked, this, [this] {
        // currentRow is -1 while no row is selected, and that value is passed on as it is.
        manual_repeat_rotations(layout(), page_details_->currentRow());
        show_layout();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        // Asks the user through the port. False means that nothing needs repainting.
        if (manual_clear_sheet(layout(), user())) show_layout();
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        const std::string caption = manual_new_layout(layout(), user());
        if (!state().default_group_name.empty()) {
            // The first preset again, shown in the popup and loaded even when
            // it was the one chosen already.
            show_index(set_names_, 0);
            // Called directly because choosing an index that is already current sends no signal,
            // which would leave the sheet as it was before NEW.
            manual_choose_sheet_set(layout(), state().default_group_name.front(), state().default_group_name,
                                    state().default_group_val);
        }
        manual().set_caption(caption);
        action_button()->setText(to_qt(caption));
        change_sheet();
        show_layout();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // A refusal leaves list and caption alone. Once the list is emptied, the caption returns
        // to the impose one, which sends the next press of the action button back to the frame's
        // own action.
        if (!manual_empty_list(layout(), user())) return;
        manual().set_caption(std::string(manual_impose_caption));
        action_button()->setText(to_qt(manual_impose_caption));
        show_layout();
    });
}

void manual_window::keyPressEvent(QKeyEvent* event) {
    // Escape presses "C" (which asks before it empties a list with pages);
    // it does not close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel_->click();
        event->accept();
        return;
    }
    tool_window::keyPressEvent(event);
}

// The nudge and copy functions return an empty text when there is nothing to tell, so callers can
// pass their result straight in.
void manual_window::say(const std::string& refusal) {
    if (!refusal.empty()) user().message(refusal);
}

// Order counts: the zoom comes from the sheet size, the canvas from that zoom, and the frame from
// the canvas plus one pixel of border on each side, so a canvas of 320 by 475 gets a frame of 322
// by 477. manual_zoom is also given the zoom in use, which is why the constructor sets a starting
// value.
void manual_window::change_sheet() {
    zoom_ = manual_zoom(layout().sh_wd, layout().sh_ht, zoom_);
    const manual_canvas_size c = manual_canvas(layout().sh_wd, layout().sh_ht, zoom_);
    sheets_->resize(c.width, c.height);
    // The frame's recorded place takes the new size too: the first showing
    // puts every control at its recorded place.
    resize_placed(frame_, QSize(c.width + 2, c.height + 2));
    sheets_->update();
}

void manual_window::show_layout() {
    // From here to the reset below, signals from the controls are echoes. Without the flag,
    // setText would send a shortened display text back through the handlers and overwrite the
    // exact value kept in the layout. The flag is a plain bool, so an early return in between
    // would leave the controls deaf to the user.
    showing_ = true;
    const manual_layout& l = layout();
    for (const auto& t : texts_) {
        const std::string& kept = t.length ? (l.*(t.length)).text() : l.*(t.value);
        // A text the user typed stays as typed; the counts are no lengths.
        if (t.field->text() == to_qt(kept)) continue;
        const bool count = t.value == &manual_layout::sheet_no || t.value == &manual_layout::times;
        const QString v = to_qt(count ? kept : manual_shown_field(kept));
        // Setting an equal text again would still move the cursor and drop the field's undo
        // history, so it is skipped.
        if (t.field->text() == v) continue;
        t.field->setText(v);
        // A text longer than its field shows from its start, as typed.
        if (!t.field->hasFocus()) t.field->setCursorPosition(0);
    }
    // A box that changes here still emits toggled; the guard in its handler stops the option rules
    // from running a second time.
    for (const auto& b : boxes_) b.box->setChecked(l.*(b.value));
    for (const char* name :
         {"rside", "lside", "above", "below", "auto_fill", "auto_fill_sheet", "auto_fill_pages"})
        if (auto* b = findChild<QCheckBox*>(QString::fromLatin1(name))) b->setEnabled(l.placing_enabled);
    for (const char* name : {"g_x", "g_y"})
        if (auto* f = findChild<QLineEdit*>(QString::fromLatin1(name))) f->setEnabled(l.placing_enabled);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("arbitrary"))) b->setEnabled(l.arbitrary_enabled);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("centre_page"))) b->setEnabled(l.centre_enabled);
    // In angle mode the turn arrows work only under Free Rotate.
    if (auto* b = findChild<QWidget*>(QStringLiteral("hor_shift")))
        b->setEnabled(!l.angle_scale || l.free_rotate);
    if (auto* b = findChild<QWidget*>(QStringLiteral("layer"))) b->setEnabled(l.layer_enabled);
    // Sized before it is filled, so that each row of the layout has a row to go into; surplus rows
    // and their items go with it.
    page_details_->setRowCount(static_cast<int>(l.rows.size()));
    for (int r = 0; r < static_cast<int>(l.rows.size()); ++r) {
        for (int c = 0; c < manual_column_count; ++c) {
            const QString v =
                to_qt(manual_shown_cell(c, l.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            QTableWidgetItem* item = page_details_->item(r, c);
            // Items are made once and then reused, and a text is set only where it differs. The
            // table owns the new items.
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
    // The old row has to be saved before it is replaced, or both would name the new one. The row
    // can be -1 when the list loses its current cell.
    layout().prev_page = layout().current_page;
    layout().current_page = row;
    sheets_->update();
}

// Stands in for the list's own press handling, which eventFilter withholds. The placement runs
// while the layout still has the earlier selection, so clicking one page can place it by another.
// The list is refilled next, and only then does a cell open or the selection move.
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

// A press on a coloured label either aligns pages or flips a mode kept in the layout; the label's
// text then names the mode now in force. The margin labels only swap which of two fields in the
// same place is visible and leave the margins as they are.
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

// Returning true ends the event here, so the list does not also select on a press over a cell. A
// press below the last row has no valid index and goes on to the list. The second press of a
// double click is another event type and passes through as well.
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

// The caption serves as the state: under the impose caption the press is the frame's own action,
// under another caption it runs the engine on the layout as it stands.
void manual_window::action_clicked() {
    if (base::same_text(manual().caption(), manual_impose_caption))
        tool_window::action_clicked();
    else
        do_action();
}

void manual_window::do_action() {
    manual().do_action(state().files, user());
    // Read back after the run, since the engine can change its caption while working and the next
    // press depends on it.
    action_button()->setText(to_qt(manual().caption()));
    show_layout();
}

std::unique_ptr<QDialog> make_manual_window(QWidget* parent, app_state& state) {
    return std::make_unique<manual_window>(parent, state);
}

}  // namespace orvane::ui
