#include "pdf/writer/form_object.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/rect.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';

// A value of the page's dictionary as the form holds it: as the source has
// it, but never with a comment (which would end at a line end the source
// may not give) nor a string that never closes (which would take the
// entries after it): such a value is read again from its text without them.
pdf_object joined_value(const pdf_object& value) {
    // A value made of others (resources gathered from the tree) has no
    // source of its own: what its parts were written as is asked instead.
    const std::string made = value.source().empty() ? value.write() : std::string();
    const std::string_view text = made.empty() ? value.source() : std::string_view(made);
    if (!may_hold_comment(text)) return value;
    return pdf_object::parse_owned(
        without_comments(one_line_value(made.empty() ? value.write() : made), unclosed_string::drop));
}

// Writes a kept stream's coding into the form: one filter as a name and
// its parameters as one dictionary, more as an array of names and an array
// of parameters, null where a filter has none. Parameters are left out
// where no filter has any.
void add_coding(pdf_object& form, const form_content& stream) {
    const bool any_parms = std::any_of(stream.parms.begin(), stream.parms.end(),
                                       [](const pdf_object& p) { return !p.is_null(); });
    if (stream.filters.size() == 1) {
        form.add("Filter", pdf_object::name(stream.filters.front()));
        if (any_parms) form.add("DecodeParms", joined_value(stream.parms.front()));
        return;
    }
    pdf_object filters = pdf_object::array(made_blanks::between, stream.filters.size());
    for (const std::string& name : stream.filters) filters.push_back(pdf_object::name(name));
    form.add("Filter", std::move(filters));
    if (!any_parms) return;
    pdf_object parms = pdf_object::array(made_blanks::between, stream.parms.size());
    for (const pdf_object& p : stream.parms)
        parms.push_back(p.is_null() ? pdf_object::of("null") : joined_value(p));
    form.add("DecodeParms", std::move(parms));
}

// The box that a quarter or half turn takes onto `g`: the corners of `g`
// taken back through the turn's inverse (its transpose, the shift undone).
geometry::rect box_before_turn(const placement& t, const geometry::rect& g) {
    auto back = [&](double x, double y, double& bx, double& by) {
        const double dx = x - t.e, dy = y - t.f;
        bx = dx * t.a + dy * t.b;
        by = dx * t.c + dy * t.d;
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    back(g.left(), g.bottom(), x0, y0);
    back(g.right(), g.top(), x1, y1);
    return geometry::rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

std::vector<std::string> default_filters() {
    return {"FlateDecode", "ASCIIHexDecode", "ASCII85Decode", "LZWDecode", "RunLengthDecode"};
}

std::vector<std::string> filters_without_lzw() {
    return {"FlateDecode", "ASCIIHexDecode", "ASCII85Decode", "RunLengthDecode"};
}

placement rotation_turn(int rotation, const geometry::rect& g) {
    // The reader records the box of every quarter-turned page as displayed,
    // -270 and 450 included; the content must turn with it. A point (x, y)
    // of the page's own box x0 y0 x1 y1 lands at (y, x0 + x1 - x) for 90,
    // at (y0 + y1 - y, x) for 270 and at (x0 + x1 - x, y0 + y1 - y) for 180.
    switch (page_turn(rotation)) {
        case 90: return {0, -1, 1, 0, 0, (g.bottom() + g.height()) + g.bottom()};
        case 270: return {0, 1, -1, 0, (g.width() + g.left()) + g.left(), 0};
        case 180:
            return {-1, 0, 0, -1, (g.width() + g.left()) + g.left(), (g.height() + g.bottom()) + g.bottom()};
        default: return {};
    }
}

placement form_placement(const form_input& page) {
    if (!page.box) return {};
    const geometry::rect g = in_units(*page.box, page.unit);
    const double l = g.left(), b = g.bottom(), w = g.width(), h = g.height();
    // Each case is rotation_turn followed by the shift of the box's corner
    // to the origin, in the page's units, then the scale to points: the
    // form's /Matrix.
    const placement turned = [&]() -> placement {
        switch (page_turn(page.rotation)) {
            case 90: return {0, -1, 1, 0, -l, b + h};
            case 180: return {-1, 0, 0, -1, l + w, b + h};
            case 270: return {0, 1, -1, 0, l + w, -b};
            default: return translation(-l, -b);
        }
    }();
    return page.unit == 1 ? turned : then(turned, scaling(page.unit, page.unit));
}

form_placements page_form_placements(reader_state& state, const form_options& options,
                                     base::user_port& user) {
    const page_attribute_lookup inherited = reader_attributes(state, user);
    form_placements out;
    out.reserve(state.pages.size());
    for (std::size_t k = 0; k < state.pages.size(); ++k) {
        {
            const page_view view(state, list_page{k}, user);
            out.push_back(form_placement(page_form_input(view, inherited, options)));
        }
        let_go_of_page(state, state.pages[k].number);
    }
    return out;
}

form_job gather_form(reader_state& state, form_input page, const form_options& options, base::user_port& user,
                     bool& filter_warning) {
    form_job job;
    job.page = std::move(page);
    auto fail = [&](std::string message) {
        form_result failed;
        failed.error = std::move(message);
        job.failed = std::make_shared<const form_result>(std::move(failed));
        return std::move(job);
    };
    if (!job.page.box) {
        return fail("Page object " + std::to_string(job.page.number) + " has no usable page box.");
    }
    for (const std::int64_t number : job.page.contents) {
        const std::string_view text = get_object(state, number, user);
        if (text.empty()) continue;
        form_content content;
        content.number = number;
        pdf_object own;
        const pdf_object& stream = object_once(state, number, text, own);
        read_stream_coding(state, stream, content);
        if (const std::string refused = refused_filter(content, &options.filters); !refused.empty())
            return fail(refused + " is an unsupported Filter");
        for (const std::string& name : content.filters) {
            if (base::same_text(name, "LZWDecode") && !filter_warning) {
                user.message(lzw_notice_text);
                filter_warning = true;
            }
        }
        content.data = get_stream_data(state, text, stream);
        job.contents.push_back(std::move(content));
    }
    if (options.draw_annotations) gather_annotations(state, job);
    return job;
}

void gather_annotations(reader_state& state, form_job& job) {
    gather_annotations(state, job, printable_annotations(state, job.page.number));
}

void gather_annotations(reader_state& state, form_job& job, std::vector<form_annotation> annotations) {
    job.annotations = std::move(annotations);
    if (!job.annotations.empty())
        job.annotation_resources = with_annotation_xobjects(state, job.page.resources, job.annotations);
}

form_result build_form(const form_job& job, form_scratch& scratch) {
    if (job.failed) return *job.failed;
    const form_input& page = job.page;
    form_result result;
    if (!page.box) {
        result.error = "Page object " + std::to_string(page.number) + " has no usable page box.";
        return result;
    }
    result.geometry = *page.box;
    // The form's space is the page's, in its own units; its matrix takes
    // them to points, so a page of large units is drawn at its size.
    const geometry::rect g = in_units(result.geometry, page.unit);

    const bool annotations = !job.annotations.empty();
    // One stream drawn as it stands is kept encoded: the copy costs what
    // copying its bytes costs, and a reader meets the bytes it would meet
    // on the source page.
    const bool kept = !annotations && job.contents.size() == 1;
    // The turn is the form's, whatever its content: a pattern's space is
    // the form's space where the form is drawn, and a "cm" inside the form
    // would turn the artwork and leave its patterns and shadings unturned.
    const placement turn = rotation_turn(page.rotation, g);

    // The page's box, moved to the origin by the matrix.
    pdf_object form = pdf_object::dictionary(made_blanks::between, 9);
    form.add("Type", pdf_object::name("XObject"));
    form.add("Subtype", pdf_object::name("Form"));
    form.add("FormType", pdf_object::integer(1));
    form.add("BBox", box_value(turn == placement{} ? g : box_before_turn(turn, g)));
    pdf_object matrix = pdf_object::array(made_blanks::between, 6);
    // The matrix is where the page writer is told the form shows the page's
    // points (its annotations, destinations and boxes): one computation.
    const placement m = form_placement(page);
    // Adding zero writes a turn's -0 as 0.
    for (const double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        matrix.push_back(pdf_object::number_text(geometry::stream_number(v + 0.0)));
    form.add("Matrix", std::move(matrix));
    if (page.contents.empty() && !annotations) {
        form.add("Length", pdf_object::integer(0));
        result.dictionary = std::move(form);
        result.ok = true;
        return result;
    }

    auto add_resources = [&] {
        if (annotations) {
            form.add("Resources", job.annotation_resources);
        } else if (!page.resources.is_null()) {
            form.add("Resources", joined_value(page.resources));
        }
        if (!page.group.is_null()) form.add("Group", joined_value(page.group));
    };

    if (kept && !job.contents.front().filters.empty()) {
        const form_content& stream = job.contents.front();
        add_resources();
        add_coding(form, stream);
        form.add("Length", pdf_object::integer(static_cast<std::int64_t>(stream.data.size())));
        result.dictionary = std::move(form);
        result.data.assign(stream.data);
        result.ok = true;
        return result;
    }

    // Content stored with no filter is compressed as joined content is: a
    // producer's raw pages would otherwise grow every sheet drawing them.
    std::string& content = scratch.content;
    content.clear();
    // The page's content may leave its graphics state changed (a clip, a
    // matrix); the annotations are drawn from the page's own state.
    if (annotations) {
        content += 'q';
        content += cr;
    }
    for (const form_content& stream : job.contents) {
        // A stream without filters goes in as it stands; only decoded
        // streams are held in a string of their own.
        std::string_view data = stream.data;
        opened_stream decoded;
        if (!stream.filters.empty()) {
            decoded = decode_stream(data, stream);
            // A damaged stream keeps what could be decoded, as PDF readers
            // show it; a stream cut at the size limit would lose content.
            if (decoded.cut) {
                result.error = "Content stream " + std::to_string(stream.number) + " 0 R: " + decoded.error;
                return result;
            }
            data = decoded.bytes;
        }
        if (data.empty()) continue;
        content += data;
        content += cr;
    }
    if (annotations) {
        content += 'Q';
        content += cr;
        append_annotation_content(content, job.annotations);
    }
    std::string packed = deflate(content, flate_effort::quick);

    add_resources();
    form.add("Filter", pdf_object::name("FlateDecode"));
    form.add("Length", pdf_object::integer(static_cast<std::int64_t>(packed.size())));
    result.dictionary = std::move(form);
    result.data = std::move(packed);
    result.ok = true;
    return result;
}

form_result newc_xobj(reader_state& state, const form_input& page, const form_options& options,
                      base::user_port& user, bool& filter_warning) {
    form_scratch scratch;
    return build_form(gather_form(state, page, options, user, filter_warning), scratch);
}

form_input page_form_input(const page_view& view, const page_attribute_lookup& inherited,
                           const form_options& options) {
    reader_state& state = view.reader();
    form_input page;
    page.number = view.number();
    page.box = view.shown_box();
    page.unit = view.unit();
    const std::span<const std::int64_t> contents = view.contents();
    page.contents.assign(contents.begin(), contents.end());
    page.rotation = options.rotation == rotation_source::page_tree ? view.turn() : view.own_turn();
    // The value the reader's walk finds, a reference followed, as the cache
    // holds it.
    if (inherited) page.resources = view.resources();
    // Never inherited: a page's group is its own.
    if (const pdf_object* group = view.group() ? &resolved(state, *view.group()) : nullptr;
        group && group->is_dictionary()) {
        page.group = *view.group();
        // On its page the group is isolated whatever its /I says, and its
        // /CS is the page's blending space; a form's group is isolated only
        // with /I true, and one that is not blends in the space of what it
        // is drawn on, its /CS ignored. The form's group says isolated, so
        // the page blends as it did on its own.
        pdf_object carried = *group;
        // Read from the copy: a reference followed may move what the cache holds.
        page.blending = group_blending(state, &carried);
        const pdf_object* isolated = resolved_entry(state, carried, "I");
        if (!isolated || !isolated->boolean()) {
            carried.set("I", pdf_object::boolean_of(true));
            page.group = std::move(carried);
        }
    }
    // The form's turn takes the content into the displayed box; a reader told
    // not to exchange a turned page's box has left it unturned.
    const int turn = page.rotation;
    if (!state.options.rotation_swap && (turn == 90 || turn == 270) && page.box)
        page.box = page.box->swapped();
    return page;
}

namespace {

// Two values a form carries as the same: one reference, the same bytes of
// the file (a resource dictionary every page inherits from one node), or
// the same written text.
bool same_carried_value(const pdf_object& a, const pdf_object& b) {
    if (a.kind() != b.kind()) return false;
    if (a.is_null()) return true;
    if (a.is_reference()) return a.ref_number() == b.ref_number() && a.ref_generation() == b.ref_generation();
    const std::string_view x = a.source(), y = b.source();
    if (!x.empty() && x.data() == y.data() && x.size() == y.size()) return true;
    return a.write() == b.write();
}

}  // namespace

bool same_form(const form_input& a, const form_input& b) {
    return a.contents == b.contents && a.box.has_value() == b.box.has_value() &&
           (!a.box || (a.box->left() == b.box->left() && a.box->bottom() == b.box->bottom() &&
                       a.box->right() == b.box->right() && a.box->top() == b.box->top())) &&
           a.unit == b.unit && a.rotation == b.rotation && same_carried_value(a.resources, b.resources) &&
           same_carried_value(a.group, b.group);
}

form_result newc_xobj(const page_view& page, const page_attribute_lookup& inherited,
                      const form_options& options, bool& filter_warning) {
    return newc_xobj(page.reader(), page_form_input(page, inherited, options), options, page.user(),
                     filter_warning);
}

}  // namespace orvane::pdf
