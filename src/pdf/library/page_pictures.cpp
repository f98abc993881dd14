#include "pdf/library/page_pictures.h"

#include <cstddef>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "pdf/library/pdf_library.h"

namespace orvane::pdf {

namespace {

// The module's entry points, found once; all null when it cannot be opened.
struct picture_module {
    void* (*open)(const char*, int) = nullptr;
    int (*pages)(void*) = nullptr;
    int (*render)(void*, int, orvane_picture_rows_taker, void*) = nullptr;
    void (*close)(void*) = nullptr;
};

// Where the module may be: beside the running program (a program moved
// with its module), then where the build wrote it.
void* opened_module() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path built = ORVANE_PICTURES_MODULE;
    if (!failed) {
        const std::filesystem::path beside = program.parent_path() / built.filename();
        if (void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    }
    return dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <class Function>
void find(void* module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(module, name));
}

const picture_module& module() {
    static const picture_module found = [] {
        picture_module entries;
        void* module = opened_module();
        if (!module) return entries;
        find(module, "orvane_pictures_open", entries.open);
        find(module, "orvane_pictures_pages", entries.pages);
        find(module, "orvane_pictures_render", entries.render);
        find(module, "orvane_pictures_close", entries.close);
        if (!entries.open || !entries.pages || !entries.render || !entries.close) return picture_module{};
        return entries;
    }();
    return found;
}

// The rendered rows turned into three bytes a pixel.
void take_rows(void* context, int width, int height, int bytes_per_row, const char* rows) {
    auto& picture = *static_cast<page_picture*>(context);
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::size_t out = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            picture.pixels[out++] = static_cast<char>((argb >> 16) & 0xff);
            picture.pixels[out++] = static_cast<char>((argb >> 8) & 0xff);
            picture.pixels[out++] = static_cast<char>(argb & 0xff);
        }
    }
}

}  // namespace

std::unique_ptr<picture_document> picture_document::open(std::string_view bytes) {
    const picture_module& entries = module();
    if (!entries.open || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    void* held = entries.open(bytes.data(), static_cast<int>(bytes.size()));
    if (!held) return nullptr;
    return std::unique_ptr<picture_document>(new picture_document(held));
}

picture_document::~picture_document() { module().close(held_); }

int picture_document::pages() const { return module().pages(held_); }

bool picture_document::render(int index, page_picture& picture) const {
    page_picture drawn;
    if (module().render(held_, index, take_rows, &drawn) == 0) return false;
    picture = std::move(drawn);
    return true;
}

}  // namespace orvane::pdf
