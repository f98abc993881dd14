/*
 * Holds what the tool windows have in common: the fixed frame, helpers that make and place a
 * form's controls, and the path from a click, a drop or a script to a run. Files from the dialog
 * or a drop replace the list in the shared state, and do_action then moves the form into the
 * engine and calls run_tool. On the first show in script mode the engine loads its settings and
 * the form shows them, before the timer presses the hidden SCRIPT button. Closing goes through
 * done, which releases the tool's key in the shared state.
 */
#include "ui/tool_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "base/file_io.h"
#include "base/file_types.h"
#include "frame/tool_side.h"
#include "state/open_windows.h"
#include "ui/cancel_key.h"
#include "ui/caption_fit.h"
#include "ui/desktop_files.h"
#include "ui/help_window.h"
#include "ui/page_places.h"
#include "ui/product_logo.h"
#include "ui/push_button.h"
#include "ui/reporting_line_edit.h"
#include "ui/tab_order.h"

namespace orvane::ui {

namespace {

const char* const tab_property = "orvane_tab";

}  // namespace

drop_button::drop_button(const QString& caption, drag_test test, QWidget* parent)
    : QPushButton(caption, parent), test_(test) {
    setAcceptDrops(true);
}

// The ui:: is needed: inside the class the plain name finds this member, which hides the free
// function of the same name.
void drop_button::set_caption_colour(const QColor& colour) { ui::set_caption_colour(this, colour); }

void drop_button::dragEnterEvent(QDragEnterEvent* event) {
    const auto files = dropped_local_files(event->mimeData());
    // Only the first file decides the colour, so a PDF followed by an image is judged as the PDF
    // alone. A drag without local files leaves the caption as it was.
    if (!files.empty()) {
        const bool pdf = drag_looks_like_pdf(files.front().string(), test_);
        set_caption_colour(pdf ? QColor(0, 255, 0) : QColor(255, 0, 0));
    }
    // The colour is only a hint: the drag is never refused.
    event->acceptProposedAction();
}

void drop_button::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void drop_button::dragLeaveEvent(QDragLeaveEvent* event) {
    set_caption_colour(Qt::black);
    QPushButton::dragLeaveEvent(event);
}

void drop_button::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the hint colour has to be taken back here as well.
    set_caption_colour(Qt::black);
    const auto files = dropped_local_files(event->mimeData());
    event->acceptProposedAction();
    if (!files.empty()) emit files_dropped(files);
}

// The parameter tool is moved from in the initialiser list, so the body reads tool_ only. The form
// hooks are virtual and a subclass is not yet built here, which is why nothing calls them before
// showEvent.
tool_window::tool_window(QWidget* parent, app_state& state, tool_description tool,
                         std::unique_ptr<tool_engine> engine)
    : QDialog(parent),
      state_(state),
      tool_(std::move(tool)),
      engine_(std::move(engine)),
      user_(this),
      choose_(choose_pdf_files) {
    setWindowTitle(to_qt(tool_.title));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(900, 600);

    tab_panel_ = new QTabWidget(this);
    tab_panel_->setGeometry(46, 23, 800, 525);
    tab_panel_->addTab(new QWidget(), to_qt(tool_.title));

    const file_intake intake = tool_.intake;
    action_button_ = new drop_button(to_qt(tool_.caption), tool_.drag, nullptr);
    action_button_->setAcceptDrops(intake == file_intake::drop_and_dialog ||
                                   intake == file_intake::drop_only);
    // In a QDialog a push button is an auto-default by default, so Return in a field could press
    // it and start a run.
    action_button_->setAutoDefault(false);
    place_on_tab(0, action_button_, QRect(248, 444, 396, 78));
    // The bar is a child of the button, so it moves and hides with it, and its place counts from
    // the button's corner. With the button at 248, 444 the bar starts at 259, 497 in the window
    // and ends 11 pixels before the button's right edge (11 + 374 = 385 of 396).
    progress_ = new QProgressBar(action_button_);
    progress_->setGeometry(11, 53, 374, 20);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->hide();

    pdf_file_ = new QLineEdit();
    pdf_file_->setEnabled(false);
    place_on_tab(0, pdf_file_, QRect(345, 417, 299, 22));
    // A tool without intake still has the button, only hidden, so the code that attaches it,
    // chains it or sets its caption needs no null check.
    action_button_->setVisible(intake != file_intake::none);
    pdf_file_->setVisible(tool_.has_file_field);

    help_button_ = new QPushButton(QStringLiteral("HELP"), this);
    help_button_->setGeometry(785, 19, 50, 20);
    help_button_->setAutoDefault(false);
    help_button_->setVisible(!tool_.help_key.empty());

    copyright_label_ = new QLabel(this);
    copyright_label_->setGeometry(705, 560, 141, 20);
    copyright_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    copyright_label_->setText(to_qt(state_.copyright));
    copyright_label_->setVisible(tool_.has_notice);

    script_button_ = new QPushButton(QStringLiteral("SCRIPT"), this);
    script_button_->setGeometry(46, 10, 80, 20);
    script_button_->setAutoDefault(false);
    script_button_->hide();

    for (QWidget* frame : {static_cast<QWidget*>(tab_panel_), static_cast<QWidget*>(tab_panel_->tabBar()),
                           static_cast<QWidget*>(action_button_), static_cast<QWidget*>(help_button_),
                           static_cast<QWidget*>(script_button_)})
        mark_frame(frame);

    user_.attach(action_button_, tool_.has_file_field ? pdf_file_ : nullptr,
                 tool_.has_progress ? progress_ : nullptr);

    // action_clicked, timer_fired and script_pressed are virtual, and a connection to a virtual
    // member calls the override, so a subclass replaces them without connecting again.
    connect(action_button_, &QPushButton::clicked, this, &tool_window::action_clicked);
    connect(action_button_, &drop_button::files_dropped, this, &tool_window::take_files);
    connect(help_button_, &QPushButton::clicked, this, &tool_window::show_help);
    connect(script_button_, &QPushButton::clicked, this, &tool_window::script_pressed);

    // Hands the window to a replayed script once it is up.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &tool_window::timer_fired);
    if (tool_.scriptable) timer_->start();

    fit_captions(this);
}

// QDialog's destructor deletes the child controls after this body, when the members of this class
// are already gone. A signal sent during that teardown would reach a half-destroyed window. The
// search goes through all levels, so controls on the tab pages are cut off too.
tool_window::~tool_window() {
    if (disconnect_children_)
        for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void tool_window::declare_tab_order(const std::vector<tab_stop>& fields) {
    // The panel hands the key on to its tab, so it stands just before it.
    // The script button above the panel closes the ring: Tab reaches it
    // last, Shift+Tab first. The window opens with the focus in its form
    // (open_focus).
    std::vector<tab_stop> chain{tab_panel_, tab_panel_->tabBar(), help_button_};
    // Fields a and b give the chain panel, tab bar, HELP, a, b, action button, SCRIPT. The action
    // button counts as named only by its pointer: a stop made from an object name has a null
    // widget, and the button is then added at the end as well.
    bool action_named = false;
    for (const tab_stop& f : fields) {
        chain.push_back(f);
        action_named = action_named || f.widget == action_button_;
    }
    if (!action_named) chain.emplace_back(action_button_);
    chain.emplace_back(script_button_);
    chain_tabs(this, chain);
}

// The page must exist already: the constructor adds page 0 only, and QTabWidget returns null for
// an index it does not have. The page's index is also kept on the control as a property.
void tool_window::place_on_tab(int tab, QWidget* control, const QRect& window_place) {
    put_on_page(this, tab_panel_->widget(tab), control, window_place);
    control->setProperty(tab_property, tab);
}

QWidget* tool_window::place(QWidget* control, const char* name, int x, int y, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    place_on_tab(0, control, QRect(x, y, width, height));
    return control;
}

QWidget* tool_window::place(QWidget* control, const char* name, const QRect& window_place) {
    return place(control, name, window_place.x(), window_place.y(), window_place.width(),
                 window_place.height());
}

// A QRect is null when both its width and height are 0, as a default one is. HELP and SCRIPT are
// children of the window and take the place directly; the action button and the file field sit on
// the first page, so their places go through place_on_tab.
void tool_window::place_frame(const frame_places& places) {
    if (!places.tab_panel.isNull()) tab_panel_->setGeometry(places.tab_panel);
    if (!places.help.isNull()) help_button_->setGeometry(places.help);
    if (!places.script.isNull()) script_button_->setGeometry(places.script);
    if (!places.action.isNull()) place_on_tab(0, action_button_, places.action);
    if (!places.pdf_file.isNull()) place_on_tab(0, pdf_file_, places.pdf_file);
}

void tool_window::form_file_labels(QPoint caption, QPoint hint, int hint_points) {
    form_label("Label1", "PDF Filename", caption.x(), caption.y(), 100);
    QLabel* drop =
        form_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                   hint.x(), hint.y(), 396, Qt::AlignHCenter);
    if (hint_points > 0) set_caption_points(drop, hint_points);
}

// The request is cleared even when no control has that name, so a wrong name is tried once and
// does not come back at the next call. The name is the one that place gave the control.
void tool_window::focus_requested(std::string& name) {
    if (name.empty()) return;
    QWidget* target = findChild<QWidget*>(to_qt(name));
    name.clear();
    if (target) target->setFocus();
}

QLabel* tool_window::form_logo() {
    auto* canvas = new QLabel();
    canvas->setPixmap(product_logo());
    place(canvas, "Canvas1", 785, 60, 50, 50);
    return canvas;
}

// The arrays `buttons` and `places` are walked with the captions' index and must each hold at
// least as many items as there are captions. Prefix "Unit" with three captions gives Unit0, Unit1
// and Unit2 with the ids 0, 1 and 2; unnumbered, all three are called Unit, and a tab stop tells
// them apart as "Unit#1".
QButtonGroup* tool_window::form_radios(QRadioButton** buttons, const char* prefix,
                                       std::initializer_list<const char*> captions, const QRect* places,
                                       bool numbered) {
    auto* group = new QButtonGroup(this);
    int i = 0;
    for (const char* caption : captions) {
        auto* b = new QRadioButton(QString::fromUtf8(caption));
        const std::string name = numbered ? prefix + std::to_string(i) : std::string(prefix);
        place(b, name.c_str(), places[i]);
        group->addButton(b, i);
        buttons[i] = b;
        ++i;
    }
    return group;
}

QLabel* tool_window::form_label(const char* name, const char* text, int x, int y, int width,
                                Qt::Alignment align, int height) {
    auto* l = new QLabel(QString::fromUtf8(text));
    // The vertical centring is added here, so `align` should carry a horizontal flag only.
    l->setAlignment(align | Qt::AlignVCenter);
    place(l, name, x, y, width, height);
    return l;
}

QLabel* tool_window::form_small_label(const char* name, const char* text, int x, int y, int width, int points,
                                      Qt::Alignment align) {
    QLabel* l = form_label(name, text, x, y, width, align);
    set_caption_points(l, points);
    return l;
}

reporting_line_edit* tool_window::form_text(const char* name, int x, int y, int width, Qt::Alignment align,
                                            int height) {
    auto* f = new reporting_line_edit();
    f->setAlignment(align);
    place(f, name, x, y, width, height);
    return f;
}

QCheckBox* tool_window::form_check(const char* name, const char* caption, int x, int y, int width,
                                   int height) {
    auto* b = new QCheckBox(QString::fromUtf8(caption));
    place(b, name, x, y, width, height);
    return b;
}

QPushButton* tool_window::form_push(const char* name, const char* caption, int x, int y, int width,
                                    int height) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setAutoDefault(false);
    b->setDefault(false);
    place(b, name, x, y, width, height);
    return b;
}

QComboBox* tool_window::form_popup(const char* name, std::initializer_list<std::string_view> rows, int x,
                                   int y, int width, int height) {
    auto* c = new QComboBox();
    for (std::string_view r : rows) c->addItem(to_qt(r));
    place(c, name, x, y, width, height);
    return c;
}

// Qt can show a window more than once, for example after it was hidden, so two flags keep the
// layout and the script's loading to the first time. A second loading would overwrite what the
// user has changed since.
void tool_window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!laid_out_) {
        laid_out_ = true;
        settle_page_places(this, tab_panel_);
    }
    if (!opened_) {
        opened_ = true;
        if (base::same_text(state_.run_mode, "r")) {
            engine_->load_script(state_.script_file);
            // The loaded settings have to reach the form before the scripted run: do_action reads
            // the form back into the engine, and controls still at their first values would
            // replace the script's.
            engine_to_form();
        }
    }
}

// Only drop_and_dialog gets past the switch. With drop_only a click does nothing, while a drop
// still runs through take_files.
void tool_window::action_clicked() {
    switch (tool_.intake) {
        case file_intake::drop_and_dialog: break;
        case file_intake::own_list:
        case file_intake::run_at_once: do_action(); return;
        case file_intake::drop_only:
        case file_intake::none: return;
    }
    // While the shared state says wait, the click asks for no files and runs with the list the
    // state already holds.
    if (state_.wait) {
        do_action();
        return;
    }
    const auto chosen =
        choose_(this, to_qt(tool_.prompt), QString::fromStdString(base::user_desktop_folder().string()));
    // A cancelled dialog leaves the earlier file list in place and starts no run.
    if (chosen.empty()) return;
    take_files(chosen);
}

void tool_window::take_files(const std::vector<std::filesystem::path>& files) {
    state_.files = files;
    do_action();
}

// The form goes into the engine first, since run_tool gets the engine and not the window's
// controls. Settings changed by the run come back to the form only for a window that asked for it
// with reshow_after_runs.
void tool_window::do_action() {
    form_to_engine();
    const run_outcome out = run_tool(tool_, *engine_, state_, user_, *opener_);
    if (out.close_window) close();
    if (reshow_after_runs_) engine_to_form();
}

void tool_window::timer_fired() {
    // click() works on a hidden button, as only a disabled one ignores it, so a replay takes the
    // same path as a press.
    if (base::same_text(state_.run_mode, "r")) script_button_->click();
}

void tool_window::script_pressed() {
    // The same decision as a replay without windows takes for the step.
    switch (scripts::decide_scripted_step(tool_.key, state_)) {
        case scripts::step_decision::stay_open: return;
        // Nothing runs yet: the window stays open, and the user's next click on the button arrives
        // in action_clicked.
        case scripts::step_decision::await_resume: action_button_->setText(QStringLiteral("RESUME")); return;
        case scripts::step_decision::run_and_close: break;
    }
    do_action();
    // A scripted step closes its window whatever close_window said in the run's outcome.
    close();
}

void tool_window::show_help() {
    if (tool_.help_key.empty()) return;
    help_ = new help_window(this, state_, tool_.help_key);
    // The help window deletes itself when closed, and help_ is a QPointer that then turns null, so
    // done and open_help never meet a dangling pointer.
    help_->setAttribute(Qt::WA_DeleteOnClose);
    help_->exec();
}

void tool_window::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject and so close the window; a key swallowed here does
    // not get that far.
    if (swallow_cancel_key(event)) return;
    QDialog::keyPressEvent(event);
}

void tool_window::done(int result) {
    // Every way of closing (close box, the window's own code after a
    // script step, quitting) ends here: the key leaves openwindows.
    before_close();
    release_window(state_, tool_.key);
    // Help may still be open inside the exec() of show_help; closing it ends that inner event
    // loop.
    if (help_) help_->close();
    QDialog::done(result);
}

}  // namespace orvane::ui
