// A page's annotations as the carry of several sources gives them
// (carry_page_annotations in annotation_carry.h): each output page's
// /Annots, its widgets, links and buttons, and the annotations of a page
// placed again, each of its own.
#include <unordered_set>

#include "pdf/carry/annotation_carry.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/sources_carry.h"
#include "pdf/lexer.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

namespace {

// Whether `text` may hold `key` as a name: "/" and the key, and then no more
// of the name; or a "#", which may spell any name.
bool may_name(std::string_view text, std::string_view key) {
    if (text.find('#') != std::string_view::npos) return true;
    for (std::size_t at = text.find('/'); at != std::string_view::npos; at = text.find('/', at + 1)) {
        const std::size_t end = at + 1 + key.size();
        if (text.compare(at + 1, key.size(), key) == 0 &&
            (end >= text.size() || !is_pdf_regular(static_cast<unsigned char>(text[end]))))
            return true;
    }
    return false;
}

class annotations_of_sources {
public:
    annotations_of_sources(carry_context& c, sources_destination_carry& destinations)
        : c_(c), out_(c.out), destinations_(destinations) {}

    void run() {
        std::unordered_set<std::int64_t> used, placed;
        for (std::size_t k = 0; k < c_.pages.size(); ++k) {
            // A source cut short under the run is refused at the write:
            // nothing more is read of it.
            if (out_.source(c_.pages[k].source).source_cut) return;
            // The page is made here, edited once and written: a long
            // form's pages made ahead, or held for the rest of the run,
            // would hold several times the file.
            if (c_.make_page) c_.make_page(k);
            page_annotations(k, used, placed);
            out_.finish(c_.pages[k].object);
        }
    }

private:
    // The page lists the beads the thread carry stood on it; the source's
    // own beads stay behind with their threads.
    void page_beads(std::size_t k, const pdf_object& source_page) {
        const auto beads = c_.page_beads.find(k);
        if (beads == c_.page_beads.end() && !source_page.has("B")) return;
        pdf_object* page = out_.editable(c_.pages[k].object);
        if (!page) return;
        if (beads == c_.page_beads.end()) {
            page->erase("B");
            return;
        }
        pdf_object list = pdf_object::array(made_blanks::between);
        for (const std::int64_t bead : beads->second) list.push_back(out_.ref(bead));
        page->set("B", std::move(list));
    }

    void page_annotations(std::size_t k, std::unordered_set<std::int64_t>& used,
                          std::unordered_set<std::int64_t>& placed) {
        const carry_page& at = c_.pages[k];
        const std::size_t s = at.source;
        reader_state& state = out_.source(s);
        // The source page is read once here and not kept; a page whose text
        // names neither annotations nor beads, on which the thread carry
        // stood none, is not read at all: nearly every page of a long file.
        const std::int64_t number = state.pages[static_cast<std::size_t>(at.page)].number;
        if (!state.parsed_objects.contains(number) && !c_.page_beads.contains(k)) {
            const std::string_view text = source_object_text(state, number);
            if (!may_name(text, "Annots") && !may_name(text, "B")) return;
        }
        // The page's annotations and beads alone are read: nothing is told.
        base::silent_user_port quiet;
        const page_view source_page(state, list_page{static_cast<std::size_t>(at.page), page_reading::apart},
                                    quiet);
        page_beads(k, source_page.dictionary());
        if (!source_page.dictionary().has("Annots")) return;
        const auto list = source_page.annotations();
        pdf_object* page = out_.editable(at.object);
        if (!page) return;
        if (!list) {
            page->erase("Annots");
            return;
        }
        const pdf_object* annots = &*list;
        pdf_object kept = pdf_object::array(made_blanks::between);
        // Each annotation this copy of the page lists, by the output's
        // number of its source object: the output object that stands for it
        // on this page. A note's /Popup, a popup's /Parent and a reply's
        // /IRT lead within the copy.
        annotation_showings own_copy;
        struct paired {
            std::size_t item;               // its index in `kept`
            std::optional<std::int64_t> v;  // its output object; none for one written in place
        };
        std::vector<paired> pairs;
        for (const pdf_object& item : annots->items()) {
            // Each annotation is read once here and not kept: a long
            // form's widgets would hold the cache for the rest of the run.
            const auto ref = reference_of(item);
            pdf_object own;
            const pdf_object& annot = ref ? object_once(state, ref->number, own) : item;
            if (!annot.is_dictionary()) continue;
            std::optional<std::int64_t> v;
            if (ref) v = out_.numbered(s, ref->number);
            const std::optional<std::int64_t> source_v = v;
            std::optional<pdf_object> direct;
            if (!v) direct = out_.carried(s, item);
            const auto target = [&]() -> pdf_object* { return v ? out_.editable(*v) : &*direct; };
            const bool widget = c_.form[s] && ref && is_widget(annot);
            if (widget) {
                widget_places& places = c_.widgets[s];
                if (!used.insert(*v).second) {
                    v = out_.make(out_.carried(s, annot));
                    places.place_extra(ref->number, *v);
                } else {
                    places.place_first(ref->number, *v);
                }
            }
            const bool link = is_name_of(annot.get("Subtype"), "Link");
            outline_lead lead = destinations_.lead_of(s, annot);
            // A link whose page is not in the output goes with it; one
            // that names no page of its source stays, opening nothing, as
            // readers read it there.
            if (lead.is == outline_lead::kind::gone && link) continue;
            const bool dest = lead.is != outline_lead::kind::none;
            std::optional<pdf_object> made = std::move(lead.dest);
            // A page placed twice shares no annotation object with its
            // first copy: each copy takes annotations of its own.
            bool copied = false;
            if (!widget && v && !placed.insert(*v).second) {
                v = out_.make(out_.carried(s, annot));
                copied = true;
            }
            if (dest) {
                if (pdf_object* t = target()) {
                    if (made) {
                        sources_destination_carry::set_dest(*t, std::move(*made), !annot.has("Dest"));
                    } else {
                        // Another annotation (a button) stays, without the
                        // jump to a page that is gone or none.
                        t->erase("Dest");
                        t->erase("A");
                    }
                }
            }
            // An annotation that names its page names this copy. One that
            // names it already stays as its source holds it: asked of the
            // annotation as read here, unless the output holds it as a
            // value of its own already.
            if (widget || annot.has("P")) {
                const pdf_object* p = annot.get("P");
                bool names_page = false;
                if (direct) {
                    const pdf_object* q = direct->get("P");
                    names_page = q && q->is_reference() && q->ref_number() == at.object;
                } else if (v) {
                    names_page = out_.held(*v) ? out_.refers_to(*v, "P", at.object)
                                               : p && out_.leads_to(s, *p, at.object);
                }
                if (!names_page)
                    if (pdf_object* t = target()) t->set("P", out_.ref(at.object));
            }
            if (source_v && v) own_copy.add(at.object, *source_v, *v);
            if (copied || direct) {
                bool points = false;
                for_each_annotation_pointer(annot, [&](const char*, std::int64_t) { points = true; });
                if (points) pairs.push_back({kept.items().size(), direct ? std::nullopt : v});
            }
            kept.push_back(v ? out_.ref(*v) : std::move(*direct));
        }
        for (const paired& pair : pairs)
            if (pdf_object* t = pair.v ? out_.editable(*pair.v) : kept.edit_item(pair.item))
                own_copy.point_within(at.object, *t);
        if (kept.items().empty())
            page->erase("Annots");
        else
            page->set("Annots", std::move(kept));
    }

    carry_context& c_;
    library_output& out_;
    sources_destination_carry& destinations_;
};

}  // namespace

void carry_page_annotations(carry_context& context, sources_destination_carry& destinations) {
    annotations_of_sources(context, destinations).run();
}

}  // namespace orvane::pdf
