#pragma once
// An object on its way through the bookmark and link carry-over: read once
// from the text the copy-writer hands over, edited as a value by each step
// of the carry, and written once when a step changed it.
//
// Some steps have always written their object without its comments (an
// outline item, a link, an annotation placed on its new page): they edit a
// copy read again from the text without them, and that copy stands only
// when they change it, so an object they leave alone keeps its comments.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

class carried_object {
public:
    // Read when a step first asks for the value: the copy hands every
    // object it copies to its hooks, and most are left alone unread.
    explicit carried_object(std::string_view text) : text_(text) {}

    // The text the object was first read from.
    std::string_view text() const { return text_; }
    pdf_object& value() { return parts().value; }
    const pdf_object& value() const { return parts().value; }
    // Whether the text held a value at all.
    bool readable() const {
        parts();
        return readable_;
    }
    bool edited() const { return edited_; }
    // A step changed the value where it stands.
    void mark_edited() { edited_ = true; }
    // An object a step wrote anew as a whole text (header to "endobj"),
    // which the object keeps.
    static carried_object made(std::string text) {
        carried_object object(std::move(text), own_text{});
        object.edited_ = true;
        return object;
    }

    std::string write() const { return parts().write(); }
    // The object as written now; nullopt when no step changed it.
    std::optional<std::string> written() const {
        if (!edited_) return std::nullopt;
        return parts().write();
    }

    // Runs `edit` (true when it changed the value) on the object without
    // its comments; what it changed stands, and the object is written
    // without comments from then on.
    template <class Edit>
    bool edit_without_comments(Edit&& edit) {
        if (clean_ || (!edited_ && text_.find('%') == std::string_view::npos)) {
            if (!edit(parts().value)) return false;
            edited_ = clean_ = true;
            return true;
        }
        carried_object trial(without_comments(parts().write()), own_text{});
        if (!edit(trial.parts().value)) return false;
        trial.edited_ = trial.clean_ = true;
        trial.readable_ = readable();
        *this = std::move(trial);
        return true;
    }

private:
    struct own_text {};
    // Read from a text made here, which the object then keeps: the value's
    // views point into it, so it lives on the heap and stays put when the
    // object moves.
    carried_object(std::string text, own_text)
        : own_(std::make_unique<std::string>(std::move(text))), text_(*own_) {}

    // Read once, when first asked for; whether it held a value is known
    // from then on, whatever the steps do to it.
    object_text_parts& parts() const {
        if (!parts_) {
            parts_ = parse_object_text(text_);
            readable_ = !parts_->value.source().empty();
        }
        return *parts_;
    }

    std::unique_ptr<std::string> own_;
    std::string_view text_;
    mutable std::optional<object_text_parts> parts_;
    mutable bool readable_ = false;
    bool edited_ = false;
    bool clean_ = false;  // read from a text without comments
};

}  // namespace orvane::pdf
