// The catalog entries an output keeps besides its outline and destinations:
// the form of the pages placed and every page's label.
// Only the shared-pointer interface of qpdf, none of its older holder type.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include "base/limits.h"
#include "pdf/field_redraw.h"
#include "pdf/library/library_carry.h"
#include "pdf/page_labels.h"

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
        std::vector<bool> need(sources_.size(), false);
        bool every_form_needs = true;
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
            // A font name the output's form gives another font already is
            // renamed in this form's resources and appearance strings, so
            // its fields keep their own font.
            const std::map<std::string, std::string> renamed =
                merge_resources(resources, from, acro.getKey("/DR"));
            if (!renamed.empty()) rename_fonts(kept, renamed);
            handle da = acro.getKey("/DA");
            if (da.isString() && !renamed.empty())
                da = handle::newString(renamed_fonts_in(da.getStringValue(), renamed));
            // Fields keep the default text appearance of their own form
            // where it differs from the one the output's form gives.
            if (!appearance && da.isString()) appearance = handle::newString(da.getStringValue());
            for (auto& top : kept) {
                if (da.isString() && appearance && appearance->getStringValue() != da.getStringValue() &&
                    !top.hasKey("/DA"))
                    top.replaceKey("/DA", handle::newString(da.getStringValue()));
                if (acro.getKey("/Q").isInteger() && !top.hasKey("/Q"))
                    top.replaceKey("/Q", handle::newInteger(acro.getKey("/Q").getIntValue()));
                fields.appendItem(top);
            }
            handle flag = acro.getKey("/NeedAppearances");
            need[s] = flag.isBool() && flag.getBoolValue();
            every_form_needs = every_form_needs && need[s];
        }
        if (fields.getArrayNItems() == 0) return;
        // A form that asks for fresh appearances beside forms that carry
        // their own: the flag would redraw every field, so this form's are
        // drawn now and the flag left off.
        if (!every_form_needs) {
            for (std::size_t s = 0; s < sources_.size(); ++s)
                if (need[s]) draw_appearances(s);
        }
        const bool need_appearances = every_form_needs;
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
    // sources give, the first source's, except for a font: a later source's
    // font that differs from the one the name holds already is added under
    // a new name ("Helv+1"). Gives the renamed fonts, old name -> new.
    std::map<std::string, std::string> merge_resources(handle resources, QPDF& from, handle dr) {
        std::map<std::string, std::string> renamed;
        if (!dr.isDictionary()) return renamed;
        for (const auto& category : dr.getKeys()) {
            handle entries = dr.getKey(category);
            if (!entries.isDictionary()) continue;
            if (!resources.getKey(category).isDictionary())
                resources.replaceKey(category, handle::newDictionary());
            handle into = resources.getKey(category);
            const std::set<std::string> own = [&] {
                const auto keys = entries.getKeys();
                return std::set<std::string>(keys.begin(), keys.end());
            }();
            for (const auto& name : entries.getKeys()) {
                handle value = entries.getKey(name);
                if (!into.hasKey(name)) {
                    into.replaceKey(name, copied(output_, from, value));
                    continue;
                }
                if (category != "/Font" || same_font(into.getKey(name), value)) continue;
                std::string fresh;
                for (int n = 1;; ++n) {
                    fresh = name + "+" + std::to_string(n);
                    if (!into.hasKey(fresh) && own.count(fresh) == 0) break;
                }
                into.replaceKey(fresh, copied(output_, from, value));
                renamed.emplace(name.substr(1), fresh.substr(1));
            }
        }
        return renamed;
    }

    // Two fonts are one only when both are written out in full, with
    // nothing of their own elsewhere (a standard font named by its
    // /BaseFont), and read the same: any other pair may differ.
    static bool same_font(handle a, handle b) {
        const auto direct_only = [](handle font) {
            if (!font.isDictionary()) return false;
            for (const auto& key : font.getKeys())
                if (font.getKey(key).isIndirect() || font.getKey(key).isDictionary() ||
                    font.getKey(key).isArray())
                    return false;
            return true;
        };
        return direct_only(a) && direct_only(b) && a.unparseResolved() == b.unparseResolved();
    }

    // `da` with every font name the map renames replaced.
    static std::string renamed_fonts_in(const std::string& da,
                                        const std::map<std::string, std::string>& renamed) {
        const auto delimiter = [](char c) {
            return std::string_view(" \t\r\n\f()<>[]{}/%").find(c) != std::string_view::npos || c == '\0';
        };
        std::string out;
        std::size_t at = 0;
        while (at < da.size()) {
            if (da[at] != '/') {
                out += da[at++];
                continue;
            }
            std::size_t end = at + 1;
            while (end < da.size() && !delimiter(da[end])) ++end;
            const std::string name = da.substr(at + 1, end - at - 1);
            const auto it = renamed.find(name);
            out += '/';
            out += it == renamed.end() ? name : it->second;
            at = end;
        }
        return out;
    }

    // Every /DA of the kept fields and their widgets, their names renamed.
    static void rename_fonts(const std::vector<handle>& kept,
                             const std::map<std::string, std::string>& renamed) {
        std::set<QPDFObjGen> seen;
        std::vector<std::pair<handle, int>> stack;
        for (const auto& top : kept) stack.emplace_back(top, 0);
        while (!stack.empty()) {
            auto [node, depth] = stack.back();
            stack.pop_back();
            if (!node.isDictionary() || depth > base::limits::max_tree_depth) continue;
            if (node.isIndirect() && !seen.insert(node.getObjGen()).second) continue;
            if (node.getKey("/DA").isString())
                node.replaceKey(
                    "/DA", handle::newString(renamed_fonts_in(node.getKey("/DA").getStringValue(), renamed)));
            handle kids = node.getKey("/Kids");
            if (!kids.isArray()) continue;
            for (int i = 0; i < kids.getArrayNItems(); ++i)
                stack.emplace_back(kids.getArrayItem(i), depth + 1);
        }
    }

    // Gives every placed widget of source `s` the appearance the
    // appearance writer draws for it.
    void draw_appearances(std::size_t s) {
        QPDF& from = *sources_[s].document;
        std::vector<widget_box> boxes;
        std::map<std::int64_t, QPDFObjGen> widgets;  // object number -> the widget
        for (auto& [source, place] : placed_[s]) {
            if (!place.first) continue;
            handle rect = place.first->getKey("/Rect");
            if (!rect.isRectangle()) continue;
            const auto r = rect.getArrayAsRectangle();
            boxes.push_back({source.getObj(), std::abs(r.urx - r.llx), std::abs(r.ury - r.lly)});
            widgets.emplace(source.getObj(), source);
        }
        for (const field_redraw& drawn : redraw_fields(sources_[s].bytes, boxes)) {
            handle resources = handle::newDictionary();
            if (!drawn.font.empty() || drawn.face >= 0) {
                std::optional<handle> font;
                if (!drawn.font.empty()) {
                    int number = 0, generation = 0;
                    if (std::sscanf(drawn.font.c_str(), "%d %d R", &number, &generation) == 2 && number > 0)
                        font = output_.copyForeignObject(from.getObjectByID(number, generation));
                } else {
                    font = face_font(drawn.face);
                }
                if (!font) continue;
                handle fonts = handle::newDictionary();
                fonts.replaceKey("/F0", *font);
                resources.replaceKey("/Font", fonts);
            }
            handle stream = handle::newStream(&output_, drawn.content);
            handle dict = stream.getDict();
            dict.replaceKey("/Type", handle::newName("/XObject"));
            dict.replaceKey("/Subtype", handle::newName("/Form"));
            dict.replaceKey("/BBox",
                            handle::newArray(QPDFObjectHandle::Rectangle(0, 0, drawn.width, drawn.height)));
            if (drawn.matrix != std::array<double, 6>{1, 0, 0, 1, 0, 0}) {
                const auto& m = drawn.matrix;
                dict.replaceKey("/Matrix", handle::newArray(
                                               QPDFObjectHandle::Matrix(m[0], m[1], m[2], m[3], m[4], m[5])));
            }
            dict.replaceKey("/Resources", resources);
            handle ap = handle::newDictionary();
            ap.replaceKey("/N", stream);
            const auto widget = widgets.find(drawn.widget);
            if (widget == widgets.end()) continue;
            auto& place = placed_[s][widget->second];
            if (!place.first) continue;
            place.first->replaceKey("/AP", ap);
            for (auto& extra : place.extra) extra.replaceKey("/AP", ap);
        }
    }

    // The embedded face `face` as objects of the output, made once.
    std::optional<handle> face_font(int face) {
        if (const auto it = faces_.find(face); it != faces_.end()) return it->second;
        std::optional<handle> made;
        if (const auto objects = field_face_objects(face)) {
            // The placeholders stand where the objects are referred to.
            const auto parsed = [](std::string text, const std::string& placeholder) {
                const std::string at = placeholder + " 0 R";
                if (const auto k = text.find(at); k != std::string::npos)
                    text.replace(k, at.size(), "/OrvaneRef");
                return handle::parse(text);
            };
            const auto refer = [](handle dict, handle target) {
                for (const auto& key : dict.getKeys()) {
                    handle v = dict.getKey(key);
                    if (v.isName() && v.getName() == "/OrvaneRef") dict.replaceKey(key, target);
                }
            };
            handle file_dict = handle::parse(objects->file_dictionary);
            handle file = handle::newStream(&output_);
            handle filter = file_dict.getKey("/Filter");
            handle parms = file_dict.getKey("/DecodeParms");
            file.replaceStreamData(objects->file_data, filter.isNull() ? handle::newNull() : filter,
                                   parms.isNull() ? handle::newNull() : parms);
            for (const auto& key : file_dict.getKeys()) {
                if (key == "/Length" || key == "/Filter" || key == "/DecodeParms") continue;
                file.getDict().replaceKey(key, file_dict.getKey(key));
            }
            handle descriptor = parsed(objects->descriptor, "*FX2*");
            refer(descriptor, file);
            handle dictionary = parsed(objects->dictionary, "*FX1*");
            refer(dictionary, output_.makeIndirectObject(descriptor));
            made = output_.makeIndirectObject(dictionary);
        }
        faces_.emplace(face, made);
        return made;
    }

    struct placement {
        std::optional<handle> first;  // the widget's copy on the first page that shows it
        std::vector<handle> extra;    // its copies on the pages placed again
    };

    QPDF& output_;
    const std::vector<carry_source>& sources_;
    const std::vector<carry_origin>& origins_;
    std::vector<std::map<QPDFObjGen, placement>> placed_;  // by source: source widget -> copies
    std::map<int, std::optional<handle>> faces_;           // embedded faces drawn in, by field_faces index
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
