#pragma once
// The manual imposition tool's run: "Impose Pages" reads the first chosen
// file and lists its pages; "Create PDF" writes the layout beside it as
// "<name>_manual.pdf" (or "_manual_back.pdf" with Back Side): the source
// objects with every page turned into a form object, the mark font, the
// page tree and one page per sheet. The action button's caption is the
// tool's state. Not scriptable: no step word, no replayed run.

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "frame/tool_run.h"
#include "pdf/reader/reader_state.h"
#include "tools/imposition/manual/manual_layout.h"

namespace orvane {

inline constexpr std::string_view manual_impose_caption = "Impose Pages";
inline constexpr std::string_view manual_create_caption = "Create PDF";

// The window's frame description (no suffix: the tool names its outputs).
tool_description manual_tool_description();

// The output beside the input: its name up to the first ".pdf", then
// "_manual.pdf" or "_manual_back.pdf".
std::filesystem::path manual_output_name(const std::filesystem::path& pdf_in, bool back_side);

// The tool's engine. It is also the frame's engine of the window, whose
// intake and action it replaces with its own two-mode run.
class manual_engine final : public tool_engine {
public:
    manual_engine();

    // The frame's interface: reads a whole file, writes the layout.
    bool analyze(std::string mb, base::user_port& user) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

    manual_layout& layout() { return layout_; }
    const manual_layout& layout() const { return layout_; }
    const pdf::reader_state& reader() const { return reader_; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string text) { caption_ = std::move(text); }
    const std::filesystem::path& pdf_in() const { return pdf_in_; }

    // What the action button does for its caption (letter case ignored);
    // `files` is the shared file list, of which only the first is read.
    void do_action(const std::vector<std::filesystem::path>& files, base::user_port& user);

    // "Impose Pages": reads the file; false when it could not be read (the
    // page list and the previous file stay as they were).
    bool impose_pages(const std::filesystem::path& file, base::user_port& user);
    // "Create PDF": writes the output; the file written, or empty.
    std::filesystem::path create_pdf(base::user_port& user);

private:
    bool take(base::file_bytes bytes, const std::filesystem::path& file, base::user_port& user);

    manual_layout layout_;
    pdf::reader_state reader_;
    std::filesystem::path pdf_in_;
    std::string caption_ = std::string(manual_impose_caption);
};

}  // namespace orvane
