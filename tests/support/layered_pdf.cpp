/*
 * Builds PDFs whose drawing is split into optional content groups, and reads back by colour which
 * of them were drawn. layered_pdf gives each layer a group object and a marked shape, puts the
 * same content and property list on each page, and only then writes the layers' default state into
 * the catalog. look_at_layers draws a finished file with two renderers and asks qpdf for its
 * layers; coloured_pixels then finds a layer in those renders by the colour that shape gave it.
 */
#include "support/layered_pdf.h"

#include <cstdlib>

#include "support/pdf_builder.h"

namespace orvane::test {

namespace {

std::string colour_text(rgb c) {
    const auto part = [](int v) { return std::string(v > 127 ? "1" : "0"); };
    return part(c.r) + " " + part(c.g) + " " + part(c.b);
}

// Layer k's shape: the first a square in the middle, the second a frame
// 30 pt wide along the edges, the rest bands across the page's foot.
std::string shape(std::size_t k, rgb c) {
    if (k == 0) return colour_text(c) + " rg 200 300 200 200 re f";
    if (k == 1) return colour_text(c) + " RG 30 w 40 40 515 762 re S";
    // The third layer (k = 2) gets y = 100 and the fourth 170, so bands 40 high stand 30 apart.
    const std::string y = std::to_string(100 + 70 * static_cast<int>(k - 2));
    return colour_text(c) + " rg 100 " + y + " 395 40 re f";
}

std::string refs(const std::vector<int>& numbers) {
    std::string out = "[";
    for (const int n : numbers) out += (out.size() > 1 ? " " : "") + std::to_string(n) + " 0 R";
    return out + "]";
}

}  // namespace

std::string layered_pdf(const layered_file& layered) {
    pdf_builder b;
    std::vector<int> groups, shown, hidden;
    std::string properties = "<<";
    std::string content;
    for (std::size_t k = 0; k < layered.layers.size(); ++k) {
        const layer_group& layer = layered.layers[k];
        const int group = b.add_object("<< /Type /OCG /Name (" + layer.name + ") >>");
        groups.push_back(group);
        (layer.shown ? shown : hidden).push_back(group);
        const std::string tag = "oc" + std::to_string(k);
        properties += " /" + tag + " " + std::to_string(group) + " 0 R";
        // The q and Q keep one layer's colour and line width from reaching the next, whether or
        // not the layer is shown.
        content += "/OC /" + tag + " BDC q " + shape(k, layer.colour) + " Q EMC\n";
    }
    properties += " >>";
    content += "0 g 20 20 10 10 re f";
    for (int p = 0; p < layered.pages; ++p) {
        page_spec page;
        page.media = box{0, 0, 595, 842};
        page.content = content;
        page.extra = "/Resources << /Properties " + properties + " >>";
        b.add_page(page);
    }
    if (layered.properties) {
        std::string d = "<< /Name (Default)" + (layered.order ? " /Order " + refs(groups) : "");
        d += layered.base_off ? " /BaseState /OFF /ON " + refs(shown) : " /OFF " + refs(hidden);
        const std::string value = "<< /OCGs " + refs(groups) + " /D " + d + " >> >>";
        // The conditional adds the extra object only when by_reference is set, and it has to run
        // before build.
        b.set_catalog_extra("/OCProperties " +
                            (layered.by_reference ? std::to_string(b.add_object(value)) + " 0 R" : value));
    }
    // Eight bytes replace eight, so the byte offsets in the built file still hold.
    std::string file = b.build();
    // Optional content came with PDF 1.5; the header keeps its length.
    file.replace(0, 8, "%PDF-1.5");
    return file;
}

layered_file artwork_and_hidden_dieline() {
    return {{{"Artwork", true, layer_blue}, {"Dieline", false, layer_magenta}}};
}

// Takes three bytes a pixel, read unsigned so that 255 does not turn negative. Magenta blended
// half with white, about (255, 128, 255), is 128 off in green and is not counted.
long coloured_pixels(const rendered_page& page, rgb colour) {
    long count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(page.pixels.data());
    for (std::size_t i = 0; i + 2 < page.pixels.size(); i += 3)
        if (std::abs(p[i] - colour.r) <= 60 && std::abs(p[i + 1] - colour.g) <= 60 &&
            std::abs(p[i + 2] - colour.b) <= 60)
            ++count;
    return count;
}

// Poppler sets the page count: the loop ends at the first page it cannot draw. A page only MuPDF
// fails on is left out of mupdf, so equal indexes then need not mean equal pages.
layered_look look_at_layers(const std::filesystem::path& file) {
    layered_look look;
    for (int page = 1;; ++page) {
        auto shown = render_page(file, page, 18);
        if (!shown) break;
        look.poppler.push_back(std::move(*shown));
        if (auto drawn = mutool_render_page(file, page, 18)) look.mupdf.push_back(std::move(*drawn));
    }
    if (const auto doc = qpdf_json(file)) {
        look.read = true;
        look.layers = qpdf_layers(*doc);
    }
    return look;
}

long coloured_pixels(const std::vector<rendered_page>& pages, rgb colour) {
    long count = 0;
    for (const rendered_page& page : pages) count += coloured_pixels(page, colour);
    return count;
}

}  // namespace orvane::test
