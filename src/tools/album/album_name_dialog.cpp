/*
 * Asks for an album name in a small fixed-size modal window and hands the answer back through the
 * shared app_state, not through the dialog's result code. The constructor builds the widgets and
 * wires both buttons, which write user_input before they close the window. ask_album_name clears
 * that field, runs the dialog and returns what the buttons left there.
 */
#include "tools/album/album_name_dialog.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tools/album/album_dialogs.h"
#include "ui/caption_fit.h"
#include "ui/qt_ports.h"
#include "ui/select_on_focus.h"
#include "ui/tab_order.h"

namespace orvane::ui {

album_name_dialog::album_name_dialog(app_state& state, const std::string& window_name, QWidget* parent)
    : QDialog(parent), state_(state) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    setObjectName(QStringLiteral("get_album_name"));
    setWindowTitle(QStringLiteral("Album Name"));
    setFixedSize(394, 132);
    // No close box: OK or CANCEL decides.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* title = new QLabel(QStringLiteral("Album Name"), this);
    title->setObjectName(QStringLiteral("Label1"));
    // The title is centred on the window: 147 + 100 / 2 = 197, half of the 394 width.
    title->setGeometry(147, 20, 100, 20);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(14);
    title->setFont(bold);
    name_ = new QLineEdit(to_qt(proposed_album_name(window_name)), this);
    name_->setObjectName(QStringLiteral("album_name"));
    name_->setGeometry(111, 52, 169, 22);
    // Typing replaces the proposed name, as in the system's other name boxes.
    name_->selectAll();
    name_->setFocus();
    select_all_on_focus(name_);
    cancel_ = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel_->setObjectName(QStringLiteral("PushButton2"));
    cancel_->setGeometry(111, 92, 80, 20);
    // Without this, CANCEL would become the default button on taking focus, and Enter there would
    // cancel instead of pressing OK.
    cancel_->setAutoDefault(false);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("PushButton1"));
    ok_->setGeometry(203, 92, 80, 20);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Taken untrimmed; OK on an emptied field gives the same empty result as CANCEL.
        state_.user_input = from_qt(name_->text());
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        state_.user_input.clear();
        reject();
    });
    chain_tabs(this, {name_, cancel_, ok_});
}

void album_name_dialog::keyPressEvent(QKeyEvent* event) {
    // Escape presses no button: only OK and CANCEL close the dialog.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would call reject() here, bypassing the CANCEL handler that clears
        // user_input.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::string ask_album_name(app_state& state, const std::string& window_name, QWidget* parent) {
    // An answer left by an earlier question must not come back if the dialog ends without either
    // button.
    state.user_input.clear();
    album_name_dialog dialog(state, window_name, parent);
    dialog.exec();
    return state.user_input;
}

}  // namespace orvane::ui
