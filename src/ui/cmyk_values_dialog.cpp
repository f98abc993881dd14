/*
 * Lets the user set four ink percentages by typing or by slider, with a colour preview, and
 * returns them as one text. The fields hold the real values; sliders and preview follow them.
 * Typing moves the slider and repaints the box, while dragging writes the field, whose change
 * signal then does the repainting. A flag stops the slider from writing back while it follows a
 * field. OK turns the fields into the result text, and run hands back that text or, on Cancel, the
 * starting one.
 */
#include "ui/cmyk_values_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "ui/caption_fit.h"
#include "ui/tab_order.h"
#include "ui/yes_no.h"

namespace orvane::ui {

cmyk_values::cmyk_values(const std::string& cmyk, QWidget* parent) : QDialog(parent) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    setWindowTitle(QStringLiteral("CMYK Color Values"));
    // Movable and modal, without a close box: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(394, 226);

    // The row number also serves as the ink value and as the index into both arrays, so the
    // captions must keep this order.
    const char* captions[] = {"Cyan", "Magenta", "Yellow", "Black"};
    auto* rows = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* field = new QLineEdit(QStringLiteral("0"), this);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(50);
        field->installEventFilter(this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setSingleStep(1);
        slider->setPageStep(20);
        slider->setTracking(true);
        rows->addWidget(label, i, 0);
        rows->addWidget(field, i, 1);
        rows->addWidget(slider, i, 2);
        fields_[static_cast<std::size_t>(i)] = field;
        sliders_[static_cast<std::size_t>(i)] = slider;
    }

    color_box_ = new QFrame(this);
    color_box_->setFixedSize(120, 120);
    color_box_->setFrameShape(QFrame::Box);
    color_box_->setLineWidth(1);
    // The frame paints its palette's Window colour only with this on; show_color relies on it.
    color_box_->setAutoFillBackground(true);

    auto* note = new QLabel(QStringLiteral("Displayed color is only indicative not accurate"), this);
    note->setAlignment(Qt::AlignCenter);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter then goes to OK even while Cancel has the focus.
    cancel_->setAutoDefault(false);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addLayout(rows, 1);
    top->addWidget(color_box_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // Connected only once all fields, sliders and the colour box exist, because one change makes
    // show_color read all four fields and paint the box.
    for (int i = 0; i < 4; ++i) {
        const auto which = static_cast<ink>(i);
        connect(fields_[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this,
                [this, which] { field_changed(which); });
        connect(sliders_[static_cast<std::size_t>(i)], &QSlider::valueChanged, this,
                [this, which](int position) { slider_changed(which, position); });
    }
    connect(ok_, &QPushButton::clicked, this, &cmyk_values::ok_clicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    const auto texts = geometry::cmyk_percent_texts(cmyk);
    for (std::size_t i = 0; i < 4; ++i) fields_[i]->setText(QString::fromStdString(texts[i]));
    // A field written with the text it already had reports no change; the
    // sliders and the preview must follow the opening values all the same.
    for (int i = 0; i < 4; ++i) field_changed(static_cast<ink>(i));
    // Each row's field and slider, then Cancel and OK as they stand.
    chain_tabs(this, {fields_[0], sliders_[0], fields_[1], sliders_[1], fields_[2], sliders_[2], fields_[3],
                      sliders_[3], cancel_, ok_});
}

std::string cmyk_values::run(const std::string& cmyk, QWidget* parent) {
    // An empty text is replaced before the dialog opens, so cancelling then returns the default
    // colour, not the empty text.
    const std::string start = cmyk.empty() ? std::string(geometry::default_custom_cmyk) : cmyk;
    cmyk_values dialog(start, parent);
    if (dialog.exec() == QDialog::Accepted) return dialog.result();
    return start;
}

double cmyk_values::value(ink i) const { return geometry::read_number(fields_[i]->text().toStdString()); }

void cmyk_values::field_changed(ink i) {
    following_field_ = true;
    // A slider holds whole numbers only. With 33.4 typed, its move to a whole position signals
    // slider_changed, which without the flag would overwrite the 33.4 being typed.
    sliders_[i]->setValue(geometry::slider_percent(value(i)));
    following_field_ = false;
    // Called here and not left to the slider, which signals nothing when its position stays the
    // same, as it may between 33.4 and 33.3.
    show_color();
}

void cmyk_values::slider_changed(ink i, int position) {
    if (following_field_) return;
    // Setting the text triggers field_changed, which repaints the preview, so nothing more is
    // needed here.
    fields_[i]->setText(QString::number(position));
}

void cmyk_values::show_color() {
    const auto rgb = geometry::cmyk_preview(value(cyan), value(magenta), value(yellow), value(black));
    preview_ = QColor(rgb.red, rgb.green, rgb.blue);
    QPalette palette = color_box_->palette();
    palette.setColor(QPalette::Window, preview_);
    color_box_->setPalette(palette);
}

void cmyk_values::ok_clicked() {
    const double c = value(cyan), m = value(magenta), y = value(yellow), k = value(black);
    // The question is put only when the colour rule asks for it. Answering no leaves the dialog
    // open with the fields as they are.
    if (geometry::black_question_needed(c, m, y, k) &&
        !confirm(QStringLiteral("Black is 100%. Ok to proceed ?"), this)) {
        return;
    }
    // Stored before accept(), so the text is ready when the dialog reports that it is done.
    result_ = geometry::cmyk_text(c, m, y, k);
    accept();
}

bool cmyk_values::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Selected after the focus change settles, so a mouse press that gave
        // the focus does not clear the selection again.
        QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(watched);
        // Null when the watched object is not a line edit; the pointer also clears itself if the
        // field is deleted before the timer fires.
        if (field)
            QTimer::singleShot(0, field, [field] {
                if (field) field->selectAll();
            });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvane::ui
