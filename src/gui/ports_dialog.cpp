#include "gui/ports_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "decode/port_dialog.h"
#include "decode/port_table.h"
#include "gui/core_texts.h"
#include "gui/gui_context.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

QTreeWidgetItem* itemOf(const PortDialogRow& row) {
    return new QTreeWidgetItem(QStringList{latin1(row.label), latin1(row.port), latin1(row.protocol)});
}

}  // namespace

PortsDialog::PortsDialog(GuiContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setWindowTitle(coreText(kPortDialogCaption));
    setAccessibleName(windowTitle());

    list_ = new QTreeWidget;
    list_->setAccessibleName(tr("Port labels"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({tr("Label"), tr("Port Num"), tr("Protocol")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    list_->setUniformRowHeights(true);
    for (int c = 0; c < 3; ++c) list_->setColumnWidth(c, portDialogColumnWidth(ctx_.settings, c));
    list_->header()->setStretchLastSection(false);
    list_->header()->setAccessibleName(tr("Port label columns"));

    port_ = new QLineEdit;
    port_->setObjectName(QStringLiteral("portEdit"));
    port_->setAccessibleName(tr("Port"));
    port_->setMaxLength(static_cast<int>(kPortDialogPortDigits));
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port_));
    label_ = new QLineEdit;
    label_->setObjectName(QStringLiteral("labelEdit"));
    label_->setAccessibleName(tr("Label"));
    label_->setMaxLength(static_cast<int>(kPortDialogLabelMax));
    protocol_ = new QComboBox;
    protocol_->setObjectName(QStringLiteral("protocolList"));
    protocol_->setAccessibleName(tr("Protocol"));
    protocol_->addItem(coreText(kPortProtocolNames[0]));
    protocol_->addItem(coreText(kPortProtocolNames[1]));
    protocol_->setCurrentIndex(0);
    add_ = new QPushButton(tr("Add"));
    add_->setObjectName(QStringLiteral("addButton"));
    add_->setAccessibleName(tr("Add"));
    add_->setAutoDefault(false);
    delete_ = new QPushButton(tr("Delete Selected"));
    delete_->setObjectName(QStringLiteral("deleteButton"));
    delete_->setAccessibleName(tr("Delete Selected"));
    delete_->setAutoDefault(false);
    close_ = new QPushButton(tr("Close"));
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setAccessibleName(tr("Close"));
    close_->setDefault(true);

    auto* fields = new QGridLayout;
    auto addField = [&](int column, const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        fields->addWidget(label, 0, column);
        fields->addWidget(field, 1, column);
    };
    addField(0, tr("&Port"), port_);
    addField(1, tr("&Label"), label_);
    addField(2, tr("P&rotocol"), protocol_);
    fields->addWidget(add_, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    for (const PortDialogRow& row : portDialogRows(ctx_.state.ports)) list_->addTopLevelItem(itemOf(row));

    connect(add_, &QPushButton::clicked, this, &PortsDialog::addEntry);
    connect(delete_, &QPushButton::clicked, this, &PortsDialog::deleteSelected);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    resize(380, 420);
    centreOnScreen(*this);
}

void PortsDialog::addEntry() {
    const PortAddOutcome outcome = addPortFromDialog(ctx_.state.ports, port_->text().toLatin1().toStdString(),
                                                     label_->text().toLatin1().toStdString(), protocol_->currentIndex());
    if (!outcome.added) {
        showMessage(this, kMainCaption, coreText(outcome.message.text), outcome.message.icon);
        return;
    }
    QTreeWidgetItem* item = itemOf(outcome.row);
    list_->addTopLevelItem(item);
    list_->scrollToItem(item);
}

void PortsDialog::deleteSelected() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.first();
    const PortDialogMessage message =
        removePortFromDialog(ctx_.state.ports, item->text(1).toLatin1().toStdString(), item->text(2).toLatin1().toStdString());
    if (!message.text.empty()) {
        showMessage(this, kMainCaption, coreText(message.text), message.icon);
        return;
    }
    delete item;
}

void PortsDialog::done(int result) {
    // Written now, so a crash before exit keeps the edits (they are live in the table already).
    if (!ctx_.portsPath.empty() && !savePortTable(ctx_.state.ports, ctx_.portsPath))
        showMessage(this, kMainCaption,
                    tr("The ports could not be written to %1.").arg(QString::fromStdString(ctx_.portsPath)),
                    MessageIcon::Warning);
    QDialog::done(result);
}

}  // namespace corvane::gui
