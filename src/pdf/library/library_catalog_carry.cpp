// The catalog entries an output keeps besides its outline and destinations:
// the form of the pages placed and every page's label.
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include "base/limits.h"
#include "pdf/library/library_carry.h"

namespace orvane::pdf {

namespace {

using handle = QPDFObjectHandle;

bool is_widget(handle annot) {
    return annot.isDictionary() && annot.getKey("/Subtype").isName() &&
           annot.getKey("/Subtype").getName() == "/Widget";
}

// An object of `from` as the output holds it: the copy already made of an
// indirect object (or a new one), a direct value with what it refers to.
handle copied(QPDF& output, QPDF& from, handle value) {
    if (value.isIndirect()) return output.copyForeignObject(value);
    if (value.isDictionary() || value.isArray() || value.isStream())
        return output.copyForeignObject(from.makeIndirectObject(value));
    if (value.isString()) return handle::newString(value.getStringValue());
    if (value.isName()) return handle::newName(value.getName());
    if (value.isInteger()) return handle::newInteger(value.getIntValue());
    if (value.isReal()) return handle::newReal(value.getRealValue());
    if (value.isBool()) return handle::newBool(value.getBoolValue());
    return handle::newNull();
}

// The keys of a field (as opposed to those of its widget), moved to a parent
// of their own when a field that is its own widget gets a second widget.
const std::set<std::string>& field_keys() {
    static const std::set<std::string> keys{"/FT", "/T",  "/TU",     "/TM",   "/Ff", "/V",
                                            "/DV", "/DA", "/Q",      "/DS",   "/RV", "/Opt",
                                            "/TI", "/I",  "/MaxLen", "/Lock", "/SV"};
    return keys;
}

class form_carry {
public:
    form_carry(QPDF& output, const std::vector<carry_source>& sources,
               const std::vector<carry_origin>& origins)
        : output_(output), sources_(sources), origins_(origins), placed_(sources.size()) {}

    void run() {
        std::vector<std::size_t> order;
        std::vector<bool> seen(sources_.size(), false);
        std::vector<bool> form(sources_.size(), false);
        for (const auto& o : origins_) {
            if (o.source >= sources_.size() || seen[o.source]) continue;
            seen[o.source] = true;
            order.push_back(o.source);
            handle acro = sources_[o.source].document->getRoot().getKey("/AcroForm");
            form[o.source] = acro.isDictionary() && acro.getKey("/Fields").isArray() &&
                             acro.getKey("/Fields").getArrayNItems() > 0;
        }
        bool any = false;
        for (const std::size_t s : order) any = any || form[s];
        if (!any) return;
        place_widgets(form);
        handle fields = handle::newArray();
        handle resources = handle::newDictionary();
        std::optional<handle> appearance;
        bool need_appearances = false;
        std::set<std::string> taken;  // top-level names of the sources before
        for (const std::size_t s : order) {
            if (!form[s]) continue;
            QPDF& from = *sources_[s].document;
            handle acro = from.getRoot().getKey("/AcroForm");
            std::vector<handle> kept;
            std::set<QPDFObjGen> visited;
            handle list = acro.getKey("/Fields");
            for (int i = 0; i < list.getArrayNItems(); ++i)
                if (auto top = prune(s, list.getArrayItem(i), 0, visited)) kept.push_back(*top);
            if (kept.empty()) continue;
            keep_apart(kept, taken);
            // Fields keep the default text appearance of their own form
            // where it differs from the one the output's form gives.
            handle da = acro.getKey("/DA");
            if (!appearance && da.isString()) appearance = handle::newString(da.getStringValue());
            for (auto& top : kept) {
                if (da.isString() && appearance && appearance->getStringValue() != da.getStringValue() &&
                    !top.hasKey("/DA"))
                    top.replaceKey("/DA", handle::newString(da.getStringValue()));
                if (acro.getKey("/Q").isInteger() && !top.hasKey("/Q"))
                    top.replaceKey("/Q", handle::newInteger(acro.getKey("/Q").getIntValue()));
                fields.appendItem(top);
            }
            merge_resources(resources, from, acro.getKey("/DR"));
            handle need = acro.getKey("/NeedAppearances");
            need_appearances = need_appearances || (need.isBool() && need.getBoolValue());
        }
        if (fields.getArrayNItems() == 0) return;
        handle out = handle::newDictionary();
        out.replaceKey("/Fields", fields);
        if (!resources.getKeys().empty()) out.replaceKey("/DR", resources);
        if (appearance) out.replaceKey("/DA", *appearance);
        if (need_appearances) out.replaceKey("/NeedAppearances", handle::newBool(true));
        output_.getRoot().replaceKey("/AcroForm", output_.makeIndirectObject(out));
    }

private:
    // Finds the copy of every widget on the output's pages and points it at
    // its page. A page placed again shares its first copy's annotation
    // objects; its widgets get copies of their own, which join their field.
    void place_widgets(const std::vector<bool>& form) {
        const auto out_pages = output_.getAllPages();
        std::set<QPDFObjGen> used;
        for (std::size_t k = 0; k < origins_.size() && k < out_pages.size(); ++k) {
            const auto& o = origins_[k];
            if (o.source >= sources_.size() || !form[o.source]) continue;
            const auto& pages = *sources_[o.source].pages;
            if (o.page < 0 || o.page >= static_cast<int>(pages.size())) continue;
            handle page = out_pages[k];
            handle annots = page.getKey("/Annots");
            handle source_page = pages[static_cast<std::size_t>(o.page)];
            handle source_annots = source_page.getKey("/Annots");
            if (!annots.isArray() || !source_annots.isArray() ||
                annots.getArrayNItems() != source_annots.getArrayNItems())
                continue;
            // A new array: the copies of one page share the old one.
            handle list = handle::newArray();
            for (int i = 0; i < annots.getArrayNItems(); ++i) {
                handle annot = annots.getArrayItem(i);
                handle source = source_annots.getArrayItem(i);
                if (is_widget(source) && source.isIndirect() && annot.isIndirect() && is_widget(annot)) {
                    auto& place = placed_[o.source][source.getObjGen()];
                    if (!used.insert(annot.getObjGen()).second) {
                        annot = output_.makeIndirectObject(annot.shallowCopy());
                        place.extra.push_back(annot);
                    } else {
                        place.first = annot;
                    }
                    annot.replaceKey("/P", page);
                }
                list.appendItem(annot);
            }
            page.replaceKey("/Annots", list);
        }
    }

    // The output's copy of a field of source `s` with only the widgets
    // placed under it; nothing when none of them is.
    std::optional<handle> prune(std::size_t s, handle node, int depth, std::set<QPDFObjGen>& visited) {
        if (!node.isDictionary() || !node.isIndirect() || depth > base::limits::max_tree_depth ||
            !visited.insert(node.getObjGen()).second)
            return std::nullopt;
        if (is_widget(node)) {
            const auto it = placed_[s].find(node.getObjGen());
            if (it == placed_[s].end() || !it->second.first) return std::nullopt;
            const auto& place = it->second;
            if (place.extra.empty() || (!node.hasKey("/T") && node.getKey("/Parent").isDictionary()))
                return *place.first;
            return shared_field(*place.first, place.extra);
        }
        handle kids = node.getKey("/Kids");
        if (!kids.isArray()) return std::nullopt;
        handle kept = handle::newArray();
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            handle kid = kids.getArrayItem(i);
            const auto copy = prune(s, kid, depth + 1, visited);
            if (!copy) continue;
            kept.appendItem(*copy);
            // The copies a page placed again made of a widget of this field.
            if (is_widget(kid) && !kid.hasKey("/T")) {
                for (const auto& extra : placed_[s][kid.getObjGen()].extra) kept.appendItem(extra);
            }
        }
        if (kept.getArrayNItems() == 0) return std::nullopt;
        handle copy = output_.copyForeignObject(node);
        copy.replaceKey("/Kids", kept);
        for (int i = 0; i < kept.getArrayNItems(); ++i) kept.getArrayItem(i).replaceKey("/Parent", copy);
        return copy;
    }

    // A field that is its own widget, shown on more than one page: its
    // field keys move to a new parent that holds every widget.
    handle shared_field(handle widget, const std::vector<handle>& extra) {
        handle field = output_.makeIndirectObject(handle::newDictionary());
        for (const auto& key : widget.getKeys()) {
            if (field_keys().count(key) == 0) continue;
            field.replaceKey(key, widget.getKey(key));
        }
        handle kids = handle::newArray();
        std::vector<handle> all{widget};
        all.insert(all.end(), extra.begin(), extra.end());
        for (auto& w : all) {
            for (const auto& key : field_keys()) w.removeKey(key);
            w.replaceKey("/Parent", field);
            kids.appendItem(w);
        }
        field.replaceKey("/Kids", kids);
        return field;
    }

    // Fields of another file whose names the output's form holds already
    // are renamed, as mergers keep them apart: "name+1", "name+2", ...
    static void keep_apart(std::vector<handle>& kept, std::set<std::string>& taken) {
        std::set<std::string> own;
        for (auto top : kept)
            if (top.getKey("/T").isString()) own.insert(top.getKey("/T").getUTF8Value());
        for (auto& top : kept) {
            if (!top.getKey("/T").isString()) continue;
            const std::string name = top.getKey("/T").getUTF8Value();
            if (taken.count(name) == 0) continue;
            std::string renamed;
            for (int n = 1;; ++n) {
                renamed = name + "+" + std::to_string(n);
                if (taken.count(renamed) == 0 && own.count(renamed) == 0) break;
            }
            own.insert(renamed);
            top.replaceKey("/T", handle::newUnicodeString(renamed));
        }
        taken.insert(own.begin(), own.end());
    }

    // The sources' default resources in one dictionary; of a name two
    // sources give, the first source's.
    void merge_resources(handle resources, QPDF& from, handle dr) {
        if (!dr.isDictionary()) return;
        for (const auto& category : dr.getKeys()) {
            handle entries = dr.getKey(category);
            if (!entries.isDictionary()) continue;
            if (!resources.getKey(category).isDictionary())
                resources.replaceKey(category, handle::newDictionary());
            handle into = resources.getKey(category);
            for (const auto& name : entries.getKeys())
                if (!into.hasKey(name)) into.replaceKey(name, copied(output_, from, entries.getKey(name)));
        }
    }

    struct placement {
        std::optional<handle> first;  // the widget's copy on the first page that shows it
        std::vector<handle> extra;    // its copies on the pages placed again
    };

    QPDF& output_;
    const std::vector<carry_source>& sources_;
    const std::vector<carry_origin>& origins_;
    std::vector<std::map<QPDFObjGen, placement>> placed_;  // by source: source widget -> copies
};

// One page's label: its style (a name, or none for the prefix alone), its
// prefix and its number.
struct page_label {
    std::optional<std::string> style;
    std::optional<std::string> prefix;
    long long number = 1;

    // Whether this label is the one that follows `before` in one range.
    bool follows(const page_label& before) const {
        return style == before.style && prefix == before.prefix && (!style || number == before.number + 1);
    }
};

page_label label_of(QPDFPageLabelDocumentHelper* labels, int page) {
    page_label label;
    handle found = labels ? labels->getLabelForPage(page) : handle::newNull();
    if (!found.isDictionary()) {
        // A page without a label shows its page number.
        label.style = "/D";
        label.number = page + 1;
        return label;
    }
    if (found.getKey("/S").isName()) label.style = found.getKey("/S").getName();
    if (found.getKey("/P").isString()) label.prefix = found.getKey("/P").getStringValue();
    if (found.getKey("/St").isInteger()) label.number = found.getKey("/St").getIntValue();
    return label;
}

}  // namespace

void carry_form(QPDF& output, const std::vector<carry_source>& sources,
                const std::vector<carry_origin>& origins) {
    try {
        form_carry(output, sources, origins).run();
    } catch (const std::exception&) {
        // A form that cannot be read is left out; the pages keep their widgets.
    }
}

void carry_page_labels(QPDF& output, const std::vector<carry_source>& sources,
                       const std::vector<carry_origin>& origins) {
    try {
        std::vector<std::optional<QPDFPageLabelDocumentHelper>> labels(sources.size());
        std::vector<bool> asked(sources.size(), false);
        bool any = false;
        for (const auto& o : origins) {
            if (o.source >= sources.size() || asked[o.source]) continue;
            asked[o.source] = true;
            auto& helper = labels[o.source].emplace(*sources[o.source].document);
            if (helper.hasPageLabels())
                any = true;
            else
                labels[o.source].reset();
        }
        if (!any) return;
        handle nums = handle::newArray();
        std::optional<page_label> before;
        for (std::size_t k = 0; k < origins.size(); ++k) {
            const auto& o = origins[k];
            if (o.source >= sources.size()) continue;
            auto& helper = labels[o.source];
            const page_label label = label_of(helper ? &*helper : nullptr, o.page);
            if (!before || !label.follows(*before)) {
                handle entry = handle::newDictionary();
                if (label.style) entry.replaceKey("/S", handle::newName(*label.style));
                if (label.prefix) entry.replaceKey("/P", handle::newString(*label.prefix));
                if (label.style && label.number != 1)
                    entry.replaceKey("/St", handle::newInteger(label.number));
                nums.appendItem(handle::newInteger(static_cast<long long>(k)));
                nums.appendItem(entry);
            }
            before = label;
        }
        handle tree = handle::newDictionary();
        tree.replaceKey("/Nums", nums);
        output.getRoot().replaceKey("/PageLabels", output.makeIndirectObject(tree));
    } catch (const std::exception&) {
        // Labels that cannot be read are left out; the pages show their numbers.
    }
}

}  // namespace orvane::pdf
