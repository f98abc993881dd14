/*
 * Builds the main menu, routes its button presses and guards its closing. The constructor creates
 * and connects the controls, start() then fills the shared state and brings the controls in line
 * with it, and from then on the handlers write each change straight back to that state. Tool
 * presses go through menu_action, which leaves the decision to press_menu_button and only shows
 * windows or updates controls. The SCRIPT button's caption doubles as the recording flag for both
 * the press handling and the event filter. Closing runs in a fixed order: tool windows, recording,
 * preferences.
 */
#include "app/main_menu_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "app/launcher.h"
#include "app/main_menu_catalogue.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "scripts/recorder.h"
#include "tools/inspect/stream_test_window.h"
#include "ui/product_logo.h"
#include "ui/push_button.h"
#include "ui/shown_values.h"
#include "ui/tool_windows.h"
#include "ui/user_message_dialog.h"

namespace orvane::ui {

namespace {

const QColor script_blue(0, 0, 255);
const QColor script_red(255, 0, 0);

// The standard edit commands act on whichever text control has the focus.
enum class edit_command { undo, cut, copy, paste, clear, select_all };

// Serves both the menu's enabling and its commands: with only_test it reports whether the command
// applies, otherwise it also carries it out. With no focused widget the casts all give null and
// the result is false.
bool run_edit_command(edit_command c, bool only_test) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        const bool selection = line->hasSelectedText();
        const bool writable = !line->isReadOnly();
        bool can = true;
        // A read-only field with selected text allows copy but neither cut nor clear, while
        // select_all needs only some text and no selection.
        switch (c) {
            case edit_command::undo: can = writable && line->isUndoAvailable(); break;
            case edit_command::cut:
            case edit_command::clear: can = writable && selection; break;
            case edit_command::copy: can = selection; break;
            case edit_command::paste: can = writable; break;
            case edit_command::select_all: can = !line->text().isEmpty(); break;
        }
        // A command that does not apply ends here too, so a shortcut pressed at the wrong moment
        // changes nothing in a line field.
        if (only_test || !can) return can;
        switch (c) {
            case edit_command::undo: line->undo(); break;
            case edit_command::cut: line->cut(); break;
            case edit_command::copy: line->copy(); break;
            case edit_command::paste: line->paste(); break;
            case edit_command::clear: line->del(); break;
            case edit_command::select_all: line->selectAll(); break;
        }
        return true;
    }
    // Generic because QTextEdit and QPlainTextEdit are unrelated classes with equally named
    // editing calls. For these controls the test answers true without looking at selection or undo
    // state.
    auto text_edit = [&](auto* edit) {
        if (only_test) return true;
        switch (c) {
            case edit_command::undo: edit->undo(); break;
            case edit_command::cut: edit->cut(); break;
            case edit_command::copy: edit->copy(); break;
            case edit_command::paste: edit->paste(); break;
            // The control's own clear() would empty the whole document. The cursor returned is a
            // copy, but removing its selection edits the document they share.
            case edit_command::clear: edit->textCursor().removeSelectedText(); break;
            case edit_command::select_all: edit->selectAll(); break;
        }
        return true;
    };
    if (auto* edit = qobject_cast<QTextEdit*>(focus)) return text_edit(edit);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(focus)) return text_edit(edit);
    // The focus is on some other kind of widget, so every Edit item is greyed.
    return false;
}

}  // namespace

// Reports a press of any mouse button, not a completed click, and then lets QLabel handle the
// event as usual.
void click_label::mousePressEvent(QMouseEvent* event) {
    emit pressed();
    QLabel::mousePressEvent(event);
}

// The order counts: the content widget must exist before build_controls places children in it, and
// the button map must be filled before the event filter, which looks SCRIPT up in it, is
// installed.
main_menu_window::main_menu_window(application& app, base::folders where, QWidget* parent)
    : QMainWindow(parent), app_(app), where_(std::move(where)), user_(this) {
    build_menu_bar();
    setWindowTitle(QStringLiteral("Orvane PDF Utilities"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* content = new QWidget(this);
    content->setFixedSize(900, 600);
    setCentralWidget(content);
    // Pins the window to the size its layout asks for, the 900 by 600 content plus the menu bar,
    // so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    build_controls();
    // Installed on the application because a filter on the window alone would not see events
    // delivered to its child widgets.
    QApplication::instance()->installEventFilter(this);
}

bool main_menu_window::eventFilter(QObject* watched, QEvent* event) {
    // Nearly every event of the program passes here, so the common case of no open tool window
    // leaves first.
    if (app_.state.openwindows.empty()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets of tool windows, dialogs and popup menus report another window() and keep their
    // input; objects that are not widgets pass as well.
    if (!widget || widget->window() != this) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu: break;
        default: return false;
    }
    // The main menu waits for the tool window, as it does while that window
    // blocks it; STOP SCRIPT says why the recording goes on.
    const QPushButton* script = menu_.at(script_button_index);
    // While the caption is STOP SCRIPT, events for that one button go through; once it reads
    // SCRIPT again, the button is blocked like the rest.
    if (widget == script && !base::same_text(from_qt(script->text()), "SCRIPT")) return false;
    // Returning true stops delivery. Accepting matters for ShortcutOverride, where Qt then treats
    // the key as plain input and does not fire the Edit menu's shortcut; the key press that
    // follows is swallowed here as well.
    event->accept();
    return true;
}

void main_menu_window::build_menu_bar() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    struct item {
        const char* name;
        const char* text;
        const char* shortcut;
        edit_command command;
    };
    const item items[] = {
        {"EditUndo", "&Undo", "Ctrl+Z", edit_command::undo},
        {"UntitledMenu1", "-", nullptr, edit_command::undo},
        {"EditCut", "Cu&t", "Ctrl+X", edit_command::cut},
        {"EditCopy", "&Copy", "Ctrl+C", edit_command::copy},
        {"EditPaste", "&Paste", "Ctrl+V", edit_command::paste},
        {"EditClear", "&Delete", nullptr, edit_command::clear},
        {"UntitledMenu0", "-", nullptr, edit_command::undo},
        {"EditSelectAll", "Select &All", "Ctrl+A", edit_command::select_all},
    };
    std::vector<std::pair<QAction*, edit_command>> commands;
    for (const item& i : items) {
        // A text of "-" marks a separator row, whose command field is only a filler and is never
        // run.
        if (QString::fromLatin1(i.text) == QStringLiteral("-")) {
            edit->addSeparator()->setObjectName(QString::fromLatin1(i.name));
            continue;
        }
        QAction* a = edit->addAction(QString::fromLatin1(i.text));
        a->setObjectName(QString::fromLatin1(i.name));
        if (i.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(i.shortcut)));
        const edit_command c = i.command;
        // A shortcut can arrive without the menu having been opened, so the command looks up the
        // focused control itself at that moment.
        connect(a, &QAction::triggered, this, [c] { run_edit_command(c, false); });
        commands.emplace_back(a, c);
    }
    // Items are enabled only when they apply to the focused text control.
    connect(edit, &QMenu::aboutToShow, this, [commands] {
        for (const auto& [action, command] : commands) action->setEnabled(run_edit_command(command, true));
    });
}

void main_menu_window::build_controls() {
    QWidget* content = centralWidget();
    // Controls "on the panel" are children of the content area placed over
    // the panel, so that every place is measured from the content area's
    // top-left corner whatever height the style gives the tab bar.
    menu_panel_ = new QTabWidget(content);
    // Created before the other controls because Qt stacks later siblings above earlier ones;
    // created last, the panel would cover them.
    menu_panel_->setGeometry(47, 46, 800, 508);
    menu_panel_->addTab(new QWidget(), QStringLiteral("Orvane PDF Utilities"));

    auto add_canvas = [&] {
        canvas1_ = new QLabel(content);
        canvas1_->setGeometry(425, 85, 50, 50);
        canvas1_->setFocusPolicy(Qt::NoFocus);
        canvas1_->setAcceptDrops(false);
        canvas1_->setAttribute(Qt::WA_TranslucentBackground);
    };
    auto add_record_buttons = [&] {
        wait_button_ = make_push_button(content, "WAIT", {415, 526, 60, 20});
        save_button_ = make_push_button(content, "SAVE", {287, 526, 60, 20});
        recall_button_ = make_push_button(content, "RECALL", {479, 526, 63, 20});
        info_button_ = make_push_button(content, "INFO", {350, 526, 60, 20});
        base_button_ = make_push_button(content, "BASE", {545, 526, 60, 20});
        new_button_ = make_push_button(content, "NEW", {610, 526, 60, 20});
    };

    // One button per catalogue row, all sharing one handler that receives the row's index. A new
    // row needs no further code to appear here.
    for (const menu_entry& e : menu_entries()) {
        auto* b = new QPushButton(to_qt(e.caption), content);
        b->setObjectName(QStringLiteral("menu_%1").arg(e.index));
        b->setProperty("index", e.index);
        b->setGeometry(e.left, e.top, menu_button_width, menu_button_height);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        const int index = e.index;
        connect(b, &QPushButton::clicked, this, [this, index] { menu_action(index); });
        menu_[e.index] = b;

        // The canvas, the Ignore Bookmarks box and the record buttons are created in mid-loop so
        // that each takes its stacking place right after the named button.
        if (e.index == 101) add_canvas();
        if (e.index == 126) {
            ignore_bookmarks_ = new QCheckBox(QStringLiteral("Ignore Bookmarks"), content);
            ignore_bookmarks_->setGeometry(196, 84, 145, 20);
            set_bold(ignore_bookmarks_);
            ignore_bookmarks_->setToolTip(QStringLiteral("Deselect to retain bookmarks or to add bookmarks"));
            ignore_bookmarks_->setChecked(true);
        }
        if (e.index == 130) add_record_buttons();
    }

    QPushButton* script = menu_.at(script_button_index);
    set_bold(script);
    set_caption_colour(script, script_blue);

    unit_menu_ = new QComboBox(content);
    // Popup row n shows unit_rows[n], which lets the result of unit_row serve directly as a popup
    // index.
    for (std::string_view u : unit_rows) unit_menu_->addItem(to_qt(u));
    unit_menu_->setGeometry(122, 106, 54, 20);
    label1_ = new QLabel(QStringLiteral("Units"), content);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(76, 106, 39, 20);
    view_imposed_pdf_ = new QCheckBox(QStringLiteral("View Imposed PDF"), content);
    view_imposed_pdf_->setGeometry(196, 107, 147, 20);

    build_date_ = new click_label(content);
    build_date_->setGeometry(759, 566, 84, 20);
    build_date_->setAutoFillBackground(true);
    set_caption_colour(build_date_, QColor(118, 121, 120));

    push_button1_ = make_push_button(content, "QUIT", {748, 22, 100, 20}, true);

    copyright_label_ = new QLabel(content);
    // Spans x 705 to 846 and y 560 to 580, so it covers the full width of the build-date area and
    // 14 of its 20 pixel rows.
    copyright_label_->setGeometry(705, 560, 141, 20);
    copyright_label_->setAlignment(Qt::AlignCenter);
    copyright_label_->setAutoFillBackground(true);
    // The notice lies over most of the build-date area; clicks on it go
    // through to that area, which toggles the FLATE TEST button.
    copyright_label_->setAttribute(Qt::WA_TransparentForMouseEvents);

    flate_button_ = make_push_button(content, "FLATE TEST", {91, 513, 105, 50});
    flate_button_->hide();

    // Connected after the box received its first tick above, so building the window does not write
    // to the shared state. Button 122, BOOK MARKS, is usable only while bookmarks are not ignored.
    connect(ignore_bookmarks_, &QCheckBox::toggled, this, [this](bool ticked) {
        app_.state.ignore_bookmarks = ticked;
        menu_.at(122)->setEnabled(!ticked);
    });
    connect(view_imposed_pdf_, &QCheckBox::toggled, this,
            [this](bool ticked) { app_.state.view_imposed = ticked; });
    // Connected after the rows were added: the first addItem moves the popup from no row to row 0,
    // which would otherwise store "mm" as the preferred unit.
    connect(unit_menu_, &QComboBox::currentIndexChanged, this, &main_menu_window::on_unit_changed);
    // Tests isHidden, which tells whether the button itself was hidden, so that each press flips
    // it.
    connect(build_date_, &click_label::pressed, this,
            [this] { flate_button_->setVisible(flate_button_->isHidden()); });
    connect(flate_button_, &QPushButton::clicked, this, [this] {
        emit flate_test_requested();
        show_unlisted_window(this, app_.state, stream_test_window_key);
    });
    // QUIT takes the same way as the title bar's close button, through closeEvent and its
    // questions.
    connect(push_button1_, &QPushButton::clicked, this, &QWidget::close);
    connect_record_buttons();
}

void main_menu_window::connect_record_buttons() {
    using scripts::record_button;
    const std::pair<QPushButton*, record_button> buttons[] = {
        {wait_button_, record_button::wait}, {info_button_, record_button::info},
        {save_button_, record_button::save}, {recall_button_, record_button::recall},
        {base_button_, record_button::base}, {new_button_, record_button::new_file},
    };
    for (const auto& [button, which] : buttons) {
        // The button's meaning is copied into the handler, because the table it comes from ends
        // with this function. The prompts are built anew for each press.
        connect(button, &QPushButton::clicked, this, [this, which = which] {
            scripts::record_prompts prompts{user_, [this] { return user_message_dialog::ask(this); }};
            scripts::press_record_button(which, app_.state, prompts);
        });
    }
}

// Uses find because at(), which the window uses for indices it knows to exist, would throw on an
// unknown one.
QPushButton* main_menu_window::menu(int index) const {
    const auto it = menu_.find(index);
    return it == menu_.end() ? nullptr : it->second;
}

bool main_menu_window::start() {
    const startup_outcome out = start_up(app_.state, where_, user_);
    copyright_label_->setText(to_qt(app_.state.copyright));
    setWindowTitle(to_qt(out.title));
    menu_panel_->setTabText(0, windowTitle());
    if (!out.installed) {
        QApplication::setQuitOnLastWindowClosed(true);
        // started_ is still false here, so closeEvent accepts at once, without questions and
        // without saving preferences.
        close();
        return false;
    }
    flate_button_->hide();
    apply_preferences_to_controls();

    // Hides the rows marked as not shown: PAGE BOX, PAGE LABELS and BOOK MARKS.
    for (const menu_entry& e : menu_entries()) menu_.at(e.index)->setVisible(e.shown);
    canvas1_->setPixmap(product_logo());
    for (QPushButton* b :
         {save_button_, info_button_, wait_button_, recall_button_, base_button_, new_button_}) {
        b->hide();
    }
    // Set last: from here on a close runs the full closing sequence.
    started_ = true;
    return true;
}

void main_menu_window::apply_preferences_to_controls() {
    const app_state& s = app_.state;
    const bool view = s.view_imposed;
    const bool ignore = s.ignore_bookmarks;
    ignore_bookmarks_->setChecked(ignore);
    view_imposed_pdf_->setChecked(view);
    // Set directly because toggled fires only on a change. The box is built ticked, so a loaded
    // value of true emits nothing and button 122 would stay enabled.
    menu_.at(122)->setEnabled(!ignore);
    const int row = unit_row(s.pref_unit);
    // A unit without a row gives -1 and leaves the popup as it is.
    if (row >= 0) show_index(unit_menu_, row);
}

void main_menu_window::on_unit_changed(int row) {
    // Qt reports -1 when the popup has no current row.
    if (row < 0) return;
    const int shown = change_unit(app_.state, from_qt(unit_menu_->itemText(row)), user_);
    // Puts the popup back after a refusal: with "mm" in force and a tool window open, choosing
    // "in" (row 1) yields 0. Should that change lead here again, its text equals the unit in force
    // and no second message appears.
    if (shown >= 0 && shown != row) show_index(unit_menu_, shown);
}

void main_menu_window::menu_action(int index) {
    QPushButton* script = menu_.at(script_button_index);
    // The caption is passed along because it tells a press on SCRIPT from one on STOP SCRIPT. The
    // entry in the result is set only for open_window.
    const menu_press_result r = press_menu_button(app_.state, index, from_qt(script->text()), user_);
    switch (r.what) {
        case menu_press::open_window:
            // The run mode is read only after this call, when the scripts window has been closed
            // and has left its result there.
            show_listed_tool_window(this, app_.state, r.entry->key, r.entry->title);
            // Record Script closed the scripts window with a recording started.
            if (index == script_button_index && base::same_text(app_.state.run_mode, "n"))
                show_recording_started();
            break;
        case menu_press::recording_stopped:
            for (QPushButton* b :
                 {info_button_, wait_button_, save_button_, recall_button_, base_button_, new_button_}) {
                b->hide();
            }
            // The recording itself has already ended in press_menu_button; only the controls are
            // left to change.
            set_script_button_recording(false);
            break;
        case menu_press::nothing: break;
    }
}

bool main_menu_window::close_app() {
    if (app_.state.openwindows.empty()) return false;
    // True means stay open: a No leaves the tool windows and the main window as they are.
    if (!user_.question("There are Open Windows. Do you wish to close them and logout?")) return true;
    close_listed_windows(app_.state);
    return false;
}

void main_menu_window::closeEvent(QCloseEvent* event) {
    // Accepts without further work in two cases: a start that failed, where nothing was loaded
    // that could be saved, and a repeated close after the closing has run.
    if (!started_ || closed_) {
        event->accept();
        return;
    }
    if (close_app()) {
        event->ignore();
        return;
    }
    // Set before the steps below, which can show dialogs, so that another close event arriving
    // meanwhile does not end the recording or ask about preferences twice.
    closed_ = true;
    // A recording still running is ended as STOP SCRIPT ends it, so the
    // script recorded so far is kept.
    if (base::same_text(app_.state.run_mode, "n") || app_.state.script_file_out.is_open()) {
        end_recording(app_.state, user_);
        set_script_button_recording(false);
    }
    close_preferences(app_.state, user_);
    QApplication::setQuitOnLastWindowClosed(true);
    event->accept();
}

void main_menu_window::show_recording_started() {
    set_script_button_recording(true);
    info_button_->hide();
    wait_button_->show();
    for (QPushButton* b : {save_button_, recall_button_, base_button_, new_button_}) b->hide();
}

// The text is more than decoration: eventFilter and press_menu_button read it to learn whether a
// recording runs, so caption and colour are changed only together here.
void main_menu_window::set_script_button_recording(bool recording) {
    QPushButton* script = menu_.at(script_button_index);
    script->setText(recording ? QStringLiteral("STOP SCRIPT") : QStringLiteral("SCRIPT"));
    set_caption_colour(script, recording ? script_red : script_blue);
}

}  // namespace orvane::ui
