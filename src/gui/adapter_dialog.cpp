#include "gui/adapter_dialog.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/widgets/text_part_label.h"
#include "gui/message_box.h"
#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

const char* const kPropertyNames[4] = {
    QT_TRANSLATE_NOOP("corvane::gui::AdapterDialog", "Medium:"),
    QT_TRANSLATE_NOOP("corvane::gui::AdapterDialog", "Current Address:"),
    QT_TRANSLATE_NOOP("corvane::gui::AdapterDialog", "Max Frame Size:"),
    QT_TRANSLATE_NOOP("corvane::gui::AdapterDialog", "Link Speed:")};

}  // namespace

int AdapterDialog::choose(QWidget* owner, GuiContext& context, const AdapterSource& source) {
    std::string error;
    std::vector<AdapterInfo> adapters = source.list(error);
    if (adapters.empty() && !error.empty()) {
        showMessage(owner, kMainCaption, tr("Unable to retrieve adapter information from registry!"),
                    MessageIcon::Warning);
        return 0;
    }
    if (adapters.size() > kMaxAdapters) adapters.resize(kMaxAdapters);
    AdapterDialog dialog(owner, context, std::move(adapters), source);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

AdapterDialog::AdapterDialog(QWidget* owner, GuiContext& context, std::vector<AdapterInfo> adapters,
                             const AdapterSource& source)
    : QDialog(owner), ctx_(context), adapters_(std::move(adapters)), source_(source) {
    setWindowTitle(tr("Adapters"));
    setAccessibleName(tr("Adapters"));
    list_ = new QListWidget(this);
    list_->setAccessibleName(tr("Adapters"));
    int current = 0;
    for (std::size_t i = 0; i < adapters_.size(); ++i) {
        list_->addItem(QString::fromStdString(adapters_[i].description));
        if (adapters_[i].name == ctx_.adapter) current = static_cast<int>(i);
    }
    auto* form = new QFormLayout;
    for (int p = 0; p < 4; ++p) {
        properties_[p] = new TextPartLabel(tr(kPropertyNames[p]).remove(QLatin1Char(':')),
                                           tr("Unknown"), this);
        properties_[p]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(tr(kPropertyNames[p]), properties_[p]);
    }
    auto* selectButton = new QPushButton(tr("Select"), this);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    selectButton->setAccessibleName(tr("Select"));
    cancelButton->setAccessibleName(tr("Cancel"));
    selectButton->setDefault(true);
    connect(selectButton, &QPushButton::clicked, this, &AdapterDialog::select);
    connect(cancelButton, &QPushButton::clicked, this, &AdapterDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(selectButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 320);
    centreOnScreen(*this);

    connect(list_, &QListWidget::currentRowChanged, this, &AdapterDialog::showProperties);
    if (!adapters_.empty()) list_->setCurrentRow(current);
}

QString AdapterDialog::propertyText(int property) const {
    return property >= 0 && property < 4 ? properties_[property]->text() : QString();
}

void AdapterDialog::showProperties(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= adapters_.size()) return;
    const AdapterProperties p = source_.properties(adapters_[static_cast<std::size_t>(row)].name);
    const std::string* texts[4] = {&p.medium, &p.address, &p.maxFrameSize, &p.linkSpeed};
    for (int i = 0; i < 4; ++i) properties_[i]->setText(QString::fromStdString(*texts[i]));
}

void AdapterDialog::select() {
    const int row = list_->currentRow();
    if (row >= 0 && static_cast<std::size_t>(row) < adapters_.size()) {
        ctx_.adapter = adapters_[static_cast<std::size_t>(row)].name;
        ctx_.adapterDesc = list_->item(row)->text().toStdString();
        if (ctx_.mainWindow) ctx_.mainWindow->setCaption(QString::fromStdString(ctx_.adapterDesc));
    }
    accept();
}

void AdapterDialog::closeEvent(QCloseEvent* event) {
    // The close box ends the dialog accepted and changes nothing.
    event->accept();
    accept();
}

}  // namespace corvane::gui
