#pragma once
// What serves the graft map of an output (pdf_output::write_grafts): the
// object each key names, as a source's bytes or as a value, and where each
// reference in what it serves leads.
//
// Objects taken from a source go through the document's graft map, the
// one road every copy takes: `graft` names a source's object by its number
// there and gets the output's reference back, numbered on first sight from
// the same numbers as every new object; `write_grafts` writes each one
// named and not yet written, as a `graft_server` serves it, and maps every
// reference it holds through the server's `target`, so what a reference
// reaches is grafted (and written) in its turn, and nothing else is. An
// object served as its source's bytes is written from them, its references
// mapped by the one reader of references in copied bytes (reference_map.h,
// never over stream data); one served as a value is written by the one
// serializer, each reference it holds mapped as a value.
//
// A copy of one source whose tool edits and adds objects in that source's
// own terms (`name_objects`) goes through the same map: each object is
// named by its number in the source, or, for one the tool adds, by a name
// `reserve` hands out from first_made_name up, keyed in a space of its own
// (made_space). What the tool writes is written under the number its name
// takes in the map, and so is each reference it holds; a name the tool
// refers to and does not write itself is grafted, for its server to serve.
// A tool's reference names its object by number alone (a page's form by
// the page's number), and a source's object leads where the server's
// `target` says (null for one the source lacks); a reference in what a
// server serves leads where its `target` says, which reads the source's
// table for the generation. A name is numbered the first time the output
// meets it, from the one counter. Neither the source's numbers nor its
// generations reach the file.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/file_io.h"
#include "pdf/carried_object.h"
#include "pdf/object.h"
#include "pdf/writer/graft_map.h"

namespace orvane::pdf {

// What a graft server hands over for a grafted object; its views stay
// valid until the server's next `serve`.
struct served_object {
    enum class form {
        none,   // nothing: the number is left free (an object the source cannot give)
        bytes,  // `bytes` as a source holds them
        value,  // `value`, written by the one serializer
    };
    form how = form::none;
    // An object text from its "N G obj" header to "endobj" (a stream's data
    // included), written "M 0 obj" and the rest after the header; or a bare
    // value, written "M 0 obj" CR value CR "endobj".
    std::string_view bytes;
    const pdf_object* value = nullptr;
    // With a value: the rest of its object text after the value (a stream's
    // keyword and data, "endobj"), written as it stands; when empty, the
    // value is followed by `stream` as its data (value CR "stream" CR LF
    // data CR "endstream" CR "endobj"), or by CR "endobj".
    std::string_view after;
    std::optional<std::string_view> stream;
    // The source whose numbers the references name, or output_terms.
    std::uint32_t references_in = 0;
    // References that are the output's own numbers already (a value a
    // caller built with `pdf_output::name`): written as they stand.
    static constexpr std::uint32_t output_terms = std::numeric_limits<std::uint32_t>::max();
    // Bytes known to hold no stream (an object of an object stream, or one
    // the reader measured as none): they are not searched for its keyword.
    bool no_stream = false;
    // A text the reader wrote itself (a page-tree node that lists the pages
    // it named apart, first_read_name): the only kind whose references may
    // name them.
    bool read_names = false;
    // The mapped file the stream data views, if any: a long stream is then
    // copied file to file.
    const base::file_bytes* file = nullptr;

    static served_object nothing() { return {}; }
    static served_object of_bytes(std::string_view text, std::uint32_t references_in,
                                  const base::file_bytes* file = nullptr) {
        served_object s;
        s.how = form::bytes;
        s.bytes = text;
        s.references_in = references_in;
        s.file = file;
        return s;
    }
    static served_object of_value(const pdf_object& value, std::uint32_t references_in) {
        served_object s;
        s.how = form::value;
        s.value = &value;
        s.references_in = references_in;
        return s;
    }
    // An object read from a source: as its bytes when nothing changed it,
    // else its value and the rest of its text.
    static served_object of(const carried_object& object, std::uint32_t references_in,
                            const base::file_bytes* file) {
        if (!object.edited()) return of_bytes(object.text(), references_in, file);
        served_object s = of_value(object.parts().value, references_in);
        s.after = object.parts().after;
        s.file = file;
        return s;
    }
};

// Whether what is served is a page dictionary.
inline bool serves_page(const served_object& served) {
    if (served.how != served_object::form::value || !served.value->is_dictionary()) return false;
    const pdf_object* type = served.value->get("Type");
    return type && type->is_name("Page");
}

class graft_server {
public:
    virtual ~graft_server() = default;
    // Grafted object `key`, as a value, a source's bytes, or nothing.
    virtual served_object serve(graft_key key) = 0;
    // The object a reference `number` `generation` R in a text of source
    // `source` leads to; nullopt writes the reference as null (an object
    // the output does not take, or a generation the source's table does not
    // hold).
    virtual std::optional<graft_key> target(std::uint32_t source, std::int64_t number,
                                            std::int64_t generation) = 0;
    // Whether the grafting stops here, the output being lost already (a
    // source cut short under the run).
    virtual bool halted() const { return false; }
    // Whether `key` is a page: a packed output begins a page's objects
    // there.
    virtual bool is_page(graft_key) const { return false; }
    // The generation `target` is asked with for a reference a tool wrote:
    // a tool names a source's object by its number alone.
    static constexpr std::int64_t by_number = -1;
};

}  // namespace orvane::pdf
