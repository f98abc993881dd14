#pragma once
// Builds small PDF files in tests: pages of given sizes, boxes, rotation and
// content, attributes inherited from the page tree, and incremental updates.
// The result has a classic cross-reference table; pdf_tools.h turns it into
// cross-reference-stream, object-stream, linearized and encrypted forms.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

struct box {
    double x0 = 0, y0 = 0, x1 = 612, y1 = 792;
    std::string text() const;  // "[x0 y0 x1 y1]"
};

struct page_spec {
    std::optional<box> media;  // absent: inherited from the tree
    std::optional<box> crop{}, bleed{}, trim{}, art{};
    std::optional<int> rotate{};
    std::string content = "0 0 m 10 10 l S";  // page content stream
    std::string extra{};                      // more dictionary entries, written as they stand
};

class pdf_builder {
public:
    pdf_builder();

    // Adds an object with the given body (dictionary, array, ...) and returns
    // its number. A stream body gets its /Length added.
    int add_object(const std::string& body);
    int add_stream(const std::string& dict_entries, const std::string& data);
    // Sets an object (numbered by reserve()) written exactly as `text` after
    // its "N 0 obj": the text holds the line end after that header and the
    // closing endobj itself, as objects copied byte for byte from templates do.
    void set_raw_object(int number, const std::string& text);
    // Reserves a number to fill later with set_object.
    int reserve();
    void set_object(int number, const std::string& body);

    // Pages go under one /Pages root unless grouped with add_intermediate.
    int add_page(const page_spec& page);
    // Attributes on the root /Pages node, inherited by every page
    // (e.g. "/MediaBox [0 0 595 842] /Rotate 90").
    void set_root_attributes(const std::string& entries) { root_attributes_ = entries; }
    // Puts the pages added so far into an intermediate /Pages node with the
    // given inherited attributes (nested trees).
    void group_pages(const std::string& entries);
    // Extra catalog entries ("/Outlines 9 0 R").
    void set_catalog_extra(const std::string& entries) { catalog_extra_ = entries; }
    // Extra trailer entries ("/Info 9 0 R /ID [<..> <..>]").
    void set_trailer_extra(const std::string& entries) { trailer_extra_ = entries; }
    int catalog_number() const { return catalog_; }
    int pages_root_number() const { return pages_root_; }
    const std::vector<int>& page_numbers() const { return pages_; }

    // The file as bytes. Line ends are LF unless cr_only is set.
    std::string build() const;

    // Appends an incremental update to an already built file: the given
    // objects replace or add objects, with a /Prev to the previous table.
    static std::string append_update(const std::string& file, const std::map<int, std::string>& objects,
                                     int root, int size);

private:
    std::map<int, std::string> objects_;
    std::map<int, std::string> raw_objects_;
    std::vector<int> pages_;  // page object numbers in order
    struct group {
        int number;
        std::vector<int> kids;
        std::string entries;
    };
    std::vector<group> groups_;
    std::vector<int> ungrouped_;  // pages or group nodes directly under the root
    struct placed_page {
        int number;
        int content;
        page_spec page;
    };
    std::vector<placed_page> page_specs_;
    int next_ = 1;
    int catalog_ = 0;
    int pages_root_ = 0;
    std::string root_attributes_;
    std::string catalog_extra_;
    std::string trailer_extra_;
};

// A file of n pages of the given size, each with a little distinct content.
std::string simple_pdf(int pages, double width = 595, double height = 842);

// A file of `count` pages on `media`, each drawn by the same `content`.
std::string same_pages(int count, const box& media, const std::string& content = page_spec{}.content);

}  // namespace orvane::test
