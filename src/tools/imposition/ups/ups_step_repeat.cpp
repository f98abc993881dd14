#include "tools/imposition/ups/ups_step_repeat.h"

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_objects.h"

namespace orvane {

namespace {

using geometry::read_number;

double p(double length, geometry::unit u) { return read_number(geometry::points(length, u)); }

}  // namespace

std::string ups_sheet_page_text(const ups_file_input& f, const ups_sheet& sheet, const ups_numbering& n,
                                std::int64_t font_object) {
    const auto& l = *sheet.layout;
    const bool plate = f.plate.chosen();
    const std::string w = geometry::points(plate ? f.plate.pl_x : l.osx, f.unit);
    const std::string h = geometry::points(plate ? f.plate.pl_y : l.osy, f.unit);
    std::string forms;
    if (sheet.form_no != 0) {
        const std::string k = std::to_string(sheet.form_no);
        forms = "/P" + k + " " + k + " 0 R ";
    }
    const std::int64_t page = n.sheet_page(sheet.index);
    return std::to_string(page) + " 0 obj\r<</Type /Page /Parent " + std::to_string(n.page_tree()) +
           " 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources <</Font <</Tpage " + std::to_string(font_object) +
           " 0 R>> /XObject <<" + forms + ">>>> /Contents [" + std::to_string(page + 1) + " 0 R ]>>\rendobj\r";
}

std::string ups_copy_placement(const ups_file_input& f, const ups_sheet& sheet) {
    const auto& l = *sheet.layout;
    const auto& s = f.settings;
    const auto u = f.unit;
    if (sheet.form_no == 0) return {};
    const std::string draw = l.scale_str + "/P" + std::to_string(sheet.form_no) + " Do";
    const bool even_page = sheet.index % 2 == 0;
    std::string t;
    t.reserve(static_cast<std::size_t>(l.total()) * 80);
    double y = read_number(geometry::spoints(l.bottom_off, u));
    const double step_x = p(l.cell_wd, u) + p(l.ogx, u), step_y = p(l.cell_ht, u) + p(l.ogy, u);
    for (std::int64_t row = 1; row <= l.orow; ++row) {
        double x = read_number(geometry::spoints(l.left_off, u));
        for (std::int64_t col = 1; col <= l.ocol; ++col) {
            if (!l.auto_rotated) {
                if (!s.head || row % 2 == 1) {
                    t += "q " + geometry::move(x, y) + " q " + draw + " Q\r";
                } else {
                    t += "q " + geometry::move(x + l.pg_width, y + l.pg_height) + geometry::rotate_deg(180) + " q " +
                         draw + " Q\r";
                }
            } else {
                const bool right = s.head ? col % 2 == 1 : (!s.duplex || even_page);
                if (right) {
                    t += "q " + geometry::move(x, y + l.pg_width) + geometry::rotate_deg(90) + draw + "\r";
                } else {
                    t += "q " + geometry::move(x + l.pg_height, y) + geometry::rotate_deg(270) + draw + "\r";
                }
            }
            t += "Q\r";
            x += step_x;
        }
        y += step_y;
    }
    return t;
}

std::string ups_step_repeat_content(const ups_file_input& f, const ups_sheet& sheet) {
    const auto& s = f.settings;
    const auto u = f.unit;
    std::string t = ups_copy_placement(f, sheet);
    if (s.opa) {
        // Every sheet of this writer stands upright.
        t += sheets::opa_marks({p(read_number(s.sh_wd), u), p(read_number(s.sh_ht), u),
                                p(read_number(s.s_margin), u), p(read_number(s.t_margin), u),
                                p(read_number(s.w_margin), u)});
    }
    return t;
}

void write_step_repeat_sheets(const ups_file_input& f, std::span<const std::int64_t> forms,
                              std::span<const ups_layout> layouts, const ups_numbering& n,
                              std::int64_t font_object,
                              const std::function<void(std::int64_t, std::string_view)>& emit) {
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        const ups_sheet sheet{static_cast<std::int64_t>(k), k < forms.size() ? forms[k] : 0, &layouts[k]};
        emit(n.sheet_page(sheet.index), ups_sheet_page_text(f, sheet, n, font_object));
        emit(n.sheet_content(sheet.index),
             sheets::content_object_text(n.sheet_content(sheet.index), ups_step_repeat_content(f, sheet)));
    }
}

}  // namespace orvane
