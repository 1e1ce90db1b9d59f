/*
 * Shows the logging options in force for editing and applies them on Save. The constructor copies
 * the current values into the widgets, which alone hold the edits, so Cancel has nothing to undo.
 * save reads the widgets back, has the options checked and applied, and then writes the settings
 * file; a refused directory leaves the dialog open with the input intact.
 */
#include "gui/logging_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "files/logging_options_save.h"
#include "gui/core_texts.h"
#include "gui/gui_context.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/window_geometry.h"
#include "settings/settings_store.h"

namespace corvane::gui {

// The context is kept by reference and used again in save, so it must outlive the dialog.
LoggingOptionsDialog::LoggingOptionsDialog(QWidget* owner, GuiContext& context) : QDialog(owner), ctx_(context) {
    setWindowTitle(tr("Logging Options"));
    setAccessibleName(windowTitle());
    const LoggingOptions current = loggingOptions(ctx_.state.log);

    directory_ = new QLineEdit(QString::fromStdString(current.directory), this);
    directory_->setObjectName(QStringLiteral("directoryEdit"));
    // A directory already in the box that is longer than the limit is cut to it by this call.
    directory_->setMaxLength(static_cast<int>(kLogDirectoryMax));
    directory_->setAccessibleName(tr("Log Directory"));
    directory_->setMinimumWidth(300);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("sizeBox"));
    size_->setRange(static_cast<int>(kLogSizeMinMb), static_cast<int>(kLogSizeMaxMb));
    // Clamped while still unsigned: a stored 3000000000 cast straight to int would turn negative
    // and show as the minimum, whereas here it shows as the maximum. A stored 0 is raised to
    // kLogSizeMinMb.
    size_->setValue(static_cast<int>(std::min<std::uint32_t>(std::max(current.maxFileSizeMb, kLogSizeMinMb), kLogSizeMaxMb)));
    size_->setAccessibleName(tr("Max file size"));
    auto* mb = new QLabel(tr("MB"), this);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("formatList"));
    format_->setAccessibleName(tr("File Format"));
    // An item's position stands for its LogFormat value: the cast below selects by it and save
    // hands back currentIndex, so with Xml chosen it passes 2. A new format must take the same
    // place here as in the enum.
    for (LogFormat f : {LogFormat::Binary, LogFormat::HexDump, LogFormat::Xml, LogFormat::JsonLines})
        format_->addItem(coreText(logFormatName(f)));
    format_->setCurrentIndex(static_cast<int>(current.format));
    frameBytes_ = new QCheckBox(tr("Frame bytes in JSON records"), this);
    frameBytes_->setAccessibleName(frameBytes_->text());
    frameBytes_->setChecked(current.frameBytes);
    systemLog_ = new QCheckBox(tr("Send alerts to the system log"), this);
    systemLog_->setAccessibleName(systemLog_->text());
    systemLog_->setChecked(current.systemLog);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(size_);
    sizeRow->addWidget(mb);
    sizeRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("Log Directory"), directory_);
    form->addRow(tr("Max file size"), sizeRow);
    form->addRow(tr("File Format:"), format_);
    form->addRow(QString(), frameBytes_);
    form->addRow(QString(), systemLog_);

    auto* saveButton = new QPushButton(tr("Save"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    saveButton->setAccessibleName(saveButton->text());
    cancel->setAccessibleName(cancel->text());
    // Enter in a field then presses Save.
    saveButton->setDefault(true);
    // Connected to save, not accept, because save decides whether the dialog may close.
    connect(saveButton, &QPushButton::clicked, this, &LoggingOptionsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The size must be settled before centring, which depends on it.
    adjustSize();
    centreOnScreen(*this);
}

void LoggingOptionsDialog::save() {
    // The format goes over as a bare list index, and the size always lies within the spin box's
    // range.
    const LoggingOptions options = loggingOptionsFromDialog(directory_->text().toStdString(),
                                                            static_cast<std::uint32_t>(size_->value()), format_->currentIndex(),
                                                            frameBytes_->isChecked(), systemLog_->isChecked());
    // The outcome InvalidDirectory ends here, before the settings file is written and without
    // closing, so the user can correct the path and press Save again.
    if (saveLoggingOptions(ctx_.state.log, ctx_.settings, options) == LoggingSaveResult::InvalidDirectory) {
        showMessage(this, coreText(kLoggingOptionsCaption), coreText(kLogDirectoryInvalidMessage), MessageIcon::Warning);
        return;
    }
    // Stored at once, as a crash before exit must not lose it; only what this program changed goes
    // over the file, so keys another program wrote meanwhile stay.
    if (!ctx_.settingsPath.empty()) saveChangedSettings(ctx_.settings, ctx_.settingsPath);
    // Also reached with an empty settings path, when no file is written here.
    accept();
}

}  // namespace corvane::gui
