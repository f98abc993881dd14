/*
 * Runs pdftoppm and mutool on a PDF and turns what they write into values a test can compare. The
 * renderers leave a PPM in a temporary folder, and read_ppm checks it and keeps its pixels as rows
 * from the top, three bytes each, which the pixel questions rely on. A failed run or an image that
 * does not read gives no page. Text takes another path: mutool's structured text is read line by
 * line and its characters are joined into words with their boxes.
 */
#include "support/pdf_render.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace orvane::test {

namespace fs = std::filesystem;

// Takes points from the page's lower left corner, while rows count from the top. At 144 dpi on an
// image 400 pixels high, (10, 20) is column 20, row 360. A point on or past an edge gives the
// nearest edge pixel: y = 0 comes to row 400 and is held at 399.
rgb rendered_page::at_point(double x, double y) const {
    const double scale = dpi / 72.0;
    const int px = std::clamp(static_cast<int>(x * scale), 0, width - 1);
    const int py = std::clamp(static_cast<int>(height - y * scale), 0, height - 1);
    const std::size_t at = (static_cast<std::size_t>(py) * width + px) * 3;
    return {static_cast<unsigned char>(pixels[at]), static_cast<unsigned char>(pixels[at + 1]),
            static_cast<unsigned char>(pixels[at + 2])};
}

std::int64_t rendered_page::inked_pixels() const {
    std::int64_t n = 0;
    for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
        // Without the cast a signed char would read 255 as -1, and white would count as ink.
        const auto c = [&](std::size_t k) { return static_cast<unsigned char>(pixels[at + k]); };
        // One channel below 240 is enough, so pure yellow counts while near-white does not.
        if (c(0) < 240 || c(1) < 240 || c(2) < 240) ++n;
    }
    return n;
}

// The radius is in pixels, so 2 looks at 25 of them. Darkness is the sum of the three channels; on
// a tie the first one found stays.
rgb rendered_page::darkest_near(double x, double y, int radius) const {
    rgb best{255, 255, 255};
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const rgb p = at_point(x + dx * 72.0 / dpi, y + dy * 72.0 / dpi);
            if (p.r + p.g + p.b < best.r + best.g + best.b) best = p;
        }
    return best;
}

namespace {

// "P6", width, height, maximum value, each after white space, then one
// white-space byte and the pixels.
std::optional<rendered_page> read_ppm(const std::string& bytes, int dpi, std::string message) {
    std::istringstream in(bytes);
    std::string magic;
    rendered_page p;
    int maximum = 0;
    in >> magic >> p.width >> p.height >> maximum;
    // A maximum of 255 means one byte per channel, which the size below counts on.
    if (!in || magic != "P6" || maximum != 255 || p.width <= 0 || p.height <= 0) return std::nullopt;
    // Reading stops right after the maximum, and one more byte is white space. For "P6\n2
    // 1\n255\n" the position is 10, the pixels start at 11 and take 6 bytes, so fewer than 17
    // bytes in all is a cut-off image.
    const auto start = static_cast<std::size_t>(in.tellg()) + 1;
    const std::size_t size = static_cast<std::size_t>(p.width) * p.height * 3;
    if (bytes.size() < start + size) return std::nullopt;
    p.pixels = bytes.substr(start, size);
    p.dpi = dpi;
    p.message = std::move(message);
    return p;
}

}  // namespace

namespace {

std::optional<rendered_page> pdftoppm_page(const fs::path& file, int page, int dpi, bool smooth) {
    temp_folder t;
    const auto prefix = t / "page";
    // With -singlefile the program adds no page number to the name, so the result is the prefix
    // with ".ppm".
    std::vector<std::string> argv = {"pdftoppm",           "-r", std::to_string(dpi),  "-f",
                                     std::to_string(page), "-l", std::to_string(page), "-singlefile"};
    // With smoothing off, edge pixels are not blended with what lies behind them, so exact colours
    // can be compared.
    if (!smooth) argv.insert(argv.end(), {"-aa", "no", "-aaVector", "no"});
    argv.insert(argv.end(), {file.string(), prefix.string()});
    const auto r = run_program(argv);
    if (r.exit_code != 0) return std::nullopt;
    // What the program printed goes along as the page's message, so notices from a run that
    // succeeded are not lost.
    return read_ppm(read_bytes(prefix.string() + ".ppm"), dpi, r.output);
}

}  // namespace

std::optional<rendered_page> render_page(const fs::path& file, int page, int dpi) {
    return pdftoppm_page(file, page, dpi, true);
}

std::optional<rendered_page> render_page_sharp(const fs::path& file, int page, int dpi) {
    return pdftoppm_page(file, page, dpi, false);
}

std::optional<rendered_page> mutool_render_page(const fs::path& file, int page, int dpi) {
    temp_folder t;
    // mutool picks the image format by the extension, and read_ppm needs a PPM.
    const auto out = t / "page.ppm";
    const auto r = run_program({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", out.string(),
                                file.string(), std::to_string(page)});
    if (r.exit_code != 0) return std::nullopt;
    return read_ppm(read_bytes(out.string()), dpi, r.output);
}

// Keeps one open word while walking the lines: characters extend it, and a space, a wide gap, the
// end of a line or a new page closes it. Words land on the page opened last.
file_words mutool_words_of(const fs::path& pdf) {
    const run_result r = run_program({"mutool", "draw", "-F", "stext", "-o", "-", pdf.string()});
    file_words out;
    std::istringstream in(r.output);
    std::string line;
    placed_word word;
    auto flush = [&] {
        if (!word.text.empty() && !out.pages.empty()) out.pages.back().push_back(word);
        word = {};
    };
    auto attribute = [](const std::string& text, const std::string& name) {
        // The space in front keeps "c" from matching the end of a longer attribute name. The 3
        // added below covers that space, the equals sign and the quote.
        const std::size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        const std::size_t start = at + name.size() + 3;
        return text.substr(start, text.find('"', start) - start);
    };
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) {
            flush();
            out.pages.emplace_back();
        } else if (line.find("<char ") != std::string::npos) {
            std::string c = attribute(line, "c");
            // Only these four entities are turned back into characters; any other reference stays
            // in the word as written.
            if (c == "&amp;") c = "&";
            if (c == "&lt;") c = "<";
            if (c == "&gt;") c = ">";
            if (c == "&quot;") c = "\"";
            // A character without a "c" attribute comes back empty and ends the word just as a
            // space does.
            if (c == " " || c.empty()) {
                flush();
                continue;
            }
            // The quad is four corners as x, y pairs. Taking the least and greatest of each gives
            // an upright box even for turned text.
            double q[8] = {};
            std::istringstream quad(attribute(line, "quad"));
            for (double& v : q) quad >> v;
            const double x0 = std::min({q[0], q[2], q[4], q[6]}), x1 = std::max({q[0], q[2], q[4], q[6]});
            // The height sets the gap allowed below: for a character 12 high, one starting more
            // than 6 right of the word so far begins a new word.
            const double y0 = std::min({q[1], q[3], q[5], q[7]}), y1 = std::max({q[1], q[3], q[5], q[7]});
            // Characters far apart on one line are two words.
            if (!word.text.empty() && x0 - word.box.x_max > 0.5 * (y1 - y0)) flush();
            if (word.text.empty()) {
                word.box = {x0, y0, x1, y1};
            } else {
                word.box.x_min = std::min(word.box.x_min, x0);
                word.box.y_min = std::min(word.box.y_min, y0);
                word.box.x_max = std::max(word.box.x_max, x1);
                word.box.y_max = std::max(word.box.y_max, y1);
            }
            word.text += c;
        } else if (line.find("</line>") != std::string::npos) {
            flush();
        } else if (line.find("<page") == std::string::npos && line.find('<') != 0 &&
                   line.find("warning") != std::string::npos) {
            // Only lines that do not start with a tag get here, so a "warning" within the markup
            // is not taken for a message.
            out.output += line + "\n";
        }
    }
    flush();
    return out;
}

run_result mutool_draw(const fs::path& file) {
    temp_folder t;
    // Draws every page small, at 36 dpi; the caller gets the run's result, not the images.
    return run_program(
        {"mutool", "draw", "-q", "-r", "36", "-o", (t / "page-%d.png").string(), file.string()});
}

// Matches without regard to case but returns the lines as printed, empty when there are none.
std::string mutool_complaints(const std::string& output) {
    std::string complaints;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Must come before the next test, since a line such as "warning: ICC support is not
        // available" would pass it as a complaint.
        if (lower.find("icc support is not available") != std::string::npos) continue;
        if (lower.find("warning") == std::string::npos && lower.find("error") == std::string::npos) continue;
        complaints += line + "\n";
    }
    return complaints;
}

// Both pages must have the same pixel size, and at least one pixel, as b is read at a's positions
// and the count is divided by a's pixels. A pixel counts once however many channels differ: a
// difference of 60 passes, 61 does not, and one such pixel in four gives 0.25.
double differing_share(const rendered_page& a, const rendered_page& b) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(static_cast<unsigned char>(a.pixels[i + c]) -
                         static_cast<unsigned char>(b.pixels[i + c])) > 60) {
                ++bad;
                break;
            }
        }
    }
    return static_cast<double>(bad) / static_cast<double>(a.pixels.size() / 3);
}

}  // namespace orvane::test
