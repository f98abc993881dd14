// Only the shared-pointer interface of qpdf, none of its older holder type.
#define POINTERHOLDER_TRANSITION 4
#include "pdf/library/pdf_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <set>
#include <unordered_map>
#include <utility>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "base/limits.h"
#include "pdf/library/library_carry.h"
#include "pdf/pdf_version.h"
#include "pdf/xref_reader.h"

namespace orvane::pdf {

namespace {

std::string file_name(const std::filesystem::path& file) { return file.filename().string(); }

// Poppler prints every complaint about a damaged file to the error stream;
// the caller reports failures through results instead.
void quiet_poppler(const std::string&, void*) {}

void silence_poppler_once() {
    static const bool done = [] {
        poppler::set_debug_error_function(quiet_poppler, nullptr);
        return true;
    }();
    (void)done;
}

// Hands QPDFWriter's bytes to an atomic output, so the target is replaced
// only by a complete file.
class atomic_pipeline : public Pipeline {
public:
    explicit atomic_pipeline(base::atomic_output& out) : Pipeline("atomic output", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override {
        out_.write(std::string_view(reinterpret_cast<const char*>(data), len));
    }
    void finish() override {}

private:
    base::atomic_output& out_;
};

bool unit_scale(double x, double y) { return x == 1.0 && y == 1.0; }

// qpdf writes the characters of a name as they stand, a "#" among them (one
// read from "#23", or a stray one it marks with a zero byte), so "/G#231"
// would go out as "/G#1": a stray "#" to every reader, and another name
// altogether where two hex digits follow. Such names get their "#" written
// as "#23", the form the other tools copy from their inputs.
bool holds_hash(const std::string& name) {
    return name.find_first_of(std::string("#\0", 2)) != std::string::npos;
}

std::string escaped_name(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '#' || c == '\0')
            out += "#23";
        else
            out += c;
    }
    return out;
}

void escape_names_in(QPDFObjectHandle value, int depth) {
    if (depth > base::limits::max_tree_depth) return;
    if (value.isStream()) {
        escape_names_in(value.getDict(), depth + 1);
    } else if (value.isDictionary()) {
        for (const auto& key : value.getKeys()) {
            QPDFObjectHandle item = value.getKey(key);
            if (item.isName() && !item.isIndirect() && holds_hash(item.getName())) {
                item = QPDFObjectHandle::newName(escaped_name(item.getName()));
                value.replaceKey(key, item);
            } else if (!item.isIndirect()) {
                escape_names_in(item, depth + 1);
            }
            if (holds_hash(key)) {
                value.removeKey(key);
                value.replaceKey(escaped_name(key), item);
            }
        }
    } else if (value.isArray()) {
        for (int i = 0; i < value.getArrayNItems(); ++i) {
            QPDFObjectHandle item = value.getArrayItem(i);
            if (item.isIndirect()) continue;
            if (item.isName() && holds_hash(item.getName()))
                value.setArrayItem(i, QPDFObjectHandle::newName(escaped_name(item.getName())));
            else
                escape_names_in(item, depth + 1);
        }
    }
}

void escape_names(QPDF& output) {
    for (auto& object : output.getAllObjects()) {
        if (object.isName() && holds_hash(object.getName()))
            output.replaceObject(object.getObjGen(),
                                 QPDFObjectHandle::newName(escaped_name(object.getName())));
        else
            escape_names_in(object, 0);
    }
}

}  // namespace

// One open import. The bytes outlive both libraries' views of them: QPDF
// reads objects and stream data lazily from them until the output is
// written, and poppler renders from them.
struct import_source {
    std::string name;
    std::string bytes;
    QPDF qpdf;
    std::vector<QPDFObjectHandle> pages;
    std::unique_ptr<poppler::document> rendered;  // made at the first render
    bool render_failed = false;
};

namespace {

// Where an output page came from, so a picture of it is the picture of its
// source page: the copy holds the same content, resources and boxes.
struct page_origin {
    std::shared_ptr<import_source> source;
    int index = 0;  // from 0
};

}  // namespace

struct pdf_library_document::state {
    std::optional<std::filesystem::path> output_path;
    std::unique_ptr<QPDF> output;
    std::vector<page_origin> origins;                     // one per output page, in order
    std::set<QPDFObjGen> copies;                          // page objects already placed in the output
    std::vector<std::shared_ptr<import_source>> imports;  // by handle - 1; null once closed
    std::shared_ptr<import_source> current;
    bool fixed_id = false;

    void reset_output() {
        output.reset();
        output_path.reset();
        origins.clear();
        copies.clear();
    }
    void reset_all() {
        reset_output();
        imports.clear();
        current.reset();
    }

    // Bookmarks, links and named destinations follow their pages into the
    // output, and the first input's document information comes along.
    void carry_structure() {
        std::vector<carry_source> sources;
        std::vector<carry_origin> placed;
        std::unordered_map<const import_source*, std::size_t> index;
        for (const auto& origin : origins) {
            const auto [at, added] = index.emplace(origin.source.get(), sources.size());
            if (added) sources.push_back({&origin.source->qpdf, &origin.source->pages, origin.source->bytes});
            placed.push_back({at->second, origin.index});
        }
        carry_document_structure(*output, sources, placed);
    }

    // The highest version, with its extension level, that a source placed
    // names in its header or its catalog's /Version: the output may use
    // whatever its pages use (transparency, object streams of fonts).
    std::pair<std::string, int> highest_version() const {
        output_version version;
        std::set<const import_source*> seen;
        for (const auto& origin : origins) {
            if (!seen.insert(origin.source.get()).second) continue;
            QPDF& source = origin.source->qpdf;
            version.add(source.getPDFVersion());
            try {
                auto v = source.getRoot().getKey("/Version");
                if (v.isName()) version.add(v.getName().substr(1));
            } catch (const std::exception&) {
                // A catalog that cannot be read names no version.
            }
        }
        // The extension level goes with the header that names the version.
        int extension = 0;
        seen.clear();
        for (const auto& origin : origins) {
            if (!seen.insert(origin.source.get()).second) continue;
            QPDF& source = origin.source->qpdf;
            if (source.getPDFVersion() == version.text())
                extension = std::max(extension, source.getExtensionLevel());
        }
        return {version.text(), extension};
    }
};

pdf_library_document::pdf_library_document() : state_(std::make_unique<state>()) {}
pdf_library_document::~pdf_library_document() = default;

library_result pdf_library_document::create_new(const std::filesystem::path& output) {
    try {
        state_->reset_output();
        auto doc = std::make_unique<QPDF>();
        doc->setSuppressWarnings(true);
        doc->emptyPDF();
        state_->output = std::move(doc);
        state_->output_path = output;
        return library_result::success();
    } catch (const std::exception& e) {
        state_->reset_output();
        return library_result::failure("Unable to create " + file_name(output) + ": " + e.what());
    }
}

import_result pdf_library_document::open_import(const std::filesystem::path& input) {
    const std::string name = file_name(input);
    auto bytes = base::read_file(input);
    if (!bytes) return {library_result::failure("Unable to open " + name + "."), 0};
    auto file = std::make_shared<import_source>();
    file->name = name;
    file->bytes = std::move(*bytes);
    try {
        file->qpdf.setSuppressWarnings(true);
        file->qpdf.processMemoryFile(name.c_str(), file->bytes.data(), file->bytes.size());
        // qpdf opens a file encrypted with an empty user password and would
        // write its pages out decrypted, without the owner's restrictions.
        if (file->qpdf.isEncrypted())
            return {library_result::failure(encrypted_refusal_for(file->bytes)), 0, true};
        for (auto& page : QPDFPageDocumentHelper(file->qpdf).getAllPages())
            file->pages.push_back(page.getObjectHandle());
        if (file->pages.empty()) return {library_result::failure(name + " has no pages."), 0};
        // Copies must look like their source pages, so what each page
        // inherits from the page tree moves onto the page itself.
        file->qpdf.pushInheritedAttributesToPage();
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            return {library_result::failure(encrypted_refusal_for(file->bytes)), 0, true};
        return {library_result::failure(name + " is not a readable PDF file: " + e.getMessageDetail()), 0};
    } catch (const std::exception& e) {
        return {library_result::failure(name + " is not a readable PDF file: " + e.what()), 0};
    }
    state_->imports.push_back(file);
    state_->current = file;
    return {library_result::success(), static_cast<int>(state_->imports.size())};
}

library_result pdf_library_document::reopen_import(int handle) {
    if (handle < 1 || handle > static_cast<int>(state_->imports.size()) || !state_->imports[handle - 1])
        return library_result::failure("No open import file has the handle " + std::to_string(handle) + ".");
    state_->current = state_->imports[handle - 1];
    return library_result::success();
}

library_result pdf_library_document::close_import() {
    if (!state_->current) return library_result::failure("No import file is open.");
    // The import stays alive while output pages still read its objects;
    // only its handle is given up.
    for (auto& file : state_->imports)
        if (file == state_->current) file.reset();
    state_->current.reset();
    return library_result::success();
}

int pdf_library_document::page_count() const {
    return state_->current ? static_cast<int>(state_->current->pages.size()) : 0;
}

int pdf_library_document::output_page_count() const { return static_cast<int>(state_->origins.size()); }

namespace {

// The copy of a source page that goes into the output. A page placed a
// second time becomes a page object of its own, sharing content and
// resources, since one object cannot stand twice in a page tree.
QPDFObjectHandle copy_page(QPDF& output, std::set<QPDFObjGen>& copies, QPDFObjectHandle page) {
    QPDFObjectHandle copy = output.copyForeignObject(page);
    if (!copies.insert(copy.getObjGen()).second) {
        copy = output.makeIndirectObject(copy.shallowCopy());
        copies.insert(copy.getObjGen());
    }
    return copy;
}

}  // namespace

library_result pdf_library_document::import_page(int page, double scale_x, double scale_y) {
    if (!state_->output) return library_result::failure("No output document is open.");
    if (!state_->current) return library_result::failure("No import file is open.");
    if (!unit_scale(scale_x, scale_y))
        return library_result::failure("Pages are imported at their own size only.");
    auto& file = *state_->current;
    if (page < 1 || page > static_cast<int>(file.pages.size()))
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    try {
        auto copy = copy_page(*state_->output, state_->copies, file.pages[page - 1]);
        QPDFPageDocumentHelper(*state_->output).addPage(QPDFPageObjectHelper(copy), false);
        state_->origins.push_back({state_->current, page - 1});
        return library_result::success();
    } catch (const std::exception& e) {
        return library_result::failure("Unable to import page " + std::to_string(page) + " of " + file.name +
                                       ": " + e.what());
    }
}

library_result pdf_library_document::import_file(int first_output_page, double scale_x, double scale_y) {
    if (!state_->output) return library_result::failure("No output document is open.");
    if (!state_->current) return library_result::failure("No import file is open.");
    if (!unit_scale(scale_x, scale_y))
        return library_result::failure("Pages are imported at their own size only.");
    const int count = output_page_count();
    if (first_output_page < 1 || first_output_page > count + 1)
        return library_result::failure("Page " + std::to_string(first_output_page) + " is out of range.");
    auto& file = *state_->current;
    try {
        QPDFPageDocumentHelper pages(*state_->output);
        // Every page goes in before the page that now stands at the
        // insertion point, or at the end when there is none.
        std::optional<QPDFObjectHandle> before;
        if (first_output_page <= count) before = state_->output->getAllPages()[first_output_page - 1];
        std::vector<page_origin> added;
        for (int i = 0; i < static_cast<int>(file.pages.size()); ++i) {
            auto copy = copy_page(*state_->output, state_->copies, file.pages[i]);
            if (before)
                pages.addPageAt(QPDFPageObjectHelper(copy), true, QPDFPageObjectHelper(*before));
            else
                pages.addPage(QPDFPageObjectHelper(copy), false);
            added.push_back({state_->current, i});
        }
        state_->origins.insert(state_->origins.begin() + (first_output_page - 1), added.begin(), added.end());
        return library_result::success();
    } catch (const std::exception& e) {
        return library_result::failure("Unable to import " + file.name + ": " + e.what());
    }
}

library_result pdf_library_document::delete_page(int page) {
    if (!state_->output) return library_result::failure("No output document is open.");
    if (page < 1 || page > output_page_count())
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    try {
        QPDFPageDocumentHelper(*state_->output)
            .removePage(QPDFPageObjectHelper(state_->output->getAllPages()[page - 1]));
        state_->origins.erase(state_->origins.begin() + (page - 1));
        return library_result::success();
    } catch (const std::exception& e) {
        return library_result::failure("Unable to delete page " + std::to_string(page) + ": " + e.what());
    }
}

library_result pdf_library_document::edit_page(int page) {
    if (!state_->output) return library_result::failure("No output document is open.");
    if (page < 1 || page > output_page_count())
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    return library_result::success();
}

library_result pdf_library_document::end_page() { return library_result::success(); }

// The page rendered and turned into three bytes a pixel.
static picture_result picture_of(poppler::page& source, const std::string& failed) {
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(&source);
    if (!image.is_valid() || image.format() != poppler::image::format_argb32)
        return {library_result::failure(failed), {}};
    page_picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    const char* rows = image.const_data();
    std::size_t out = 0;
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::size_t>(y) *
                                                                            image.bytes_per_row());
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = row[x];
            picture.pixels[out++] = static_cast<char>((argb >> 16) & 0xff);
            picture.pixels[out++] = static_cast<char>((argb >> 8) & 0xff);
            picture.pixels[out++] = static_cast<char>(argb & 0xff);
        }
    }
    return {library_result::success(), std::move(picture)};
}

picture_result render_pdf_bytes(std::string_view bytes, int page) {
    const std::string failed = "Unable to render page " + std::to_string(page) + ".";
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) || page < 1)
        return {library_result::failure(failed), {}};
    silence_poppler_once();
    // Poppler reads from the buffer while it renders; it must outlive the document.
    std::vector<char> data(bytes.begin(), bytes.end());
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size())));
    if (!document || document->is_locked() || page > document->pages())
        return {library_result::failure(failed), {}};
    std::unique_ptr<poppler::page> source(document->create_page(page - 1));
    if (!source) return {library_result::failure(failed), {}};
    return picture_of(*source, failed);
}

picture_result pdf_library_document::render_page(int page) {
    if (page < 1 || page > output_page_count())
        return {library_result::failure("Page " + std::to_string(page) + " is out of range."), {}};
    const auto& origin = state_->origins[page - 1];
    auto& file = *origin.source;
    silence_poppler_once();
    if (!file.rendered && !file.render_failed) {
        if (file.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            file.render_failed = true;
        } else {
            file.rendered.reset(poppler::document::load_from_raw_data(file.bytes.data(),
                                                                      static_cast<int>(file.bytes.size())));
            if (!file.rendered || file.rendered->is_locked()) {
                file.rendered.reset();
                file.render_failed = true;
            }
        }
    }
    const std::string failed =
        "Unable to render page " + std::to_string(origin.index + 1) + " of " + file.name + ".";
    if (!file.rendered) return {library_result::failure(failed), {}};
    std::unique_ptr<poppler::page> source(file.rendered->create_page(origin.index));
    if (!source) return {library_result::failure(failed), {}};
    return picture_of(*source, failed);
}

library_result pdf_library_document::close_file() {
    if (!state_->output || !state_->output_path)
        return library_result::failure("No output document is open.");
    const std::filesystem::path target = *state_->output_path;
    const std::string name = file_name(target);
    library_result result;
    if (state_->origins.empty()) {
        result = library_result::failure(name + " was not written: it would have no pages.");
    } else {
        base::atomic_output out(target);
        if (!out.ok()) {
            result = library_result::failure(
                base::io_error_message("Unable to write " + name + ".", out.status()));
        } else {
            try {
                state_->carry_structure();
                escape_names(*state_->output);
                atomic_pipeline pipe(out);
                QPDFWriter writer(*state_->output);
                writer.setOutputPipeline(&pipe);
                // Streams go out as the inputs hold them: nothing to gain
                // from decoding and compressing them again. Left to compress
                // plain streams, qpdf gives an empty one a Flate filter over
                // no data at all, which MuPDF reports as a broken stream.
                writer.setDecodeLevel(qpdf_dl_none);
                writer.setCompressStreams(false);
                const auto version = state_->highest_version();
                writer.setMinimumPDFVersion(version.first, version.second);
                // An /ID made from the content: the same inputs give the same
                // bytes, run after run.
                if (state_->fixed_id)
                    writer.setStaticID(true);
                else
                    writer.setDeterministicID(true);
                writer.write();
                const auto status = out.commit();
                if (!status.ok)
                    result = library_result::failure(
                        base::io_error_message("Unable to write " + name + ".", status));
            } catch (const std::exception& e) {
                out.abandon();
                result = library_result::failure("Unable to write " + name + ": " + e.what());
            }
        }
    }
    state_->reset_all();
    return result;
}

void pdf_library_document::set_import_flags(std::uint32_t) {}
void pdf_library_document::set_import_flags2(std::uint32_t) {}
void pdf_library_document::set_use_global_import_files(bool) {}
void pdf_library_document::set_fixed_id(bool fixed) { state_->fixed_id = fixed; }

bool is_grey_picture(const page_picture& picture, int tolerance) {
    const auto* p = reinterpret_cast<const unsigned char*>(picture.pixels.data());
    const std::size_t n = picture.pixels.size() / 3 * 3;
    for (std::size_t i = 0; i < n; i += 3) {
        const int r = p[i], g = p[i + 1], b = p[i + 2];
        if (std::abs(r - g) > tolerance || std::abs(g - b) > tolerance || std::abs(r - b) > tolerance)
            return false;
    }
    return true;
}

}  // namespace orvane::pdf
