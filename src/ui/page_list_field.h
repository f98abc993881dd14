#pragma once
// The page-list fields of the tool windows: a page list typed as text
// ("1,5-10,12", "Odd", ...) with one-key shortcuts for the words, and
// `pages`, the fenced form in which a window finds page n as "," n ",".
//
//   page_list       o "Odd", e "Even", r "Right,Left", b "Bottom,Top";
//                   "Others" stays one item as typed
//   page_list_only  a "All", o "Others"; "Others" selects every page

#include <cstdint>
#include <string>

#include "ui/reporting_line_edit.h"

namespace orvane::ui {

class page_list_field : public reporting_line_edit {
    Q_OBJECT
public:
    // The fenced form of the field's text for a document of `count` pages:
    // ",1,3,4," and so on; the empty text for an empty field.
    std::string pages(std::int64_t count) const;

protected:
    page_list_field(bool only, QWidget* parent);
    // The shortcut replaces the text once the key is released, after the
    // typed character has entered it, where that letter is all it holds.
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool only_;
};

class page_list final : public page_list_field {
    Q_OBJECT
public:
    explicit page_list(QWidget* parent = nullptr) : page_list_field(false, parent) {}
};

class page_list_only final : public page_list_field {
    Q_OBJECT
public:
    explicit page_list_only(QWidget* parent = nullptr) : page_list_field(true, parent) {}
};

}  // namespace orvane::ui
