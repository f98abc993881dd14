#include "ui/page_list_field.h"

#include <QKeyEvent>

#include "geometry/field_text.h"
#include "geometry/page_list.h"

namespace orvane::ui {

page_list_field::page_list_field(bool only, QWidget* parent) : reporting_line_edit(parent), only_(only) {}

std::string page_list_field::pages(std::int64_t count) const {
    return geometry::fenced_page_list(
        text().toStdString(), count,
        only_ ? geometry::others_word::all_pages : geometry::others_word::as_typed);
}

void page_list_field::keyReleaseEvent(QKeyEvent* event) {
    reporting_line_edit::keyReleaseEvent(event);
    // Only a typed letter counts: Ctrl+A selects, it does not write "All".
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    const int key = event->key();
    if (key < Qt::Key_A || key > Qt::Key_Z) return;
    const char letter = static_cast<char>('a' + (key - Qt::Key_A));
    // A shortcut is the letter typed alone: a letter typed into a longer
    // text ("abc", a file name, a word being spelt out) is the user's text.
    if (text().trimmed().compare(QString(QLatin1Char(letter)), Qt::CaseInsensitive) != 0) return;
    const auto word = geometry::page_list_shortcut(letter, only_);
    if (!word.empty()) replace_text(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
}

}  // namespace orvane::ui
