// The form of the pages an output of several sources places: the fields
// whose widgets stand on its pages, their default resources and appearance,
// renamed where two sources give one name (carry_form in field_carry.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/carry/field_carry.h"
#include "pdf/carry/field_redraw.h"
#include "pdf/carry/page_labels.h"
#include "pdf/carry/sources_carry.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/name_of_its_own.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/stream_coding.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {

const pdf_object* form_field_list(reader_state& state, const pdf_object& acro_form) {
    const pdf_object* fields = acro_form.is_dictionary() ? acro_form.get("Fields") : nullptr;
    if (!fields) return nullptr;
    const pdf_object& value = resolved(state, *fields);
    return value.is_array() ? &value : nullptr;
}

namespace {

class form_carry {
public:
    explicit form_carry(carry_context& c) : c_(c), out_(c.out) {}

    std::optional<std::int64_t> run() {
        bool any = false;
        for (std::size_t s = 0; s < out_.source_count(); ++s) any = any || c_.form[s];
        if (!any) return std::nullopt;
        std::vector<std::int64_t> fields;  // the form's fields, in order
        pdf_object resources = pdf_object::dictionary(made_blanks::between);
        std::optional<pdf_object> appearance;  // the output form's /DA
        std::optional<std::int64_t> quadding;  // the output form's /Q
        std::vector<bool> need(out_.source_count(), false);
        bool every_form_needs = true;
        std::unordered_map<std::string, std::size_t> taken;  // top-level names, by the source that gave them
        for (std::size_t s = 0; s < out_.source_count(); ++s) {
            if (!c_.form[s]) continue;
            reader_state& state = out_.source(s);
            const pdf_object& acro = *resolved_entry(state, catalog_object(state), "AcroForm");
            // Names are kept apart from those of the forms before, and
            // remembered for the forms after: with neither, there is
            // nothing to do. Each field's name is read as it is pruned, in
            // the one read of its value; a field whose name a form before
            // holds is kept with that name as `taken` holds it (an element
            // of the map stays where it is as the map grows), as a long
            // form renames them all.
            bool later = false;
            for (std::size_t t = s + 1; t < out_.source_count(); ++t) later = later || c_.form[t];
            const bool apart = !taken.empty() || later;
            std::vector<std::int64_t> kept;
            std::vector<std::pair<std::int64_t, const std::string*>> clashes;
            field_walk visited(state);
            for_each_top_field(state, acro, [&](const pdf_object& item) {
                std::optional<std::string> name;
                const auto top = prune(s, item, 0, visited, apart ? &name : nullptr);
                if (!top) return;
                kept.push_back(*top);
                if (!name) return;
                const auto [at, fresh] = taken.emplace(std::move(*name), s);
                if (!fresh && at->second < s) clashes.emplace_back(*top, &at->first);
            });
            if (kept.empty()) continue;
            keep_apart(s, clashes, taken);
            // A font name the output's form gives another font already is
            // renamed in this form's resources and appearance strings, so
            // its fields keep their own font.
            const std::map<std::string, std::string> renamed =
                merge_resources(resources, s, resolved_entry(state, acro, "DR"));
            if (!renamed.empty()) rename_fonts(s, kept, renamed);
            const pdf_object* da_value = resolved_entry(state, acro, "DA");
            std::optional<pdf_object> da;
            if (da_value && da_value->is_string()) {
                da = renamed.empty()
                         ? *da_value
                         : pdf_object::string_of(renamed_fonts_in(string_bytes(da_value), renamed));
            }
            // Fields keep the default text appearance of their own form
            // where it differs from the one the output's form gives.
            if (!appearance && da) appearance = da;
            // The quadding likewise: the output's form takes the first
            // form's, and a field whose own form quads otherwise keeps that.
            const pdf_object* q = resolved_entry(state, acro, "Q");
            const std::optional<std::int64_t> own_q = q ? q->as_int() : std::nullopt;
            if (!quadding && own_q) quadding = own_q;
            const bool own_da = da && appearance && string_bytes(&*appearance) != string_bytes(&*da);
            const bool own_quadding = own_q.value_or(0) != quadding.value_or(0);
            for (const std::int64_t top : kept) {
                // Read only where its form's appearance or quadding may be
                // the field's to take: each field kept was read as a
                // dictionary when it was pruned.
                if (!own_da && !own_quadding) {
                    fields.push_back(top);
                    continue;
                }
                pdf_object own;
                const pdf_object* value = out_.look(top, own);
                if (!value) continue;
                const bool set_da = own_da && !value->has("DA");
                const bool set_q = own_quadding && !value->has("Q");
                if (set_da || set_q) {
                    pdf_object* field = out_.editable(top);
                    if (!field) continue;
                    if (set_da) field->set("DA", *da);
                    if (set_q) field->set("Q", pdf_object::integer(own_q.value_or(0)));
                }
                fields.push_back(top);
            }
            const pdf_object* flag = resolved_entry(state, acro, "NeedAppearances");
            need[s] = flag && flag->boolean();
            every_form_needs = every_form_needs && need[s];
        }
        // The names are all given out: their table goes before the list of
        // fields is made, a long form's largest value.
        std::unordered_map<std::string, std::size_t>().swap(taken);
        if (fields.empty()) return std::nullopt;
        // A form that asks for fresh appearances beside forms that carry
        // their own: the flag would redraw every field, so this form's are
        // drawn now and the flag left off.
        if (!every_form_needs) {
            for (std::size_t s = 0; s < out_.source_count(); ++s)
                if (need[s]) draw_appearances(s);
        }
        pdf_object form = pdf_object::dictionary(made_blanks::between);
        pdf_object list = pdf_object::array(made_blanks::between, fields.size());
        for (const std::int64_t field : fields) list.push_back(out_.ref(field));
        form.set("Fields", std::move(list));
        if (!resources.entries().empty()) form.set("DR", std::move(resources));
        if (appearance) form.set("DA", std::move(*appearance));
        if (quadding) form.set("Q", pdf_object::integer(*quadding));
        if (every_form_needs) form.set("NeedAppearances", pdf_object::boolean_of(true));
        return out_.make(std::move(form));
    }

private:
    // The output's copy of a field of source `s` with only the widgets
    // placed under it; nothing when none of them is. `name`, where given,
    // learns the field's name (its /T), where it has one and is kept.
    std::optional<std::int64_t> prune(std::size_t s, const pdf_object& item, int depth, field_walk& visited,
                                      std::optional<std::string>* name = nullptr) {
        const auto ref = reference_of(item);
        if (!ref) return std::nullopt;
        reader_state& state = out_.source(s);
        // Fields and widgets are read once here and not kept: a long form's
        // would hold the cache for the rest of the run.
        const auto fetch = [&](std::int64_t number, pdf_object& own) {
            return &object_once(state, number, own);
        };
        const auto kids_of = [&](std::int64_t, const pdf_object& node) {
            return resolved_entry(state, node, "Kids");
        };
        // The kept field's own name: a widget's field made to hold its
        // copies takes the widget's, and a field's kids leave it as it is.
        const auto take_name = [&](std::int64_t number, const pdf_object& node) {
            if (name && number == ref->number) *name = field_name(node);
        };
        const auto widget = [&](std::int64_t number, const pdf_object& node) -> std::optional<std::int64_t> {
            take_name(number, node);
            const auto first = c_.widgets[s].first(number);
            if (!first) return std::nullopt;
            const std::vector<std::int64_t>& extra = c_.widgets[s].extra(number);
            if (extra.empty()) return *first;
            // The parent too is read once and not kept.
            const pdf_object* parent = node.get("Parent");
            pdf_object parent_own;
            if (const auto parent_ref = reference_of(parent))
                parent = &object_once(state, parent_ref->number, parent_own);
            if (is_kid_widget(node, parent)) return *first;
            return shared_field(*first, extra);
        };
        // A field with neither kids nor a widget of its own (an annotation
        // of another kind, or none) stays with its form, as every copy
        // keeps it: its value is the form's, whatever pages stay.
        const auto lone = [&](std::int64_t number, const pdf_object& node) {
            take_name(number, node);
            return out_.numbered(s, number);
        };
        const auto parent = [&](std::int64_t number, const pdf_object& node, const pdf_object& kids,
                                const std::vector<std::pair<std::int64_t, std::int64_t>>& kids_kept,
                                const std::vector<std::int64_t>&) -> std::optional<std::int64_t> {
            take_name(number, node);
            if (kids_kept.empty()) return std::nullopt;
            std::vector<std::int64_t> kept;
            for (const auto& [kid, copy] : kids_kept) {
                kept.push_back(copy);
                // The copies a page placed again made of a widget of this field.
                pdf_object kid_own;
                const pdf_object& kid_value = object_once(state, kid, kid_own);
                if (is_widget(kid_value) && !kid_value.has("T"))
                    for (const std::int64_t extra : c_.widgets[s].extra(kid)) kept.push_back(extra);
            }
            const std::int64_t v = out_.numbered(s, number);
            // A field that keeps every kid as its source lists them is left as
            // it stands, and so is a kid that names it as its parent already.
            bool same = kept.size() == kids.items().size();
            for (std::size_t i = 0; same && i < kept.size(); ++i) {
                const auto kid_ref = reference_of(kids.items()[i]);
                same = kid_ref && out_.stands_for(kept[i], s, kid_ref->number);
            }
            if (!same) {
                pdf_object* copy = out_.editable(v);
                if (!copy) return std::nullopt;
                pdf_object list = pdf_object::array(made_blanks::between);
                for (const std::int64_t k : kept) list.push_back(out_.ref(k));
                copy->set("Kids", std::move(list));
            }
            for (const std::int64_t k : kept)
                if (!out_.refers_to(k, "Parent", v))
                    if (pdf_object* kid = out_.editable(k)) kid->set("Parent", out_.ref(v));
            return v;
        };
        const auto pruned =
            prune_field<std::int64_t>(visited, ref->number, depth, fetch, kids_of, widget, lone, parent);
        return pruned.kept;
    }

    // A field that is its own widget, shown on more than one page: its
    // field keys move to a new parent that holds every widget.
    std::int64_t shared_field(std::int64_t widget, const std::vector<std::int64_t>& extra) {
        const pdf_object* own = out_.editable(widget);
        const std::int64_t v =
            out_.make(own ? field_part_of(*own) : pdf_object::dictionary(made_blanks::between));
        pdf_object kids = pdf_object::array(made_blanks::between);
        std::vector<std::int64_t> all{widget};
        all.insert(all.end(), extra.begin(), extra.end());
        for (const std::int64_t w : all) {
            pdf_object* value = out_.editable(w);
            if (!value) continue;
            make_widget_of(*value, out_.ref(v));
            kids.push_back(out_.ref(w));
        }
        out_.editable(v)->set("Kids", std::move(kids));
        return v;
    }

    // Fields of another file whose names the output's form holds already
    // are renamed, as mergers keep them apart: "name+1", "name+2", ...
    // `taken` holds every top-level name of the forms before, each with the
    // source it came from; a name this form gives twice is no clash.
    // `clashes` are the fields of source `s` whose names a form before
    // holds, each with its name as `taken` holds it.
    void keep_apart(std::size_t s, const std::vector<std::pair<std::int64_t, const std::string*>>& clashes,
                    std::unordered_map<std::string, std::size_t>& taken) {
        // A new name is free of the forms before and of every name of this
        // one, those given by a rename included. Fields this form gives one
        // name are one field (widgets of one field, each written as a field
        // of its own): they take one new name and stay one.
        // Both names by where `taken` holds them (an element of the map
        // stays where it is), as a long form renames every field.
        std::unordered_map<const std::string*, const std::string*> given;
        for (const auto& [top, clash] : clashes) {
            const auto before = given.find(clash);
            std::string renamed;
            if (before != given.end()) {
                renamed = *before->second;
            } else {
                renamed = name_of_its_own(*clash,
                                          [&](const std::string& fresh) { return taken.count(fresh) == 0; });
            }
            if (!out_.patch(top, "T", pdf_object::string_text(pdf_text_string(renamed)))) continue;
            if (before == given.end())
                given.emplace(clash, &taken.emplace(std::move(renamed), s).first->first);
        }
    }

    // The sources' default resources in one dictionary; of a name two
    // sources give, the first source's, except for a font: a later source's
    // font that differs from the one the name holds already is added under
    // a new name ("Helv+1"). Gives the renamed fonts, old name -> new.
    std::map<std::string, std::string> merge_resources(pdf_object& resources, std::size_t s,
                                                       const pdf_object* dr) {
        std::map<std::string, std::string> renamed;
        if (!dr || !dr->is_dictionary()) return renamed;
        reader_state& state = out_.source(s);
        for (const auto& category : dr->entries()) {
            const pdf_object& entries = resolved(state, category.value);
            if (!entries.is_dictionary()) continue;
            if (!resources.get(category.key) || !resources.get(category.key)->is_dictionary())
                resources.set(category.key, pdf_object::dictionary(made_blanks::between));
            pdf_object& into = *resources.edit(category.key);
            std::set<std::string> own;
            for (const auto& entry : entries.entries()) own.insert(entry.key);
            for (const auto& entry : entries.entries()) {
                const std::string& name = entry.key;
                const pdf_object& value = resolved(state, entry.value);
                auto& first = kept_resources_[category.key];
                if (!into.has(name)) {
                    into.set(name, out_.carried(s, entry.value));
                    first.emplace(name, &value);
                    continue;
                }
                const auto held = first.find(name);
                if (category.key != "Font" || (held != first.end() && same_font(*held->second, value)))
                    continue;
                const std::string fresh = name_of_its_own(name, [&](const std::string& given) {
                    return !into.has(given) && own.count(given) == 0;
                });
                into.set(fresh, out_.carried(s, entry.value));
                first.emplace(fresh, &value);
                renamed.emplace(name, fresh);
            }
        }
        return renamed;
    }

    // Two fonts are one only when both are written out in full, with
    // nothing of their own elsewhere (a standard font named by its
    // /BaseFont), and read the same: any other pair may differ.
    static bool same_font(const pdf_object& a, const pdf_object& b) {
        const auto flat = [](const pdf_object& font) -> std::optional<std::map<std::string, std::string>> {
            if (!font.is_dictionary()) return std::nullopt;
            std::map<std::string, std::string> keys;
            for (const auto& entry : font.entries()) {
                const object_kind kind = entry.value.kind();
                if (kind == object_kind::reference || kind == object_kind::dictionary ||
                    kind == object_kind::array)
                    return std::nullopt;
                keys.emplace(entry.key, entry.value.write());
            }
            return keys;
        };
        const auto fa = flat(a), fb = flat(b);
        return fa && fb && *fa == *fb;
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
            const std::string_view written = std::string_view(da).substr(at + 1, end - at - 1);
            // The map's names are resource keys, which read decoded.
            const auto it = renamed.find(decoded_name(written));
            if (it == renamed.end()) {
                out += '/';
                out += written;
            } else {
                append_name(out, it->second);
            }
            at = end;
        }
        return out;
    }

    // Every /DA of the kept fields and their widgets, their names renamed,
    // and the names in every /DR beside them that a /DA is looked up in:
    // a viewer that draws a field reads its font from the field's own
    // resources first.
    void rename_fonts(std::size_t s, const std::vector<std::int64_t>& kept,
                      const std::map<std::string, std::string>& renamed) {
        // By the output's numbers: the kept tree is the output's, with the
        // widgets a page placed again gave its fields.
        field_walk walk;
        for_each_field_below(
            walk, kept,
            [&](std::int64_t v) -> const pdf_object* {
                const pdf_object* node = out_.editable(v);
                return node ? node->get("Kids") : nullptr;
            },
            [&](std::int64_t v, int) {
                pdf_object* node = out_.editable(v);
                if (!node || !node->is_dictionary()) return false;
                if (const pdf_object* da = node->get("DA"); da && da->is_string())
                    node->set("DA", pdf_object::string_of(renamed_fonts_in(string_bytes(da), renamed)));
                if (auto resources = renamed_resources(s, node->get("DR"), renamed))
                    node->set("DR", std::move(*resources));
                return true;
            });
    }

    // A value of source `s` as the output holds it, a reference opened:
    // its references the output's numbers.
    std::optional<pdf_object> working_value(std::size_t s, const pdf_object& value) {
        const auto ref = reference_of(value);
        if (!ref) return value;
        pdf_object own;
        const pdf_object* target = out_.look(ref->number, own);
        if (!target) return std::nullopt;
        return out_.held(ref->number) ? *target : out_.carried(s, *target);
    }

    // Resources `dr` (of a field or widget of source `s`) with the fonts
    // the map renames under their new names, as a dictionary of the field's
    // own: an object it names may be shared with a page, whose content
    // keeps the old names. nullopt when no name changes.
    std::optional<pdf_object> renamed_resources(std::size_t s, const pdf_object* dr,
                                                const std::map<std::string, std::string>& renamed) {
        if (!dr) return std::nullopt;
        std::optional<pdf_object> resources = working_value(s, *dr);
        const pdf_object* font_entry =
            resources && resources->is_dictionary() ? resources->get("Font") : nullptr;
        if (!font_entry) return std::nullopt;
        const std::optional<pdf_object> fonts = working_value(s, *font_entry);
        if (!fonts || !fonts->is_dictionary()) return std::nullopt;
        pdf_object named = pdf_object::dictionary(made_blanks::between);
        bool changed = false;
        for (const dictionary_entry& entry : fonts->entries()) {
            const auto it = renamed.find(entry.key);
            changed = changed || it != renamed.end();
            named.set(it == renamed.end() ? entry.key : it->second, entry.value);
        }
        if (!changed) return std::nullopt;
        resources->set("Font", std::move(named));
        return resources;
    }

    // Gives every placed widget of source `s` the appearance the
    // appearance writer draws for it.
    void draw_appearances(std::size_t s) {
        reader_state& state = out_.source(s);
        std::vector<widget_box> boxes;
        for (const std::int64_t number : c_.widgets[s].placed()) {
            pdf_object own;
            const pdf_object* rect = resolved_entry(state, object_once(state, number, own), "Rect");
            if (!rect || !rect->is_array() || rect->items().size() != 4) continue;
            std::array<double, 4> r{};
            bool numbers = true;
            for (std::size_t i = 0; i < 4; ++i) {
                const auto n = number_of(state, &rect->items()[i]);
                numbers = numbers && n.has_value();
                r[i] = n.value_or(0);
            }
            if (!numbers) continue;
            boxes.push_back({number, std::abs(r[2] - r[0]), std::abs(r[3] - r[1])});
        }
        for (const field_redraw& drawn : redraw_fields(c_.bytes[s], boxes)) {
            const auto first = c_.widgets[s].first(drawn.widget);
            if (!first) continue;
            pdf_object resources = pdf_object::dictionary(made_blanks::between);
            if (drawn.font || drawn.face >= 0) {
                std::optional<pdf_object> font;
                if (drawn.font) {
                    if (drawn.font->number > 0) font = out_.source_ref(s, drawn.font->number);
                } else if (const auto face = face_font(drawn.face)) {
                    font = out_.ref(*face);
                }
                if (!font) continue;
                pdf_object fonts = pdf_object::dictionary(made_blanks::between);
                fonts.set("F0", std::move(*font));
                resources.set("Font", std::move(fonts));
            }
            pdf_object dict = pdf_object::dictionary(made_blanks::between);
            dict.set("Type", pdf_object::name("XObject"));
            dict.set("Subtype", pdf_object::name("Form"));
            dict.set("BBox", box_value({0, 0, drawn.width, drawn.height}));
            if (drawn.matrix != std::array<double, 6>{1, 0, 0, 1, 0, 0}) {
                pdf_object matrix = pdf_object::array(made_blanks::between, drawn.matrix.size());
                for (const double v : drawn.matrix)
                    matrix.push_back(pdf_object::number_text(geometry::stream_number(v)));
                dict.set("Matrix", std::move(matrix));
            }
            dict.set("Resources", std::move(resources));
            const std::int64_t stream = out_.make_stream(std::move(dict), drawn.content);
            const auto set_ap = [&](std::int64_t v) {
                pdf_object ap = pdf_object::dictionary(made_blanks::between);
                ap.set("N", out_.ref(stream));
                if (pdf_object* w = out_.editable(v)) w->set("AP", std::move(ap));
            };
            set_ap(*first);
            for (const std::int64_t extra : c_.widgets[s].extra(drawn.widget)) set_ap(extra);
        }
    }

    // The embedded face `face` as objects of the output, made once.
    std::optional<std::int64_t> face_font(int face) {
        if (const auto it = faces_.find(face); it != faces_.end()) return it->second;
        std::optional<std::int64_t> made;
        if (const auto objects = field_face_objects(face)) {
            pdf_object file_dict = pdf_object::parse_owned(objects->file_dictionary);
            file_dict.erase("Length");
            const std::int64_t file = out_.make_stream(std::move(file_dict), objects->file_data);
            // Each part names the next by its number in the output.
            pdf_object descriptor = objects->descriptor;
            descriptor.set("FontFile2", out_.ref(file));
            pdf_object dictionary = objects->dictionary;
            dictionary.set("FontDescriptor", out_.ref(out_.make(std::move(descriptor))));
            made = out_.make(std::move(dictionary));
        }
        faces_.emplace(face, made);
        return made;
    }

    carry_context& c_;
    library_output& out_;
    // What each name of the output's default resources stands for, as its
    // source holds it (a font compared with a later source's of that name).
    std::map<std::string, std::map<std::string, const pdf_object*>> kept_resources_;
    std::map<int, std::optional<std::int64_t>> faces_;  // embedded faces drawn in, by field_faces index
};

}  // namespace

std::optional<std::int64_t> carry_form(carry_context& context) { return form_carry(context).run(); }

void read_source_forms(carry_context& context) {
    for (std::size_t s = 0; s < context.out.source_count(); ++s) {
        reader_state& state = context.out.source(s);
        const pdf_object* acro = resolved_entry(state, catalog_object(state), "AcroForm");
        const pdf_object* fields = acro ? form_field_list(state, *acro) : nullptr;
        // One item is enough: the cache's form does not parse every
        // field's reference for it. A form that lists its fields otherwise
        // than in an array has those its pages' widgets belong to.
        bool any = acro && acro->is_dictionary() && !fields && !fields_of_pages(state).empty();
        if (fields) {
            std::string_view first;
            any = fields->source().empty() ? !fields->items().empty()
                                           : first_array_items(fields->source(), &first, 1) > 0;
        }
        context.form[s] = any;
        // Room for a widget of every number: a long form's are placed one by one.
        if (any) context.widgets[s].reserve(flat_numbers_to(state));
    }
}

}  // namespace orvane::pdf
