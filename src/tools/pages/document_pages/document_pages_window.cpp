/*
 * Builds the form for choosing a page operation and keeps its controls and the engine's settings
 * in step. The user's changes reach the settings through signal handlers, and settings reach the
 * controls through show_values, which raises showing_ so that those handlers ignore its own
 * changes. Choosing an operation runs the interlock, shows the new values and then picks the
 * visible fields. Settings that come from the engine take the same way back to the form, but
 * without the interlock and without moving the focus.
 */
#include "tools/pages/document_pages/document_pages_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/qt_ports.h"
#include "ui/select_on_focus.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

constexpr const char* list_hint = "e.g. 1,5-7,10";
constexpr const char* split_hint =
    "30 (Split into files with 30 pages each) or 1-20,35-60,70-80 to split into three files, S2 to split "
    "into odd and even pages, Sn to split into n sections";

}  // namespace

document_pages_window::document_pages_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_document_pages_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("DOCUMENT PAGES"));
    // The controls must exist first: the tab order refers to them by name, and choose writes into
    // them.
    build_controls();
    // Row by row.
    declare_tab_order({"even_odd_1", "even_odd_2", "even_odd_3", "even_odd_4", "even_odd_7", "even_odd_0",
                       "even_odd_5", "even_odd_8", "even_odd_6", "back", "last_page", "inter_pages",
                       "ex_pages", "check_pages"});
    // The window opens on Select Pages.
    choose(0);
}

document_pages_engine& document_pages_window::pages_engine() {
    // The cast is unchecked; it holds because the constructor gives the base class an engine from
    // make_document_pages_engine.
    return static_cast<document_pages_engine&>(engine());
}

void document_pages_window::build_controls() {
    // Everything stands inside the tab panel (window x 46 to 846): the two
    // rows of operations, the line of boxes, the page field and its hint,
    // then the frame's file field, action button and drop hint.
    struct member {
        // The page_operation value, not the position in the table; the rows below follow the
        // layout on screen, so 7 stands before 0.
        int index;
        const char* caption;
        int x, y, wd;
    };
    const member members[] = {
        {1, "Even Pages", 116, 90, 110},          {2, "Odd Pages", 236, 90, 105},
        {3, "Reverse Pages", 351, 90, 130},       {4, "Interleave", 491, 90, 110},
        {7, "Calendar Order", 611, 90, 140},      {0, "Select Pages", 116, 120, 120},
        {5, "Delete Pages", 246, 120, 120},       {8, "Separate B&&W and Color Pages", 376, 120, 240},
        {6, "Split into N Files", 626, 120, 150},
    };
    for (const auto& m : members) {
        // The doubled ampersand reaches Qt as it is, which shows one "&".
        auto* b = new QRadioButton(QString::fromUtf8(m.caption));
        place(b, ("even_odd_" + std::to_string(m.index)).c_str(), m.x, m.y, m.wd, 20);
        // Stored by operation, since show_values walks the array from 0 to 8 and needs every entry
        // filled.
        even_odd_[m.index] = b;
        // A copy for the handler, which outlives the loop variable m.
        const int index = m.index;
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
            // The signal also fires for the button being switched off; only the one switched on
            // chooses an operation.
            if (on && !showing_) choose(index);
        });
    }
    back_ = new QCheckBox(QStringLiteral("Include Back"));
    place(back_, "back", 116, 160, 130, 20);
    last_page_ = new QCheckBox(QStringLiteral("Last Page"));
    place(last_page_, "last_page", 256, 160, 110, 20);
    sec_label_ = new QLabel(QStringLiteral("Sections"));
    sec_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(sec_label_, "sec_label", 376, 160, 80, 20);
    inter_pages_ = new QLineEdit(QStringLiteral("2"));
    inter_pages_->setAlignment(Qt::AlignRight);
    place(inter_pages_, "inter_pages", 466, 159, 50, 22);
    ex_pages_ = new QLineEdit();
    place(ex_pages_, "ex_pages", 116, 200, 660, 22);
    hint_ = new QLabel(QString::fromLatin1(list_hint));
    hint_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    hint_->setWordWrap(true);
    place(hint_, "Label13", 116, 226, 660, 40);
    form_file_labels({240, 418}, {248, 524});
    check_pages_ = new QCheckBox(QStringLiteral("Check Page Sizes"));
    place(check_pages_, "check_pages", 655, 475, 130, 20);
    check_pages_->hide();

    // Lets eventFilter see the key releases of this field.
    ex_pages_->installEventFilter(this);
    select_all_on_focus(ex_pages_);
    connect(ex_pages_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // textChanged also fires when the program sets the text, so without the guard showing a
        // value would write it back.
        if (!showing_) pages_engine().settings().ex_pages = t.toStdString();
    });
    connect(inter_pages_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) pages_engine().settings().inter_pages = t.toStdString();
    });
    connect(back_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        auto& s = pages_engine().settings();
        // set_back may untick "Last Page", so the old state is kept to notice that.
        const bool last_was = s.last_page;
        set_back(s, on);
        show_values();
        // show_values has just changed the box with its handler muted, so the follow-up is run by
        // hand.
        if (last_was && !s.last_page) last_page_changed(false);
    });
    connect(last_page_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        pages_engine().settings().last_page = on;
        last_page_changed(on);
    });
    connect(check_pages_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) pages_engine().settings().check_pages = on;
    });
}

// The section count is used only without "Last Page", so the field is locked while the box is
// ticked and takes the focus when it is freed.
void document_pages_window::last_page_changed(bool ticked) {
    inter_pages_->setEnabled(!ticked);
    if (!ticked) inter_pages_->setFocus();
}

void document_pages_window::choose(int index) {
    if (index < 0 || index >= page_operation_count) return;
    auto& s = pages_engine().settings();
    const bool last_was = s.last_page;
    choose_operation(s, index);
    show_values();
    // Must come before show_operation: it moves the focus to the sections field, and
    // show_operation then sends it to the page field when the new operation uses one.
    if (last_was) last_page_changed(false);
    show_operation(index, true);
}

void document_pages_window::show_values() {
    const auto& s = pages_engine().settings();
    // A plain flag, not a counter: a nested call would clear it early and let the handlers run
    // during the rest of the outer one.
    showing_ = true;
    for (int i = 0; i < page_operation_count; ++i) even_odd_[i]->setChecked(i == s.even_odd);
    show_text(ex_pages_, s.ex_pages);
    show_text(inter_pages_, s.inter_pages.text());
    show_tick(back_, s.back);
    show_tick(last_page_, s.last_page);
    show_tick(check_pages_, s.check_pages);
    // The handler that normally locks this field is muted here, so its state is set directly.
    inter_pages_->setEnabled(!s.last_page);
    showing_ = false;
}

void document_pages_window::show_operation(int index, bool move_focus) {
    // Everything that depends on the operation is hidden first, so each case below only has to
    // show what it needs.
    back_->hide();
    last_page_->hide();
    sec_label_->hide();
    inter_pages_->hide();
    const auto op = static_cast<page_operation>(index);
    const bool list = op == page_operation::select || op == page_operation::remove;
    const bool split = op == page_operation::split;
    ex_pages_->setVisible(list || split);
    hint_->setVisible(list || split);
    hint_->setText(list    ? QString::fromLatin1(list_hint)
                   : split ? QString::fromLatin1(split_hint)
                           : QString());
    if (list) back_->show();
    if (op == page_operation::separate) back_->show();
    if (op == page_operation::interleave) {
        sec_label_->show();
        inter_pages_->show();
        last_page_->show();
        // With move_focus false the form can be refreshed without taking the focus from where the
        // user is.
        if (move_focus) inter_pages_->setFocus();
    }
    if ((list || split) && move_focus) ex_pages_->setFocus();
}

void document_pages_window::engine_to_form() {
    show_values();
    // Calls show_operation directly, since choose would run the interlock and empty the page field
    // just loaded.
    show_operation(pages_engine().settings().even_odd, false);
}

bool document_pages_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ex_pages_) {
        if (event->type() == QEvent::KeyRelease) {
            const QString key = static_cast<QKeyEvent*>(event)->text();
            // Releasing O or E in either case replaces the whole field, not just the typed letter.
            // showing_ is off here, so the new text reaches the settings through textChanged.
            if (key.compare(QStringLiteral("o"), Qt::CaseInsensitive) == 0 ||
                key.compare(QStringLiteral("e"), Qt::CaseInsensitive) == 0)
                ex_pages_->setText(QStringLiteral("O,E"));
        }
    }
    // The event is passed on, not consumed, so the base window still gets to handle it.
    return tool_window::eventFilter(watched, event);
}

std::unique_ptr<QDialog> make_document_pages_window(QWidget* parent, app_state& state) {
    return std::make_unique<document_pages_window>(parent, state);
}

}  // namespace orvane::ui
