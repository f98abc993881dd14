#pragma once
// Page pictures drawn by poppler, which lives in a module of its own
// (poppler_pictures.cpp) opened at the first picture: the many runs that
// draw none never load it. Nothing of poppler shows through here.

#include <memory>
#include <string_view>

extern "C" {
// The module's rows of a rendered page: `rows` holds `height` rows of
// `bytes_per_row` bytes, each pixel four bytes of one native-endian 0xAARRGGBB.
using orvane_picture_rows_taker = void (*)(void* context, int width, int height, int bytes_per_row,
                                           const char* rows);
}

namespace orvane::pdf {

struct page_picture;

// A PDF file opened for pictures. The bytes it was opened with must outlive
// it: the renderer reads them while it draws.
class picture_document {
public:
    // Null when the module cannot be opened, the file cannot be read or it
    // is locked.
    static std::unique_ptr<picture_document> open(std::string_view bytes);
    ~picture_document();
    picture_document(const picture_document&) = delete;
    picture_document& operator=(const picture_document&) = delete;

    int pages() const;
    // Page `index` (from 0) as three bytes a pixel into `picture`; false
    // when it cannot be drawn.
    bool render(int index, page_picture& picture) const;

private:
    explicit picture_document(void* held) : held_(held) {}
    void* held_;
};

}  // namespace orvane::pdf
