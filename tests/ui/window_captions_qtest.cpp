// Every window of the window table and every dialog of the dialog table,
// opened in its opening state and in each state one click on a check box or
// radio button reaches: no visible control lies outside its parent or over
// a tab's caption, no label or button has a caption wider than its box at
// the font it is drawn with, and no button caption holds a lone "&" (which
// Qt would draw as a shortcut mark). And every message box a run of a tool
// window shows with its fields emptied or filled with refused values fits on
// a 1,200-pixel-high screen and shows its whole text.

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "tools/window_registry.h"
#include "ui/caption_fit.h"
#include "ui/message_fit.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;

namespace {

bool is_checked_control(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QPushButton*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// Every control a form places, which must stand inside its parent.
bool is_placed_control(const QWidget* w) {
    return is_checked_control(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

QString caption_of(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

QString name_of(const QWidget* w) {
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + caption_of(w) + QStringLiteral("\"");
}

// The caption as Qt draws it on a button: "&&" is "&", a lone "&" vanishes.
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

// Measured here on its own, from the control's box and the style's parts,
// so that the window rule is checked against something it does not share.
bool caption_fits_box(const QWidget* w) {
    const QString caption = caption_of(w);
    if (caption.isEmpty()) return true;
    const QFontMetrics fm(w->font());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap().isNull() || Qt::mightBeRichText(caption) || l->textFormat() == Qt::RichText)
            return true;
        const QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap())
            return fm.boundingRect(box.adjusted(0, 0, 0, 100000), Qt::TextWordWrap, caption).height() <=
                   box.height();
        return fm.size(0, caption).width() <= box.width();
    }
    const int text = fm.horizontalAdvance(drawn_button_text(caption));
    const QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        const int indicator = style->pixelMetric(
            check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
        const int spacing = style->pixelMetric(
            check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return text <= w->width() - indicator - spacing;
    }
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    return text <= w->width() - 2 * frame;
}

// Every fault of the visible captions and buttons of `window`, one line each.
QStringList caption_faults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !is_placed_control(w)) continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << name_of(w) + QStringLiteral(" lies outside its parent (%1,%2 %3x%4 in %5x%6)")
                                       .arg(w->x())
                                       .arg(w->y())
                                       .arg(w->width())
                                       .arg(w->height())
                                       .arg(w->parentWidget()->width())
                                       .arg(w->parentWidget()->height());
        if (!is_checked_control(w)) continue;
        if (!caption_fits_box(w)) faults << name_of(w) + QStringLiteral(" is wider than its box");
        if (!qobject_cast<const QLabel*>(w) && orvane::ui::has_lone_ampersand(caption_of(w)))
            faults << name_of(w) + QStringLiteral(" holds a lone &");
    }
    // A control outside a tab panel that overlaps one of its tabs hides
    // part of that tab's caption.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window || !tabs->isVisible()) continue;
        const QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab(bar->mapTo(window, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (w->window() != window || !w->isVisible() || !is_placed_control(w) ||
                    tabs->isAncestorOf(w))
                    continue;
                if (QRect(w->mapTo(window, QPoint(0, 0)), w->size()).intersects(tab))
                    faults << name_of(w) + QStringLiteral(" covers the caption of the tab \"") +
                                  bar->tabText(i) + QStringLiteral("\"");
            }
        }
    }
    return faults;
}

// Draws the window, as the screen would, before it is measured.
void settle(QWidget* window) {
    QApplication::processEvents();
    (void)window->grab();
    QApplication::processEvents();
}

// The first and last columns of `img` in [left, right) that hold ink (a
// dark pixel); first > last when none does.
std::pair<int, int> ink_columns(const QImage& img, int left, int right) {
    int first = right, last = left - 1;
    for (int x = std::max(left, 0); x < right && x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 110) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// How many columns of ink `text` takes drawn whole in `font`.
int ink_width(const QString& text, const QFont& font) {
    const QFontMetrics m(font);
    QImage img(m.horizontalAdvance(text) + 20, m.height() + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, m.ascent() + 5, text);
    p.end();
    const auto [first, last] = ink_columns(img, 0, img.width());
    return last - first + 1;
}

// With ORVANE_SHOTS naming a folder, each window is saved there as a picture
// in its opening state, and the captions the rule drew smaller or cut are
// listed, for a person to look at.
void record_for_review(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("ORVANE_SHOTS");
    if (folder.isEmpty()) return;
    window->grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !is_checked_control(w)) continue;
        const int chosen = w->property("orvane_caption_points").toInt();
        const int drawn = w->property("orvane_caption_drawn").toInt();
        const QString full = w->property("orvane_caption_full").toString();
        if (!full.isEmpty() && caption_of(w) != full)
            qInfo("%s: elided %s (full: \"%s\")", qPrintable(name), qPrintable(name_of(w)), qPrintable(full));
        else if (chosen != drawn)
            qInfo("%s: shrunk %s from %d to %d %s", qPrintable(name), qPrintable(name_of(w)),
                  std::abs(chosen), std::abs(drawn), chosen > 0 ? "pt" : "px");
    }
}

// Closes every message box or dialog a click opens.
class modal_closer {
public:
    explicit modal_closer(QWidget* keep) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [keep] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != keep && m->isVisible()) orvane::test::close_modal(m);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The window's faults in its opening state and after each one-click change
// of a check box or radio button.
QStringList faults_in_every_state(QWidget* window, const QString& name = QStringLiteral("window")) {
    window->show();
    settle(window);
    record_for_review(window, name);
    QStringList faults;
    for (const QString& f : caption_faults(window)) faults << QStringLiteral("opening: ") + f;

    modal_closer closer(window);
    QList<QPointer<QAbstractButton>> switches;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && b->window() == window &&
            b->isVisible() && b->isEnabled())
            switches << b;
    for (const QPointer<QAbstractButton>& b : switches) {
        if (!b || !b->isVisible() || !b->isEnabled() || !window->isVisible()) continue;
        // The radio button that was on goes back on afterwards.
        QPointer<QAbstractButton> was_on;
        if (qobject_cast<QRadioButton*>(b.data()) && !b->isChecked())
            for (auto* sibling : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked()) was_on = sibling;
        const QString what = name_of(b);
        b->click();
        settle(window);
        for (const QString& f : caption_faults(window))
            if (!faults.contains(QStringLiteral("opening: ") + f))
                faults << QStringLiteral("after ") + what + ": " + f;
        if (qobject_cast<QCheckBox*>(b.data()))
            b->click();
        else if (was_on)
            was_on->click();
        settle(window);
    }
    return faults;
}

// What a message box does wrong as shown: it is taller than a
// 1,200-pixel-high screen or does not fit on its own, or it cuts its text
// (a label narrower or lower than its wrapped text, a text view that would
// need to scroll sideways or cannot scroll to its end).
QStringList message_box_faults(QMessageBox* box) {
    QStringList faults;
    const QString text = box->text();
    const QString head = QStringLiteral("message \"") + text.left(50) + QStringLiteral("...\"");
    const QRect frame = box->frameGeometry();
    if (frame.height() > 1200) faults << head + QStringLiteral(" is %1 pixels high").arg(frame.height());
    const QRect screen = box->screen()->availableGeometry();
    if (frame.width() > screen.width() || frame.height() > screen.height())
        faults << head + QStringLiteral(" is %1x%2, larger than its %3x%4 screen")
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(screen.width())
                             .arg(screen.height());
    bool shown = false;
    for (QLabel* l : box->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text() != text || text.isEmpty()) continue;
        shown = true;
        const QRect room = l->contentsRect();
        const QRect needed = QFontMetrics(l->font()).boundingRect(
            QRect(0, 0, room.width(), 1 << 24), l->wordWrap() ? int(Qt::TextWordWrap) : 0, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            faults << head + QStringLiteral(" needs %1x%2 and is cut to %3x%4")
                                 .arg(needed.width())
                                 .arg(needed.height())
                                 .arg(room.width())
                                 .arg(room.height());
    }
    for (QTextEdit* v : box->findChildren<QTextEdit*>()) {
        if (!v->isVisible() || v->toPlainText() != text) continue;
        shown = true;
        QTextDocument* doc = v->document();
        if (doc->idealWidth() > v->viewport()->width() + 1)
            faults << head + QStringLiteral(" runs past its view's right edge");
        if (doc->size().height() > v->viewport()->height() &&
            !(v->verticalScrollBar()->isVisible() && v->verticalScrollBar()->maximum() > 0))
            faults << head + QStringLiteral(" is cut at its view's lower edge");
    }
    if (!shown && !text.isEmpty()) faults << head + QStringLiteral(" shows its text nowhere");
    return faults;
}

// A print job's file name as users give them: long, and without a space
// where a message could break it.
const char* const long_file_name =
    "Spring_Collection_2027_Brochure_A4_portrait_210x297mm_3mm_bleed_CMYK_FOGRA39_coated_final_print_"
    "ready_v12_approved_by_client_on_2026-12-18_by_the_prepress_team.pdf";

// A long page list, most of it past the end of the file.
QString long_page_list() {
    QStringList pages;
    for (int p = 1; p <= 600; p += 2) pages << QString::number(p);
    return pages.join(u',');
}

}  // namespace

class window_captions_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void every_registered_window_fits_its_captions_on_its_panel_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("replayed");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key) << false;
        // The signature window shows its full form only to a replayed step.
        QTest::newRow("signature replayed") << QStringLiteral("signature") << true;
    }
    void every_registered_window_fits_its_captions_on_its_panel() {
        QFETCH(QString, key);
        QFETCH(bool, replayed);
        app_state state;
        if (replayed) state.run_mode = "r";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        // Looked at as opened: the replayed step's run is not started.
        if (auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get()); tool && replayed)
            tool->timer()->stop();
        const QStringList faults = faults_in_every_state(window.get(), replayed ? key + "_replayed" : key);
        window->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // A window that takes dropped files in its action button names its file
    // field and says under the button what the button takes.
    void every_drop_target_names_its_file_field_and_shows_the_drop_hint_data() {
        QTest::addColumn<QString>("key");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key);
    }
    void every_drop_target_names_its_file_field_and_shows_the_drop_hint() {
        QFETCH(QString, key);
        app_state state;
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        if (!tool) QSKIP("not a tool window");
        tool->show();
        settle(tool);
        if (!tool->pdf_file()->isVisible() || !tool->action_button()->isVisible() ||
            !tool->action_button()->acceptDrops())
            QSKIP("no file field or no drop target");
        bool named = false, hinted = false;
        for (QLabel* l : tool->findChildren<QLabel*>()) {
            if (!l->isVisible()) continue;
            named = named || l->text() == QStringLiteral("PDF Filename");
            hinted = hinted || l->text().startsWith(QStringLiteral("Drop pdf files")) ||
                     l->toolTip().startsWith(QStringLiteral("Drop pdf files"));
        }
        tool->hide();
        QVERIFY2(named, "no \"PDF Filename\" caption");
        QVERIFY2(hinted, "no drop hint");
    }

    void every_registered_dialog_fits_its_captions_data() {
        QTest::addColumn<QString>("name");
        const auto names = orvane::ui::registered_dialog_names();
        QVERIFY(!names.empty());
        for (const std::string& name : names) QTest::newRow(name.c_str()) << QString::fromStdString(name);
    }
    void every_registered_dialog_fits_its_captions() {
        QFETCH(QString, name);
        app_state state;
        auto dialog = orvane::ui::make_registered_dialog(name.toStdString(), nullptr, state);
        QVERIFY(dialog);
        const QStringList faults = faults_in_every_state(dialog.get(), QStringLiteral("dialog_") + name);
        dialog->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The check itself: a panel with one caption lengthened past its box,
    // one control moved off the panel, a button with a lone "&", and a check
    // box whose tick shows a control that lies off the panel.
    void the_check_finds_each_kind_of_fault() {
        QWidget window;
        window.setFixedSize(300, 200);
        auto* panel = new QWidget(&window);
        panel->setGeometry(10, 10, 280, 180);
        auto* fits = new QLabel(QStringLiteral("Sides"), panel);
        fits->setObjectName(QStringLiteral("fits"));
        fits->setGeometry(10, 10, 100, 20);
        window.show();
        settle(&window);
        QCOMPARE(caption_faults(&window), QStringList());

        fits->setText(
            QStringLiteral("Drop pdf files into the above button or Click the button to select pdf files"));
        settle(&window);
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("wider than its box")));
        fits->setText(QStringLiteral("Sides"));

        fits->move(-28, 10);
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("outside its parent")));
        fits->move(10, 10);

        auto* amp = new QCheckBox(QStringLiteral("Odd & Even"), panel);
        amp->setGeometry(10, 40, 250, 20);
        amp->show();
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("lone &")));
        amp->setText(QStringLiteral("Odd && Even"));
        QCOMPARE(caption_faults(&window), QStringList());

        auto* off = new QPushButton(QStringLiteral("Go"), panel);
        off->setGeometry(250, 170, 80, 20);
        off->hide();
        QObject::connect(amp, &QCheckBox::toggled, off, &QWidget::setVisible);
        const QStringList faults = faults_in_every_state(&window);
        QCOMPARE(faults.size(), 1);
        QVERIFY(faults.front().startsWith(QStringLiteral("after ")));
        QVERIFY(faults.front().contains(QStringLiteral("outside its parent")));

        // A field past its tab page's edge, and a button over the tab's caption.
        QWidget tabbed;
        tabbed.setFixedSize(300, 200);
        auto* tabs = new QTabWidget(&tabbed);
        tabs->setGeometry(10, 20, 280, 170);
        tabs->addTab(new QWidget(), QStringLiteral("PAGES"));
        auto* field = new QLineEdit(tabs->widget(0));
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 10, 60, 22);
        auto* over = new QPushButton(QStringLiteral("SCRIPT"), &tabbed);
        over->setGeometry(10, 0, 80, 20);
        tabbed.show();
        settle(&tabbed);
        QCOMPARE(caption_faults(&tabbed), QStringList());
        field->move(tabs->widget(0)->width() - 58, 10);
        over->move(10, 10);
        const QStringList placed = caption_faults(&tabbed);
        QCOMPARE(placed.size(), 2);
        QVERIFY(placed.join(u'|').contains(QStringLiteral("field \"\" lies outside its parent")));
        QVERIFY(placed.join(u'|').contains(QStringLiteral("covers the caption of the tab \"PAGES\"")));
    }

    // A run of each tool window on one file, with every field the user can
    // type in left empty, given a refused value or a long page list: every
    // message box it shows fits on the screen and shows its whole text.
    void every_message_a_run_shows_fits_on_the_screen_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fill");
        for (const std::string& key : orvane::ui::registered_window_keys()) {
            QTest::newRow((key + " empty").c_str()) << QString::fromStdString(key) << QString();
            QTest::newRow((key + " refused").c_str()) << QString::fromStdString(key) << QStringLiteral("-5");
            // The texts a length field cannot read: zero, a number too large
            // for a double, a decimal comma and letters after a number.
            for (const char* bad : {"0", "1e999", "70,5", "320abc"})
                QTest::newRow((key + " " + bad).c_str())
                    << QString::fromStdString(key) << QString::fromLatin1(bad);
            QTest::newRow((key + " long list").c_str()) << QString::fromStdString(key) << long_page_list();
        }
    }
    void every_message_a_run_shows_fits_on_the_screen() {
        QFETCH(QString, key);
        QFETCH(QString, fill);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / long_file_name;
        orvane::test::write_bytes(file, orvane::test::simple_pdf(3));
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        if (!tool) QSKIP("not a tool window");
        tool->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        tool->show();
        settle(tool);
        for (QLineEdit* f : tool->findChildren<QLineEdit*>())
            if (f->window() == tool && f->isVisible() && f->isEnabled() && !f->isReadOnly() &&
                f != tool->pdf_file())
                f->setText(fill);

        QStringList faults;
        int boxes = 0;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == tool || !m->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(m)) {
                ++boxes;
                for (const QString& f : message_box_faults(box))
                    if (!faults.contains(f)) faults << f;
                const QString shots = qEnvironmentVariable("ORVANE_SHOTS");
                if (!shots.isEmpty())
                    box->grab().save(shots + QStringLiteral("/message_%1_%2.png").arg(key).arg(boxes));
            }
            orvane::test::close_modal(m);
        });
        watch.start();
        state.files = {file};
        tool->do_action();
        watch.stop();
        if (tool->isVisible()) tool->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        if (boxes == 0) QSKIP("the run showed no message");
    }

    // The sheet and print size fields of the imposition windows, each given
    // a text that makes no sheet while the others keep the window's sizes:
    // the one message of the run names the field and shows the text typed.
    void every_sheet_size_refusal_names_its_field_and_the_text_typed_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const std::pair<const char*, const char*> fields[] = {{"sh_wd", "Sheet width"},
                                                              {"sh_ht", "Sheet height"},
                                                              {"prt_wd", "Print width"},
                                                              {"prt_ht", "Print height"}};
        for (const char* key : {"ups", "single_copy", "gang", "tile"})
            for (const auto& [field, name] : fields)
                for (const char* typed : {"", "0", "-5", "1e999", "70,5", "320abc"}) {
                    const QString t = QString::fromLatin1(typed);
                    const QString n = QString::fromLatin1(name);
                    const bool number = t == QStringLiteral("0") || t == QStringLiteral("-5");
                    const QString message =
                        t.isEmpty() ? n + QStringLiteral(" is empty.")
                        : number    ? n + QStringLiteral(" \"") + t + QStringLiteral("\" is not more than 0.")
                                    : n + QStringLiteral(" \"") + t + QStringLiteral("\" is not a number.");
                    QTest::newRow((std::string(key) + " " + field + "~" + typed).c_str())
                        << QString::fromLatin1(key) << QString::fromLatin1(field) << t << message;
                }
    }
    void every_sheet_size_refusal_names_its_field_and_the_text_typed() {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / "job.pdf";
        orvane::test::write_bytes(file, orvane::test::simple_pdf(3));
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        QVERIFY(tool);
        tool->show();
        settle(tool);
        auto* f = tool->findChild<QLineEdit*>(field);
        QVERIFY(f);
        QVERIFY(f->isVisible() && f->isEnabled());
        tool->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tool));
        tool->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        // Typed as a user types, then the click on the action button, which
        // takes the focus from the field before the run.
        orvane::test::controls::click_and_type(f, typed);
        QStringList shown;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == tool || !m->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(m)) shown << box->text();
            orvane::test::close_modal(m);
        });
        watch.start();
        QTest::mouseClick(tool->action_button(), Qt::LeftButton);
        watch.stop();
        // Leaving the field writes a number with two decimals (an offset's
        // "-5.00"), which the message shows; any other text stays as typed.
        const bool number = typed == QStringLiteral("0") || typed == QStringLiteral("-5");
        if (!number) QCOMPARE(f->text(), typed);
        const QString quoted = QStringLiteral("\"%1\"");
        QCOMPARE(shown, QStringList{QString(message).replace(quoted.arg(typed), quoted.arg(f->text()))});
        QVERIFY(!std::filesystem::exists(folder / "job_ups.pdf"));
    }

    // The message check and the rule it holds the boxes to: a plain box
    // with a long list grows off a 1,200-pixel screen and one with a long
    // file name cuts it; fitted, both stay on the screen and show every
    // character, and a short message keeps its plain label.
    void the_message_check_finds_a_box_off_the_screen_or_cutting_its_text() {
        QStringList lines;
        for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Page %1 exceeds the print size.").arg(i);
        const QString name = QString::fromLatin1(long_file_name);
        struct message {
            QString text;
            const char* fault;
        };
        const message messages[] = {{lines.join(u'\n'), "pixels high"},
                                    {QStringLiteral("Unable to open ") + name, "is cut"},
                                    {QStringLiteral("Not a valid PDF."), nullptr},
                                    {QStringLiteral("Pages <3> & <4> exceed the sheet."), nullptr}};
        for (const message& m : messages) {
            for (const bool fitted : {false, true}) {
                QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvane PDF"), m.text, QMessageBox::Ok);
                box.setTextFormat(Qt::PlainText);
                if (fitted) orvane::ui::fit_message_text(box);
                QStringList faults;
                orvane::test::when_modal([&](QWidget* w) {
                    faults = message_box_faults(static_cast<QMessageBox*>(w));
                    orvane::test::close_modal(w);
                });
                box.exec();
                QCOMPARE(box.text(), m.text);
                const QString all = faults.join(u'|');
                if (fitted || !m.fault)
                    QVERIFY2(faults.isEmpty(), qPrintable(all));
                else
                    QVERIFY2(all.contains(QString::fromLatin1(m.fault)), qPrintable(all));
                if (fitted && !m.fault) QVERIFY(box.findChildren<QTextEdit*>().isEmpty());
            }
        }
    }

    // Forms whose arrangement the caption check cannot see, each opened
    // through the window table as the main menu opens it.
    void forms_open_as_laid_out_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : {"split", "join", "page_labels", "shapes"}) QTest::newRow(key) << key;
    }
    void forms_open_as_laid_out() {
        QFETCH(QString, key);
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        settle(window.get());
        QWidget* w = window.get();
        if (key == QStringLiteral("split")) {
            // The page radios in one row, "Selected" first, inside their box.
            QList<QRadioButton*> sides = w->findChildren<QRadioButton*>(QStringLiteral("sides"));
            QCOMPARE(sides.size(), 4);
            std::sort(sides.begin(), sides.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            QStringList captions;
            for (QRadioButton* b : sides) {
                captions << b->text();
                QCOMPARE(b->y(), sides.front()->y());
                QCOMPARE(b->parentWidget()->objectName(), QStringLiteral("GroupBox2"));
                if (b != sides.front())
                    QVERIFY(!b->geometry().intersects(sides[sides.indexOf(b) - 1]->geometry()));
            }
            QCOMPARE(captions, (QStringList{"Selected", "Odd Pages", "Even Pages", "All Pages"}));
            QVERIFY(sides.back()->isChecked());
            // The parts column is right-aligned from the first row the window shows.
            auto* parts = w->findChild<QTableWidget*>(QStringLiteral("parts"));
            QVERIFY(parts && parts->rowCount() > 0);
            for (int r = 0; r < parts->rowCount(); ++r)
                QVERIFY(parts->item(r, 0)->textAlignment() & Qt::AlignRight);
        } else if (key == QStringLiteral("join")) {
            auto* cover = w->findChild<QCheckBox*>(QStringLiteral("cover"));
            QVERIFY(cover && cover->isVisible());
            QVERIFY(cover->isEnabled());
            QVERIFY(!cover->isChecked());
            for (QWidget* c : w->findChildren<QWidget*>())
                if (is_placed_control(c) && c->isVisible() && !c->isEnabled())
                    QCOMPARE(c, static_cast<QWidget*>(dynamic_cast<orvane::ui::tool_window*>(w)->pdf_file()));
        } else if (key == QStringLiteral("page_labels")) {
            auto* table = w->findChild<QTableWidget*>(QStringLiteral("label_box"));
            QVERIFY(table);
            QCOMPARE(table->columnWidth(0), 75);
            QCOMPARE(table->columnWidth(1), 75);
            QCOMPARE(table->columnWidth(2), 115);
            QCOMPARE(table->columnWidth(3), table->viewport()->width() - 265);
            QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        } else if (key == QStringLiteral("shapes")) {
            // The angle field and popup share one place: one of them shows.
            auto* field = w->findChild<QLineEdit*>(QStringLiteral("ang_rad"));
            auto* popup = w->findChild<QComboBox*>(QStringLiteral("ang_menu"));
            QVERIFY(field && popup);
            QVERIFY(field->geometry().intersects(popup->geometry()));
            QVERIFY2(field->isVisible() != popup->isVisible(), "the angle field and popup both show");
        }
        window->hide();
    }

    // Each table whose rows a window edits in place shows its headings
    // whole with a row selected, as with none: the ink of every heading is
    // the ink of its text drawn whole in the header's font or in its bold (a
    // cut heading, such as a bold "Start Num" wider than its column, loses
    // the left columns of its "S").
    void every_row_table_shows_its_headings_whole_with_a_row_selected_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : {"bookmarks", "page_labels", "variable_data"}) QTest::newRow(key) << key;
    }
    void every_row_table_shows_its_headings_whole_with_a_row_selected() {
        QFETCH(QString, key);
        app_state state;
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        settle(window.get());
        QStringList faults;
        int tables = 0;
        for (QTableWidget* table : window->findChildren<QTableWidget*>()) {
            if (!table->isVisible() || table->selectionBehavior() != QAbstractItemView::SelectRows) continue;
            QHeaderView* header = table->horizontalHeader();
            if (!header->isVisible()) continue;
            ++tables;
            if (table->rowCount() == 0) table->setRowCount(1);
            for (const bool selected : {false, true}) {
                if (selected)
                    table->selectRow(0);
                else
                    table->clearSelection();
                settle(window.get());
                const QImage shown = header->grab().toImage();
                QFont bold = header->font();
                bold.setBold(true);
                for (int c = 0; c < table->columnCount(); ++c) {
                    if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
                    const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
                    const int left = header->sectionViewportPosition(c);
                    const auto [first, last] = ink_columns(shown, left, left + header->sectionSize(c));
                    const int width = last - first + 1;
                    // Antialiased edges may differ by a column where the text lands.
                    auto near = [width](int whole) { return std::abs(width - whole) <= 1; };
                    if (!near(ink_width(text, header->font())) && !near(ink_width(text, bold)))
                        faults << QStringLiteral(
                                      "%1 %2: heading \"%3\" %4 shows %5 columns of ink in %6, "
                                      "drawn whole %7 or bold %8")
                                      .arg(key, table->objectName(), text,
                                           selected ? QStringLiteral("with a row selected")
                                                    : QStringLiteral("with none selected"))
                                      .arg(width)
                                      .arg(header->sectionSize(c))
                                      .arg(ink_width(text, header->font()))
                                      .arg(ink_width(text, bold));
                }
            }
        }
        window->hide();
        QVERIFY(tables > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The rule: a caption wider than its box is drawn smaller, down to the
    // floor, and only then elided with the whole caption as its tooltip; a
    // caption changed later is fitted again, and a box that fits keeps the
    // window's font.
    void the_rule_shrinks_then_elides_and_refits_a_changed_caption() {
        QWidget window;
        window.setFixedSize(500, 200);
        orvane::ui::fit_captions(&window);
        const QString hint =
            QStringLiteral("Drop pdf files into the above button or Click the button to select pdf files");
        auto* wide = new QLabel(hint, &window);
        wide->setGeometry(10, 10, 396, 20);
        auto* narrow = new QPushButton(hint, &window);
        narrow->setGeometry(10, 40, 120, 20);
        auto* roomy = new QCheckBox(QStringLiteral("Circle"), &window);
        roomy->setGeometry(10, 70, 200, 20);
        const int window_points = window.font().pointSize();
        window.show();
        settle(&window);

        QVERIFY(QFontMetrics(window.font()).horizontalAdvance(hint) > 396);
        QCOMPARE(wide->text(), hint);
        QVERIFY(wide->font().pointSize() < window_points);
        QVERIFY(wide->font().pointSize() >= orvane::ui::caption_floor_points);
        QVERIFY(wide->toolTip().isEmpty());

        QCOMPARE(narrow->font().pointSize(), orvane::ui::caption_floor_points);
        QVERIFY(narrow->text() != hint);
        QVERIFY(narrow->text().endsWith(QChar(0x2026)));
        QCOMPARE(narrow->toolTip(), hint);

        QCOMPARE(roomy->font().pointSize(), window_points);
        QCOMPARE(caption_faults(&window), QStringList());

        // A short caption set later gets its full size back and loses the tooltip.
        narrow->setText(QStringLiteral("Go"));
        settle(&window);
        QCOMPARE(narrow->text(), QStringLiteral("Go"));
        QCOMPARE(narrow->font().pointSize(), window_points);
        QVERIFY(narrow->toolTip().isEmpty());
        // A long one set later is fitted again.
        roomy->setText(QStringLiteral("Interleave Files as Odd && Even and then some more words"));
        settle(&window);
        QVERIFY(roomy->font().pointSize() < window_points);
        QCOMPARE(caption_faults(&window), QStringList());
        QVERIFY(roomy->text().contains(QStringLiteral("&&")));
    }
};

QTEST_MAIN(window_captions_test)
#include "window_captions_qtest.moc"
