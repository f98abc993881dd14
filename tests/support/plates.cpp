/*
 * Prints PDF pages to four ink plates with Ghostscript or MuPDF, and measures or compares the
 * result. print_plates runs the chosen program into a temp_folder and reads its pictures back,
 * through read_separation for Ghostscript's one TIFF per ink and through read_cmyk_pam for MuPDF's
 * single picture of four channels. Both paths end in the same plate_page: one byte a pixel, rows
 * from the top, 0 for no ink and 255 for full ink. That shared scale lets at_point, pixels_like
 * and compare_plates work on pages from either program. A failed run or an unreadable picture
 * leaves pages out rather than throwing.
 */
#include "support/plates.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace fs = std::filesystem;

namespace {

// The order is the index into plate_page::plates. print_plates also builds Ghostscript's file
// names from these words, so changing one breaks the reading of its plate.
constexpr std::array<const char*, 4> ink_names{"cyan", "magenta", "yellow", "black"};

// One grey picture of a TIFF file as Ghostscript's tiffsep writes its
// separations uncompressed: 8 bits a pixel in strips, the ink dark (a
// picture whose 0 is white, or whose 0 is black, read each its way).
struct grey_picture {
    int width = 0, height = 0;
    std::string ink;
};

// Reads the first directory of the TIFF, gathers the strips in order and turns the bytes into ink
// amounts. Anything out of bounds or in another layout gives nullopt.
std::optional<grey_picture> read_separation(const std::string& b) {
    if (b.size() < 8 || !(b.compare(0, 2, "II") == 0 || b.compare(0, 2, "MM") == 0)) return std::nullopt;
    const bool little = b[0] == 'I';
    // Reads a number of up to 4 bytes in the file's byte order, or nullopt past the end. The most
    // significant byte is taken first: in an "II" file the bytes 2C 01 are read as 01, then 2C,
    // which gives 300.
    const auto unsigned_at = [&](std::size_t at, int bytes) -> std::optional<std::uint32_t> {
        if (at + bytes > b.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (int k = 0; k < bytes; ++k) {
            const auto byte = static_cast<std::uint8_t>(b[at + (little ? bytes - 1 - k : k)]);
            v = v << 8 | byte;
        }
        return v;
    };
    const auto directory = unsigned_at(4, 4);
    if (!directory) return std::nullopt;
    const auto entries = unsigned_at(*directory, 2);
    if (!entries) return std::nullopt;
    // Each tag's values: SHORT (3) or LONG (4), in the entry when they fit.
    const auto values = [&](std::uint32_t tag) -> std::vector<std::uint32_t> {
        // The directory is a 2-byte count followed by entries of 12 bytes: tag, type, count, then
        // a 4-byte value field. Entry 3 therefore starts 38 bytes after the directory.
        for (std::uint32_t e = 0; e < *entries; ++e) {
            const std::size_t at = *directory + 2 + 12 * std::size_t{e};
            if (unsigned_at(at, 2) != tag) continue;
            const auto type = unsigned_at(at + 2, 2), count = unsigned_at(at + 4, 4);
            // A count larger than the file cannot be real, and refusing it here keeps the
            // multiplication and the loop below small. A malformed entry gives the same empty list
            // as a missing tag.
            if (!type || !count || (*type != 3 && *type != 4) || *count > b.size()) return {};
            const int size = *type == 3 ? 2 : 4;
            std::size_t from = at + 8;
            // Two SHORTs or one LONG fit in the value field itself. Three SHORTs take 6 bytes, so
            // there the field holds the offset at which they stand.
            if (std::size_t{*count} * size > 4) {
                const auto offset = unsigned_at(at + 8, 4);
                if (!offset) return {};
                from = *offset;
            }
            std::vector<std::uint32_t> out;
            for (std::uint32_t k = 0; k < *count; ++k) {
                const auto v = unsigned_at(from + std::size_t{k} * size, size);
                if (!v) return {};
                out.push_back(*v);
            }
            return out;
        }
        return {};
    };
    const auto width = values(256), height = values(257), bits = values(258), compression = values(259);
    const auto photometric = values(262), offsets = values(273), counts = values(279);
    // Strip offsets and byte counts are paired by index, so the two lists must be equally long.
    if (width.size() != 1 || height.size() != 1 || offsets.empty() || offsets.size() != counts.size())
        return std::nullopt;
    // A missing tag is let through here; the size check after the strips still demands exactly one
    // byte a pixel.
    if ((!bits.empty() && bits[0] != 8) || (!compression.empty() && compression[0] != 1)) return std::nullopt;
    grey_picture p;
    p.width = static_cast<int>(width[0]);
    p.height = static_cast<int>(height[0]);
    for (std::size_t s = 0; s < offsets.size(); ++s) {
        // The sum is made in std::size_t, since two 32-bit values could wrap around and pass the
        // check.
        if (std::size_t{offsets[s]} + counts[s] > b.size()) return std::nullopt;
        p.ink.append(b, offsets[s], counts[s]);
    }
    if (p.ink.size() != static_cast<std::size_t>(p.width) * p.height) return std::nullopt;
    // Where 0 is white the bytes already grow with the ink. Otherwise they are turned over: a
    // stored 0 (black) becomes 255, and 55 becomes 200.
    const bool zero_is_white = !photometric.empty() && photometric[0] == 0;
    if (!zero_is_white) {
        for (char& c : p.ink) c = static_cast<char>(255 - static_cast<std::uint8_t>(c));
    }
    return p;
}

// A PAM picture of four channels (MuPDF's CMYK): the ink as it stands.
std::optional<plate_page> read_cmyk_pam(const std::string& bytes, int dpi) {
    const std::size_t end = bytes.find("ENDHDR\n");
    if (bytes.compare(0, 3, "P7\n") != 0 || end == std::string::npos) return std::nullopt;
    std::istringstream head(bytes.substr(3, end - 3));
    plate_page p;
    p.dpi = dpi;
    int depth = 0, maximum = 0;
    std::string key;
    // The header is read as pairs of a key and one value. The last branch reads the value of a key
    // not needed here, so that it is not taken for the next key.
    while (head >> key) {
        if (key == "WIDTH")
            head >> p.width;
        else if (key == "HEIGHT")
            head >> p.height;
        else if (key == "DEPTH")
            head >> depth;
        else if (key == "MAXVAL")
            head >> maximum;
        else
            head >> key;
    }
    // A negative size counts as 0 before the cast, which would otherwise make it huge, and zero
    // pixels are refused below.
    const std::size_t pixels = static_cast<std::size_t>(std::max(p.width, 0)) * std::max(p.height, 0);
    // The pixels begin right behind the 7 bytes of "ENDHDR" and its line feed.
    const std::size_t start = end + 7;
    if (depth != 4 || maximum != 255 || pixels == 0 || bytes.size() < start + 4 * pixels) return std::nullopt;
    for (std::string& plate : p.plates) plate.resize(pixels);
    // The picture holds the four inks of a pixel side by side, while plates keeps each ink apart.
    // Black (k = 3) of pixel 2 comes from byte start + 11.
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t k = 0; k < 4; ++k) p.plates[k][i] = bytes[start + 4 * i + k];
    return p;
}

std::vector<plate_page> mupdf_plates(const fs::path& file, int dpi) {
    temp_folder t;
    // "-A 0" turns anti-aliasing off, so edges bring no mixed ink values into the plates. mutool
    // puts the page number in place of %d.
    const run_result r = run_program({"mutool", "draw", "-q", "-c", "cmyk", "-A", "0", "-r",
                                      std::to_string(dpi), "-o", (t / "p%d.pam").string(), file.string()});
    std::vector<plate_page> pages;
    if (r.exit_code != 0) return pages;
    for (int k = 1;; ++k) {
        const fs::path picture = t / ("p" + std::to_string(k) + ".pam");
        if (!fs::exists(picture)) break;
        auto page = read_cmyk_pam(read_bytes(picture), dpi);
        // Stopping at an unreadable picture, rather than skipping it, keeps pages[k - 1] equal to
        // page k.
        if (!page) break;
        pages.push_back(std::move(*page));
    }
    return pages;
}

int page_count(const fs::path& file) {
    const run_result r = run_program({"qpdf", "--show-npages", file.string()});
    return r.exit_code == 0 ? std::atoi(r.output.c_str()) : 0;
}

}  // namespace

std::array<int, 4> plate_page::at_point(double x, double y) const {
    const double scale = dpi / 72.0;
    // PDF units are 1/72 inch with y upwards, while rows run downwards. At 144 dpi and a height of
    // 1684 pixels, the point (50, 100) is column 100, row 1484. The clamp gives points on or
    // beyond an edge the nearest pixel, as for y = 0, which would be one row too far. The page
    // must have at least one pixel.
    const int px = std::clamp(static_cast<int>(x * scale), 0, width - 1);
    const int py = std::clamp(static_cast<int>(height - y * scale), 0, height - 1);
    const std::size_t at = static_cast<std::size_t>(py) * width + px;
    std::array<int, 4> inks{};
    // char may be signed, and without the cast an ink of 200 would read as -56.
    for (std::size_t k = 0; k < 4; ++k) inks[k] = static_cast<std::uint8_t>(plates[k][at]);
    return inks;
}

// Counts the pixels where all four inks are within tolerance, the limit included, so a tolerance
// of 0 asks for an exact match.
std::size_t plate_page::pixels_like(const std::array<int, 4>& inks, int tolerance) const {
    std::size_t n = 0;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) {
        bool like = true;
        for (std::size_t k = 0; k < 4 && like; ++k)
            like = std::abs(static_cast<std::uint8_t>(plates[k][i]) - inks[k]) <= tolerance;
        n += like ? 1 : 0;
    }
    return n;
}

const char* printer_name(plate_printer printer) {
    return printer == plate_printer::ghostscript ? "Ghostscript" : "MuPDF";
}

std::vector<std::vector<plate_page>> print_plates(const std::vector<fs::path>& files, plate_printer printer,
                                                  int dpi) {
    // One slot for each file, in the order given, whatever fails later; an empty slot means that
    // nothing could be read.
    std::vector<std::vector<plate_page>> out(files.size());
    if (printer == plate_printer::mupdf) {
        for (std::size_t f = 0; f < files.size(); ++f) out[f] = mupdf_plates(files[f], dpi);
        return out;
    }
    if (files.empty()) return out;
    // Ghostscript numbers the pages of all the files in one sequence.
    std::vector<int> counts;
    // The counts split that sequence again. With files of 2 and 3 pages, p1 and p2 belong to the
    // first and p3 to p5 to the second.
    for (const fs::path& f : files) counts.push_back(page_count(f));
    temp_folder t;
    std::vector<std::string> argv{"gs",
                                  "-q",
                                  "-dNOPAUSE",
                                  "-dBATCH",
                                  "-dSAFER",
                                  "-sDEVICE=tiffsep",
                                  "-sCompression=none",
                                  "-dOverprint=/simulate",
                                  "-dShowAnnots=false",
                                  "-r" + std::to_string(dpi),
                                  "-sOutputFile=" + (t / "p%d.tif").string()};
    for (const fs::path& f : files) argv.push_back(f.string());
    // All files share one run, so a failure leaves each of them without pages.
    if (run_program(argv).exit_code != 0) return out;
    int page = 1;
    for (std::size_t f = 0; f < files.size(); ++f) {
        // page moves on even when a plate could not be read, which keeps the pages after it
        // matched to their pictures.
        for (int k = 0; k < counts[f]; ++k, ++page) {
            plate_page p;
            p.dpi = dpi;
            bool read = true;
            for (std::size_t ink = 0; ink < 4 && read; ++ink) {
                std::string name = ink_names[ink];
                // tiffsep names a plate after its ink with a capital letter, as in "p1(Cyan).tif".
                name[0] = static_cast<char>(name[0] - 'a' + 'A');
                const fs::path plate = t / ("p" + std::to_string(page) + "(" + name + ").tif");
                const auto picture = fs::exists(plate) ? read_separation(read_bytes(plate)) : std::nullopt;
                // The first plate sets the page's size and the other three must agree, because one
                // index is later used for all four.
                read = picture && (ink == 0 || (picture->width == p.width && picture->height == p.height));
                if (!read) break;
                p.width = picture->width;
                p.height = picture->height;
                p.plates[ink] = picture->ink;
            }
            // A page that lacks one of its plates is left out whole.
            if (read) out[f].push_back(std::move(p));
        }
    }
    return out;
}

// Fills d.first with a description of the first difference and d.pixels with the number of
// differing pixels. Differences in page count or page size appear in d.first alone, so a caller
// has to look at both.
plate_difference compare_plates(const std::vector<plate_page>& got, const std::vector<plate_page>& expected,
                                int tolerance) {
    plate_difference d;
    if (got.size() != expected.size()) {
        d.first = std::to_string(got.size()) + " pages against " + std::to_string(expected.size());
        return d;
    }
    for (std::size_t p = 0; p < got.size(); ++p) {
        const plate_page& a = got[p];
        const plate_page& b = expected[p];
        const std::string page = "page " + std::to_string(p + 1);
        if (a.width != b.width || a.height != b.height) {
            if (d.first.empty())
                d.first = page + " of " + std::to_string(a.width) + "x" + std::to_string(a.height) +
                          " pixels against " + std::to_string(b.width) + "x" + std::to_string(b.height);
            continue;
        }
        const auto ink = [](const plate_page& q, std::size_t k, int x, int y) {
            return static_cast<int>(
                static_cast<std::uint8_t>(q.plates[k][static_cast<std::size_t>(y) * q.width + x]));
        };
        // Compares a pixel of got with one of expected that may stand elsewhere, which the search
        // around an edge below relies on.
        const auto same = [&](int x, int y, int ex, int ey) {
            for (std::size_t k = 0; k < 4; ++k)
                if (std::abs(ink(a, k, x, y) - ink(b, k, ex, ey)) > tolerance) return false;
            return true;
        };
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (same(x, y, x, y)) continue;
                // An edge that falls on a pixel's centre may fall either way
                // in two drawings of it: a pixel that prints as one beside it
                // does in the other is no difference.
                bool edge = false;
                // The search runs one way, from a pixel of got to the up to nine around its place
                // in expected, so swapping the arguments can change the count. The bounds are
                // tested before same is called, which would otherwise index outside the plates.
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        edge = nx >= 0 && ny >= 0 && nx < a.width && ny < a.height && same(x, y, nx, ny);
                    }
                if (edge) continue;
                ++d.pixels;
                // Counting goes on for the remaining pixels, but the text of the first difference
                // is kept.
                if (!d.first.empty()) continue;
                // Names the first ink beyond the tolerance, as in "page 1, magenta at pixel 10,20:
                // 255 against 0". There is one, because same has already failed for this very
                // position.
                for (std::size_t k = 0; k < 4; ++k) {
                    const int got_ink = ink(a, k, x, y), expected_ink = ink(b, k, x, y);
                    if (std::abs(got_ink - expected_ink) <= tolerance) continue;
                    d.first = page + ", " + ink_names[k] + " at pixel " + std::to_string(x) + "," +
                              std::to_string(y) + ": " + std::to_string(got_ink) + " against " +
                              std::to_string(expected_ink);
                    break;
                }
            }
        }
    }
    return d;
}

}  // namespace orvane::test
