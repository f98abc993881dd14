#pragma once
// Fixtures for the carry-over tests: a file of pages built by the test PDF
// builder and read by the reader, with a carry-over on its reader state.

#include <memory>
#include <string>
#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"

namespace orvane::test {

inline std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A builder with `count` pages; objects are added to it before `read`.
struct carry_fixture {
    pdf_builder builder;
    read_result read;
    std::unique_ptr<orvane::pdf::copy_carry> carry;

    explicit carry_fixture(int count, const std::vector<std::string>& page_extras = {}) {
        for (int i = 0; i < count; ++i) {
            page_spec p;
            p.media = box{0, 0, 595, 842};
            if (static_cast<std::size_t>(i) < page_extras.size())
                p.extra = page_extras[static_cast<std::size_t>(i)];
            builder.add_page(p);
        }
    }
    int page(int k) const { return builder.page_numbers()[static_cast<std::size_t>(k)]; }

    // Reads the built file (or another form of it) and makes the carry-over.
    bool load(const std::string& file) {
        analyze_file(read, file);
        carry = std::make_unique<orvane::pdf::copy_carry>(read.state, read.port);
        return read.ok;
    }
    bool load() { return load(builder.build()); }

    std::string text(int n) { return std::string(orvane::pdf::get_object(read.state, n, read.port)); }
    // The object as the writer would write it through the carry-over.
    std::string copied(int n) {
        const std::string t = text(n);
        orvane::pdf::carried_object object(t);
        carry->copy_object(n, object);
        return object.written().value_or(t);
    }
};

}  // namespace orvane::test
