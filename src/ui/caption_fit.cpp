#include "ui/caption_fit.h"

#include <climits>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

namespace orvane::ui {

namespace {

// What the rule remembers on each control: the whole caption the window set,
// the text it left there, the point size the window chose and the one it
// drew with, and the width it fitted for.
const char* const full_property = "orvane_caption_full";
const char* const shown_property = "orvane_caption_shown";
const char* const base_points_property = "orvane_caption_points";
const char* const drawn_points_property = "orvane_caption_drawn";
const char* const width_property = "orvane_caption_width";

// Room a push button's bevel keeps clear of its caption on each side.
constexpr int push_padding = 2;

bool is_caption_control(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty()) return false;
        // Rich text and pictures size themselves; only plain captions are fitted.
        return l->textFormat() == Qt::PlainText ||
               (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
    }
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return !static_cast<const QAbstractButton*>(w)->text().isEmpty();
    return false;
}

QString caption_of(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return static_cast<const QAbstractButton*>(w)->text();
}

void set_caption_text(QWidget* w, const QString& text) {
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else
        static_cast<QAbstractButton*>(w)->setText(text);
}

// A button's caption as drawn: "&&" shows "&", a lone "&" marks the shortcut.
QString drawn_button_text(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

QString escaped_ampersands(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// The box a caption is drawn in.
QRect caption_room(const QWidget* w, const QFont& font) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance(u'x') / 2 : 0;
        if (indent > 0) r.setWidth(r.width() - indent);
        return r;
    }
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    opt.fontMetrics = QFontMetrics(font);
    QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w)) return style->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
    if (qobject_cast<const QRadioButton*>(w))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
    const auto* b = static_cast<const QPushButton*>(w);
    QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w)
                  .adjusted(push_padding, 0, -push_padding, 0);
    if (!b->icon().isNull()) r.setWidth(r.width() - b->iconSize().width() - 4);
    return r;
}

bool fits_in(const QWidget* w, const QString& caption, const QFont& font) {
    const QRect room = caption_room(w, font);
    const QFontMetrics fm(font);
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) {
            const QRect need =
                fm.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), Qt::TextWordWrap, caption);
            return need.width() <= room.width() && need.height() <= room.height();
        }
        const QSize need = fm.size(0, caption);
        // A caption of several lines must also fit the box's height.
        return need.width() <= room.width() && (!caption.contains(u'\n') || need.height() <= room.height());
    }
    return fm.size(Qt::TextShowMnemonic, caption).width() <= room.width();
}

// A font's size as one number: points when it is given in points, minus the
// pixels when it is given in pixels (some hints are sized to their places in
// pixels). The floor in pixels is the point floor at 96 dots per inch.
constexpr int caption_floor_pixels = 8;

int size_of(const QFont& f) { return f.pointSize() > 0 ? f.pointSize() : -f.pixelSize(); }

void set_size(QFont& f, int size) {
    if (size > 0)
        f.setPointSize(size);
    else
        f.setPixelSize(-size);
}

bool above_floor(int size) { return size > 0 ? size > caption_floor_points : -size > caption_floor_pixels; }

// One step smaller: a point or a pixel.
int smaller(int size) { return size > 0 ? size - 1 : size + 1; }

class caption_rule : public QObject {
public:
    using QObject::QObject;

    void watch_window(QWidget* window) { window->installEventFilter(this); }

    void watch_all(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Message boxes and file dialogs the window opens are windows of their own.
            if (w->window() != window) continue;
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
            w->removeEventFilter(this);
            w->installEventFilter(this);
            fit_caption(w);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        if (w->isWindow()) {
            if (event->type() == QEvent::Show || event->type() == QEvent::ChildPolished) watch_all(w);
            return false;
        }
        switch (event->type()) {
            case QEvent::Paint:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::FontChange: fit_caption(w); break;
            default: break;
        }
        return false;
    }
};

caption_rule& rule() {
    static QPointer<caption_rule> the_rule;
    if (!the_rule) the_rule = new caption_rule(qApp);
    return *the_rule;
}

}  // namespace

bool has_lone_ampersand(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

caption_measure measure_caption(const QWidget* control, const QFont& font) {
    caption_measure m;
    if (!is_caption_control(control)) return m;
    m.applies = true;
    m.fits = fits_in(control, caption_of(control), font);
    return m;
}

caption_measure measure_caption(const QWidget* control) { return measure_caption(control, control->font()); }

void set_caption_points(QWidget* control, int points) {
    QFont f = control->font();
    f.setPointSize(points);
    control->setFont(f);
    control->setProperty(base_points_property, points);
    control->setProperty(drawn_points_property, points);
    fit_caption(control);
}

void fit_caption(QWidget* w) {
    if (!is_caption_control(w)) return;
    const QString text = caption_of(w);
    const QVariant shown = w->property(shown_property);
    const int width = w->width();
    const int points = size_of(w->font());
    const bool new_text = !shown.isValid() || shown.toString() != text;
    const bool new_font = w->property(drawn_points_property).toInt() != points;
    if (!new_text && !new_font && w->property(width_property).toInt() == width) return;

    const bool is_label = qobject_cast<QLabel*>(w) != nullptr;
    const QString old_full = w->property(full_property).toString();
    const QString full = new_text ? text : old_full;
    int base = w->property(base_points_property).toInt();
    if (new_font || base == 0) base = points;

    // A tooltip the rule set for an elided caption goes with that caption.
    const QString old_tip = is_label ? old_full : drawn_button_text(old_full);
    if (!old_full.isEmpty() && w->toolTip() == old_tip) w->setToolTip({});

    QFont f = w->font();
    QString result = full;
    int size = base;
    set_size(f, size);
    while (!fits_in(w, full, f) && above_floor(size)) set_size(f, size = smaller(size));
    const bool fitted = fits_in(w, full, f);
    const bool wraps = is_label && static_cast<QLabel*>(w)->wordWrap();
    if (!fitted) {
        const QString whole = is_label ? full : drawn_button_text(full);
        const int room = caption_room(w, f).width();
        if (!wraps) {
            const QString cut = QFontMetrics(f).elidedText(whole, Qt::ElideRight, room);
            result = is_label ? cut : escaped_ampersands(cut);
        }
        if (w->toolTip().isEmpty()) w->setToolTip(whole);
    }

    // Record first: the changes below come back through the event filter.
    w->setProperty(full_property, full);
    w->setProperty(shown_property, result);
    w->setProperty(base_points_property, base);
    w->setProperty(drawn_points_property, size);
    w->setProperty(width_property, width);
    if (size != points) w->setFont(f);
    if (result != text) set_caption_text(w, result);
}

void fit_captions(QWidget* window) {
    rule().watch_window(window);
    if (window->isVisible()) rule().watch_all(window);
}

}  // namespace orvane::ui
