#pragma once
// Answers the modal boxes and file choosers a command opens: message boxes are noted and closed,
// file choosers are given the next queued name (or cancelled when none is queued).
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <vector>

namespace corvane::gui::test {

class ModalAnswers {
public:
    struct Box {
        QString caption, text;
        QMessageBox::Icon icon;
    };

    ModalAnswers() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    // The name typed into the next file chooser (a bare name gets the chooser's extension).
    void chooseFile(const QString& path) { files_.push_back(path); }

    std::vector<Box> boxes;
    int choosersCancelled = 0;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            box->done(0);
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            if (files_.empty()) {
                ++choosersCancelled;
                chooser->reject();
                return;
            }
            chooser->setDirectory(QFileInfo(files_.front()).absolutePath());
            chooser->selectFile(QFileInfo(files_.front()).fileName());
            if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QFileInfo(files_.front()).fileName());
            files_.pop_front();
            static_cast<QDialog*>(chooser)->accept();
        }
    }

    QTimer timer_;
    std::deque<QString> files_;
};

}  // namespace corvane::gui::test
