#pragma once
// An object on its way through the bookmark and link carry-over: read once
// from the text the copy-writer hands over, edited as a value by each step
// of the carry, and written once when a step changed it (without its
// comments, as the writer writes every object an edit changed), so an
// object the steps leave alone keeps its bytes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

// How many bytes of carried objects' texts were read as values since the
// program began: a count of work for the tests that guard what a copy
// parses, never a clock. Added to by a load and a store, not a locked add:
// a copy's threads may lose a count, which a test on one thread never does.
inline std::atomic<std::uint64_t> carried_bytes_read{0};

class carried_object {
public:
    // Read when a step first asks for the value: the copy hands every
    // object it copies to its hooks, and most are left alone unread.
    explicit carried_object(std::string_view text) : text_(text) {}
    // An object whose value a step has read already (and edited, when
    // `edited`) from `text`: its parts are views into that text or own
    // what they hold.
    carried_object(std::string_view text, object_text_parts parts, bool edited)
        : text_(text), parts_(std::move(parts)), readable_(!parts_->value.is_null()), edited_(edited) {}

    // The text the object was first read from.
    std::string_view text() const { return text_; }
    // Whether its value (a stream's dictionary, not its data) is longer
    // than the carry reads (see limits::max_carried_value_bytes); only a
    // long text is looked through, and nothing is parsed.
    bool past_carried_bound() const {
        constexpr std::size_t bound = base::limits::max_carried_value_bytes;
        if (text_.size() <= bound) return false;
        const auto header = read_object_header(text_, 0);
        const std::size_t value = skip_white_space(text_, header ? header->body : 0);
        return value < text_.size() && value_end(text_, value) - value > bound;
    }
    pdf_object& value() { return read().value; }
    const pdf_object& value() const { return read().value; }
    // Whether the text held a value at all.
    bool readable() const {
        read();
        return readable_;
    }
    bool edited() const { return edited_; }
    // Whether a step has asked for the value yet.
    bool read_yet() const { return parts_.has_value(); }
    // A step changed the value where it stands.
    void mark_edited() { edited_ = true; }
    // A step made the object's value anew (from its cached value, the rest
    // of its text as it stands): the object holds it in place of its own.
    void replace(object_text_parts parts) {
        parts_ = std::move(parts);
        readable_ = !parts_->value.is_null();
        edited_ = true;
    }
    // The value and what stands around it in its text, as the output
    // writes an edited object: its header replaced, the value by the one
    // serializer, the rest (a stream's keyword and data, "endobj") as it
    // stands.
    const object_text_parts& parts() const { return read(); }
    // An object read from a copy of its text that it keeps (a text taken
    // from a buffer a later lookup may replace), as yet unchanged.
    static carried_object copied(std::string text) { return carried_object(std::move(text), own_text{}); }
    // An object a step wrote anew as a whole text of its own (a long value
    // carried in pieces): written from that text, its references mapped as
    // an edited value's are, and its value read no further than asked, so
    // it costs its text and no parse of it.
    static carried_object rewritten(std::string text) {
        carried_object object(std::move(text), own_text{});
        object.parts_ = parse_object_text(object.text_, repeated_keys::looked_for, -1);
        object.readable_ = !object.parts_->value.source().empty();
        object.edited_ = true;
        return object;
    }

    std::string write() const { return read().write(); }
    // The object as written now; nullopt when no step changed it.
    std::optional<std::string> written() const {
        if (!edited_) return std::nullopt;
        return read().write();
    }

    // Runs `edit` (true when it changed the value) on the object's value,
    // and marks the object edited when it did.
    template <class Edit>
    bool edit(Edit&& edit) {
        if (!edit(read().value)) return false;
        edited_ = true;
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
    object_text_parts& read() const {
        if (!parts_) {
            carried_bytes_read.store(carried_bytes_read.load(std::memory_order_relaxed) + text_.size(),
                                     std::memory_order_relaxed);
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
};

}  // namespace orvane::pdf
