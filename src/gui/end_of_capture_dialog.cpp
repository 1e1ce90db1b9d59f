#include "gui/end_of_capture_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/file_choosers.h"
#include "gui/window_geometry.h"

namespace corvane::gui {

EndOfCaptureDialog::EndOfCaptureDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(tr("Packet Capture"));
    setAccessibleName(tr("Packet Capture"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/corvane.png")).pixmap(32, 32));
    icon->setAccessibleName(tr("Corvane"));
    auto* text = new QLabel(tr("Packet Capture Complete."), this);
    text->setAccessibleName(text->text());
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        EndOfCaptureChoice choice;
    } kButtons[] = {{QT_TR_NOOP("Save to Disk"), EndOfCaptureChoice::SaveToDisk},
                    {QT_TR_NOOP("View"), EndOfCaptureChoice::View},
                    {QT_TR_NOOP("Cancel"), EndOfCaptureChoice::Cancel}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(tr(b.text), this);
        button->setAccessibleName(button->text());
        // Named by the source text, the same in every language.
        button->setObjectName(QString::fromLatin1(b.text));
        const EndOfCaptureChoice choice = b.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            choice_ = choice;
            done(static_cast<int>(choice));
        });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    adjustSize();
    centreOnScreen(*this);
}

EndOfCaptureDecision askEndOfCaptureChoice(QWidget* owner) {
    EndOfCaptureDialog dialog(owner);
    dialog.exec();
    EndOfCaptureDecision decision{dialog.choice(), {}};
    if (decision.choice == EndOfCaptureChoice::SaveToDisk) {
        // The text-dump chooser; Cancel there leaves the name empty, which discards the chain.
        QString file;
        if (chooseTextDumpFile(owner, file)) decision.fileName = file.toStdString();
    }
    return decision;
}

}  // namespace corvane::gui
