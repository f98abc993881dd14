#include "pdf/library/library_carry.h"

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "base/limits.h"

namespace orvane::pdf {

namespace {

using handle = QPDFObjectHandle;

// Named destinations of one source: names of the catalog's /Dests
// dictionary (without their "/") and strings of the /Names tree's /Dests,
// each with its destination (an array, or a dictionary holding /D).
struct named_dests {
    std::map<std::string, handle> by_name;    // older /Dests dictionary
    std::map<std::string, handle> by_string;  // name tree
};

named_dests read_named_dests(QPDF& source) {
    named_dests found;
    handle root = source.getRoot();
    try {
        handle dests = root.getKey("/Dests");
        if (dests.isDictionary()) {
            for (const auto& key : dests.getKeys()) found.by_name.emplace(key.substr(1), dests.getKey(key));
        }
    } catch (const std::exception&) {
        // A damaged /Dests dictionary names nothing.
    }
    try {
        handle names = root.getKey("/Names");
        handle tree = names.isDictionary() ? names.getKey("/Dests") : handle::newNull();
        if (tree.isDictionary()) {
            // The helper guards against loops in the tree; repairs it makes
            // stay in the source, which is never written.
            QPDFNameTreeObjectHelper helper(tree, source, true);
            for (const auto& [key, value] : helper) found.by_string.emplace(key, value);
        }
    } catch (const std::exception&) {
        // What was read before the damage stays.
    }
    return found;
}

// A destination array, or nullopt: a name or string is looked up (either
// form in either place, as readers do), a dictionary gives its /D.
std::optional<handle> explicit_dest(handle dest, const named_dests& names) {
    for (int step = 0; step < 3; ++step) {
        if (dest.isArray()) return dest;
        if (dest.isDictionary() && dest.hasKey("/D")) {
            dest = dest.getKey("/D");
            continue;
        }
        std::string key;
        if (dest.isName())
            key = dest.getName().substr(1);
        else if (dest.isString())
            key = dest.getUTF8Value();
        else
            return std::nullopt;
        const auto* first = dest.isName() ? &names.by_name : &names.by_string;
        const auto* second = dest.isName() ? &names.by_string : &names.by_name;
        if (auto it = first->find(key); it != first->end())
            dest = it->second;
        else if (auto other = second->find(key); other != second->end())
            dest = other->second;
        else
            return std::nullopt;
    }
    return std::nullopt;
}

// A copy of a direct scalar of a destination (a fit name, a coordinate, null)
// that belongs to no document.
handle scalar_copy(handle item) {
    if (item.isName()) return handle::newName(item.getName());
    if (item.isInteger()) return handle::newInteger(item.getIntValue());
    if (item.isReal()) return handle::newReal(item.getRealValue());
    if (item.isBool()) return handle::newBool(item.getBoolValue());
    return handle::newNull();
}

class carry {
public:
    carry(QPDF& output, const std::vector<carry_source>& sources, const std::vector<carry_origin>& origins)
        : output_(output),
          sources_(sources),
          origins_(origins),
          names_(sources.size()),
          page_index_(sources.size()),
          first_copy_(sources.size()) {
        out_pages_ = output_.getAllPages();
        for (std::size_t s = 0; s < sources_.size(); ++s) {
            const auto& pages = *sources_[s].pages;
            for (int i = 0; i < static_cast<int>(pages.size()); ++i)
                page_index_[s].emplace(pages[static_cast<std::size_t>(i)].getObjGen(), i);
        }
        std::vector<bool> seen(sources_.size(), false);
        for (std::size_t k = 0; k < origins_.size() && k < out_pages_.size(); ++k) {
            const auto& o = origins_[k];
            if (o.source >= sources_.size()) continue;
            first_copy_[o.source].emplace(o.page, k);
            if (!seen[o.source]) order_.push_back(o.source);
            seen[o.source] = true;
        }
        for (const std::size_t s : order_) names_[s] = read_named_dests(*sources_[s].document);
    }

    void run() {
        // A part that cannot be carried is left out; it never costs the
        // output its pages.
        for (auto step : {&carry::links, &carry::outline, &carry::destinations, &carry::information}) {
            try {
                (this->*step)();
            } catch (const std::exception&) {
            }
        }
    }

private:
    // The output page that shows a source destination's page: its first
    // copy; nullopt when the page is not in the output or the destination
    // names no page of the source.
    std::optional<handle> target_page(std::size_t source, handle dest) {
        auto array = explicit_dest(dest, names_[source]);
        if (!array || array->getArrayNItems() < 1) return std::nullopt;
        handle page = array->getArrayItem(0);
        std::optional<int> index;
        if (page.isIndirect()) {
            const auto it = page_index_[source].find(page.getObjGen());
            if (it != page_index_[source].end()) index = it->second;
        } else if (page.isInteger()) {
            // A page number from 0 where a page object belongs, as some
            // writers put it; readers accept it.
            const long long n = page.getIntValue();
            if (n >= 0 && n < static_cast<long long>(sources_[source].pages->size()))
                index = static_cast<int>(n);
        }
        if (!index) return std::nullopt;
        const auto copy = first_copy_[source].find(*index);
        if (copy == first_copy_[source].end()) return std::nullopt;
        return out_pages_[copy->second];
    }

    // The destination rebuilt for the output: its page replaced by the output
    // page, the view kept.
    std::optional<handle> new_dest(std::size_t source, handle dest) {
        const auto page = target_page(source, dest);
        if (!page) return std::nullopt;
        handle array = *explicit_dest(dest, names_[source]);
        handle made = handle::newArray();
        made.appendItem(*page);
        for (int i = 1; i < array.getArrayNItems(); ++i) made.appendItem(scalar_copy(array.getArrayItem(i)));
        return made;
    }

    // The destination a link or bookmark goes to inside its document: its
    // /Dest, or the /D of a go-to action; nullopt when it has none (a web
    // address, another file, a named action).
    static std::optional<handle> inner_dest(handle item) {
        if (item.hasKey("/Dest")) return item.getKey("/Dest");
        handle action = item.getKey("/A");
        if (action.isDictionary() && action.getKey("/S").isName() && action.getKey("/S").getName() == "/GoTo")
            return action.getKey("/D");
        return std::nullopt;
    }

    // Points `item` (a link annotation or an outline item of the output) at
    // `dest`, in the form it had: a /Dest, or a go-to action of its own.
    static void set_dest(handle item, handle dest, bool as_action) {
        if (as_action) {
            handle action = handle::newDictionary();
            action.replaceKey("/S", handle::newName("/GoTo"));
            action.replaceKey("/D", dest);
            item.replaceKey("/A", action);
            item.removeKey("/Dest");
        } else {
            item.replaceKey("/Dest", dest);
            item.removeKey("/A");
        }
    }

    void links() {
        std::set<QPDFObjGen> placed;  // annotation objects already on an output page
        for (std::size_t k = 0; k < origins_.size() && k < out_pages_.size(); ++k) {
            const auto& origin = origins_[k];
            if (origin.source >= sources_.size()) continue;
            try {
                page_links(k, origin, placed);
            } catch (const std::exception&) {
                // The page's annotations stay as the copy made them.
            }
        }
    }

    void page_links(std::size_t k, const carry_origin& origin, std::set<QPDFObjGen>& placed) {
        handle page = out_pages_[k];
        handle annots = page.getKey("/Annots");
        if (!annots.isArray()) return;
        const auto& pages = *sources_[origin.source].pages;
        if (origin.page < 0 || origin.page >= static_cast<int>(pages.size())) return;
        handle source_page = pages[static_cast<std::size_t>(origin.page)];
        handle source_annots = source_page.getKey("/Annots");
        // The copy holds the source's array item for item.
        if (!source_annots.isArray() || source_annots.getArrayNItems() != annots.getArrayNItems()) return;
        handle kept = handle::newArray();
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            handle annot = annots.getArrayItem(i);
            handle source = source_annots.getArrayItem(i);
            if (!annot.isDictionary()) continue;
            const bool link = source.isDictionary() && source.getKey("/Subtype").isName() &&
                              source.getKey("/Subtype").getName() == "/Link";
            const auto dest = source.isDictionary() ? inner_dest(source) : std::nullopt;
            if (dest) {
                const auto made = new_dest(origin.source, *dest);
                // A link whose page is not in the output goes with it.
                if (!made && link) continue;
                // A page placed twice shares its annotation objects with its
                // first copy; each copy takes links of its own.
                if (link && annot.isIndirect() && !placed.insert(annot.getObjGen()).second)
                    annot = output_.makeIndirectObject(annot.shallowCopy());
                if (made) {
                    set_dest(annot, *made, !source.hasKey("/Dest"));
                } else {
                    // Another annotation (a button) stays, without the jump
                    // to a page that is gone.
                    annot.removeKey("/Dest");
                    annot.removeKey("/A");
                }
                if (link && annot.hasKey("/P")) annot.replaceKey("/P", page);
            } else if (annot.isIndirect()) {
                placed.insert(annot.getObjGen());
            }
            kept.appendItem(annot);
        }
        if (kept.getArrayNItems() == 0)
            page.removeKey("/Annots");
        else
            page.replaceKey("/Annots", kept);
    }

    // One bookmark as the output will hold it.
    struct node {
        handle title;
        std::optional<handle> dest;    // the output's destination
        std::optional<handle> action;  // an action other than a go-to, copied
        bool as_action = false;        // the go-to was an action
        handle colour, flags;
        bool open = true;
        std::vector<node> kids;
    };

    // The items of one level, from `first` along /Next. The walk is our
    // own: it stops at an item already seen anywhere in the outline, so a
    // chain that loops back, or an item that holds itself, ends.
    std::vector<node> collect(std::size_t source, handle first, int depth, std::set<QPDFObjGen>& seen) {
        std::vector<node> out;
        if (depth > base::limits::max_tree_depth) return out;
        for (handle oh = first; oh.isDictionary(); oh = oh.getKey("/Next")) {
            if (!oh.isIndirect() || !seen.insert(oh.getObjGen()).second) break;
            std::vector<node> kids = collect(source, oh.getKey("/First"), depth + 1, seen);
            node n;
            handle title = oh.getKey("/Title");
            n.title = handle::newString(title.isString() ? title.getStringValue() : std::string());
            handle count = oh.getKey("/Count");
            n.open = !count.isInteger() || count.getIntValue() >= 0;
            if (oh.getKey("/C").isArray()) {
                n.colour = handle::newArray();
                handle c = oh.getKey("/C");
                for (int i = 0; i < c.getArrayNItems(); ++i)
                    n.colour.appendItem(scalar_copy(c.getArrayItem(i)));
            }
            if (oh.getKey("/F").isInteger()) n.flags = handle::newInteger(oh.getKey("/F").getIntValue());
            bool gone = false;
            if (const auto dest = inner_dest(oh)) {
                n.dest = new_dest(source, *dest);
                n.as_action = !oh.hasKey("/Dest");
                gone = !n.dest;
            } else if (oh.getKey("/A").isDictionary()) {
                handle action = oh.getKey("/A");
                QPDF& from = *sources_[source].document;
                try {
                    n.action = output_.copyForeignObject(
                        action.isIndirect() ? action : from.makeIndirectObject(action));
                } catch (const std::exception&) {
                    // An action that cannot be copied leaves a bookmark that
                    // only holds the ones under it.
                }
            }
            if (gone) {
                // A bookmark whose page is not in the output goes; those
                // under it that still lead somewhere take its place.
                for (auto& kid : kids) out.push_back(std::move(kid));
                continue;
            }
            // A heading that leads nowhere itself goes with the last of the
            // bookmarks it held.
            if (!n.dest && !n.action && kids.empty() && oh.getKey("/First").isDictionary()) continue;
            n.kids = std::move(kids);
            out.push_back(std::move(n));
        }
        return out;
    }

    // Writes `nodes` under `parent`; the number of items they show when
    // every open item is open.
    long long emit(std::vector<node>& nodes, handle parent) {
        std::vector<handle> made;
        long long visible = 0;
        for (auto& n : nodes) {
            handle item = output_.makeIndirectObject(handle::newDictionary());
            item.replaceKey("/Title", n.title);
            item.replaceKey("/Parent", parent);
            if (n.dest) set_dest(item, *n.dest, n.as_action);
            if (n.action) item.replaceKey("/A", *n.action);
            if (n.colour.isArray()) item.replaceKey("/C", n.colour);
            if (n.flags.isInteger()) item.replaceKey("/F", n.flags);
            visible += 1;
            if (!n.kids.empty()) {
                const long long below = emit(n.kids, item);
                item.replaceKey("/Count", handle::newInteger(n.open ? below : -below));
                if (n.open) visible += below;
            }
            made.push_back(item);
        }
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (i > 0) made[i].replaceKey("/Prev", made[i - 1]);
            if (i + 1 < made.size()) made[i].replaceKey("/Next", made[i + 1]);
        }
        if (!made.empty()) {
            parent.replaceKey("/First", made.front());
            parent.replaceKey("/Last", made.back());
        }
        return visible;
    }

    void outline() {
        std::vector<node> all;
        for (const std::size_t s : order_) {
            try {
                handle outlines = sources_[s].document->getRoot().getKey("/Outlines");
                if (!outlines.isDictionary()) continue;
                std::set<QPDFObjGen> seen;
                auto nodes = collect(s, outlines.getKey("/First"), 0, seen);
                for (auto& n : nodes) all.push_back(std::move(n));
            } catch (const std::exception&) {
                // A damaged outline is left out; the other sources' stay.
            }
        }
        handle root = output_.getRoot();
        root.removeKey("/Outlines");
        if (all.empty()) return;
        handle outlines = output_.makeIndirectObject(handle::newDictionary());
        outlines.replaceKey("/Type", handle::newName("/Outlines"));
        const long long visible = emit(all, outlines);
        outlines.replaceKey("/Count", handle::newInteger(visible));
        root.replaceKey("/Outlines", outlines);
    }

    // Named destinations whose page is in the output, each form where it
    // stood; of a name two sources give, the first source's.
    void destinations() {
        handle dests = handle::newDictionary();
        std::optional<QPDFNameTreeObjectHelper> tree;
        std::set<std::string> strings;
        for (const std::size_t s : order_) {
            for (const auto& [key, value] : names_[s].by_name) {
                const std::string name = "/" + key;
                if (dests.hasKey(name)) continue;
                if (const auto made = new_dest(s, value)) dests.replaceKey(name, *made);
            }
            for (const auto& [key, value] : names_[s].by_string) {
                if (strings.count(key) != 0) continue;
                const auto made = new_dest(s, value);
                if (!made) continue;
                if (!tree) tree.emplace(QPDFNameTreeObjectHelper::newEmpty(output_));
                tree->insert(key, *made);
                strings.insert(key);
            }
        }
        handle root = output_.getRoot();
        if (!dests.getKeys().empty()) root.replaceKey("/Dests", output_.makeIndirectObject(dests));
        if (tree) {
            handle names = handle::newDictionary();
            names.replaceKey("/Dests", tree->getObjectHandle());
            root.replaceKey("/Names", names);
        }
    }

    // The first source's document information and /ID: the writer keeps the
    // first half of an /ID it finds and makes the second from the content,
    // as a changed file should have it.
    void information() {
        if (order_.empty()) return;
        QPDF& first = *sources_[order_.front()].document;
        handle trailer = first.getTrailer();
        handle out = output_.getTrailer();
        try {
            handle info = trailer.getKey("/Info");
            if (info.isDictionary())
                out.replaceKey("/Info", output_.copyForeignObject(
                                            info.isIndirect() ? info : first.makeIndirectObject(info)));
        } catch (const std::exception&) {
            // Information that cannot be read is not carried.
        }
        handle id = trailer.getKey("/ID");
        if (id.isArray() && id.getArrayNItems() == 2 && id.getArrayItem(0).isString() &&
            id.getArrayItem(1).isString()) {
            handle copy = handle::newArray();
            copy.appendItem(handle::newString(id.getArrayItem(0).getStringValue()));
            copy.appendItem(handle::newString(id.getArrayItem(1).getStringValue()));
            out.replaceKey("/ID", copy);
        }
    }

    QPDF& output_;
    const std::vector<carry_source>& sources_;
    const std::vector<carry_origin>& origins_;
    std::vector<named_dests> names_;
    std::vector<std::map<QPDFObjGen, int>> page_index_;             // source page object -> index
    std::vector<std::unordered_map<int, std::size_t>> first_copy_;  // source page index -> output page
    std::vector<handle> out_pages_;
    std::vector<std::size_t> order_;  // sources in the order their pages first appear
};

}  // namespace

void carry_document_structure(QPDF& output, const std::vector<carry_source>& sources,
                              const std::vector<carry_origin>& origins) {
    // The form goes first: the widgets of a page placed again become its
    // own before the links are rewritten, item for item.
    carry_form(output, sources, origins);
    carry_page_labels(output, sources, origins);
    carry c(output, sources, origins);
    c.run();
}

}  // namespace orvane::pdf
