// The one file that sees poppler: page pictures, built as a module of its
// own that the core opens at the first picture asked for (page_pictures.h).
// A run that draws no picture never loads poppler and the score of
// libraries it needs, which cost every short run more than its work.
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <string>

#include "pdf/library/page_pictures.h"

namespace {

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

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* orvane_pictures_open(const char* data, int size) {
    silence_poppler_once();
    std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(data, size));
    if (!document || document->is_locked()) return nullptr;
    return document.release();
}

__attribute__((visibility("default"))) int orvane_pictures_pages(void* document) {
    return static_cast<poppler::document*>(document)->pages();
}

__attribute__((visibility("default"))) int orvane_pictures_render(void* document, int index,
                                                                  orvane_picture_rows_taker take,
                                                                  void* context) {
    std::unique_ptr<poppler::page> source(static_cast<poppler::document*>(document)->create_page(index));
    if (!source) return 0;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(source.get());
    if (!image.is_valid() || image.format() != poppler::image::format_argb32) return 0;
    take(context, image.width(), image.height(), image.bytes_per_row(), image.const_data());
    return 1;
}

__attribute__((visibility("default"))) void orvane_pictures_close(void* document) {
    delete static_cast<poppler::document*>(document);
}

}  // extern "C"
