#include "tools/pages/variable_data/variable_data_engine.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/list_text.h"
#include "frame/page_phase.h"
#include "frame/variables.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "images/image_objects.h"
#include "images/jpeg_header.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/stamp_profile.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/gradient.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/variable_data/variable_data_color.h"
#include "tools/pages/variable_data/variable_data_images.h"
#include "tools/pages/variable_data/variable_data_items.h"
#include "tools/pages/variable_data/variable_data_output.h"

namespace orvane {

namespace {

pdf::font_face face_of(int font_number) {
    const int row = font_number >= 1 && font_number <= 8 ? font_number - 1 : 0;
    return pdf::font_by_label(variable_data_font_rows[row]).value_or(pdf::font_face::open_sans);
}

// The images a run could not place, told once for the run: a data file that
// names a missing picture on every record would otherwise ask for a box per
// record.
class image_refusals {
public:
    void add(const std::string& text) { texts_.push_back(text); }
    void left_off(std::int64_t page) {
        if (pages_.empty() || pages_.back() != page) pages_.push_back(page);
    }
    std::string text(bool records) const {
        if (texts_.empty()) return {};
        const base::cut_list cut = base::cut_list_text(texts_, "\r", base::limits::max_listed_lines,
                                                       base::limits::max_listed_lines_chars);
        const std::string t =
            base::with_left_out_line(cut, " more image cannot be placed.", " more images cannot be placed.");
        if (pages_.empty()) return t;
        return t +
               (records ? "\rThese records were written without their image: "
                        : "\rThese pages were written without their image: ") +
               base::number_ranges_text(pages_) + ".";
    }

private:
    std::vector<std::string> texts_;  // each refused file once, in the order first met
    std::vector<std::int64_t> pages_;
};

}  // namespace

variable_data_engine::variable_data_engine(app_state& state)
    : step_engine(state, pdf::stamp_reader_options()) {}

std::optional<std::string> variable_data_settings_refusal(variable_data_settings& s) {
    if (auto m = scripts::number_refusal_of(variable_data_settings_table(), s)) return m;
    if (auto m = scripts::page_list_refusal_of(variable_data_settings_table(), s, std::nullopt)) return m;
    // A quantity no file can take is told once, not for each file.
    if (s.odd_even == variable_data_pages::selected &&
        s.pg_qty.number() > static_cast<double>(base::limits::max_document_pages))
        return geometry::field_and_typed("Qty", s.pg_qty.text()) + " is above " +
               std::to_string(base::limits::max_document_pages) + " pages.";
    return variable_cell_refusal(s.items);
}

std::optional<std::string> variable_data_engine::check_run() {
    if (auto m = scripts::number_refusal_of(variable_data_settings_table(), settings_)) return m;
    if (auto m = scripts::page_list_refusal_of(variable_data_settings_table(), settings_, std::nullopt))
        return m;
    if (settings_.items.empty()) return std::string("No variables available.");
    if (auto refused = variable_data_settings_refusal(settings_)) return refused;
    for (const variable_item& item : settings_.items) {
        // "[$auto]" is the running number, which needs no data file; only a
        // data field's name does.
        if (!names_data_field(item[vcol_text])) continue;
        // A replayed step brings its quantity but never the data file.
        if (!settings_.data.loaded) return std::string("Please select a Variable Data file");
        // With the file loaded, a Selected list of several items hides Qty
        // and prints the listed pages, each with its own record; only a
        // shown Qty that gives no page is wrong, and it is named, never the
        // file that is there.
        const bool qty_shown = settings_.odd_even == variable_data_pages::selected &&
                               settings_.pg_no.find(',') == std::string::npos;
        if (qty_shown && settings_.pg_qty.number() < 1) {
            if (settings_.pg_qty.empty()) return std::string("Qty is empty.");
            return geometry::field_and_typed("Qty", settings_.pg_qty.text()) + " gives no page.";
        }
        break;
    }
    return std::nullopt;
}

write_outcome variable_data_engine::write_pdf(const std::filesystem::path& pdf_in,
                                              const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    const variable_data_settings& s = settings_;
    const auto source_pages = static_cast<std::int64_t>(reader_.pages.size());
    if (source_pages == 0) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    variable_page_run run;
    if (auto message = plan_pages(s, source_pages, run)) {
        user.message(*message);
        return outcome;
    }
    if (auto warning = data_warning(s.data.datacount, run.out_count)) user.message(*warning);

    const auto decode = [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    };
    // One reading per row, each over the fields the row before left.
    std::vector<item_colors> colors;
    item_colors carried;
    for (const variable_item& item : s.items) {
        load_color(carried, item[vcol_color], decode);
        colors.push_back(carried);
    }
    // The tool's objects stand between the source's and the page tree the
    // catalog names; the carried links name the pages before the copy.
    pdf::object_numbers new_numbers = pdf::names_after_source(reader_);
    const variable_data_numbering n = number_objects(new_numbers, s.items, colors, run.out_count);
    const pdf::reference_run& new_pages = n.pages.pages;

    pdf::stamp_bookmarks bookmarks;
    bookmarks.ignore_bookmarks = state_.ignore_bookmarks;
    bookmarks.quantity_mode = run.quantity;
    pdf::copy_carry carry(reader_, user);
    const pdf::carry_plan plan(reader_);
    // In quantity mode every output page shows one source page: a
    // destination to it opens its first copy, a link on a copy leads to
    // that copy, and destinations and fields of the other pages, which the
    // output does not hold, are dropped.
    const std::vector<std::int64_t> shown =
        run.quantity ? std::vector<std::int64_t>(new_pages.size(), run.source_index)
                     : std::vector<std::int64_t>();
    pdf::prepare_stamp_carry(carry, bookmarks, reader_, new_pages, user, shown);
    pdf::copy_writer_options options =
        pdf::stamp_writer_options(pdf::stamp_tool::variable_data, bookmarks, n.page_tree);
    plan.hook(carry, options, pdf::stamp_copy_object(carry, bookmarks));
    if (!state_.filters.empty()) options.forms.filters = state_.filters;
    // Every copy of the page shown keeps that page's label; the labels of
    // the pages left out go with them. Otherwise each page keeps its own
    // place, and the labels stand as they are.
    const std::vector<std::int64_t> copies =
        run.quantity ? std::vector<std::int64_t>(static_cast<std::size_t>(run.out_count), run.source_index)
                     : std::vector<std::int64_t>();
    plan.set_page_labels(options.catalog, copies);
    plan.set_viewer_preferences(options.catalog, copies);

    // An annotation that pages placed differently share takes a copy per
    // placement; the copies come before the images, whose count only the
    // run knows.
    carry.number_copies_from(new_numbers);
    pdf::page_annotations_ahead placed_annots(
        carry.annotations(), new_pages, run.out_count,
        [&](std::int64_t k) { return static_cast<std::size_t>(source_page_of(run, k)); });
    // The images are numbered by the output document after the copies.
    options.names = &new_numbers;

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        image_refusals image_messages;
        for (std::size_t i = 0; i < s.items.size(); ++i)
            c.out.add({n.opacity_object[i], 0}, gstate_value(s.items[i][vcol_color]));
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            if (n.gobj[i] == 0) continue;
            write_fill_gradient(c.out, n.gobj[i], colors[i].lin_val, colors[i].stops());
        }
        for (std::size_t k = 0; k < n.fused.size(); ++k)
            pdf::write_font(c.out, pdf::load_mark_font(face_of(n.fused[k])), n.fonts[k]);
        if (n.icc) images::write_srgb_colour_space(c.out, *n.icc);

        page_number_text numbers(s, run);
        start_page_progress(c.user, run.out_count);
        std::int64_t source_form = -1;
        int cell_align = 0;
        // The run's images by name: each file is embedded once.
        struct image_entry {
            std::int64_t object = 0;
            int width = 0, height = 0;
        };
        std::map<std::string, image_entry> run_images;
        std::set<std::string> refused;
        const std::filesystem::path folder = pdf_in.parent_path();
        auto image_for = [&](const std::string& name) -> const image_entry* {
            if (auto found = run_images.find(name); found != run_images.end()) return &found->second;
            if (refused.count(name)) return nullptr;
            auto refuse = [&](const std::string& text) {
                refused.insert(name);
                image_messages.add(text);
                return nullptr;
            };
            // Only a plain file name beside the input is ever read.
            if (!safe_image_name(name)) return refuse(name + " image does not exist.");
            const std::filesystem::path file = folder / name;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) return refuse(name + " image does not exist.");
            auto bytes = base::read_file(file);
            if (!bytes) return refuse(name + " could not be read.");
            const images::jpeg_header header = images::read_jpeg_header(*bytes);
            // A file cut off inside its picture data would print a grey remainder.
            if (!header.frame || !header.scan_complete) return refuse(name + " is not a JPEG image.");
            const auto at = images::add_jpeg_image(
                c.out, *bytes, header.frame->width, header.frame->height, header.frame->components,
                n.icc ? std::optional<pdf::reference>(n.icc->colour_space) : std::nullopt);
            if (!at)
                return refuse(name + " is a JPEG image with " + std::to_string(header.frame->components) +
                              " colour components, which cannot be placed.");
            image_entry& e = run_images[name];
            e.object = at->number;
            e.width = header.frame->width;
            e.height = header.frame->height;
            return &e;
        };
        barcode_refusals refusals;
        // References to no field of the data file, each named once a run.
        std::vector<std::string> unknown_fields;
        pdf::pdf_object annots;
        std::optional<geometry::rect> box;
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        for (std::int64_t k = 0; k < run.out_count; ++k) {
            show_page_progress(c.user, k);
            const auto index = static_cast<std::size_t>(source_page_of(run, k));
            const std::int64_t form = c.state.pages[index].number;
            if (form != source_form) {
                // In quantity mode every page shows the same source page:
                // it is read once.
                source_form = form;
                annots = carried_annotations(c.state, form, c.user);
                box = index < c.state.page_dim.size() ? c.state.page_dim[index] : geometry::rect();
            }
            const std::string page_text = numbers.next(k);
            // A page past the last record takes an empty one.
            const std::string_view record =
                k < static_cast<std::int64_t>(s.data.filedata.size())
                    ? std::string_view(s.data.filedata[static_cast<std::size_t>(k)])
                    : std::string_view();

            std::string content;
            if (form != 0) content += "/P" + std::to_string(form) + " Do\r";
            std::vector<std::int64_t> page_images;
            item_page item;
            item.pg_no = s.pg_no;
            item.pg_width = box ? box->width() : 0;
            item.pg_height = box ? box->height() : 0;
            item.out_index = k;
            item.on_page = item_on_page(s, run, k);
            item.unprintable = &unprintable_;
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                content += "/GST" + std::to_string(i) + " gs\r";
                const variable_item& row = s.items[i];
                item.row = &row;
                item.colors = &colors[i];
                item.gobj = n.gobj[i];
                item.row_index = i;
                if (family_of(row[vcol_type]) == variable_family::image) {
                    if (!item.on_page) continue;
                    const std::string name =
                        row[vcol_text].empty() ? page_text
                        : s.data.datacount > 0
                            ? expand_fields(row[vcol_text], record, s.data.head, "", &unknown_fields)
                            : expand_fields(row[vcol_text], "", s.data.head, page_text);
                    const image_entry* image = image_for(name);
                    if (!image) {
                        image_messages.left_off(k + 1);
                        continue;
                    }
                    if (std::find(page_images.begin(), page_images.end(), image->object) == page_images.end())
                        page_images.push_back(image->object);
                    content += image_placement(row, image->object, image->width, image->height, item.pg_width,
                                               item.pg_height);
                    continue;
                }
                item.value = row[vcol_text].empty()
                                 ? page_text
                                 : expand_fields(row[vcol_text], record, s.data.head, page_text,
                                                 s.data.loaded ? &unknown_fields : nullptr);
                // A value refused on a page the item does not print on
                // takes nothing from that page.
                content += draw_item(item, cell_align, [&](const std::string& m) {
                    if (item.on_page) refusals.add(m, k + 1);
                });
            }

            variable_page_refs refs;
            const auto at = static_cast<std::size_t>(k);
            refs.parent = n.page_tree.number;
            std::optional<pdf::pdf_object> placed = placed_annots.take(k);
            refs.annots = placed ? std::move(*placed) : annots;
            refs.source = form;
            refs.width = box ? box->width() : 0;
            refs.height = box ? box->height() : 0;
            refs.images = page_images;
            refs.gobj = n.gobj;
            refs.fused = n.fused;
            for (const pdf::font_objects& font : n.fonts) refs.font_objects.push_back(font.dictionary.number);
            refs.opacity_object = n.opacity_object;
            refs.content = n.pages.contents[at].number;
            refs.kept_boxes = &boxes;
            c.out.add_stream(n.pages.contents[at], content_dictionary(), content);
            c.out.add_page(n.pages.pages[at], variable_page(refs));
            if (!c.out.ok()) return std::nullopt;  // the writer reports the failed write
        }
        c.out.add_page_tree(n.page_tree, n.pages.pages);
        // Once for the run: an image missing or a value refused on every
        // record would otherwise ask for one box per page.
        if (const std::string images = image_messages.text(s.data.datacount > 0); !images.empty())
            c.user.message(images);
        if (!refusals.empty()) c.user.message(refusals.text(s.data.datacount > 0));
        if (const std::string notice = unknown_fields_notice(unknown_fields, s.data.file_name);
            !notice.empty())
            c.user.message(notice);
        return std::nullopt;
    };

    return write_copy(pdf_out, options, phase, user, file_created_text);
}

variable_data_tool make_variable_data_engine(app_state& state) {
    return {variable_data_tool_description(), std::make_unique<variable_data_engine>(state)};
}

}  // namespace orvane
