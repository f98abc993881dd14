#pragma once
// The bytes an output document writes, read back from a file of its own.

#include <functional>
#include <string>

#include "base/atomic_output.h"
#include "pdf/writer/pdf_output.h"
#include "support/pdf_tools.h"

namespace orvane::test {

inline std::string output_bytes(const std::function<void(pdf::pdf_output&)>& write) {
    temp_folder dir;
    const auto path = dir / "out.pdf";
    {
        base::atomic_output file(path);
        pdf::pdf_output out(file);
        write(out);
        file.commit();
    }
    return read_bytes(path);
}

}  // namespace orvane::test
