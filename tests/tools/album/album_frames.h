#pragma once
// Photos that show whether an album page holds them whole: a green picture
// inside a blue frame, so a page that cuts a photo loses the frame on that
// side. The pages are read back as pixels rendered by poppler, apart from
// the album's own geometry.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::test {

// A JPEG of `width` x `height` pixels stating `dpi` pixels per inch: a blue
// frame a tenth of the shorter side thick around a green picture.
inline std::string framed_jpeg(int width, int height, int dpi) {
    const double w = width * 72.0 / dpi, h = height * 72.0 / dpi, t = std::min(w, h) / 10;
    pdf_builder b;
    page_spec page;
    page.media = box{0, 0, w, h};
    page.content = "0 0 1 rg 0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f 0 1 0 rg " +
                   std::to_string(t) + " " + std::to_string(t) + " " + std::to_string(w - 2 * t) + " " +
                   std::to_string(h - 2 * t) + " re f";
    b.add_page(page);
    temp_folder f;
    write_bytes(f / "photo.pdf", b.build());
    const run_result r = run_program({"pdftoppm", "-jpeg", "-r", std::to_string(dpi), "-singlefile",
                                      (f / "photo.pdf").string(), (f / "photo").string()});
    if (r.exit_code != 0) return {};
    return read_bytes(f / "photo.jpg");
}

// The green picture's aspect inside its frame.
inline double framed_aspect(int width, int height) {
    const double t = std::min(width, height) / 10.0;
    return (width - 2 * t) / (height - 2 * t);
}

// What a rendered page shows of a framed photo (or of its part of a spread).
struct framed_view {
    bool green = false;  // some of the picture shows
    // The frame shows beyond the picture on each side, and the page's edge
    // cuts neither.
    bool left = false, right = false, top = false, bottom = false;
    int green_width = 0, green_height = 0;  // pixels
    int marks = 0;                          // dark pixels (cut marks, description text) outside the frame
};

inline framed_view view_framed(const rendered_page& p) {
    auto px = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
        return rgb{static_cast<unsigned char>(p.pixels[at]), static_cast<unsigned char>(p.pixels[at + 1]),
                   static_cast<unsigned char>(p.pixels[at + 2])};
    };
    auto green = [](rgb c) { return c.g > 150 && c.r < 110 && c.b < 110; };
    auto blue = [](rgb c) { return c.b > 150 && c.r < 110 && c.g < 110; };
    int gx0 = p.width, gy0 = p.height, gx1 = -1, gy1 = -1;
    int bx0 = p.width, by0 = p.height, bx1 = -1, by1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const rgb c = px(x, y);
            if (green(c))
                gx0 = std::min(gx0, x), gx1 = std::max(gx1, x), gy0 = std::min(gy0, y),
                gy1 = std::max(gy1, y);
            if (blue(c))
                bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y),
                by1 = std::max(by1, y);
        }
    framed_view v;
    if (gx1 < 0) return v;
    v.green = true;
    v.green_width = gx1 - gx0 + 1;
    v.green_height = gy1 - gy0 + 1;
    const int mx = (gx0 + gx1) / 2, my = (gy0 + gy1) / 2;
    auto blue_between = [&](int x0, int x1, int y0, int y1) {
        for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x)
                if (blue(px(x, y))) return true;
        return false;
    };
    v.left = gx0 > 0 && bx0 > 0 && blue_between(gx0 - 4, gx0 - 1, my, my);
    v.right = gx1 < p.width - 1 && bx1 < p.width - 1 && blue_between(gx1 + 1, gx1 + 4, my, my);
    v.top = gy0 > 0 && by0 > 0 && blue_between(mx, mx, gy0 - 4, gy0 - 1);
    v.bottom = gy1 < p.height - 1 && by1 < p.height - 1 && blue_between(mx, mx, gy1 + 1, gy1 + 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (x >= bx0 && x <= bx1 && y >= by0 && y <= by1) continue;
            const rgb c = px(x, y);
            if (c.r + c.g + c.b < 600 && !green(c) && !blue(c)) ++v.marks;
        }
    return v;
}

}  // namespace orvane::test
