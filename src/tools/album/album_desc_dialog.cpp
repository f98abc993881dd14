/*
 * Edits an album description as six texts, three alignments on each of two tabs, and exchanges it
 * through state.get_input_text. The constructor splits that text over the areas, OK joins them
 * into it again, and closing in another way leaves it alone. The text therefore has to be in place
 * before the dialog is built, as edit_album_desc() sees to.
 */
#include "tools/album/album_desc_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "tools/album/album_dialogs.h"
#include "ui/caption_fit.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

namespace orvane::ui {

namespace {
// Controls on a tab sit on its page, whose corner lies here in the dialog.
constexpr int page_left = 21;
constexpr int page_top = 45;
}  // namespace

album_desc_dialog::album_desc_dialog(app_state& state, QWidget* parent, base::user_port* user)
    : QDialog(parent), state_(state), user_(user) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // The port serves the bracket message in ok_clicked(). A port made here is owned by the
    // dialog; a given one stays the caller's.
    if (!user_) {
        own_user_ = std::make_unique<qt_user_port>(this);
        user_ = own_user_.get();
    }
    setObjectName(QStringLiteral("get_album_desc"));
    setWindowTitle(QStringLiteral("Album Page Description"));
    setFixedSize(550, 358);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabPanel1"));
    tabs_->setGeometry(20, 20, 510, 232);
    const char* captions[] = {"Left Aligned", "Centre Aligned", "Right Aligned"};
    const char* label_names[] = {"Label1", "Label2", "Label3", "Label8", "Label7", "Label6"};
    const album_desc_parts parts = split_album_desc(state_.get_input_text);
    for (int tab = 0; tab < 2; ++tab) {
        auto* page = new QWidget;
        tabs_->addTab(page, tab == 0 ? QStringLiteral("Bottom") : QStringLiteral("Top"));
        for (int k = 0; k < 3; ++k) {
            // The Bottom tab holds parts 0 to 2 and the Top tab 3 to 5. Right Aligned on Top is 1
            // * 3 + 2 = 5 and sits in TextArea6. ok_clicked() reads the areas back by the same
            // index, so the order must match that of album_desc_parts.
            const int i = tab * 3 + k;
            auto* label = new QLabel(QString::fromLatin1(captions[k]), page);
            label->setObjectName(QString::fromLatin1(label_names[i]));
            label->setGeometry(50 - page_left, 50 + 66 * k - page_top, 100, 20);
            auto* area = new QPlainTextEdit(page);
            area->setObjectName(QStringLiteral("TextArea%1").arg(i + 1));
            area->setGeometry(50 - page_left, 70 + 66 * k - page_top, 450, 38);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            area->setPlainText(to_qt(parts[i]));
            areas_[i] = area;
        }
    }
    auto* hint1 = new QLabel(
        QStringLiteral("[filename], [album], [page], [pageof], [date], [var], [r], [g], [b], [c], [m], [y],"),
        this);
    hint1->setObjectName(QStringLiteral("Label4"));
    hint1->setGeometry(38, 264, 475, 20);
    hint1->setAlignment(Qt::AlignCenter);
    auto* hint2 = new QLabel(
        QStringLiteral("[k], [w] for auto substitution. {variable name} for user input substitution."), this);
    hint2->setObjectName(QStringLiteral("Label5"));
    hint2->setGeometry(38, 284, 475, 20);
    hint2->setAlignment(Qt::AlignCenter);
    brackets_ = new QCheckBox(QStringLiteral("Validate Brackets"), this);
    brackets_->setObjectName(QStringLiteral("brackets"));
    brackets_->setGeometry(57, 318, 136, 20);
    brackets_->setChecked(true);
    auto* file_path = new QPushButton(QStringLiteral("File Path"), this);
    file_path->setObjectName(QStringLiteral("PushButton3"));
    file_path->setGeometry(207, 318, 80, 20);
    file_path->setVisible(false);
    cancel_ = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel_->setObjectName(QStringLiteral("PushButton2"));
    cancel_->setGeometry(311, 318, 80, 20);
    // Qt makes push buttons in a dialog auto-default, so without this Return could press one of
    // them.
    cancel_->setAutoDefault(false);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("PushButton1"));
    ok_->setGeometry(412, 318, 80, 20);
    ok_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, [this] { ok_clicked(); });
    // The tab, its page's three texts down, then the row under them.
    chain_tabs(this, {"qt_tabwidget_tabbar", "TextArea1", "TextArea2", "TextArea3", "TextArea4", "TextArea5",
                      "TextArea6", brackets_, "PushButton3", cancel_, ok_});
}

album_desc_dialog::~album_desc_dialog() = default;

void album_desc_dialog::ok_clicked() {
    album_desc_parts parts;
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = from_qt(areas_[i]->toPlainText());
    // Unticking the box skips the check. On an error nothing has been stored yet, and the dialog
    // stays open with the texts as typed.
    if (brackets_->isChecked()) {
        if (auto error = album_desc_bracket_error(parts)) {
            user_->message(*error);
            return;
        }
    }
    // Stored before accept(), because edit_album_desc() reads it as soon as exec() returns.
    state_.get_input_text = join_album_desc(parts);
    accept();
}

// Replaces whatever get_input_text held. The result of exec() isn't needed: after OK the state
// holds the joined parts, otherwise still desc.
std::string edit_album_desc(app_state& state, const std::string& desc, QWidget* parent) {
    state.get_input_text = desc;
    album_desc_dialog dialog(state, parent);
    dialog.exec();
    return state.get_input_text;
}

}  // namespace orvane::ui
