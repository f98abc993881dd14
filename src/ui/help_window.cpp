#include "ui/help_window.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "frame/help_texts.h"
#include "ui/caption_fit.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

namespace orvane::ui {

help_window::help_window(QWidget* parent, const app_state& state, std::string_view help_key)
    : QDialog(parent) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // A key with no entry still gives a window, with an empty title and no text.
    const help_entry* entry = find_help(help_key);
    setWindowTitle(entry ? to_qt(entry->title) : QString());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(600, 400);
    // Closing only hides the window, so a pointer to it stays valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    text_area_ = new QPlainTextEdit(this);
    text_area_->setGeometry(20, entry ? entry->text_top : 14, 560, 366);
    text_area_->setReadOnly(true);
    text_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_area_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    if (entry) text_area_->setPlainText(display_text(entry->text));

    copyright_label_ = new QLabel(to_qt(state.copyright), this);
    copyright_label_->setGeometry(439, 380, 141, 20);
    copyright_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chain_tabs(this, {text_area_});
}

}  // namespace orvane::ui
